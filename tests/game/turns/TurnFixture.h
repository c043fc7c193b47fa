#pragma once

#include <string>
#include <vector>

#include "support/GameFixture.h"

// The real scene with a board drawn as a picture: five rows from the top (y = 4) down to y = 0,
// five cells each, a cell being the kind digit and the value digit ("21" a level-1 home) or "."
// for plain ground.
class TurnFixture : public GameFixture {
protected:
    [[nodiscard]] static std::string Picture(const std::vector<std::string>& rowsFromTop);
    // The board in play, drawn the same way, for readable failures.
    [[nodiscard]] std::string BoardPicture() const;

    GameData& LoadPicture(const std::vector<std::string>& rowsFromTop, int crops = 50,
                          int freeTurns = 0, int turns = 1) {
        return LoadBoard(Picture(rowsFromTop), crops, freeTurns, turns);
    }

    // Resolves the turn without the spawning of the turn cycle, then prepares the next turn as
    // the board controller does; tells whether there was a fight.
    bool ResolveTurn();

    // The entry of the range overlay shown in the cell, or -1 when not exactly one is visible.
    [[nodiscard]] int OverlayEntry(int x, int y) const;
};
