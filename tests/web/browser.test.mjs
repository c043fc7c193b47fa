// The web build in Debian's Chromium, on a phone-sized touch screen: the page loads and draws at
// the device's pixel ratio, touches and clicks play the game as the rules say (one action per
// tap, whatever the browser sends for it), the game is saved when the page is hidden or left, a
// saved game is offered again, and the page keeps working offline once it has been loaded.
// Persistent storage is asked for only at the start screen of a player with something to keep,
// and never where the browser would ask the player; a sound that cannot start is said once.
//
//   BERRYKEEP_SITE=build-web/site BERRYKEEP_TEST_OUTPUT=out node tests/web/browser.test.mjs
import assert from 'node:assert/strict';
import path from 'node:path';
import { test } from 'node:test';
import { gameRunning, locate, output, phone, seedStorage, site, useChromiumOnSite } from './chromium_suite.mjs';
import { PAGE_PROBE, PROBE_AFTER_START } from './page_probe.mjs';
import { RETURNING_PLAYER, cell, emptyCells } from './board_string.mjs';


// One world unit of the board on this screen, in CSS pixels: the view is 6.6 units wide.
const UNIT = 360 / 6.6;
// Emulated mouse events come this long after a touch at most; the game ignores mouse events for
// 800 ms after a touch.
const MOUSE_QUIET_MS = 900;

let browser;
let server;

useChromiumOnSite((opened) => ({ browser, server } = opened));

// A phone with a fresh profile; `storage` is put into localStorage before the game first starts,
// and `initScript` runs in the page before the page's own scripts.
async function openPhone(t, storage, initScript) {
  const context = await browser.newContext(phone);
  t.after(() => context.close());
  await context.addInitScript(PAGE_PROBE);
  if (initScript) {
    await context.addInitScript(initScript);
  }
  if (storage) {
    await seedStorage(context, storage);
  }
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  const messages = [];
  page.on('console', (message) => {
    messages.push(message.text());
    // A page that is not ours (the manifest, opened on its own) makes the browser ask for a
    // favicon the site does not have.
    if (message.type() === 'error' && !message.location().url.endsWith('/favicon.ico')) {
      problems.push(`console error: ${message.text()}`);
    }
  });
  t.after(() => assert.deepEqual(problems, [], 'the page reported errors'));
  await load(page, () => page.goto(server.url));
  return { context, page, messages };
}

async function load(page, navigate) {
  await navigate();
  await gameRunning(page);
  await page.evaluate(PROBE_AFTER_START);
}

const dump = async (page) => JSON.parse(await page.evaluate(() => window.berrykeep_dump()));
const pointer = async (page) => JSON.parse(await page.evaluate(() => window.berrykeep_pointer()));
const storage = (page) => page.evaluate(() => ({ ...localStorage }));
const probe = (page) => page.evaluate(() => JSON.parse(sessionStorage.getItem('berrykeep.probe')));
// The values as the store reads them: its keys, under its journal where that is not spread yet.
const savedValues = (page) => page.evaluate(() => {
  const journal = localStorage.getItem('berrykeep.pendingWrite');
  return { ...localStorage, ...Object.fromEntries(journal ? JSON.parse(journal) : []) };
});

async function until(page, what, check, timeout = 5000) {
  const end = Date.now() + timeout;
  let state;
  while (Date.now() < end) {
    state = await dump(page);
    if (check(state)) {
      return state;
    }
    await page.waitForTimeout(50);
  }
  assert.fail(`${what}: still not so after ${timeout} ms; the game is at ${JSON.stringify(state)}`);
}

// Lets the game run a few frames, so that what should not happen would have happened.
const settle = (page) => page.waitForTimeout(400);

async function tap(page, name) {
  const at = await locate(page, name);
  await page.touchscreen.tap(at.x, at.y);
}

