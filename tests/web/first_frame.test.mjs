// The start screen's first frame is drawn from the pictures the page loaded itself, as files of
// their own beside the data: none of them is left to be read and decoded after the game's own
// start, for a new player or a returning one.
//
//   BERRYKEEP_SITE=build-web/site BERRYKEEP_TEST_OUTPUT=out node tests/web/first_frame.test.mjs
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { atFirstFrame, gameRunning, phone, seedStorage, site, useChromiumOnSite } from './chromium_suite.mjs';
import { startSite } from './site_server.mjs';

let browser;
let server;

useChromiumOnSite((opened) => ({ browser, server } = opened));

const PLAYERS = {
  'a new player': {},
  'a returning player': {
    STAT_TURNS: 'i:12',
    TUT_COMPLETEDTUTORIAL: 'b:1',
    CONTINUE_TURNS: 'i:12',
    CONTINUE_ISGAMEOVER: 'b:1',
  },
};

for (const [who, storage] of Object.entries(PLAYERS)) {
  test(`the start screen of ${who} needs only the pictures the page loaded itself`, async (t) => {
    const context = await browser.newContext(phone);
    t.after(() => context.close());
    await seedStorage(context, storage);
    // The pictures the game has asked for when the page is told of the first frame.
    await context.addInitScript(atFirstFrame(() => {
      window.berrykeepFirstPictures = {
        asked: [...Module.berrykeepPictures.keys()],
        early: [...(Module.berrykeepEarlyPictures || new Map()).keys()],
      };
    }));
    const page = await context.newPage();
    await page.goto(server.url);
    await page.waitForFunction(() => window.berrykeepFirstPictures, null, { timeout: 30000 });
    const { asked, early } = await page.evaluate(() => window.berrykeepFirstPictures);
    assert.ok(asked.length > 0, 'the first frame drew no picture');
    assert.deepEqual(asked.filter((name) => !early.includes(name)), [],
      `decoded only after the start (early: ${early.join(' ')})`);
    const screen = await page.evaluate(() => JSON.parse(window.berrykeep_dump()).screen);
    assert.equal(screen, 'start');
  });
}

// A start screen's picture missing from the site (a copy made in part) is drawn as a box, with a
// warning that names it, and the game starts all the same: it does not wait for it.
test('a start screen picture missing from the site is drawn as a box and the game starts', async (t) => {
  const partial = await startSite(site, { missing: ['sprites/panel.png'] });
  t.after(() => partial.close());
  const context = await browser.newContext(phone);
  t.after(() => context.close());
  const page = await context.newPage();
  const warnings = [];
  page.on('console', (message) => warnings.push(message.text()));
  await page.goto(partial.url);
  await gameRunning(page);
  assert.equal(JSON.parse(await page.evaluate(() => window.berrykeep_dump())).screen, 'start');
  assert.ok(warnings.some((text) => text.includes("sprite 'panel'") && text.includes('drawn as a box')),
    warnings.join('\n'));
});

// A berrykeep.data damaged on the way (cut short, or its list of files garbled) stops the page
// with a line that says so, rather than a game that starts without its files or a page that
// waits for ever.
test('a damaged data file stops the page with a line that says so', async (t) => {
  const data = fs.readFileSync(path.join(site, 'berrykeep.data'));
  const garbled = Buffer.from(data);
  garbled.fill('x'.charCodeAt(0), 4, 12);
  for (const [what, body] of [['cut short', data.subarray(0, 2)], ['its list garbled', garbled]]) {
    const damaged = await startSite(site, { bodies: { 'berrykeep.data': body } });
    t.after(() => damaged.close());
    const context = await browser.newContext(phone);
    t.after(() => context.close());
    const page = await context.newPage();
    await page.goto(damaged.url);
    // The bar's own words join it after half a second; what counts is the line that replaces them.
    const said = await page.waitForFunction(() => {
      const text = document.getElementById('status').textContent;
      return text.startsWith('Berry Keep') && text;
    }, null, { timeout: 30000 }).then((line) => line.jsonValue(), (error) =>
      page.evaluate(() => document.getElementById('status').textContent).then((text) => `${text} (${error.message})`));
    assert.match(said, /^Berry Keep could not be loaded: berrykeep\.data is damaged/, what);
    assert.equal(await page.evaluate(() => typeof window.berrykeep_dump === 'function' &&
      typeof Module === 'object' && Module.calledRun === true), false, what);
  }
});
