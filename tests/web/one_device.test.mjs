// Whole games with one device alone in a desktop browser: from a first start through the
// tutorial, its game lost, the game-over panel, the restart and a default game lost, once with
// nothing but key presses (no pointer event at all) and once with nothing but a pad (no key and
// no pointer either). Each press is followed by the frame that reads it, no longer.
//
//   BERRYKEEP_SITE=build-web/site BERRYKEEP_TEST_OUTPUT=out node tests/web/one_device.test.mjs
import assert from 'node:assert/strict';
import path from 'node:path';
import { test } from 'node:test';
import { gameRunning, output, seedStorage, useChromiumOnSite } from './chromium_suite.mjs';
import { RETURNING_PLAYER } from './board_string.mjs';
import { playUntilLost } from './one_device_player.mjs';

// A small desktop window: the game stands whole in it, and the software GPU of the test draws it
// at the screen's rate (twice the pixels take it under that).
const desktop = { viewport: { width: 640, height: 480 } };
// Far more than two lost games take: a player that cannot get on fails instead of hanging.
const BUDGET = 3000;

let browser;
let server;

useChromiumOnSite((opened) => ({ browser, server } = opened));

// Counts every input event the page is sent, before the game's own listeners see it, and offers
// the wait for the game's next frame; a pad as the Gamepad API shows it (the standard layout)
// when `withPad` is set.
function watchInput(withPad) {
  const counts = { key: 0, pointer: 0 };
  window.berrykeepInputCounts = counts;
  for (const type of ['keydown', 'keyup']) {
    window.addEventListener(type, () => { counts.key += 1; }, true);
  }
  for (const type of ['pointerdown', 'pointermove', 'pointerup', 'mousedown', 'mousemove', 'mouseup',
    'touchstart', 'touchmove', 'touchend', 'wheel', 'click', 'contextmenu']) {
    window.addEventListener(type, () => { counts.pointer += 1; }, true);
  }
  const run = () => JSON.parse(window.berrykeep_frames()).run;
  // Resolves once a frame that began after this call has run.
  window.berrykeepNextFrame = () => new Promise((resolve, reject) => {
    const before = run();
    const end = performance.now() + 5000;
    const poll = () => {
      if (run() > before) {
        resolve();
      } else if (performance.now() > end) {
        reject(new Error('the game ran no frame in 5 s'));
      } else {
        setTimeout(poll, 1);
      }
    };
    poll();
  });
  // The game's state after the frame that follows the page's `keys`th key event.
  window.berrykeepAfterKey = async (keys) => {
    const end = performance.now() + 5000;
    while (counts.key < keys) {
      if (performance.now() > end) {
        throw new Error(`only ${counts.key} of ${keys} key events came`);
      }
      await new Promise((resolve) => setTimeout(resolve, 1));
    }
    await window.berrykeepNextFrame();
    return window.berrykeep_dump();
  };
  if (!withPad) {
    return;
  }
  const buttons = Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 }));
  const pad = { id: 'test pad', index: 0, connected: true, mapping: 'standard', timestamp: 0, axes: [0, 0, 0, 0], buttons };
  navigator.getGamepads = () => [pad];
  // Each step sets the pad's buttons (index: pressed) and its stick, and waits for a frame
  // to read them.
  window.berrykeepPad = async (steps) => {
    for (const step of steps) {
      for (const [index, pressed] of Object.entries(step.buttons || {})) {
        buttons[index] = { pressed, touched: pressed, value: pressed ? 1 : 0 };
      }
      if (step.stick) {
        pad.axes[0] = step.stick[0];
        pad.axes[1] = step.stick[1];
      }
      pad.timestamp += 1;
      await window.berrykeepNextFrame();
    }
  };
}

async function openDesktop(t, withPad, storage) {
  const context = await browser.newContext(desktop);
  t.after(() => context.close());
  await context.addInitScript(watchInput, withPad);
  if (storage) {
    await seedStorage(context, storage);
  }
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  page.on('console', (message) => message.type() === 'error' && problems.push(`console error: ${message.text()}`));
  t.after(() => assert.deepEqual(problems, [], 'the page reported errors'));
  await page.goto(server.url);
  await gameRunning(page);
  return { context, page };
}

const dump = async (page) => JSON.parse(await page.evaluate(() => window.berrykeep_dump()));

// Every way the keys say each thing, taken in turn.
const KEYS = {
  show: ['Space'],
  left: ['ArrowLeft', 'KeyA'],
  right: ['ArrowRight', 'KeyD'],
  up: ['ArrowUp', 'KeyW'],
  down: ['ArrowDown', 'KeyS'],
  tap: ['Space', 'Enter'],
  pull: ['KeyU', 'Shift+Space'],
  press: ['Enter', 'Space'],
  tab: ['Tab'],
  close: ['Escape'],
};

// Each key as the browser's input sends it: what it prints, and the key code of its place.
const KEY_EVENTS = {
  ArrowLeft: ['ArrowLeft', 37], ArrowRight: ['ArrowRight', 39], ArrowUp: ['ArrowUp', 38],
  ArrowDown: ['ArrowDown', 40], KeyA: ['a', 65], KeyD: ['d', 68], KeyW: ['w', 87], KeyS: ['s', 83],
  KeyU: ['u', 85], Space: [' ', 32], Enter: ['Enter', 13], Tab: ['Tab', 9], Escape: ['Escape', 27],
  ShiftLeft: ['Shift', 16],
};
const SHIFT = 8;