// Raw touches through the DevTools protocol, as a phone's screen sends them.
async function touchscreen(context, page) {
  const cdp = await context.newCDPSession(page);
  return {
    start: (x, y) => cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id: 1 }] }),
    move: (x, y) => cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x, y, id: 1 }] }),
    end: () => cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] }),
    async drag(from, to, steps = 6) {
      await this.start(from.x, from.y);
      for (let i = 1; i <= steps; ++i) {
        await page.waitForTimeout(20);
        await this.move(from.x + ((to.x - from.x) * i) / steps, from.y + ((to.y - from.y) * i) / steps);
      }
      await page.waitForTimeout(20);
      await this.end();
    },
  };
}

async function startGame(page, screen) {
  await tap(page, 'start');
  return until(page, `the ${screen} screen`, (s) => s.screen === screen && s.board !== null);
}

// A new default game with one crop planted: one turn played (and saved, as every turn is).
async function playFirstTurn(page) {
  const state = await startGame(page, 'game');
  const [x, y] = emptyCells(state.board)[0];
  const at = await locate(page, `cell ${x} ${y}`);
  await page.touchscreen.tap(at.x, at.y);
  return until(page, 'the first turn', (s) => s.turns === 1);
}

async function shot(page, name) {
  await page.screenshot({ path: path.join(output, `${name}.png`) });
}

// The page as if the player switched to another app, and back.
async function setHidden(page, hidden) {
  await page.evaluate((isHidden) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => isHidden });
    Object.defineProperty(document, 'visibilityState', {
      configurable: true,
      get: () => (isHidden ? 'hidden' : 'visible'),
    });
    document.dispatchEvent(new Event('visibilitychange', { bubbles: true }));
  }, hidden);
}

test('first start: the tutorial board, drawn at the pixel ratio; a tap plants, a pull builds', async (t) => {
  const { context, page } = await openPhone(t);
  let state = await dump(page);
  assert.equal(state.screen, 'start');
  assert.equal(state.startCaption, 'new game');
  assert.equal(state.board, null);

  const canvas = () => page.evaluate(() => {
    const c = document.getElementById('canvas');
    return { width: c.width, height: c.height, cssWidth: c.clientWidth, cssHeight: c.clientHeight };
  });
  assert.deepEqual(await canvas(), { width: 720, height: 1280, cssWidth: 360, cssHeight: 640 });
  await shot(page, 'start');
  // An installed game opens on its manifest's background and the browser's bar takes the theme
  // colour: both are the page's paper, so the start flashes no other colour.
  const colours = await page.evaluate(async () => {
    const manifest = await (await fetch(document.querySelector('link[rel=manifest]').href)).json();
    const probe = document.createElement('div');
    document.body.append(probe);
    const rgb = (colour) => {
      probe.style.color = colour;
      return getComputedStyle(probe).color;
    };
    const found = {
      page: getComputedStyle(document.body).backgroundColor,
      meta: rgb(document.querySelector('meta[name=theme-color]').content),
      theme: rgb(manifest.theme_color),
      splash: rgb(manifest.background_color),
    };
    probe.remove();
    return found;
  });
  const paper = 'rgb(250, 240, 222)';
  assert.deepEqual(colours, { page: paper, meta: paper, theme: paper, splash: paper });

  state = await startGame(page, 'tutorial');
  assert.equal(state.isTutorial, true);
  assert.equal(state.board, `55${'XX'.repeat(12)}00${'XX'.repeat(12)}`, 'one empty tile at (2, 2)');
  assert.equal(state.crops, 25);

  const centre = await locate(page, 'cell 2 2');
  await page.touchscreen.tap(centre.x, centre.y);
  // The tutorial moves on to its next step a frame after the turn.
  state = await until(page, 'the tap planted a crop', (s) => s.turns === 1 && s.tutorialStep !== 'OneCrop');
  assert.equal(cell(state.board, 2, 2), '10');
  assert.equal(state.tutorialStep, 'OneHouseBuild');
  assert.deepEqual(await pointer(page), { presses: 2, releases: 2, paused: false });
  await shot(page, 'tutorial-crop');

  // Pulling an empty tile up by more than 0.9 units builds a home for 15 berries.
  const left = await locate(page, 'cell 1 2');
  const touch = await touchscreen(context, page);
  await touch.drag(left, { x: left.x, y: left.y - 1.5 * UNIT });
  state = await until(page, 'the pull built a home', (s) => s.turns === 2);
  assert.equal(cell(state.board, 1, 2), '21');
  assert.equal(state.crops, 10);
  await shot(page, 'tutorial-home');

  // Turned sideways the canvas follows at the same ratio and the board stays in the middle.
  await page.setViewportSize({ width: 640, height: 360 });
  await page.waitForFunction(() => document.getElementById('canvas').width === 1280);
  assert.deepEqual(await canvas(), { width: 1280, height: 720, cssWidth: 640, cssHeight: 360 });
  const turned = await locate(page, 'cell 2 2');
  assert.ok(Math.abs(turned.x - 320) < 1 && Math.abs(turned.y - 180 - (centre.y - 320) * (360 / 640)) < 1,
    `the board's centre cell at ${JSON.stringify(turned)}`);
  await shot(page, 'landscape');
});

