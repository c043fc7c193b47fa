// The web build's layout on a 360 x 640 phone in Debian's Chromium: the board fills the width
// with cells a thumb can hit, a tap anywhere in a cell's square (its corners too, over the gap
// between two faces) acts on that cell, and the pointer sprite is not drawn for a finger.
//
//   BERRYKEEP_SITE=build-web/site BERRYKEEP_TEST_OUTPUT=out node tests/web/layout.test.mjs
import assert from 'node:assert/strict';
import path from 'node:path';
import { test } from 'node:test';
import { cell } from './board_string.mjs';
import { locate, output, phone, seedStorage, site, useChromiumOnSite } from './chromium_suite.mjs';


// The game drops mouse events for 800 ms after a touch (the browser's emulated ones).
const MOUSE_QUIET_MS = 900;

// The tutorial is done and the last game ended: the start button starts a default game.
const RETURNING_PLAYER = {
  STAT_TURNS: 'i:12',
  TUT_COMPLETEDTUTORIAL: 'b:1',
  CONTINUE_TURNS: 'i:12',
  CONTINUE_ISGAMEOVER: 'b:1',
};

let browser;
let server;

useChromiumOnSite((opened) => ({ browser, server } = opened));

const dump = async (page) => JSON.parse(await page.evaluate(() => window.berrykeep_dump()));

// The state once the game answers at all (the page may still be loading it).
async function dumpWhenReady(page) {
  try {
    return await dump(page);
  } catch {
    return null;
  }
}

async function until(page, what, check, timeout = 5000) {
  const end = Date.now() + timeout;
  let state;
  while (Date.now() < end) {
    state = await dumpWhenReady(page);
    if (state !== null && check(state)) {
      return state;
    }
    await page.waitForTimeout(50);
  }
  assert.fail(`${what}: still not so after ${timeout} ms; the game is at ${JSON.stringify(state)}`);
}

async function openReturningPlayer(t, device = phone) {
  const context = await browser.newContext(device);
  t.after(() => context.close());
  await seedStorage(context, RETURNING_PLAYER);
  const page = await context.newPage();
  await page.goto(server.url);
  await until(page, 'the game running', (s) => s.frame > 2, 30000);
  return page;
}

test('on a phone the cells are a thumb apart and a tap at any corner of a cell acts on it', async (t) => {
  const page = await openReturningPlayer(t);
  const start = await locate(page, 'start');
  await page.touchscreen.tap(start.x, start.y);
  let state = await until(page, 'a default game', (s) => s.screen === 'game' && s.board !== null);

  const origin = await locate(page, 'cell 0 0');
  const right = await locate(page, 'cell 1 0');
  const up = await locate(page, 'cell 0 1');
  const far = await locate(page, 'cell 4 4');
  const pitch = right.x - origin.x;
  assert.ok(pitch >= 60, `cells ${pitch} CSS px apart`);
  assert.ok(Math.abs(origin.y - up.y - pitch) < 0.5, 'rows are as far apart as columns');
  const span = far.x - origin.x + pitch;
  assert.ok(span >= 0.9 * 360, `the board spans ${span} of 360 CSS px`);

  // One tap just inside each corner of four empty cells: each plants its own cell.
  const inset = pitch / 2 - 2;
  const corners = [[-inset, -inset], [inset, -inset], [-inset, inset], [inset, inset]];
  const targets = [];
  for (let x = 0; x < 5 && targets.length < corners.length; ++x) {
    for (let y = 0; y < 5 && targets.length < corners.length; ++y) {
      if (cell(state.board, x, y) === '00') {
        targets.push([x, y]);
      }
    }
  }
  assert.equal(targets.length, corners.length, `not enough empty ground in ${state.board}`);
  for (let i = 0; i < targets.length; ++i) {
    const [x, y] = targets[i];
    const centre = await locate(page, `cell ${x} ${y}`);
    const turns = state.turns;
    await page.touchscreen.tap(centre.x + corners[i][0], centre.y + corners[i][1]);
    state = await until(page, `the tap at a corner of ${x},${y}`, (s) => s.turns === turns + 1);
    assert.equal(cell(state.board, x, y)[0], '1', `cell ${x},${y} was not planted: ${state.board}`);
  }
  await page.screenshot({ path: path.join(output, 'layout-phone-360x640.png') });

  // Fingers leave no arrow behind; a mouse brings it back.
  assert.equal(state.pointerSprite, false, 'the pointer sprite is drawn after touches');
  await page.waitForTimeout(MOUSE_QUIET_MS);
  await page.mouse.move(100, 100);
  await page.mouse.move(120, 110);
  await until(page, 'the pointer sprite for the mouse', (s) => s.pointerSprite === true);
});

