// What the browser tests read the game's board and storage with.

// A returning player: the tutorial is done and the last game ended, so the start screen offers a
// new default game. The values are typed as the web store keeps them.
export const RETURNING_PLAYER = {
  STAT_TURNS: 'i:12',
  BEST_TURNS: 'i:12',
  BEST_SCORE: 'i:40',
  SETTING_MUSIC: 'b:1',
  SETTING_SOUNDS: 'b:1',
  TUT_COMPLETEDTUTORIAL: 'b:1',
  CONTINUE_TURNS: 'i:12',
  CONTINUE_ISGAMEOVER: 'b:1',
};

// The two characters of the board string for cell (x, y): kind, then value; "XX" is no tile,
// "00" empty ground.
export function cell(board, x, y) {
  const k = x * 5 + y;
  return board.substr(2 + 2 * k, 2);
}

export function emptyCells(board) {
  const found = [];
  for (let x = 0; x < 5; ++x) {
    for (let y = 0; y < 5; ++y) {
      if (cell(board, x, y) === '00') {
        found.push([x, y]);
      }
    }
  }
  return found;
}
