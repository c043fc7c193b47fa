// Two builds of the site side by side: cold first visits in Debian's Chromium on the phone-sized
// screen of figures.mjs, the builds and the bare WebGL page taken in turn in the same minutes, so
// that a loaded machine slows them alike. Prints each one's median first frame and its ratio to
// the bare page's, and each build's marks on the way.
//   node bench/web/compare.mjs SITE_A SITE_B [VISITS]      (21 visits each unless told)
import path from 'node:path';
import { firstFrame, launchChromium, median, serveSite } from './visits.mjs';

const sites = [path.resolve(process.argv[2]), path.resolve(process.argv[3])];
const visits = Number(process.argv[4] || 21);
// One server per site (an origin each), the bare page on the first.
const served = await Promise.all(sites.map((site) => serveSite(site)));
const urls = served.map(({ url }) => url);
const browser = await launchChromium();

// The marks of a cold visit; the page is closed again at once.
async function visit(address, mark) {
  const { context, steps } = await firstFrame(browser, address, mark);
  await context.close();
  return steps;
}

const runs = [[], []];
const plain = [];
try {
  for (let round = 0; round < visits; ++round) {
    for (const which of round % 2 ? [1, 0] : [0, 1]) {
      runs[which].push(await visit(urls[which], 'berrykeep-first-frame'));
    }
    plain.push((await visit(`${urls[0]}bare.html`, 'bare-first-frame'))['bare-first-frame']);
  }
} finally {
  await browser.close();
  for (const { server } of served) {
    server.close();
  }
}
const bareMs = median(plain);
console.log(`bare WebGL page: ${bareMs.toFixed(0)} ms (${visits} visits)`);
for (const which of [0, 1]) {
  const first = median(runs[which].map((marks) => marks['berrykeep-first-frame']));
  console.log(`${sites[which]}: ${first.toFixed(0)} ms, ${(first / bareMs).toFixed(2)} x`);
  const names = Object.keys(runs[which][0]);
  const steps = names.map((name) => [name, median(runs[which].map((marks) => marks[name] ?? NaN))]);
  console.log('  ' + steps.sort((a, b) => a[1] - b[1]).map(([name, at]) => `${name} ${at.toFixed(0)}`).join(', '));
}