test('each way of touching or clicking a tile gives the actions the rules say', async (t) => {
  const { context, page } = await openPhone(t, RETURNING_PLAYER);
  let state = await dump(page);
  assert.equal(state.startCaption, 'new game');
  state = await startGame(page, 'game');
  assert.equal(state.isTutorial, false);
  assert.equal(state.crops, 50);
  const touch = await touchscreen(context, page);

  // Every row starts on an empty tile; `turns` is how many actions the game took from it.
  const rows = [
    { name: 'touch only', presses: 1, turns: 1, after: '10',
      async run(at) { await touch.start(at.x, at.y); await touch.end(); } },
    { name: 'mouse only', presses: 1, turns: 1, after: '10', quiet: true,
      async run(at) { await page.mouse.click(at.x, at.y); } },
    { name: 'touch, then the mouse events a browser emulates for it', presses: 1, turns: 1, after: '10',
      async run(at) {
        await touch.start(at.x, at.y);
        await touch.end();
        await page.mouse.move(at.x, at.y);
        await page.mouse.down();
        await page.mouse.up();
      } },
    // The second tap lands on the crop the first one planted, which cannot be tapped.
    { name: 'fast double tap', presses: 2, turns: 1, after: '10',
      async run(at) {
        await touch.start(at.x, at.y);
        await touch.end();
        await page.waitForTimeout(80);
        await touch.start(at.x, at.y);
        await touch.end();
      } },
    { name: 'drag off the tile', presses: 1, turns: 0, after: '00',
      // Two tiles sideways, towards the middle: the release is over another tile.
      async run(at) { await touch.drag(at, { x: at.x + (at.x < 180 ? 2.5 : -2.5) * UNIT, y: at.y }); } },
    { name: 'drag upwards (a pull)', presses: 1, turns: 1, after: '21',
      async run(at) { await touch.drag(at, { x: at.x, y: at.y - 1.5 * UNIT }); } },
  ];
  for (const row of rows) {
    const before = await dump(page);
    const [x, y] = emptyCells(before.board)[0];
    const at = await locate(page, `cell ${x} ${y}`);
    const counts = await pointer(page);
    if (row.quiet) {
      await page.waitForTimeout(MOUSE_QUIET_MS);
    }
    await row.run(at);
    if (row.turns > 0) {
      await until(page, `${row.name}: the turn`, (s) => s.turns >= before.turns + row.turns);
    }
    await settle(page);
    state = await dump(page);
    const now = await pointer(page);
    assert.equal(now.presses - counts.presses, row.presses, `${row.name}: presses`);
    assert.equal(now.releases - counts.releases, row.presses, `${row.name}: releases`);
    assert.equal(state.turns - before.turns, row.turns, `${row.name}: actions`);
    assert.equal(cell(state.board, x, y), row.after, `${row.name}: the tile at (${x}, ${y})`);
    await page.waitForTimeout(MOUSE_QUIET_MS - 400);
  }
  // No gesture zoomed or scrolled the page.
  assert.deepEqual(await page.evaluate(() => [visualViewport.scale, scrollX, scrollY]), [1, 0, 0]);
  await shot(page, 'events');
});

