// What a phone pays for the game: a first visit fetches what the first frame needs, then the
// music, and fills the offline copy without fetching anything twice; a still screen draws nothing
// and the page sleeps until something happens; a lost WebGL context comes back with the same
// picture and play goes on.
//
//   BERRYKEEP_SITE=build-web/site BERRYKEEP_TEST_OUTPUT=out node tests/web/light.test.mjs
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { atFirstFrame, output, phone, site, useChromiumOnSite } from './chromium_suite.mjs';
import { startSite } from './site_server.mjs';


let browser;
let server;

useChromiumOnSite((opened) => ({ browser, server } = opened));

const hook = async (page, name, ...args) => JSON.parse(await page.evaluate(
  ([fn, rest]) => window[fn](...rest), [name, args]));

async function waitFor(page, what, check, timeout = 10000) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await check();
    if (value) {
      return value;
    }
    assert.ok(Date.now() < end, `${what}: not so after ${timeout} ms`);
    await page.waitForTimeout(50);
  }
}

async function openGame(t, initScript, initArgument, url = server.url) {
  const context = await browser.newContext(phone);
  t.after(() => context.close());
  if (initScript) {
    await context.addInitScript(initScript, initArgument);
  }
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => message.type() === 'error' && errors.push(message.text()));
  t.after(() => assert.deepEqual(errors, [], 'the page reported errors'));
  await page.goto(url);
  await waitFor(page, 'the game drawn', async () => (await page.evaluate(() => !!window.berrykeep_frames &&
    typeof Module === 'object' && Module.calledRun)) && (await hook(page, 'berrykeep_frames')).drawn > 0, 30000);
  return { context, page };
}

const asleep = (page) => waitFor(page, 'a still screen', async () => (await hook(page, 'berrykeep_frames')).asleep);

// A second of a still screen once it has come to rest: the frame counts before and after; none
// of its frames may be drawn.
async function aStillSecond(page) {
  await asleep(page);
  await page.waitForTimeout(600);  // the last easings come to rest
  const still = await hook(page, 'berrykeep_frames');
  await page.waitForTimeout(1000);
  const later = await hook(page, 'berrykeep_frames');
  assert.equal(later.drawn, still.drawn, 'a still screen was drawn again');
  return { still, later };
}

async function tapButton(page, name) {
  const at = await hook(page, 'berrykeep_locate', name);
  await page.touchscreen.tap(at.x, at.y);
}

// A pad as the Gamepad API shows it (the standard layout), there from the start or only once
// `berrykeep_plug` plugs it in, which announces it as the browser does; and what the page does
// to look for pads: its calls of navigator.getGamepads and its gamepadconnected listeners.
function fakePad(plugged) {
  const buttons = Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 }));
  const pad = { id: 'test pad', index: 0, connected: true, mapping: 'standard', timestamp: 0, axes: [0, 0, 0, 0], buttons };
  window.berrykeep_pad = (index, pressed) => {
    buttons[index] = { pressed, touched: pressed, value: pressed ? 1 : 0 };
    pad.timestamp += 1;
  };
  const listeners = new Set();
  const watch = window.berrykeepPadWatch = { samples: 0, listeners: () => listeners.size };
  navigator.getGamepads = () => {
    watch.samples += 1;
    return plugged ? [pad] : [];
  };
  window.berrykeep_plug = () => {
    plugged = true;
    const event = new Event('gamepadconnected');
    event.gamepad = pad;
    window.dispatchEvent(event);
  };
  const add = window.addEventListener;
  const remove = window.removeEventListener;
  window.addEventListener = function (type, listener, options) {
    if (type === 'gamepadconnected') {
      listeners.add(listener);
    }
    return add.call(this, type, listener, options);
  };
  window.removeEventListener = function (type, listener, options) {
    if (type === 'gamepadconnected') {
      listeners.delete(listener);
    }
    return remove.call(this, type, listener, options);
  };
}

const padWatch = async (page) => page.evaluate(() =>
  ({ samples: window.berrykeepPadWatch.samples, listeners: window.berrykeepPadWatch.listeners() }));

