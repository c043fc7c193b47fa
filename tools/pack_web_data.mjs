// Packs the game's files for the browser into one download: a little-endian 32-bit length, that
// many bytes of a JSON list of [path, offset, size] (offsets from the end of the list), then the
// files one after another. The page reads the list and hands out views of the bytes, so nothing
// is copied or written anywhere before the game reads it.
//   node tools/pack_web_data.mjs OUT_FILE ROOT_DIR PREFIX FILE...
// Each FILE lies under ROOT_DIR and is found in the game as PREFIX/its path under ROOT_DIR.
import fs from 'node:fs';
import path from 'node:path';

const [out, root, prefix, ...files] = process.argv.slice(2);
if (!out || !root || !prefix) {
  console.error('usage: node tools/pack_web_data.mjs OUT_FILE ROOT_DIR PREFIX FILE...');
  process.exit(2);
}

const list = [];
const bodies = [];
let offset = 0;
for (const file of [...files].sort()) {
  const relative = path.relative(root, file);
  if (relative.startsWith('..') || path.isAbsolute(relative)) {
    console.error(`pack_web_data: ${file} is not under ${root}`);
    process.exit(1);
  }
  const body = fs.readFileSync(file);
  list.push([`${prefix}/${relative.split(path.sep).join('/')}`, offset, body.length]);
  bodies.push(body);
  offset += body.length;
}
const index = Buffer.from(JSON.stringify(list));
const length = Buffer.alloc(4);
length.writeUInt32LE(index.length);
fs.writeFileSync(out, Buffer.concat([length, index, ...bodies]));
