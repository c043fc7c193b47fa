#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/tutorial/Restriction.h"

class FieldBase;
class FieldManager;

// One move: an action on a tile, or none to skip the turn.
struct Move {
    FieldBase* field = nullptr;
    Restriction::ActionType action = Restriction::ActionType::Tap;
};

// How a simulated player chooses its move from the board.
class Strategy {
public:
    virtual ~Strategy() = default;
    [[nodiscard]] virtual Move Choose(const FieldManager& manager) = 0;
};

// "random" or "greedy"; none for any other name.
[[nodiscard]] std::unique_ptr<Strategy> MakeStrategy(const std::string& name, std::uint64_t seed);
