// The web build in Firefox ESR (touch, through Marionette) and in WebKitGTK's MiniBrowser (mouse,
// through WebKitWebDriver), each on an X display of its own at twice the pixels: the start screen
// is drawn, a tap and a pull play, hiding the page saves the game in one write, the saved game is
// offered again after a reload, the page loads and plays offline once it has been loaded, the
// browser is never asked for persistent storage where it would put a question over the game, and
// nothing is reported as an error. How long the page's hide and leave handlers took is printed.
//
//   BERRYKEEP_SITE=build-web/site node tests/web/engines.test.mjs
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { PAGE_PROBE, PROBE_AFTER_START, PROBE_RECORD } from './page_probe.mjs';
import { RETURNING_PLAYER, cell, emptyCells } from './board_string.mjs';
import { startSite } from './site_server.mjs';
import { engines, startFirefox, startWebKit } from './webdriver.mjs';

const site = path.resolve(process.env.BERRYKEEP_SITE || 'build-web/site');
const output = path.resolve(process.env.BERRYKEEP_TEST_OUTPUT || 'web-test-output');
fs.mkdirSync(output, { recursive: true });

const WINDOW = { width: 420, height: 720 };

let serverUrl;

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function until(what, check, timeout = 10000) {
  const end = Date.now() + timeout;
  let last;
  for (;;) {
    last = await check();
    if (last) {
      return last;
    }
    if (Date.now() > end) {
      assert.fail(`${what}: still not so after ${timeout} ms`);
    }
    await sleep(50);
  }
}

const DUMP = 'try { return JSON.parse(window.berrykeep_dump()); } catch (error) { return null; }';

async function dump(browser) {
  return browser.execute(DUMP);
}

async function waitForGame(browser) {
  await until('the game runs', async () => (await dump(browser))?.frame > 2, 60000);
  await browser.execute(PROBE_AFTER_START);
}

async function locate(browser, name) {
  const at = JSON.parse(await browser.execute('return window.berrykeep_locate(arguments[0]);', name));
  assert.ok(at, `nothing called ${name} on the screen`);
  return at;
}

// Different colours at points spread over the canvas, as drawn: one for a blank canvas.
const CANVAS_COLOURS = `
  const canvas = document.getElementById('canvas');
  const copy = document.createElement('canvas');
  copy.width = canvas.width;
  copy.height = canvas.height;
  const context = copy.getContext('2d');
  context.drawImage(canvas, 0, 0);
  const seen = new Set();
  for (let i = 1; i < 16; ++i) {
    for (let j = 1; j < 16; ++j) {
      const p = context.getImageData(Math.floor(copy.width * i / 16), Math.floor(copy.height * j / 16), 1, 1).data;
      seen.add(p.join(','));
    }
  }
  return { colours: seen.size, width: canvas.width, height: canvas.height,
           cssWidth: canvas.getBoundingClientRect().width, cssHeight: canvas.getBoundingClientRect().height, ratio: devicePixelRatio };`;