test('a phone held sideways shows "turn your phone", and the game waits until it is upright', async (t) => {
  const page = await openReturningPlayer(t);
  const start = await locate(page, 'start');
  await page.touchscreen.tap(start.x, start.y);
  await until(page, 'a default game', (s) => s.screen === 'game' && s.board !== null);
  let state = await dump(page);
  const centre = await locate(page, 'cell 2 2');
  await page.touchscreen.tap(centre.x, centre.y);
  state = await until(page, 'the first turn', (s) => s.turns === state.turns + 1);

  await page.setViewportSize({ width: 640, height: 360 });
  const sideways = await until(page, 'the turn-your-phone screen', (s) => s.turnPhone === true);
  await page.screenshot({ path: path.join(output, 'layout-phone-sideways.png') });
  // Paused, and saved as when the page is left.
  const saved = await page.evaluate(() => localStorage.getItem('CONTINUE_TURNS'));
  assert.equal(saved, `i:${state.turns}`);
  await page.touchscreen.tap(320, 180);
  await page.waitForTimeout(500);
  const waited = await dump(page);
  assert.equal(waited.frame, sideways.frame, 'the game ran behind the screen');
  assert.equal(waited.turns, state.turns);

  await page.setViewportSize({ width: 360, height: 640 });
  const upright = await until(page, 'the game again', (s) => s.turnPhone === false && s.frame > sideways.frame);
  assert.equal(upright.board, state.board);
  assert.equal(upright.screen, 'game');
});

// How the start screen's big berry meets what lies below it, in the canvas's own pixels: from
// the red inside down across the dark rim to the page's paper, in columns a little left of the
// middle (where nothing else is drawn on the red near its bottom). A picture drawn at its own size
// or smaller goes from one colour to the next within a pixel or two; one scaled up blurs each
// edge over several.
async function berryEdges(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const copy = document.createElement('canvas');
    copy.width = canvas.width;
    copy.height = canvas.height;
    const context = copy.getContext('2d');
    context.drawImage(canvas, 0, 0);
    const { width, height } = copy;
    const pixels = context.getImageData(0, 0, width, height).data;
    const at = (x, y) => pixels.slice((y * width + x) * 4, (y * width + x) * 4 + 3);
    const near = (p, q) => Math.abs(p[0] - q[0]) + Math.abs(p[1] - q[1]) + Math.abs(p[2] - q[2]) <= 40;
    const red = [226, 59, 78];
    const ink = [90, 58, 34];
    const paper = [250, 240, 222];
    // The berry's red: the longest run of it down the middle of the canvas.
    const middle = Math.floor(width / 2);
    let run = { from: 0, to: -1 };
    for (let y = 0, from = -1; y <= height; ++y) {
      const inside = y < height && near(at(middle, y), red);
      if (inside && from < 0) {
        from = y;
      } else if (!inside && from >= 0) {
        if (y - from > run.to - run.from + 1) {
          run = { from, to: y - 1 };
        }
        from = -1;
      }
    }
    // The pixels between the red's last and the paper's first that are neither red, rim nor
    // paper; -1 where no paper follows.
    const blurred = (x) => {
      let y = run.to - 40;
      while (y < height && near(at(x, y), red)) {
        y += 1;
      }
      let count = 0;
      for (let end = y + 80; y < Math.min(end, height); ++y) {
        const p = at(x, y);
        if (near(p, paper)) {
          return count;
        }
        if (!near(p, ink)) {
          count += 1;
        }
      }
      return -1;
    };
    const edges = [];
    for (let dx = -40; dx <= 0; dx += 5) {
      edges.push(blurred(middle + dx));
    }
    return { across: run.to - run.from + 1, edges };
  });
}

test("on a phone of pixel ratio 3 the start screen's berry is drawn sharp", async (t) => {
  const page = await openReturningPlayer(t, { ...phone, viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 });
  await until(page, 'the start screen', (s) => s.screen === 'start');
  // Once the panel has slid in, the berry stands still.
  let edges = await berryEdges(page);
  for (let i = 0; i < 40; ++i) {
    await page.waitForTimeout(100);
    const again = await berryEdges(page);
    if (JSON.stringify(again) === JSON.stringify(edges)) {
      break;
    }
    edges = again;
  }
  await page.screenshot({ path: path.join(output, 'layout-phone-x3-start.png') });
  // Below its stem the red is some 320 px tall: the berry is drawn about 600 px wide.
  assert.ok(edges.across > 250, `the berry's red is ${edges.across} px tall`);
  // Across the bottom the rim's two edges take some 3 px in all, 10 scaled up from the 128 px icon.
  const mean = edges.edges.reduce((sum, n) => sum + n, 0) / edges.edges.length;
  assert.ok(edges.edges.every((n) => n >= 0) && mean <= 5,
    `the berry's bottom edge is blurred over ${edges.edges} px (its red ${edges.across} px tall)`);
});

// A resize moves the canvas's pixels under a mouse that stays where it is: the arrow is drawn
// where the mouse is on the page at once, the same as where a move to that point puts it.
test('after a resize the arrow is where the mouse is, without the mouse moving', async (t) => {
  const context = await browser.newContext({ viewport: { width: 640, height: 480 } });
  t.after(() => context.close());
  const page = await context.newPage();
  await page.goto(server.url);
  await until(page, 'the game running', (s) => s.frame > 2, 30000);
  const arrowAt = async (previous) => (await until(page, 'the arrow moved', (s) =>
    s.pointerSprite && JSON.stringify(s.pointerAt) !== JSON.stringify(previous))).pointerAt;
  await page.mouse.move(200, 300);
  await page.mouse.move(300, 200);
  const before = await arrowAt(null);
  await page.setViewportSize({ width: 640, height: 360 });
  const resized = await arrowAt(before);
  await page.mouse.move(310, 200);
  const aside = await arrowAt(resized);
  await page.mouse.move(300, 200);
  const moved = await arrowAt(aside);
  for (const axis of [0, 1]) {
    assert.ok(Math.abs(resized[axis] - moved[axis]) < 1e-3, `the arrow at ${resized} after the resize, at ${moved} once moved there`);
  }
});
