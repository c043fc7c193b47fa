// The board read at a glance on a phone, in Chromium: ranges as gold areas with a strong outline
// on known boards, monsters and crops told apart in greyscale, a gain that shows one
// number, and a game played to its end with the game-over panel and the dimmed board.
//
//   BERRYKEEP_SITE=build-web/site BERRYKEEP_TEST_OUTPUT=out node tests/web/glance.test.mjs
import assert from 'node:assert/strict';
import path from 'node:path';
import { test } from 'node:test';
import { locate, output, phone, seedStorage, site, useChromiumOnSite } from './chromium_suite.mjs';


let browser;
let server;

useChromiumOnSite((opened) => ({ browser, server } = opened));

// A board string: empty ground except the cells given as [x, y, 'kv'].
function boardOf(cells) {
  const pairs = Array(25).fill('00');
  for (const [x, y, kv] of cells) {
    pairs[x * 5 + y] = kv;
  }
  return `55${pairs.join('')}`;
}

// A returning player with a game in progress on `board`, typed as the web store keeps values.
function savedGame(board, extra = {}) {
  return {
    STAT_TURNS: 'i:12', BEST_TURNS: 'i:12', BEST_SCORE: 'i:40', SETTING_MUSIC: 'b:1', SETTING_SOUNDS: 'b:1',
    TUT_COMPLETEDTUTORIAL: 'b:1', CONTINUE_GAMESTATE: `s:${board}`, CONTINUE_CROPS: 'i:0',
    CONTINUE_TURNS: 'i:10', CONTINUE_SCORE: 'i:30', CONTINUE_FREETURNS: 'i:0', CONTINUE_COMMERCIALTURNS: 'i:10',
    CONTINUE_ISTUTORIAL: 'b:0', CONTINUE_ISGAMEOVER: 'b:0', ...extra,
  };
}

// null until the game has loaded.
const dump = async (page) => JSON.parse(await page.evaluate(() => {
  try {
    return window.berrykeep_dump();
  } catch {
    return 'null';
  }
}));

async function until(page, what, check, timeout = 8000) {
  const end = Date.now() + timeout;
  let state;
  while (Date.now() < end) {
    state = await dump(page);
    if (state && check(state)) {
      return state;
    }
    await page.waitForTimeout(50);
  }
  assert.fail(`${what}: still not so after ${timeout} ms; the game is at ${JSON.stringify(state)}`);
}

// Opens the phone on the saved game and continues it.
async function continueGame(t, storage) {
  const context = await browser.newContext(phone);
  t.after(() => context.close());
  await seedStorage(context, storage);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  t.after(() => assert.deepEqual(errors, [], 'the page reported errors'));
  await page.goto(server.url);
  await until(page, 'the start screen', (s) => s.frame > 2 && s.startCaption === 'continue', 30000);
  await tap(page, 'start');
  const state = await until(page, 'the game', (s) => s.screen === 'game' && s.board !== null);
  // Let the tiles settle into place.
  await page.waitForTimeout(900);
  return { page, state };
}

async function tap(page, name) {
  const at = await locate(page, name);
  await page.touchscreen.tap(at.x, at.y);
}

// The canvas's pixels at points given as [cellX, cellY, dx, dy]: dx, dy in tile widths from
// the cell's centre, y upwards, placed where the game's dump says the board is.
async function sample(page, state, points) {
  const { x, y, pitch } = state.cellPixels;
  const unit = pitch / 1.25;
  const at = points.map(([cx, cy, dx, dy]) => [Math.round(x + pitch * cx + unit * dx),
    Math.round(y - pitch * cy - unit * dy)]);
  return page.evaluate((where) => {
    const canvas = document.getElementById('canvas');
    const copy = document.createElement('canvas');
    copy.width = canvas.width;
    copy.height = canvas.height;
    const context = copy.getContext('2d');
    context.drawImage(canvas, 0, 0);
    return where.map(([px, py]) => Array.from(context.getImageData(px, py, 1, 1).data.slice(0, 3)));
  }, at);
}

const channel = (v) => {
  const c = v / 255;
  return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
};
const luminance = ([r, g, b]) => 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
const contrast = (a, b) => {
  const [hi, lo] = [luminance(a), luminance(b)].sort((p, q) => q - p);
  return (hi + 0.05) / (lo + 0.05);
};
const distance = (a, b) => Math.abs(a[0] - b[0]) + Math.abs(a[1] - b[1]) + Math.abs(a[2] - b[2]);
const grey = ([r, g, b]) => 0.299 * r + 0.587 * g + 0.114 * b;
// The game's gold, that of the homes' score, which the range is drawn in.
const gold = [226, 184, 77];

function coveredBy(homes) {
  const covered = Array.from({ length: 5 }, () => Array(5).fill(false));
  for (const [hx, hy, level] of homes) {
    const reach = level <= 1 ? 1 : Math.min(level, 3);
    for (let d = 1; d <= reach; ++d) {
      for (const [cx, cy] of [[hx - d, hy], [hx + d, hy], [hx, hy - d], [hx, hy + d]]) {
        if (cx >= 0 && cx < 5 && cy >= 0 && cy < 5) {
          covered[cx][cy] = true;
        }
      }
    }
  }
  return covered;
}