// Each press goes in through the browser's input (the DevTools protocol's key events, as a
// keyboard sends them), its going down and up sent at once, the way a quick press falls between
// two frames; the page is asked at the same time for the frame after it, so that no wait waits
// for another.
async function keyboard(context, page) {
  const cdp = await context.newCDPSession(page);
  const send = (type, code, modifiers = 0) => {
    const [key, keyCode] = KEY_EVENTS[code];
    return cdp.send('Input.dispatchKeyEvent', { type, key, code, windowsVirtualKeyCode: keyCode, modifiers });
  };
  const used = {};
  let events = 0;
  const pressed = async (sends) => {
    events += sends.length;
    const [state] = await Promise.all([page.evaluate((n) => window.berrykeepAfterKey(n), events), ...sends]);
    return JSON.parse(state);
  };
  return async (intent) => {
    if (intent === 'wait') {
      return pressed([]);
    }
    const ways = KEYS[intent];
    const code = ways[(used[intent] = (used[intent] || 0) + 1) % ways.length];
    if (code === 'Shift+Space') {
      // Shift is held through the frame that reads the Space, as a hand holds it.
      await pressed([send('rawKeyDown', 'ShiftLeft', SHIFT), send('rawKeyDown', 'Space', SHIFT),
        send('keyUp', 'Space', SHIFT)]);
      return pressed([send('keyUp', 'ShiftLeft')]);
    }
    return pressed([send('rawKeyDown', code), send('keyUp', code)]);
  };
}

// The pad's buttons in the standard layout.
const A = 0;
const B = 1;
const Y = 3;
const D_UP = 12;
const D_DOWN = 13;
const D_LEFT = 14;
const D_RIGHT = 15;
const STICK = { left: [-1, 0], right: [1, 0], up: [0, -1], down: [0, 1] };
const D_PAD = { left: D_LEFT, right: D_RIGHT, up: D_UP, down: D_DOWN };

const press = (button) => [{ buttons: { [button]: true } }, { buttons: { [button]: false } }];

function gamepad(page) {
  const used = {};
  const next = (intent) => (used[intent] = (used[intent] || 0) + 1);
  const stepsFor = (intent) => {
    switch (intent) {
      case 'left':
      case 'right':
      case 'up':
      case 'down':
        // Every third move is the stick's.
        return next(intent) % 3 === 0
          ? [{ stick: STICK[intent] }, { stick: [0, 0] }]
          : press(D_PAD[intent]);
      case 'pull':
        // Y, or A held while the D-pad is pushed up.
        return next(intent) % 2 === 0
          ? press(Y)
          : [{ buttons: { [A]: true } }, { buttons: { [D_UP]: true } }, { buttons: { [D_UP]: false } },
            { buttons: { [A]: false } }];
      case 'close':
        return press(B);
      case 'wait':
        return [{}];
      default: // show, tap, press
        return press(A);
    }
  };
  return async (intent) => JSON.parse(await page.evaluate(async (steps) => {
    await window.berrykeepPad(steps);
    return window.berrykeep_dump();
  }, stepsFor(intent)));
}

const players = [
  { kind: 'keys', name: 'the keyboard alone', withPad: false, device: keyboard },
  { kind: 'pad', name: 'a pad alone', withPad: true, device: (context, page) => gamepad(page) },
];

for (const player of players) {
  test(`${player.name} plays from a first start through the tutorial to a lost default game`, async (t) => {
    const { context, page } = await openDesktop(t, player.withPad);
    const started = Date.now();
    const seen = await playUntilLost({
      kind: player.kind, device: await player.device(context, page), state: await dump(page), games: 2,
      budget: BUDGET,
    });
    t.diagnostic(`${seen.intents} presses in ${Date.now() - started} ms; turns ${seen.turnsPerGame.join(', ')}`);
    await page.screenshot({ path: path.join(output, `one-device-${player.kind}.png`) });
    assert.ok(seen.leftTheTutorial, 'the tutorial was never completed');
    assert.deepEqual(seen.headings, ['Game over', 'Game over']);
    // The tutorial's own game is lost first; the restart builds a default game.
    assert.deepEqual(seen.gameKinds, ['tutorial', 'default']);
    assert.equal((await dump(page)).isGameOver, true);
    // Nothing but the one device: no pointer event reached the page, nor the game.
    const counts = await page.evaluate(() => window.berrykeepInputCounts);
    assert.equal(counts.pointer, 0);
    if (player.withPad) {
      assert.equal(counts.key, 0);
    } else {
      assert.ok(counts.key >= 2 * seen.intents, `${counts.key} key events for ${seen.intents} presses`);
    }
    assert.equal(JSON.parse(await page.evaluate(() => window.berrykeep_pointer())).presses, 0);
  });
}

// A pad has no Tab: a turn in which nothing can be used is skipped with the button below the
// board's bottom row.
test('a pad alone skips a turn in which nothing can be used', async (t) => {
  // One home, unripe crops and no berries.
  const board = `5521${'10'.repeat(24)}`;
  const { page } = await openDesktop(t, true, {
    ...RETURNING_PLAYER, CONTINUE_ISGAMEOVER: 'b:0', CONTINUE_GAMESTATE: `s:${board}`, CONTINUE_CROPS: 'i:0',
  });
  const seen = await playUntilLost({
    kind: 'pad', device: gamepad(page), state: await dump(page), games: 1, budget: 50, skips: 2,
  });
  assert.equal(seen.skips, 2);
  // The saved game was at turn 12.
  assert.equal((await dump(page)).turns, 14);
  assert.equal((await page.evaluate(() => window.berrykeepInputCounts)).key, 0);
});
