// The browser build's figures in Debian's Chromium on a phone-sized touch screen (360 x 640 at a
// pixel ratio of 2), served uncompressed from 127.0.0.1 as `tools/web.sh serve` serves it:
//   - the bytes a first visit fetches before the first frame, and in all (music and offline copy),
//   - the first frame of the game against a bare WebGL page on the same server (cold visits,
//     measured in turn, medians), as a ratio,
//   - the share of a core the whole browser uses while the start screen stands still (the music
//     playing, then with the audio suspended), beside a still bare page.
//   node bench/web/figures.mjs [SITE_DIR]     (bench/web/figures.sh builds the site first)
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { firstFrame as visit, launchChromium, median, serveSite } from './visits.mjs';

const site = path.resolve(process.argv[2] || 'build-web/site');

// Counts what it sends, with when it was asked for.
let sent = [];
const { server, url } = await serveSite(site, (name, bytes) => sent.push({ path: '/' + name, bytes, at: Date.now() }));
const browser = await launchChromium();
const firstFrame = (address, mark) => visit(browser, address, mark);

// CPU seconds of every process of the browser (they are all children of this one), by kind of
// process (the page, the GPU process, audio, network ...).
function browserCpu() {
  const parents = new Map();
  const times = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) {
      continue;
    }
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const args = fs.readFileSync(`/proc/${entry}/cmdline`, 'utf8');
      const kind = (args.match(/--utility-sub-type=([\w.]+)/) || args.match(/--type=([\w-]+)/) || [, 'browser'])[1];
      parents.set(Number(entry), Number(fields[1]));
      times.set(Number(entry), { kind, seconds: (Number(fields[11]) + Number(fields[12])) / 100 });
    } catch {
      // gone meanwhile
    }
  }
  const kinds = {};
  for (const [pid, { kind, seconds }] of times) {
    for (let p = parents.get(pid); p; p = parents.get(p)) {
      if (p === process.pid) {
        kinds[kind] = (kinds[kind] || 0) + seconds;
        break;
      }
    }
  }
  return kinds;
}

// The whole browser's share of a core, and each kind of process's, after `settle` ms of
// start-up, the first animations and the music decoded (and, on the game's page, the few seconds
// after its last drawn frame in which it still watches for pads).
async function idleShare(page, seconds = 10, settle = 3000) {
  await page.waitForTimeout(settle);
  const before = browserCpu();
  await page.waitForTimeout(seconds * 1000);
  const after = browserCpu();
  const kinds = {};
  let total = 0;
  for (const [kind, used] of Object.entries(after)) {
    const share = ((used - (before[kind] || 0)) / seconds) * 100;
    total += share;
    if (share > 0) {
      kinds[kind] = share.toFixed(1);
    }
  }
  return { total, kinds };
}

