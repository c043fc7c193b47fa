// Writes NAME.br and NAME.gz beside every file of the site that shrinks by compressing, for web
// servers that send a precompressed copy to browsers that accept one.
//   node tools/precompress.mjs SITE_DIR
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const site = process.argv[2];
if (!site) {
  console.error('usage: node tools/precompress.mjs SITE_DIR');
  process.exit(2);
}

function* files(dir) {
  for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
    const full = path.join(dir, entry.name);
    if (entry.isDirectory()) {
      yield* files(full);
    } else if (!/\.(br|gz)$/.test(entry.name)) {
      yield full;
    }
  }
}

for (const file of files(site)) {
  const body = fs.readFileSync(file);
  const copies = {
    '.br': zlib.brotliCompressSync(body, {
      params: {
        [zlib.constants.BROTLI_PARAM_QUALITY]: 11,
        [zlib.constants.BROTLI_PARAM_SIZE_HINT]: body.length,
      },
    }),
    '.gz': zlib.gzipSync(body, { level: 9 }),
  };
  for (const [suffix, packed] of Object.entries(copies)) {
    // Pictures and sounds are compressed already: a copy hardly smaller is not worth sending.
    if (packed.length < body.length * 0.95) {
      fs.writeFileSync(file + suffix, packed);
    } else {
      fs.rmSync(file + suffix, { force: true });
    }
  }
}
