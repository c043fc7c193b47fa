// What the browser figures share: the phone-sized screen, a plain server for a built site (and
// the bare WebGL page beside it), Debian's Chromium, and a cold first visit timed to a mark.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from '../../tests/web/node_modules/playwright-core/index.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const bare = fs.readFileSync(path.join(here, 'bare.html'));

export const phone = { viewport: { width: 360, height: 640 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.ogg': 'audio/ogg',
  '.png': 'image/png', '.webmanifest': 'application/manifest+json' };

export const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// The site on 127.0.0.1 at a free port, uncompressed, with bare.html beside it; `sent(name, bytes)`
// is told of every file it sends.
export async function serveSite(site, sent = () => {}) {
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
    sent(name, body.length);
    response.writeHead(200, { 'Content-Type': TYPES[path.extname(name)] || 'application/octet-stream' });
    response.end(body);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

export function launchChromium() {
  const executablePath = execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'],
    { encoding: 'utf8' }).trim();
  return chromium.launch({ executablePath, headless: true });
}

// Milliseconds from navigation to the page's mark, on a fresh profile (nothing cached). The page
// is left alone until its first frame is long drawn: Playwright's first look into a page runs a
// script of its own on the page's thread, which would otherwise land in the middle of the
// game's start (the bare page is done before it loads). The caller closes the context.
export async function firstFrame(browser, address, mark) {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  await page.goto(address);
  await page.waitForTimeout(1500);
  const at = await page.waitForFunction((name) => {
    const entry = performance.getEntriesByName(name)[0];
    return entry ? entry.startTime : false;
  }, mark, { timeout: 30000, polling: 10 });
  const ms = await at.jsonValue();
  // The page's own steps on the way (the game marks them), and when the page had run its script.
  const steps = await page.evaluate(() => {
    const marks = {};
    for (const entry of performance.getEntriesByType('mark')) {
      marks[entry.name] = entry.startTime;
    }
    const navigation = performance.getEntriesByType('navigation')[0];
    marks['page script run'] = navigation ? navigation.domInteractive : NaN;
    return marks;
  });
  return { context, page, ms, steps };
}
