#pragma once

#include <string>

// A data directory of a player who has finished the tutorial: one turn counted (so a launch runs
// no first-time setup) and the last game over (so the start button starts a new default game).
void PreparePlayerPastTheTutorial(const std::string& directory);