test('hiding the page saves the game, and the start screen then offers to continue it', async (t) => {
  const { page } = await openPhone(t, RETURNING_PLAYER);
  const state = await playFirstTurn(page);
  assert.equal((await savedValues(page)).CONTINUE_TURNS, 'i:1', 'the turn saved the game as it ended (its journal is spread at the next frame)');

  await setHidden(page, true);
  const saved = await savedValues(page);
  assert.equal((await pointer(page)).paused, true);
  assert.equal(saved.CONTINUE_TURNS, 'i:1');
  assert.equal(saved.CONTINUE_GAMESTATE, `s:${state.board}`);
  assert.equal(saved.CONTINUE_CROPS, `i:${state.crops}`);
  assert.equal(saved.CONTINUE_ISGAMEOVER, 'b:0');
  // A page being hidden may be given little time: the save is one write, nothing more.
  const hide = (await probe(page)).saves.at(-1);
  assert.deepEqual([hide.type, hide.hidden, hide.writes], ['visibilitychange', true, 1]);
  t.diagnostic(`chromium: the hide handler took ${hide.ms.toFixed(2)} ms`);
  await setHidden(page, false);
  assert.equal((await pointer(page)).paused, false);
  // Shown again, the next frame spreads the save into its keys.
  await page.waitForFunction(() => localStorage.getItem('berrykeep.pendingWrite') === null &&
    localStorage.getItem('CONTINUE_TURNS') === 'i:1');

  await load(page, () => page.reload());
  assert.equal((await dump(page)).startCaption, 'continue');
  const continued = await startGame(page, 'game');
  assert.equal(continued.board, state.board);
  assert.equal(continued.turns, 1);
  assert.equal(continued.crops, state.crops);
  await shot(page, 'continued');
});

test('a second tab waits while the game plays in the first, and starts on its saved game once that one is closed', async (t) => {
  const { context, page } = await openPhone(t, RETURNING_PLAYER);
  const state = await playFirstTurn(page);

  const second = await context.newPage();
  const errors = [];
  second.on('pageerror', (error) => errors.push(error.message));
  await second.goto(server.url);
  await second.waitForFunction(() => document.getElementById('status').textContent.includes('another tab'));
  await settle(page);
  // It shows the page's own line, and no game of its own runs there to save over the first one.
  assert.equal(await second.evaluate(() => typeof Module === 'object' && !!Module.calledRun), false);
  assert.equal(await second.evaluate(() => getComputedStyle(document.getElementById('loading')).display), 'block');
  await second.screenshot({ path: path.join(output, 'second-tab.png') });

  await page.close({ runBeforeUnload: true });
  await load(second, async () => {});
  const resumed = await dump(second);
  assert.equal(resumed.screen, 'start');
  assert.equal(resumed.startCaption, 'continue');
  const continued = await startGame(second, 'game');
  assert.equal(continued.board, state.board);
  assert.equal(continued.turns, 1);
  assert.deepEqual(errors, []);
});