// A short press of A (shorter than any sleep of a still screen) shows the focus ring.
async function padShowsTheRing(page) {
  await page.evaluate(() => window.berrykeep_pad(0, true));
  await page.waitForTimeout(200);
  await page.evaluate(() => window.berrykeep_pad(0, false));
  await waitFor(page, 'the ring shown by the pad', async () =>
    JSON.parse(await page.evaluate(() => window.berrykeep_dump())).focus.shown, 3000);
}

// The browser keeps looking for game controllers while a page listens for them, which costs a
// still screen more than all the rest; a still screen no pad was used on stops listening a few
// seconds after the last it drew, and from then on runs no frame at all, while the music plays.
test('a still screen runs nothing, stops looking for pads and plays its music; a touch wakes it at once', async (t) => {
  const { page } = await openGame(t, fakePad, false);
  // A key the game does not use lets the browser start the sound.
  await page.keyboard.press('KeyQ');
  await waitFor(page, 'the pads no longer watched for', async () => (await padWatch(page)).listeners === 0, 12000);
  const sampled = await padWatch(page);
  assert.ok(sampled.samples > 0, 'the pads were never sampled while the start screen was drawn');
  const audioClock = () => page.evaluate(() => {
    const audio = Module.berrykeepAudio;
    const music = Object.values(audio.voices).some((voice) => voice.node && voice.node.loop);
    return { state: audio.context.state, at: audio.context.currentTime, music };
  });
  const heard = await audioClock();
  const { still, later } = await aStillSecond(page);
  const played = await audioClock();
  assert.equal(later.run, still.run, 'a still screen ran frames');
  assert.deepEqual(await padWatch(page), { ...sampled, listeners: 0 }, 'a still screen looked for pads');
  assert.ok(heard.music && played.music && played.state === 'running' && played.at - heard.at > 1,
    `the music did not play on: ${JSON.stringify([heard, played])}`);

  await tapButton(page, 'start');
  await waitFor(page, 'the board after the start button', async () =>
    JSON.parse(await page.evaluate(() => window.berrykeep_dump())).screen !== 'start', 3000);
  assert.ok((await hook(page, 'berrykeep_frames')).drawn > later.drawn);
  assert.equal((await padWatch(page)).listeners, 1, 'a touch did not bring the pads\' watch back');
});

// A pad plugged in while the game is played is seen, and from then on the page listens for pads
// always, on the next visits too: a still screen then still runs nothing until one is plugged in,
// which wakes it.
test('a pad plugged in during play plays, and is listened for from then on, on later visits too', async (t) => {
  const { page } = await openGame(t, fakePad);
  await tapButton(page, 'start');
  await page.waitForTimeout(300);
  await page.evaluate(() => window.berrykeep_plug());
  await padShowsTheRing(page);

  await page.reload();
  await waitFor(page, 'the game drawn again', async () => (await page.evaluate(() => !!window.berrykeep_frames &&
    typeof Module === 'object' && Module.calledRun)) && (await hook(page, 'berrykeep_frames')).drawn > 0, 30000);
  // Longer than a page watches for pads no one has used.
  await page.waitForTimeout(6000);
  const { still, later } = await aStillSecond(page);
  assert.equal(later.run, still.run, 'a still screen ran frames');
  const watched = await padWatch(page);
  assert.equal(watched.listeners, 1, 'the page of a pad player stopped listening for pads');
  await page.evaluate(() => window.berrykeep_plug());
  await padShowsTheRing(page);
  assert.ok((await padWatch(page)).samples > watched.samples);
});

// A pad is sampled, never announced: while one is there a still screen still draws nothing, but
// looks at every frame's time, so a short press is taken at once.
test('with a pad there a still screen looks every frame, and a short press is seen', async (t) => {
  const { page } = await openGame(t, fakePad, true);
  const { still, later } = await aStillSecond(page);
  assert.ok(later.run - still.run >= 20, `only ${later.run - still.run} looks in a second with a pad there`);
  await padShowsTheRing(page);
});

