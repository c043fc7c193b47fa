/*
 * Turns a board into text and back, and builds the boards a new game and the tutorial start from.
 * FieldsToString and StringToFields must agree on one layout, x outer and y inner with two
 * characters per cell, so a change to one needs the same change in the other. StringToFields
 * checks the whole text first and falls back to EmptyField when a check fails. New tiles come from
 * FieldManager::Instance().GetNewField, which is given the position as well as the kind and value.
 */
#include "game/board/GameData.h"

#include "game/board/FieldBase.h"
#include "game/board/FieldManager.h"
#include "platform/Log.h"
#include "platform/Random.h"

// The grid is taken by value and moved in. Inside the parentheses each name means the parameter,
// outside them the member, so the equal names do not clash.
GameData::GameData(FieldGrid fields, int score, int turns, int crops, int commercialTurns,
                   int freeTurns, bool isTutorial, bool isGameOver, int chestLooted,
                   int castleBuilt, int damagedMonster)
    : fields(std::move(fields)),
      score(score),
      turns(turns),
      crops(crops),
      commercialTurns(commercialTurns),
      freeTurns(freeTurns),
      isTutorial(isTutorial),
      isGameOver(isGameOver),
      chestLooted(chestLooted),
      castleBuilt(castleBuilt),
      damagedMonster(damagedMonster) {}

std::string GameData::FieldsToString(const FieldGrid& fields) {
    const int width = fields.GetLength(0);
    const int height = fields.GetLength(1);
    std::string text = std::to_string(width) + std::to_string(height);
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            if (const FieldBase* field = fields.Get(x, y)) {
                // StringToFields takes one character for the kind and one for the value, so both
                // numbers must lie in 0 to 9 for the text to load again.
                text += std::to_string(static_cast<int>(field->fieldType()));
                text += std::to_string(field->customValue);
            } else {
                text += "XX";
            }
        }
    }
    return text;
}

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

FieldGrid GameData::StringToFields(std::string_view gameState) {
    // Two dimension digits and one cell already need four characters. An empty or very short text
    // gives a new board without an error in the log.
    if (gameState.size() <= 3) {
        return EmptyField();
    }
    if (!isDigit(gameState[0]) || !isDigit(gameState[1])) {
        platform::Log::Error("Field dimensions in gameState are not digits: " +
                             std::string(gameState.substr(0, 2)));
        return EmptyField();
    }
    const int width = gameState[0] - '0';
    const int height = gameState[1] - '0';
    // Two characters per cell plus the two dimension digits: a 5 x 5 board needs 5 * 2 * 5 + 2 =
    // 52. This also makes the length even, so the pair loop below can read i + 1 without running
    // past the end.
    const std::size_t expected = static_cast<std::size_t>(height * 2 * width + 2);
    if (gameState.size() != expected) {
        platform::Log::Error("Field length in gameState does not add up: " + std::to_string(width) +
                             "x" + std::to_string(height) + " = " + std::to_string(expected));
        return EmptyField();
    }
    // The rest of the game assumes a 5 x 5 board, and only ever writes one.
    const int side = FieldManager::fieldDimensions;
    if (width != side || height != side) {
        platform::Log::Error("Field dimensions in gameState are not " + std::to_string(side) + "x" +
                             std::to_string(side) + ": " + std::to_string(width) + "x" +
                             std::to_string(height));
        return EmptyField();
    }
    // Check every pair before building any tile, so a bad text never leaves half a board.
    for (std::size_t i = 2; i < gameState.size(); i += 2) {
        const char kind = gameState[i];
        const char value = gameState[i + 1];
        // An X in either half marks the cell as having no tile; the building loop uses the same
        // test.
        if (kind == 'X' || value == 'X') {
            continue;
        }
        if (!isDigit(kind) || !isDigit(value)) {
            platform::Log::Error("Field in gameState is not readable at position " +
                                 std::to_string(i) + ": " + std::string(gameState.substr(i, 2)));
            return EmptyField();
        }
    }
    FieldGrid fields(width, height);
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            // The cell's place in the order FieldsToString wrote. For x = 1, y = 2 on a 5 x 5
            // board k is 7, so its pair stands at characters 16 and 17.
            const std::size_t k = static_cast<std::size_t>(x * height + y);
            const char kind = gameState[2 + 2 * k];
            const char value = gameState[3 + 2 * k];
            if (kind == 'X' || value == 'X') {
                continue;
            }
            fields.Set(x, y,
                       FieldManager::Instance().GetNewField(static_cast<FieldType>(kind - '0'), x,
                                                            y, value - '0'));
        }
    }
    return fields;
}

FieldGrid GameData::EmptyField() {
    const int side = FieldManager::fieldDimensions;
    FieldGrid fields(side, side);
    // The upper bound is exclusive, so the picks lie in 0 to 7, 8 to 16 and 17 to 24. The ranges
    // do not overlap, which guarantees three different cells on the 25-cell board.
    const int p0 = platform::Random::Range(0, 8);
    const int p1 = platform::Random::Range(8, 17);
    const int p2 = platform::Random::Range(17, 25);
    int level = 1;
    for (int x = 0; x < side; ++x) {
        for (int y = 0; y < side; ++y) {
            // Counts cells in scan order. As p0 < p1 < p2, the loop meets them in that order, and
            // level gives them 1, 2 and 3.
            const int n = y + side * x;
            if (n == p0 || n == p1 || n == p2) {
                fields.Set(x, y,
                           FieldManager::Instance().GetNewField(FieldType::Human, x, y, level));
                ++level;
            } else {
                fields.Set(x, y, FieldManager::Instance().GetNewField(FieldType::Empty, x, y, 0));
            }
        }
    }
    return fields;
}

FieldGrid GameData::TutorialField() {
    const int side = FieldManager::fieldDimensions;
    FieldGrid fields(side, side);
    fields.Set(2, 2, FieldManager::Instance().GetNewField(FieldType::Empty, 2, 2, 0));
    return fields;
}