async function play(t, browser, pointer) {
  const server = await startSite(site, { headScript: PAGE_PROBE });
  t.after(() => server.close());
  serverUrl = server.url;
  await browser.setWindowRect(WINDOW);

  // A returning player, with records worth keeping, written from a page of the site that is not
  // the game.
  await browser.navigate(`${server.url}no-such-page`);
  await browser.execute(`localStorage.clear(); sessionStorage.clear();
    for (const [key, value] of Object.entries(arguments[0])) { localStorage.setItem(key, value); }`,
  RETURNING_PLAYER);
  await browser.navigate(server.url);
  await waitForGame(browser);

  let state = await dump(browser);
  assert.equal(state.screen, 'start');
  assert.equal(state.startCaption, 'new game');
  const drawn = await browser.execute(CANVAS_COLOURS);
  assert.equal(drawn.ratio, 2);
  assert.equal(drawn.width, Math.round(drawn.cssWidth * 2), 'the canvas has a pixel for each device pixel');
  assert.equal(drawn.height, Math.round(drawn.cssHeight * 2));
  assert.ok(drawn.colours >= 3, `the start screen is drawn (${drawn.colours} colours)`);
  fs.writeFileSync(path.join(output, `${browser.engine}-start.png`), await browser.screenshot());

  await browser.tap(pointer, await locate(browser, 'start'));
  state = await until('the game screen', async () => {
    const s = await dump(browser);
    return s.screen === 'game' && s.board !== null && s;
  });
  assert.equal(state.crops, 50);

  const [x1, y1] = emptyCells(state.board)[0];
  await browser.tap(pointer, await locate(browser, `cell ${x1} ${y1}`));
  state = await until('the tap planted a crop', async () => {
    const s = await dump(browser);
    return s.turns === 1 && s;
  });
  assert.equal(cell(state.board, x1, y1), '10');

  // Pulling an empty tile up by more than 0.9 units builds a home; cells are a little over a
  // unit apart.
  const [x2, y2] = emptyCells(state.board)[0];
  const from = await locate(browser, `cell ${x2} ${y2}`);
  const pitch = (await locate(browser, 'cell 1 0')).x - (await locate(browser, 'cell 0 0')).x;
  // Each step waits until the game has run frames with it, however slowly it runs: a press and
  // a move within one frame read as a press where the move ended.
  const framesOn = async (what) => {
    const start = (await dump(browser)).frame;
    await until(what, async () => (await dump(browser)).frame > start + 1);
  };
  await browser.press(pointer, from);
  await framesOn('frames with the press');
  await browser.moveTo(pointer, { x: from.x, y: from.y - 1.4 * pitch });
  await framesOn('frames with the pointer up there');
  await browser.release(pointer);
  state = await until('the pull built a home', async () => {
    const s = await dump(browser);
    return s.turns === 2 && s;
  });
  assert.equal(cell(state.board, x2, y2), '21', `the pull at (${x2}, ${y2}) built a home: ${state.board}`);
  // Three presses so far (start, the tap, the pull), each one press and release to the game
  // whatever the browser sent for it.
  const counts = JSON.parse(await browser.execute('return window.berrykeep_pointer();'));
  assert.deepEqual([counts.presses, counts.releases], [3, 3]);
  fs.writeFileSync(path.join(output, `${browser.engine}-played.png`), await browser.screenshot());

  // Hidden: the game is saved in one write, the journal, and spread into its keys once shown.
  await browser.hide();
  const hide = await until('the page is hidden', async () => (await browser.execute(PROBE_RECORD)).saves
    .find((save) => save.type === 'visibilitychange' && save.hidden));
  // The values as the store reads them: its keys, under its journal where that is not spread yet.
  const stored = await browser.execute(`const journal = localStorage.getItem('berrykeep.pendingWrite');
    return { ...localStorage, ...Object.fromEntries(journal ? JSON.parse(journal) : []) };`);
  assert.equal(stored.CONTINUE_TURNS, 'i:2', 'the game was saved when the page was hidden');
  assert.equal(stored.CONTINUE_GAMESTATE, `s:${state.board}`);
  assert.equal(stored.CONTINUE_ISGAMEOVER, 'b:0');
  assert.equal(hide.writes, 1, 'the hidden page writes one item');

  await browser.show(WINDOW);
  await until('the saved game in its keys', () => browser.execute(
    `return !document.hidden && localStorage.getItem('berrykeep.pendingWrite') === null &&
            localStorage.getItem('CONTINUE_TURNS') === 'i:2';`));

  // Opening the game again leaves the page (pagehide) and offers the saved game. (Marionette's
  // refresh would pass the service worker by.)
  await browser.navigate(server.url);
  await waitForGame(browser);
  state = await dump(browser);
  assert.equal(state.startCaption, 'continue');
  const saved = state;
  await browser.tap(pointer, await locate(browser, 'start'));
  state = await until('the continued game', async () => {
    const s = await dump(browser);
    return s.screen === 'game' && s.board !== null && s;
  });
  assert.equal(state.turns, 2);
  assert.equal(cell(state.board, x2, y2), '21');
  assert.equal(cell(state.board, x1, y1).charAt(0), '1', 'the crop is still there');
  let probe = await browser.execute(PROBE_RECORD);
  const leave = probe.saves.find((save) => save.type === 'pagehide');
  assert.ok(leave, `the pagehide was seen: ${JSON.stringify(probe.saves)}`);
  assert.equal(leave.writes, 1, 'leaving writes the save in one write: ' + JSON.stringify(probe.saves));
  t.diagnostic(`${browser.engine}: the hide handler took ${hide.ms.toFixed(2)} ms, the pagehide one ` +
    `${leave.ms.toFixed(2)} ms`);
  assert.ok(saved.bestTurns >= 12);

  // Offline: the service worker answers for the whole site.
  await until('the service worker controls the page',
    () => browser.execute('return !!(navigator.serviceWorker && navigator.serviceWorker.controller);'), 30000);
  await server.close();
  await browser.navigate(server.url);
  await waitForGame(browser);
  await browser.tap(pointer, await locate(browser, 'start'));
  state = await until('the game, offline', async () => {
    const s = await dump(browser);
    return s.screen === 'game' && s.board !== null && s;
  });
  const [x3, y3] = emptyCells(state.board)[0];
  await browser.tap(pointer, await locate(browser, `cell ${x3} ${y3}`));
  await until('an offline turn', async () => (await dump(browser)).turns === state.turns + 1);

  // Storage: a browser that would ask the player is not asked at all. (WebKitGTK has no
  // navigator.storage; Firefox would ask.)
  const permission = await browser.execute(`if (!navigator.storage || !navigator.storage.persist) {
      return 'no storage manager';
    }
    return navigator.permissions.query({ name: 'persistent-storage' })
      .then((status) => status.state, () => 'unknown');`);
  probe = await browser.execute(PROBE_RECORD);
  if (permission === 'prompt' || permission === 'denied' || permission === 'no storage manager') {
    assert.equal(probe.persistAsked, 0, `persistent storage asked for (${permission})`);
  } else {
    assert.ok(probe.persistAsked >= 1, `persistent storage (${permission}) asked for at the start screen`);
  }
  if (browser.engine === 'firefox') {
    assert.equal(permission, 'prompt', 'Firefox would ask the player');
  }

  // Sound: a context that cannot run says so, once on each page, and only then.
  const sound = await until('the sound running or said to be off', async () => {
    const now = await browser.execute(`return { state: Module.berrykeepAudio.context.state,
      shown: JSON.parse(sessionStorage.getItem('berrykeep.probe')).mutedShown };`);
    return (now.state === 'running' || now.shown[now.shown.length - 1] > 0) && now;
  });
  t.diagnostic(`${browser.engine}: sound ${sound.state}, the muted sign shown ${JSON.stringify(sound.shown)} ` +
    `on the pages loaded; persistent storage ${permission}, asked ${probe.persistAsked} time(s)`);
  probe = await browser.execute(PROBE_RECORD);
  assert.ok(probe.mutedShown.every((count) => count <= 1), 'the muted sign comes once at most');
  if (sound.state === 'running') {
    await until('no muted sign while the sound plays', () => browser.execute(
      "return document.getElementById('muted').hidden;"));
  }

  assert.deepEqual(probe.errors, [], 'the page reported errors');
  return (await dump(browser)).turns;
}

