#pragma once

#include <vector>

#include "game/tutorial/Restriction.h"

// The moves the tutorial allows in its current step.
class TurnRestriction {
public:
    enum class Completion { Any = 0, All = 1 };

    std::vector<Restriction> restrictions;
    Completion completion = Completion::Any;

    [[nodiscard]] bool IsTurnPossible(FieldBase* targetField,
                                      Restriction::ActionType actionType) const;
    void DoTurn(FieldBase* targetField, Restriction::ActionType actionType);
};