test('leaving the page saves the game even when no visibility change comes first', async (t) => {
  const { page } = await openPhone(t, RETURNING_PLAYER);
  const state = await playFirstTurn(page);
  // Only the page's own pagehide is left to save it.
  await page.evaluate(() => window.addEventListener('visibilitychange', (e) => e.stopImmediatePropagation(), true));
  await page.goto('about:blank');
  await load(page, () => page.goto(server.url));
  const leave = (await probe(page)).saves.find((save) => save.type === 'pagehide');
  assert.equal(leave.writes, 1, 'leaving writes the save in one write');
  t.diagnostic(`chromium: the pagehide handler took ${leave.ms.toFixed(2)} ms`);
  assert.equal((await dump(page)).startCaption, 'continue');
  assert.equal((await startGame(page, 'game')).board, state.board);
});

// The browser's answer about persistent storage, as a page would read it; the real persist() is
// called (Chromium decides by itself and never asks the player).
const PERMISSION = (state) => `(() => {
  const query = navigator.permissions.query.bind(navigator.permissions);
  navigator.permissions.query = (what) =>
    what && what.name === 'persistent-storage' ? Promise.resolve({ state: '${state}' }) : query(what);
})();`;

test('persistent storage is asked for at the start screen, only with something to keep and where the browser would not ask the player', async (t) => {
  const rows = [
    { name: 'a returning player, the browser decides', storage: RETURNING_PLAYER, permission: 'granted',
      asked: 1, line: /Persistent storage (granted|not granted)/ },
    { name: 'a returning player, the browser would ask', storage: RETURNING_PLAYER, permission: 'prompt',
      asked: 0, line: /Persistent storage not asked for/ },
    { name: 'the first visit: nothing to keep yet', storage: null, permission: 'granted', asked: 0 },
  ];
  for (const row of rows) {
    await t.test(row.name, async (t) => {
      const { context, page, messages } = await openPhone(t, row.storage, PERMISSION(row.permission));
      if (row.line) {
        await until(page, `${row.name}: the answer`, () => messages.some((line) => row.line.test(line)));
      } else {
        // Long enough into the tutorial for an ask at the start to have been made.
        await startGame(page, 'tutorial');
        const centre = await locate(page, 'cell 2 2');
        await page.touchscreen.tap(centre.x, centre.y);
        await until(page, 'the first turn', (s) => s.turns === 1);
      }
      assert.equal((await probe(page)).persistAsked, row.asked, `${row.name}: asked`);
      await context.close();
    });
  }
});

test('sound that cannot start is said once with a small sign, and play goes on', async (t) => {
  // A browser without a sound output: the context stays suspended and resume() never settles.
  const { page } = await openPhone(t, RETURNING_PLAYER, `(() => {
    const Context = window.AudioContext || window.webkitAudioContext;
    Object.defineProperty(Context.prototype, 'state', { get: () => 'suspended' });
    Context.prototype.resume = () => new Promise(() => {});
  })();`);
  const sign = () => page.evaluate(() => !document.getElementById('muted').hidden);
  assert.equal(await sign(), false, 'no sign before the sound is tried');
  await startGame(page, 'game');
  await page.waitForFunction(() => !document.getElementById('muted').hidden);
  await shot(page, 'muted');

  // The game plays on, and neither more touches nor a page shown again bring the sign back.
  const before = await dump(page);
  const [x, y] = emptyCells(before.board)[0];
  const at = await locate(page, `cell ${x} ${y}`);
  await page.touchscreen.tap(at.x, at.y);
  await until(page, 'a turn with no sound', (s) => s.turns === before.turns + 1);
  await setHidden(page, true);
  await setHidden(page, false);
  await page.waitForFunction(() => document.getElementById('muted').hidden, null, { timeout: 10000 });
  await page.touchscreen.tap(at.x, at.y);
  await page.waitForTimeout(2000);  // past the moment a sound is given to start
  assert.deepEqual((await probe(page)).mutedShown, [1]);
});