// Firefox quits as a player would, mid-game: the game was saved as the window went (Firefox cuts
// short any script still running in the page's events once it is quitting, so none may be left),
// and the next start, still offline, offers it again.
async function quitAndComeBack(t, browser, profile, turns) {
  await browser.execute('window.berrykeepProbeStop();');
  await browser.close();
  assert.doesNotMatch(browser.browserLog(), /Script terminated by timeout/, 'a script was cut short');
  const again = await startFirefox({ profile });
  try {
    await again.setWindowRect(WINDOW);
    await again.navigate(serverUrl);
    await waitForGame(again);
    assert.equal((await dump(again)).startCaption, 'continue');
    await again.tap('touch', await locate(again, 'start'));
    const state = await until('the game saved at the quit', async () => {
      const s = await dump(again);
      return s.screen === 'game' && s.board !== null && s;
    });
    assert.equal(state.turns, turns);
  } finally {
    await again.close();
  }
}

const available = engines();
const runs = [
  { name: 'firefox', start: startFirefox, pointer: 'touch' },
  // WebKitGTK has no touch screen here: the mouse plays.
  { name: 'webkit', start: startWebKit, pointer: 'mouse' },
];

for (const run of runs) {
  test(`${run.name}: drawn, played, saved on hide, continued, offline, no prompt or error`,
    { skip: available[run.name] || false }, async (t) => {
      const profile = fs.mkdtempSync(path.join(os.tmpdir(), `berrykeep-${run.name}-`));
      t.after(() => fs.rmSync(profile, { recursive: true, force: true }));
      const browser = await run.start({ profile });
      let turns;
      try {
        turns = await play(t, browser, run.pointer);
      } catch (error) {
        await browser.close();
        throw error;
      }
      if (run.name === 'firefox') {
        await quitAndComeBack(t, browser, profile, turns);
      } else {
        await browser.close();
      }
    });
}