try {
  // A first visit: what comes before the first frame, then everything until the offline copy
  // is made and the network is quiet.
  sent = [];
  const visit = await firstFrame(url, 'berrykeep-first-frame');
  const frameAt = await visit.page.evaluate(() =>
    performance.timeOrigin + performance.getEntriesByName('berrykeep-first-frame')[0].startTime);
  await visit.page.evaluate(async () => {
    await navigator.serviceWorker.ready;
  });
  for (let quiet = 0; quiet < 10;) {
    const count = sent.length;
    await visit.page.waitForTimeout(100);
    quiet = sent.length === count ? quiet + 1 : 0;
  }
  const beforeFrame = sent.filter((r) => r.at <= frameAt).reduce((sum, r) => sum + r.bytes, 0);
  const firstVisit = sent.reduce((sum, r) => sum + r.bytes, 0);
  const files = sent.map((r) => `${r.path} ${r.bytes}`).join(', ');
  // The browser starts the sound only once the player did something: a key the game does not use.
  await visit.page.keyboard.press('KeyQ');
  const gameIdle = await idleShare(visit.page, 10, 8000);
  const musicPlayed = await visit.page.evaluate(() => Module.berrykeepAudio.context.state === 'running');
  // What of that is the music: the same screen with the audio context suspended.
  await visit.page.evaluate(() => Module.berrykeepAudio.context.suspend());
  const silentIdle = await idleShare(visit.page);
  // A player who once used a pad: the page listens for pads always.
  await visit.page.evaluate(() => localStorage.setItem('berrykeep.padUsed', '1'));
  await visit.page.reload();
  const padIdle = await idleShare(visit.page, 10, 8000);
  await visit.context.close();

  const bareVisit = await firstFrame(`${url}bare.html`, 'bare-first-frame');
  const bareIdle = await idleShare(bareVisit.page);
  await bareVisit.context.close();

  const game = [];
  const plain = [];
  const steps = {};
  for (let round = 0; round < 9; ++round) {
    for (const [list, address, mark] of [[game, url, 'berrykeep-first-frame'], [plain, `${url}bare.html`, 'bare-first-frame']]) {
      const run = await firstFrame(address, mark);
      list.push(run.ms);
      if (list === game) {
        for (const [name, at] of Object.entries(run.steps)) {
          (steps[name] ||= []).push(at);
        }
      }
      await run.context.close();
    }
  }
  const gameMs = median(game);
  const bareMs = median(plain);

  const kb = (bytes) => `${(bytes / 1000).toFixed(0)} KB`;
  const rows = [
    ['bytes before the first frame (first visit)', kb(beforeFrame), '', '< 1 MB', beforeFrame < 1e6],
    ['bytes of a first visit in all', kb(firstVisit), '', '< 1.5 MB', firstVisit < 1.5e6],
    ['first frame vs a bare WebGL page', `${gameMs.toFixed(0)} / ${bareMs.toFixed(0)} ms`,
      `${(gameMs / bareMs).toFixed(2)} x`, '<= 2 x', gameMs / bareMs <= 2],
    [`still start screen, whole browser${musicPlayed ? ', music' : ', no sound'}`,
      `${gameIdle.total.toFixed(2)} % of a core`, '', '< 2 %', gameIdle.total < 2],
    ['the same with the audio suspended', `${silentIdle.total.toFixed(2)} % of a core`, '', '', true],
    ['the same, a player who used a pad', `${padIdle.total.toFixed(2)} % of a core`, '', '', true],
    ['still bare WebGL page, whole browser', `${bareIdle.total.toFixed(2)} % of a core`, '', '', true],
  ];
  console.log(`${'figure'.padEnd(44)} ${'measured'.padEnd(22)} ${'ratio'.padEnd(10)} ${'target'.padEnd(9)} met`);
  for (const [name, measured, ratio, target, met] of rows) {
    console.log(`${name.padEnd(44)} ${measured.padEnd(22)} ${ratio.padEnd(10)} ${target.padEnd(9)} ${met ? 'yes' : 'NO'}`);
  }
  console.log(`\nfirst visit: ${files}`);
  console.log(`still start screen by process, % of a core: ${JSON.stringify(gameIdle.kinds)}; ` +
    `suspended: ${JSON.stringify(silentIdle.kinds)}; pad player: ${JSON.stringify(padIdle.kinds)}; ` +
    `bare page: ${JSON.stringify(bareIdle.kinds)}`);
  // The game's way to its first frame, each step's median time from navigation.
  const way = [
    ['page script run', "the page's script has run (the files asked for, the WebGL context made)"],
    ['berrykeep-pictures', "the start screen's pictures are in"],
    ['berrykeep-data', 'the data is in'],
    ['berrykeep-code', 'the code starts'],
    ['berrykeep-started', "the game's start is done (its JavaScript run, the runtime, the scene)"],
    ['berrykeep-first-frame', 'the first frame is drawn'],
  ];
  console.log('\nthe first frame, step by step (median ms from navigation):');
  const reached = way.filter(([name]) => steps[name]).map(([name, what]) => [median(steps[name]), what]);
  for (const [at, what] of reached.sort((a, b) => a[0] - b[0])) {
    console.log(`  ${at.toFixed(0).padStart(5)}  ${what}`);
  }
  console.log(`(${os.cpus().length} cores; first frames: game ${game.map((v) => v.toFixed(0)).join(' ')}, ` +
    `bare ${plain.map((v) => v.toFixed(0)).join(' ')})`);
} finally {
  await browser.close();
  server.close();
}