test('a first visit fetches each file once, the music only after the first frame', async (t) => {
  server.requests.length = 0;
  const { page } = await openGame(t);
  const firstFrame = await page.evaluate(() =>
    performance.timeOrigin + performance.getEntriesByName('berrykeep-first-frame')[0].startTime);
  // The loading screen counted every byte, and made way for the game.
  assert.deepEqual(await page.evaluate(() => [document.getElementById('bar').getAttribute('aria-valuenow'),
    document.getElementById('fill').style.transform]), ['100', 'translateX(0%)']);
  assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('loading')).display), 'none');

  // The offline copy is made once the music is in, from what the page already has.
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    while (!navigator.serviceWorker.controller) {
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  });
  const cached = await page.evaluate(async () => {
    const cache = await caches.open((await caches.keys())[0]);
    return (await cache.keys()).map((r) => new URL(r.url).pathname).sort();
  });
  assert.ok(cached.includes('/sounds/music.ogg') && cached.includes('/berrykeep.wasm'), cached.join(' '));

  // The browser fetches the icons by itself, outside the page's HTTP cache (the tab's icon, the
  // install check): those are not the page's downloads.
  const times = {};
  for (const { path: file } of server.requests.filter((r) => !r.path.startsWith('/icon-'))) {
    times[file] = (times[file] || 0) + 1;
  }
  for (const [file, count] of Object.entries(times)) {
    assert.equal(count, 1, `${file} was fetched ${count} times`);
  }
  const music = server.requests.find((r) => r.path === '/sounds/music.ogg');
  assert.ok(music && music.at >= firstFrame - 5, 'the music came before the first frame');
  const before = server.requests.filter((r) => r.at < firstFrame).reduce((sum, r) => sum + r.bytes, 0);
  const all = server.requests.reduce((sum, r) => sum + r.bytes, 0);
  t.diagnostic(`bytes before the first frame ${before}, in all ${all}`);
  for (const name of ['berrykeep.wasm', 'berrykeep.js', 'berrykeep.data']) {
    assert.ok(fs.existsSync(path.join(site, `${name}.br`)) && fs.existsSync(path.join(site, `${name}.gz`)));
  }
});

// A server that does not call the code application/wasm: the page compiles it from the bytes
// it has, without fetching it again.
test('the code served with another content type starts the game, fetched once', async (t) => {
  const plain = await startSite(site, { types: { '.wasm': 'application/octet-stream' } });
  t.after(() => plain.close());
  const { context } = await openGame(t, undefined, undefined, plain.url);
  assert.equal(plain.requests.filter((r) => r.path === '/berrykeep.wasm').length, 1);
  // The page goes before its server: what it fetches after the first frame (the music, the
  // offline copy) would otherwise find the server gone.
  await context.close();
});

// The first frame is drawn only once all it shows is there (the pictures the browser decodes,
// the font, the texts), so it is already the whole start screen, never a part of it.
test('the first frame is the whole start screen', async (t) => {
  // The canvas as it stands when the page is told of the first frame.
  const { page } = await openGame(t, atFirstFrame(() => {
    window.berrykeepFirstCanvas = document.getElementById('canvas').toDataURL('image/png');
  }));
  // The start screen at rest, drawn anew from scratch (a resize draws the whole frame again).
  const { later } = await aStillSecond(page);
  await page.evaluate(() => window.dispatchEvent(new Event('resize')));
  await waitFor(page, 'the screen drawn again', async () => (await hook(page, 'berrykeep_frames')).drawn > later.drawn);
  await asleep(page);
  const [first, still] = await page.evaluate(() =>
    [window.berrykeepFirstCanvas, document.getElementById('canvas').toDataURL('image/png')]);
  assert.ok(first, 'the page was told of no first frame');
  fs.writeFileSync(path.join(output, 'light-first-frame.png'), Buffer.from(first.split(',')[1], 'base64'));
  assert.ok(first === still, 'the first frame differs from the start screen drawn at rest');
});

