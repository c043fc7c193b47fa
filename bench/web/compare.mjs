// Two builds of the site side by side: cold first visits in Debian's Chromium on the phone-sized
// screen of figures.mjs, the builds and the bare WebGL page taken in turn in the same minutes, so
// that a loaded machine slows them alike. Prints each one's median first frame and its ratio to
// the bare page's, and each build's marks on the way.
//   node bench/web/compare.mjs SITE_A SITE_B [VISITS]      (21 visits each unless told)
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from '../../tests/web/node_modules/playwright-core/index.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const sites = [path.resolve(process.argv[2]), path.resolve(process.argv[3])];
const visits = Number(process.argv[4] || 21);
const bare = fs.readFileSync(path.join(here, 'bare.html'));
const phone = { viewport: { width: 360, height: 640 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.ogg': 'audio/ogg',
  '.png': 'image/png', '.webmanifest': 'application/manifest+json' };

// One server per site (an origin each), the bare page on the first.
async function serve(site) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    let body;
    if (name === 'bare.html') {
      body = bare;
    } else {
      const file = path.join(site, path.normalize(name));
      if (!file.startsWith(site) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
        response.writeHead(404).end();
        return;
      }
      body = fs.readFileSync(file);
    }
    response.writeHead(200, { 'Content-Type': TYPES[path.extname(name)] || 'application/octet-stream' });
    response.end(body);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return server;
}
const servers = await Promise.all(sites.map(serve));
const urls = servers.map((server) => `http://127.0.0.1:${server.address().port}/`);

const chromiumPath = execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'],
  { encoding: 'utf8' }).trim();
const browser = await chromium.launch({ executablePath: chromiumPath, headless: true });

// As figures.mjs: a fresh profile, left alone until the first frame is long drawn.
async function visit(address, mark) {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  await page.goto(address);
  await page.waitForTimeout(1500);
  await page.waitForFunction((name) => performance.getEntriesByName(name).length > 0, mark,
    { timeout: 30000, polling: 10 });
  const marks = await page.evaluate(() => {
    const found = {};
    for (const entry of performance.getEntriesByType('mark')) {
      found[entry.name] = entry.startTime;
    }
    found['page script run'] = performance.getEntriesByType('navigation')[0].domInteractive;
    return found;
  });
  await context.close();
  return marks;
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const runs = [[], []];
const plain = [];
try {
  for (let round = 0; round < visits; ++round) {
    for (const which of round % 2 ? [1, 0] : [0, 1]) {
      runs[which].push(await visit(urls[which], 'berrykeep-first-frame'));
    }
    plain.push((await visit(`${urls[0]}bare.html`, 'bare-first-frame'))['bare-first-frame']);
  }
} finally {
  await browser.close();
  for (const server of servers) {
    server.close();
  }
}
const bareMs = median(plain);
console.log(`bare WebGL page: ${bareMs.toFixed(0)} ms (${visits} visits)`);
for (const which of [0, 1]) {
  const first = median(runs[which].map((marks) => marks['berrykeep-first-frame']));
  console.log(`${sites[which]}: ${first.toFixed(0)} ms, ${(first / bareMs).toFixed(2)} x`);
  const names = Object.keys(runs[which][0]);
  const steps = names.map((name) => [name, median(runs[which].map((marks) => marks[name] ?? NaN))]);
  console.log('  ' + steps.sort((a, b) => a[1] - b[1]).map(([name, at]) => `${name} ${at.toFixed(0)}`).join(', '));
}