test('a save cut off half-way is finished at the next start, never read half done', async (t) => {
  const { page } = await openPhone(t, {
    ...RETURNING_PLAYER,
    // The journal of a save whose tab died after it had written one of the values.
    CONTINUE_TURNS: 'i:3',
    'berrykeep.pendingWrite': JSON.stringify([
      ['CONTINUE_TURNS', 'i:3'],
      ['CONTINUE_ISGAMEOVER', 'b:0'],
      ['CONTINUE_CROPS', 'i:44'],
    ]),
  });
  const saved = await storage(page);
  assert.equal(saved['berrykeep.pendingWrite'], undefined);
  assert.equal(saved.CONTINUE_ISGAMEOVER, 'b:0');
  assert.equal((await dump(page)).startCaption, 'continue');
  assert.equal((await startGame(page, 'game')).crops, 44);
});

// The store's own cases: whatever a cut-off or foreign save journal holds, and however full the
// browser's storage is, the player's values are read as they were and nothing else is written.
test('a save journal that cannot be read is dropped, and the values stay as they were', async (t) => {
  const journals = {
    'cut off mid-write': '[["CONTINUE_TURNS","i:5"],["CONT',
    'an object': '{}',
    'null': 'null',
    'a text': '"CONTINUE_TURNS"',
    'bare numbers': '[1,2]',
    'a pair without its value': '[["BEST_SCORE"]]',
    'a value of no kind': '[["BEST_SCORE",5]]',
    'an untyped text': '[["BEST_SCORE","99"]]',
  };
  for (const [name, journal] of Object.entries(journals)) {
    await t.test(name, async (t) => {
      const { page, messages } = await openPhone(t, {
        ...RETURNING_PLAYER,
        'berrykeep.pendingWrite': journal,
      });
      const saved = await storage(page);
      assert.equal(saved['berrykeep.pendingWrite'], undefined, 'the journal is dropped');
      for (const [key, value] of Object.entries(RETURNING_PLAYER)) {
        assert.equal(saved[key], value, key);
      }
      assert.deepEqual(Object.keys(saved).filter((key) => !(key in RETURNING_PLAYER)), []);
      assert.ok(messages.some((m) => m.includes('A cut-off save could not be read and was dropped')),
                'the dropped journal is reported');
      const state = await dump(page);
      assert.equal(state.bestScore, 40);
      assert.equal(state.startCaption, 'new game');
      assert.equal((await startGame(page, 'game')).isTutorial, false);
    });
  }
});

test('a storage too full for one more character still shows the player everything kept', async (t) => {
  function seedAndFill(values) {
    if (location.protocol !== 'http:' || sessionStorage.getItem('filled')) {
      return;
    }
    sessionStorage.setItem('filled', '1');
    localStorage.clear();
    for (const [key, value] of Object.entries(values)) {
      localStorage.setItem(key, value);
    }
    // Filler items, halving their size whenever one no longer fits, until not one more
    // character does.
    let n = 0;
    for (let size = 1 << 22; size >= 1;) {
      try {
        localStorage.setItem(`filler${n}`, 'x'.repeat(size));
        n += 1;
      } catch {
        size = Math.floor(size / 2);
      }
    }
  }
  const { page, messages } = await openPhone(t, null, `(${seedAndFill})(${JSON.stringify(RETURNING_PLAYER)})`);
  const state = await dump(page);
  assert.equal(state.bestScore, 40);
  assert.equal(state.bestTurns, 12);
  assert.equal(state.startCaption, 'new game');
  assert.ok(messages.some((m) => m.includes("The browser's storage is full")), 'the full storage is reported');
  // A turn's save cannot go in; play goes on, and the kept values are still there.
  const played = await playFirstTurn(page);
  assert.equal(played.isTutorial, false);
  assert.equal((await storage(page)).BEST_SCORE, 'i:40');
});

// A pad as the Gamepad API shows it: the standard layout, its buttons set by the test.
const FAKE_PAD = () => {
  const buttons = Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 }));
  const pad = {
    id: 'test pad', index: 0, connected: true, mapping: 'standard', timestamp: 0,
    axes: [0, 0, 0, 0], buttons,
  };
  window.berrykeep_pad = (index, pressed) => {
    buttons[index] = { pressed, touched: pressed, value: pressed ? 1 : 0 };
    pad.timestamp += 1;
  };
  navigator.getGamepads = () => [pad];
};