test('a lost WebGL context comes back with the same picture, and play goes on', async (t) => {
  const { page } = await openGame(t);
  await asleep(page);
  const canvas = page.locator('#canvas');
  const before = await canvas.screenshot({ path: path.join(output, 'light-before-loss.png') });
  const drawn = (await hook(page, 'berrykeep_frames')).drawn;
  await page.evaluate(() => {
    window.lostContext = document.getElementById('canvas').getContext('webgl').getExtension('WEBGL_lose_context');
    window.lostContext.loseContext();
  });
  await page.waitForTimeout(300);
  assert.equal(await page.evaluate(() => document.getElementById('canvas').getContext('webgl').isContextLost()), true);
  await page.evaluate(() => window.lostContext.restoreContext());
  await waitFor(page, 'a frame drawn after the restore', async () => (await hook(page, 'berrykeep_frames')).drawn > drawn);
  await asleep(page);
  const after = await canvas.screenshot({ path: path.join(output, 'light-after-restore.png') });
  assert.ok(before.equals(after), 'the restored frame differs from the one before the loss');

  await tapButton(page, 'start');
  const state = await waitFor(page, 'the tutorial board', async () => {
    const s = JSON.parse(await page.evaluate(() => window.berrykeep_dump()));
    return s.screen === 'tutorial' && s.board !== null && s;
  });
  await page.waitForTimeout(600);
  const at = await hook(page, 'berrykeep_locate', 'cell 2 2');
  await page.touchscreen.tap(at.x, at.y);
  await waitFor(page, 'a turn after the restore', async () =>
    JSON.parse(await page.evaluate(() => window.berrykeep_dump())).turns === 1);
  assert.equal(state.isTutorial, true);
});

test('where the browser cannot decode Vorbis, the game decodes its sounds itself and the music plays', async (t) => {
  const context = await browser.newContext(phone);
  t.after(() => context.close());
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  t.after(() => assert.deepEqual(errors, [], 'the page reported errors'));
  const clips = async (ownDecoder) => {
    await context.addInitScript((own) => { window.berrykeepOwnDecoder = own; }, ownDecoder);
    await page.goto(server.url);
    return page.evaluate(async () => {
      while (!(window.Module && Module.berrykeepAudio && Module.berrykeepAudio.clips.music)) {
        await new Promise((resolve) => setTimeout(resolve, 20));
      }
      const audio = Module.berrykeepAudio;
      const music = await audio.clips.music;
      const tap = await audio.clip('field_tap');
      const peak = (buffer) => buffer.getChannelData(0).reduce((most, v) => Math.max(most, Math.abs(v)), 0);
      while (!Object.values(audio.voices).some((voice) => voice.node && voice.node.buffer === music)) {
        await new Promise((resolve) => setTimeout(resolve, 20));
      }
      return { music: [music.duration, peak(music)], tap: [tap.duration, peak(tap)],
        decoderFetched: performance.getEntriesByType('resource').some((r) => r.name.endsWith('/vorbis.wasm')) };
    });
  };
  const own = await clips(true);
  assert.equal(own.decoderFetched, true);
  assert.ok(Math.abs(own.music[0] - 30) < 1e-3, `the music lasts ${own.music[0]} s`);
  assert.ok(Math.abs(own.tap[0] - 0.09) < 1e-3, `the tap lasts ${own.tap[0]} s`);
  // The same sounds as the browser's decoder makes of them: the music at -6 dBFS, the tap at -1.5.
  const native = await clips(false);
  assert.equal(native.decoderFetched, false);
  for (const name of ['music', 'tap']) {
    assert.ok(Math.abs(own[name][0] - native[name][0]) < 0.01, `${name}: ${own[name]} against ${native[name]}`);
    assert.ok(Math.abs(own[name][1] - native[name][1]) < 0.05, `${name}: ${own[name]} against ${native[name]}`);
  }
  assert.ok(own.music[1] > 0.4 && own.tap[1] > 0.75, JSON.stringify(own));
});
