#pragma once

#include <string>
#include <string_view>

#include "game/board/FieldGrid.h"

// The record of one game: the board and its counters.
class GameData {
public:
    GameData() = default;
    GameData(FieldGrid fields, int score, int turns, int crops, int commercialTurns, int freeTurns,
             bool isTutorial, bool isGameOver, int chestLooted, int castleBuilt,
             int damagedMonster);

    FieldGrid fields;
    int score = 0;
    int turns = 0;
    int crops = 0;
    int commercialTurns = 0;
    int freeTurns = 0;
    bool isTutorial = false;
    bool isGameOver = false;
    int chestLooted = 0;
    int castleBuilt = 0;
    int damagedMonster = 0;

    // The board string: two dimension digits, then per cell (x outer, y inner) the kind and the
    // value, or "XX" for a cell without a tile.
    [[nodiscard]] static std::string FieldsToString(const FieldGrid& fields);
    // Builds the tiles of a board string; anything unreadable gives a new default board.
    [[nodiscard]] static FieldGrid StringToFields(std::string_view gameState);
    // Three homes of levels 1, 2 and 3, one in each third of the scan order, and empty ground.
    [[nodiscard]] static FieldGrid EmptyField();
    // One empty tile in the centre.
    [[nodiscard]] static FieldGrid TutorialField();
};
