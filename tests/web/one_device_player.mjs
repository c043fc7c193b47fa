// A player with one device only, keys or a pad: from the start screen through the tutorial,
// then every game played on to its loss, the game-over panel read and the restart pressed. The
// moves are chosen from the game's own dump, and each one goes in as what the device has: an
// arrow or a D-pad push at a time to the chosen cell, then a tap or a pull; a button is reached
// by Tab on the keyboard and past the board's bottom edge on the pad.
//
// `device` plays one intent and resolves, with the game's dump, once the game has run the frames
// that read it:
//   show, left, right, up, down, tap, pull   the focus and the focused tile
//   press                                   the focused button
//   tab                                     the next stop (keys only)
//   close                                   close the menu (Escape; the pad's B)
//   wait                                    nothing: one frame passes
import { cell } from './board_string.mjs';

const INNER = [1, 2, 3];

function tiles(board, wanted, innerOnly) {
  const found = [];
  for (let x = 0; x < 5; ++x) {
    for (let y = 0; y < 5; ++y) {
      if (innerOnly && !(INNER.includes(x) && INNER.includes(y))) {
        continue;
      }
      if (wanted(cell(board, x, y))) {
        found.push([x, y]);
      }
    }
  }
  return found;
}

const plainGround = (c) => c === '00';
const ripeCrop = (c) => c === '13';
// A home below the top level, a castle (3), which takes no upgrade.
const home = (c) => c[0] === '2' && c[1] !== '3';
const chest = (c) => c[0] === '4';

function nearest(cells, from) {
  let best = null;
  let bestDistance = Infinity;
  for (const [x, y] of cells) {
    const distance = Math.abs(x - from[0]) + Math.abs(y - from[1]);
    if (distance < bestDistance) {
      best = [x, y];
      bestDistance = distance;
    }
  }
  return best;
}

// The tutorial's own moves while it asks for them; after it, a player who only plants and
// harvests and never builds a home, so that the monsters soon win.
function chooseMove(state, from) {
  const { board } = state;
  const pick = (wanted, action, innerOnly = false) => {
    const at = nearest(tiles(board, wanted, innerOnly), from);
    return at && { cell: at, action };
  };
  switch (state.tutorialStep) {
    case 'OneCrop':
      return pick(plainGround, 'tap', true);
    case 'OneHouseBuild':
      return pick(plainGround, 'pull', true);
    case 'ThreeCrop':
      return pick(plainGround, 'tap', true);
    case 'ThreeHarvest':
      return pick(ripeCrop, 'pull', true) || pick(plainGround, 'tap', true);
    case 'ThreeHouseUpgrade':
      return pick(home, 'pull', true);
    default:
      // Planting first; with nothing else left to do, the berries go into a home.
      return pick(plainGround, 'tap') || pick(ripeCrop, 'pull') || pick(chest, 'pull') ||
        pick(home, 'pull');
  }
}

// How many frames the player waits at most for a panel that slides in (the game-over panel):
// the focus goes to its button once it is there.
const PANEL_FRAMES = 120;

// What to do next for the goal in `state`; `waited` frames have passed without a press.
function nextIntent(state, kind, waited) {
  const { focus } = state;
  let goal;
  if (state.isGameOver) {
    goal = { button: 'restart' };
  } else if (state.screen === 'start') {
    goal = { button: 'start' };
  } else if (state.screen === 'menu') {
    goal = { close: true };
  } else if (state.skipTurn) {
    goal = { button: 'skip' };
  } else {
    goal = chooseMove(state, focus.cell || [2, 2]);
    if (!goal) {
      throw new Error(`no move to make on ${state.board}`);
    }
  }
  if (goal.close) {
    return 'close';
  }
  if (!focus.shown) {
    // A panel still on its way has nothing the ring could stand on.
    return goal.button && state.screen === 'menu' && waited < PANEL_FRAMES ? 'wait' : 'show';
  }
  if (goal.button) {
    if (focus.button === goal.button) {
      return 'press';
    }
    if (kind === 'keys') {
      return 'tab';
    }
    return focus.cell ? 'down' : 'right';
  }
  if (!focus.cell) {
    return 'up';
  }
  const [x, y] = focus.cell;
  const [tx, ty] = goal.cell;
  if (tx !== x) {
    return tx < x ? 'left' : 'right';
  }
  if (ty !== y) {
    return ty < y ? 'down' : 'up';
  }
  return goal.action;
}

// What every press of this player changes: where the focus is, the screen, or the game.
const seenOf = (s) => JSON.stringify([s.focus, s.screen, s.isGameOver, s.turns, s.board, s.tutorialStep]);

// Plays until `games` games are lost; returns what was seen on the way. `state` is the game's
// dump to begin from. Every press the player makes has something to do, so one that changes
// nothing was lost on the way and fails the play at once, as do `budget` intents that were not
// enough. With `skips` it stops as soon as that many turns were skipped.
export async function playUntilLost({ kind, device, state: first, games, budget, skips = Infinity }) {
  const seen = { leftTheTutorial: false, headings: [], gameKinds: [], turnsPerGame: [], intents: 0, skips: 0 };
  let state = first;
  let over = state.isGameOver;
  let wasTutorial = null;
  let lastTurns = 0;
  let waited = 0;
  while (seen.headings.length < games && seen.skips < skips) {
    if (seen.intents >= budget) {
      throw new Error(`${budget} intents did not lose ${games} games: ${JSON.stringify(seen)}; ` +
        `the game is at ${JSON.stringify(state)}`);
    }
    const intent = nextIntent(state, kind, waited);
    const before = state;
    state = await device(intent);
    if (intent === 'wait') {
      waited += 1;
    } else {
      waited = 0;
      seen.intents += 1;
      if (seenOf(state) === seenOf(before)) {
        throw new Error(`press ${seen.intents} (${intent}) changed nothing: the game is at ${JSON.stringify(state)}`);
      }
    }
    if (intent === 'press' && before.focus.button === 'skip' && state.turns === before.turns + 1) {
      seen.skips += 1;
    }
    seen.leftTheTutorial = seen.leftTheTutorial || state.tutorialStep === 'Completed';
    if (state.board !== null && !state.isGameOver) {
      if (wasTutorial === null) {
        wasTutorial = state.isTutorial;
      }
      lastTurns = state.turns;
    }
    if (state.isGameOver && !over) {
      seen.headings.push(state.gameOver && state.gameOver.heading);
      seen.gameKinds.push(wasTutorial ? 'tutorial' : 'default');
      seen.turnsPerGame.push(lastTurns);
      wasTutorial = null;
    }
    over = state.isGameOver;
  }
  return seen;
}
