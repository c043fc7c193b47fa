// What every Chromium test file starts with: the built site served on 127.0.0.1, Debian's
// Chromium found on PATH, and the phone every test plays on.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after, before } from 'node:test';
import { chromium } from 'playwright-core';
import { startSite } from './site_server.mjs';

export const site = path.resolve(process.env.BERRYKEEP_SITE || 'build-web/site');
export const output = path.resolve(process.env.BERRYKEEP_TEST_OUTPUT || 'web-test-output');
fs.mkdirSync(output, { recursive: true });

export const phone = { viewport: { width: 360, height: 640 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

export function chromiumOnPath() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // not this name
    }
  }
  throw new Error('chromium not found on PATH (Debian: apt-get install chromium)');
}

// Starts the site and the browser before the file's tests and closes both after them;
// `opened` is given the two once they run.
export function useChromiumOnSite(opened) {
  let browser;
  let server;
  before(async () => {
    assert.ok(fs.existsSync(path.join(site, 'index.html')), `no web build in ${site}`);
    server = await startSite(site);
    browser = await chromium.launch({ executablePath: chromiumOnPath(), headless: true });
    opened({ browser, server });
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });
}

// Puts `values` into the site's localStorage before the game first starts, once per context (a
// reload keeps what the game wrote since).
export async function seedStorage(context, values) {
  await context.addInitScript((seeded) => {
    if (location.protocol === 'http:' && !sessionStorage.getItem('seeded')) {
      sessionStorage.setItem('seeded', '1');
      localStorage.clear();
      for (const [key, value] of Object.entries(seeded)) {
        localStorage.setItem(key, value);
      }
    }
  }, values);
}

// A script for addInitScript: `record` (a function, run in the page) runs at the moment the page
// is told of the game's first frame, before the page shows it.
export const atFirstFrame = (record) => `(() => {
  const record = ${record};
  let shown;
  Object.defineProperty(window, 'berrykeepFirstFrame', {
    configurable: true,
    get: () => shown,
    set: (then) => {
      shown = () => {
        record();
        then();
      };
    },
  });
})();`;

// Where the game shows something called `name`, in CSS pixels.
export async function locate(page, name) {
  const at = JSON.parse(await page.evaluate((what) => window.berrykeep_locate(what), name));
  assert.ok(at, `nothing called ${name} on the screen`);
  return at;
}

// Resolves once the game runs: its dump answers and it has run a few frames.
export async function gameRunning(page, timeout = 30000) {
  await page.waitForFunction(() => {
    try {
      const state = JSON.parse(window.berrykeep_dump());
      return state !== null && state.frame > 2;
    } catch {
      return false;
    }
  }, null, { timeout });
}
