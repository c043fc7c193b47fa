#pragma once

#include <vector>

#include "game/board/Int2.h"

// Attack patterns as offsets from a tile. The four neighbours come first (left, up, right, down),
// which is the order in which targets are collected and hit. Every read builds a new array, so a
// caller may keep or change what it gets.
class Patterns {
public:
    [[nodiscard]] static std::vector<Int2> Plus();
    [[nodiscard]] static std::vector<Int2> PlusTwo();
    [[nodiscard]] static std::vector<Int2> PlusThree();
    [[nodiscard]] static std::vector<Int2> Circle();
};
