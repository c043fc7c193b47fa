#pragma once

#include <string>

// A data directory of a player who has finished the tutorial: one turn counted (so a launch runs
// no first-time setup) and the last game over (so the start button starts a new default game).
void PreparePlayerPastTheTutorial(const std::string& directory);

// The same player with a game in progress on `board` (a board string), to be continued at the
// next start.
void PrepareSavedGame(const std::string& directory, const std::string& board, int crops,
                      int turns = 10, int freeTurns = 0);
