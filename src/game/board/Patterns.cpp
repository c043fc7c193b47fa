/*
 * Lists the offsets of the attack shapes, nearest ring first in the plus shapes, and turns a tile
 * kind into text.
 */
#include "game/board/Patterns.h"

#include <string>

#include "game/board/FieldType.h"

std::vector<Int2> Patterns::Plus() {
    return {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};
}

std::vector<Int2> Patterns::PlusTwo() {
    return {{-1, 0}, {0, 1}, {1, 0}, {0, -1}, {-2, 0}, {0, 2}, {2, 0}, {0, -2}};
}

std::vector<Int2> Patterns::PlusThree() {
    return {{-1, 0}, {0, 1},  {1, 0},  {0, -1}, {-2, 0}, {0, 2},
            {2, 0},  {0, -2}, {-3, 0}, {0, 3},  {3, 0},  {0, -3}};
}

// The four diagonals follow the straight neighbours, so this covers the eight cells around a tile.
std::vector<Int2> Patterns::Circle() {
    return {{-1, 0}, {0, 1}, {1, 0}, {0, -1}, {-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
}

std::string FieldTypeName(FieldType type) {
    switch (type) {
        case FieldType::Empty:
            return "Empty";
        case FieldType::Crop:
            return "Crop";
        case FieldType::Human:
            return "Human";
        case FieldType::Monster:
            return "Monster";
        case FieldType::Chest:
            return "Chest";
    }
    // Reached only by a number cast to FieldType that matches no enumerator: 7 gives "7".
    return std::to_string(static_cast<int>(type));
}
