// The keys and pad buttons on the page: listed on a desktop browser in the room a wide window
// leaves beside the portrait game (every pixel of the game under the list is background), and
// never on a phone or in a window too narrow to leave that room.
//
//   BERRYKEEP_SITE=build-web/site node tests/web/keys.test.mjs
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { phone, useChromiumOnSite } from './chromium_suite.mjs';

let browser;
let server;

useChromiumOnSite((opened) => ({ browser, server } = opened));

const dump = async (page) => JSON.parse(await page.evaluate(() => {
  try {
    return window.berrykeep_dump();
  } catch {
    return 'null';
  }
}));

async function openOnTheStartScreen(t, context) {
  const browserContext = await browser.newContext(context);
  t.after(() => browserContext.close());
  const page = await browserContext.newPage();
  await page.goto(server.url);
  const end = Date.now() + 30000;
  for (;;) {
    const state = await dump(page);
    if (state && state.frame > 2) {
      return page;
    }
    assert.ok(Date.now() < end, 'the start screen never came');
    await page.waitForTimeout(50);
  }
}

const screens = [
  { name: 'a wide desktop window', context: { viewport: { width: 1280, height: 800 } }, listed: true },
  { name: 'a 5:4 desktop window', context: { viewport: { width: 1000, height: 800 } }, listed: true },
  { name: 'a narrow desktop window', context: { viewport: { width: 600, height: 800 } }, listed: false },
  { name: 'a phone', context: phone, listed: false },
];

for (const screen of screens) {
  test(`the keys on ${screen.name}: ${screen.listed ? 'listed beside the game' : 'not shown'}`, async (t) => {
    const page = await openOnTheStartScreen(t, screen.context);
    const keys = page.locator('#keys');
    assert.equal(await keys.isVisible(), screen.listed);
    if (!screen.listed) {
      return;
    }
    const text = await keys.innerText();
    for (const key of ['WASD', 'Shift+Space', 'Tab', 'Escape', 'D-pad']) {
      assert.ok(text.includes(key), `${key} is not listed: ${text}`);
    }
    const box = await keys.boundingBox();
    // What the game drew under the list, against the background in the window's corner.
    const found = await page.evaluate(({ x, y, width, height }) => {
      const canvas = document.getElementById('canvas');
      const scale = canvas.width / canvas.clientWidth;
      const copy = document.createElement('canvas');
      copy.width = canvas.width;
      copy.height = canvas.height;
      const context = copy.getContext('2d');
      context.drawImage(canvas, 0, 0);
      const corner = context.getImageData(canvas.width - 1, 0, 1, 1).data;
      const under = context.getImageData(Math.floor(x * scale), Math.floor(y * scale),
        Math.ceil(width * scale), Math.ceil(height * scale)).data;
      let differing = 0;
      for (let i = 0; i < under.length; i += 4) {
        if (Math.abs(under[i] - corner[0]) + Math.abs(under[i + 1] - corner[1]) + Math.abs(under[i + 2] - corner[2]) > 6) {
          differing += 1;
        }
      }
      const middle = context.getImageData(0, Math.floor(canvas.height / 2), canvas.width, 1).data;
      let drawn = 0;
      for (let i = 0; i < middle.length; i += 4) {
        if (Math.abs(middle[i] - corner[0]) + Math.abs(middle[i + 1] - corner[1]) + Math.abs(middle[i + 2] - corner[2]) > 6) {
          drawn += 1;
        }
      }
      return { differing, drawn };
    }, box);
    assert.ok(found.drawn > 0, 'the game has drawn nothing across the middle of the window');
    assert.equal(found.differing, 0, 'the list covers part of the game');
  });
}