const rangeBoards = [
  { name: 'a level-1 home alone', homes: [[2, 2, 1]] },
  { name: 'two overlapping ranges', homes: [[1, 1, 2], [3, 3, 2]] },
  { name: 'a corner', homes: [[0, 0, 2]] },
  { name: 'a cell covered on all four sides', homes: [[0, 2, 3], [2, 0, 3]] },
];

for (const board of rangeBoards) {
  test(`the range overlay reads as an outlined area: ${board.name}`, async (t) => {
    const { page, state } = await continueGame(t, savedGame(boardOf(board.homes.map(([x, y, l]) => [x, y, `2${l}`]))));
    await page.screenshot({ path: path.join(output, `glance-range-${board.name.replaceAll(' ', '-')}.png`) });
    const covered = coveredBy(board.homes);
    const homeAt = (x, y) => board.homes.some(([hx, hy]) => hx === x && hy === y);
    const emptyCell = [0, 1, 2, 3, 4].flatMap((x) => [0, 1, 2, 3, 4].map((y) => [x, y]))
      .find(([x, y]) => !homeAt(x, y));
    const checks = [];
    // The ground above the board, and an empty tile's face.
    checks.push({ kind: 'ground', point: [2, 4, 0, 1.3] });
    checks.push({ kind: 'face', point: [emptyCell[0], emptyCell[1], -0.2, 0.05] });
    for (let y = 0; y < 5; ++y) {
      for (let x = -1; x < 5; ++x) {
        const left = x >= 0 && covered[x][y];
        const right = x + 1 < 5 && covered[x + 1][y];
        const where = `between (${x}, ${y}) and its right neighbour`;
        if (left && right) {
          checks.push({ kind: 'mat', where, point: [x, y, 0.625, 0] });
        } else if (left || right) {
          const towards = left ? 1 : -1;
          checks.push({ kind: 'mat', where, point: [left ? x : x + 1, y, 0.53 * towards, 0] });
          checks.push({ kind: 'rim', where, point: [left ? x : x + 1, y, 0.585 * towards, 0] });
          if (x >= 0 && x + 1 < 5) {
            checks.push({ kind: 'open', where, point: [left ? x + 1 : x, y, -0.53 * towards, 0] });
          }
        } else if (x >= 0 && x + 1 < 5) {
          checks.push({ kind: 'open', where, point: [x, y, 0.625, 0] });
        }
      }
    }
    const pixels = await sample(page, state, checks.map((c) => c.point));
    const ground = pixels[0];
    const face = pixels[1];
    let mats = 0;
    checks.forEach((c, i) => {
      if (c.kind === 'mat') {
        ++mats;
        assert.ok(distance(pixels[i], gold) < 30, `${c.where}: the mat reads gold, ${pixels[i]}`);
      } else if (c.kind === 'rim') {
        // No gold stands out from the ground or the tiles by itself: the dark rim carries the
        // contrast, in luminance, so that it holds without colour too.
        assert.ok(contrast(pixels[i], ground) >= 3, `${c.where}: the rim against the ground, ${pixels[i]} on ${ground}`);
        assert.ok(contrast(pixels[i], face) >= 3, `${c.where}: the rim against a tile, ${pixels[i]} on ${face}`);
        assert.ok(contrast(pixels[i], gold) >= 3, `${c.where}: the rim against the mat, ${pixels[i]}`);
      } else if (c.kind === 'open') {
        assert.ok(distance(pixels[i], ground) < 40, `${c.where}: the ground shows, ${pixels[i]} vs ${ground}`);
      }
    });
    assert.ok(mats > 0);
  });
}

test('the four monster strengths and the four crop stages are told apart in greyscale', async (t) => {
  const states = [[0, 0, '30'], [1, 0, '31'], [2, 0, '32'], [3, 0, '33'],
    [0, 2, '10'], [1, 2, '11'], [2, 2, '12'], [3, 2, '13']];
  // A home far from the monsters keeps the game going.
  const { page, state } = await continueGame(t, savedGame(boardOf([...states, [4, 4, '21']])));
  await page.screenshot({ path: path.join(output, 'glance-states.png') });
  const grid = [];
  for (let i = 0; i < 10; ++i) {
    for (let j = 0; j < 10; ++j) {
      grid.push([-0.36 + 0.08 * i, -0.36 + 0.08 * j]);
    }
  }
  const points = states.flatMap(([x, y]) => grid.map(([dx, dy]) => [x, y, dx, dy]));
  const pixels = await sample(page, state, points);
  const faces = states.map((_, k) => pixels.slice(k * grid.length, (k + 1) * grid.length).map(grey));
  for (let a = 0; a < states.length; ++a) {
    for (let b = a + 1; b < states.length; ++b) {
      const mean = faces[a].reduce((sum, g, k) => sum + Math.abs(g - faces[b][k]), 0) / grid.length;
      assert.ok(mean > 8, `${states[a][2]} and ${states[b][2]} differ by ${mean.toFixed(1)} grey levels`);
    }
  }
});