test('the keyboard and a pad play: the focus ring, a tap and a pull, the menu', async (t) => {
  const { page } = await openPhone(t, undefined, FAKE_PAD);
  // The first key shows the ring on the start button; Enter presses it.
  await page.keyboard.press('Space');
  let state = await until(page, 'the ring on the start button', (s) => s.focus.button === 'start');
  await page.keyboard.press('Enter');
  state = await until(page, 'the tutorial', (s) => s.screen === 'tutorial' && s.focus.shown);
  assert.deepEqual(state.focus.cell, [2, 2]);
  // Space taps the focused tile through the tutorial's own check.
  await page.keyboard.press('Space');
  state = await until(page, 'a crop planted by key', (s) => s.turns === 1 && s.tutorialStep === 'OneHouseBuild');
  assert.equal(cell(state.board, 2, 2), '10');
  // The pad: left, down, then Y pulls the home the tutorial asks for at (1, 1).
  for (const button of [14, 13, 3]) {
    await page.evaluate((b) => window.berrykeep_pad(b, true), button);
    await settle(page);
    await page.evaluate((b) => window.berrykeep_pad(b, false), button);
    await settle(page);
  }
  state = await until(page, 'a home pulled by the pad', (s) => s.turns === 2);
  assert.deepEqual(state.focus.cell, [1, 1]);
  assert.equal(cell(state.board, 1, 1)[0], '2');
  // A touch hides the ring.
  const at = await locate(page, 'cell 2 2');
  await page.touchscreen.tap(at.x, at.y);
  await until(page, 'the ring hidden by a touch', (s) => !s.focus.shown);
});

test('after the first visit the game loads and plays offline, and a new build replaces the cache', async (t) => {
  const { context, page } = await openPhone(t);
  const cached = await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    while (!navigator.serviceWorker.controller) {
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    const names = await caches.keys();
    const cache = await caches.open(names[0]);
    return { names, urls: (await cache.keys()).map((r) => new URL(r.url).pathname).sort() };
  });
  assert.equal(cached.names.length, 1);
  assert.deepEqual(cached.urls, ['/', '/berrykeep.data', '/berrykeep.js', '/berrykeep.wasm', '/icon-192.png',
    '/icon-512.png', '/manifest.webmanifest', '/sounds/music.ogg', '/sprites/icon_play.png',
    '/sprites/panel.png', '/sprites/tile_bottom.png', '/sprites/tile_column.png', '/sprites/tile_top_base.png',
    '/sprites/title_berry.png', '/vorbis.js', '/vorbis.wasm']);

  // A new build: its worker installs a cache of its own and the old one goes. (Asked from a quiet
  // page of the site: under the software GPU of the test, the busy game page holds the browser's
  // update check back for a minute.)
  await page.goto(`${server.url}manifest.webmanifest`);
  server.swVersion = 'next-build';
  const names = await page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    await registration.update();
    for (let i = 0; i < 200; ++i) {
      const keys = await caches.keys();
      if (keys.length === 1 && keys[0] === 'berrykeep-next-build') {
        break;
      }
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    return caches.keys();
  });
  assert.deepEqual(names, ['berrykeep-next-build']);

  // No server and no network: everything comes from the cache.
  await server.close();
  await context.setOffline(true);
  await load(page, () => page.goto(server.url));
  const state = await startGame(page, 'tutorial');
  assert.equal(state.isTutorial, true);
  const centre = await locate(page, 'cell 2 2');
  await page.touchscreen.tap(centre.x, centre.y);
  assert.equal(cell((await until(page, 'an offline turn', (s) => s.turns === 1)).board, 2, 2), '10');
  await shot(page, 'offline');
});