test('a gain shows one number, and nothing of it stays on the tile', async (t) => {
  const { page, state } = await continueGame(t, savedGame(boardOf([[1, 1, '22']])));
  const lowerFace = [];
  for (let i = 0; i < 10; ++i) {
    for (let j = 0; j < 5; ++j) {
      lowerFace.push([1, 1, -0.36 + 0.08 * i, -0.36 + 0.07 * j]);
    }
  }
  const at = JSON.parse(await page.evaluate(() => window.berrykeep_locate('cell 4 4')));
  await page.touchscreen.tap(at.x, at.y);
  await until(page, 'the turn', (s) => s.turns === 11);
  // The home's gold number is rising now, well above the home's lower half.
  await page.waitForTimeout(450);
  const rising = await sample(page, state, lowerFace);
  await page.screenshot({ path: path.join(output, 'glance-gain.png') });
  await page.waitForTimeout(1500);
  const settled = await sample(page, state, lowerFace);
  const changed = rising.filter((p, k) => distance(p, settled[k]) > 40).length;
  assert.ok(changed < 4, `${changed} points of the home's lower half changed while the number rose`);
});

test('a game played to its end: the game-over panel, then the dimmed board with its line', async (t) => {
  const { page, state } = await continueGame(t, savedGame(boardOf([[0, 0, '20'], [1, 0, '33']]),
    { BEST_SCORE: 'i:1000', BEST_TURNS: 'i:5' }));
  const faces = [0, 1, 2, 3, 4].map((x) => [x, 4, -0.25, 0.1]);
  const before = await sample(page, state, faces);
  const at = JSON.parse(await page.evaluate(() => window.berrykeep_locate('cell 4 4')));
  await page.touchscreen.tap(at.x, at.y);
  const over = await until(page, 'game over', (s) => s.isGameOver && s.gameOver !== null);
  assert.equal(over.gameOver.heading, 'Game over');
  assert.equal(over.gameOver.numbers, `score ${over.scoreLabel} · turns ${over.turnLabel}`);
  assert.equal(over.turnLabel, '11');
  assert.equal(over.gameOver.newBestScore, false);
  assert.equal(over.gameOver.newBestTurns, true);
  assert.equal(over.gameOver.boardLine, false);
  await page.waitForTimeout(1200);
  await page.screenshot({ path: path.join(output, 'glance-game-over-panel.png') });

  await tap(page, 'menu');
  const closed = await until(page, 'the panel closed', (s) => s.gameOver?.boardLine === true);
  assert.equal(closed.screen, 'game');
  await page.waitForTimeout(800);
  await page.screenshot({ path: path.join(output, 'glance-game-over-board.png') });
  const after = await sample(page, state, faces);
  after.forEach((p, x) => {
    assert.ok(luminance(p) < 0.6 * luminance(before[x]), `cell ${x}, 4 is dimmed: ${before[x]} then ${p}`);
  });
});

test('a coming monster\'s dots are at least 16 CSS pixels across, and their count reads', async (t) => {
  const { page, state } = await continueGame(t, savedGame(boardOf([[0, 0, '01'], [2, 0, '02'], [4, 0, '03'],
    [2, 4, '21']])));
  await page.screenshot({ path: path.join(output, 'glance-spawn-dots.png') });
  // Along a row of a tile's face: the runs of pixels that are not the face's tan, and the widest.
  const steps = 90;
  async function runs(x, dy) {
    const points = [];
    for (let i = 0; i <= steps; ++i) {
      points.push([x, 0, -0.45 + (0.9 * i) / steps, dy]);
    }
    const pixels = await sample(page, state, points);
    const face = (await sample(page, state, [[1, 0, -0.3, 0.3]]))[0];
    const found = [];
    let start = -1;
    pixels.forEach((p, i) => {
      const marked = distance(p, face) > 90;
      if (marked && start < 0) {
        start = i;
      }
      if ((!marked || i === steps) && start >= 0) {
        found.push(i - start);
        start = -1;
      }
    });
    return found;
  }
  // One tile width in CSS pixels, and one step of the scan.
  const cssPerTile = state.cellPixels.pitch / 1.25 / 2;
  const stepCss = (0.9 * cssPerTile) / steps;
  const rows = [
    { name: 'one dot', x: 0, dy: 0.02, dots: 1 },
    { name: 'two dots', x: 2, dy: 0.02, dots: 2 },
    { name: 'three dots, the top one', x: 4, dy: 0.227, dots: 1 },
    { name: 'three dots, the bottom two', x: 4, dy: -0.195, dots: 2 },
  ];
  for (const row of rows) {
    // Specks of the ground's texture and the face's rim make runs of a few pixels at most.
    const found = (await runs(row.x, row.dy)).filter((width) => width * stepCss >= 5);
    assert.equal(found.length, row.dots, `${row.name}: ${JSON.stringify(found)}`);
    for (const width of found) {
      assert.ok(width * stepCss >= 16, `${row.name}: a dot ${(width * stepCss).toFixed(1)} CSS px across`);
    }
  }
});
