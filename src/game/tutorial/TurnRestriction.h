#pragma once

#include <vector>

#include "game/tutorial/Restriction.h"

// The moves the tutorial allows in its current step. An empty set allows every move.
class TurnRestriction {
public:
    enum class Completion { Any = 0, All = 1 };

    TurnRestriction(std::vector<Restriction> restrictions, Completion completion);

    // The moves still allowed, the list itself.
    [[nodiscard]] std::vector<Restriction>& Restrictions() { return restrictions; }
    [[nodiscard]] const std::vector<Restriction>& Restrictions() const { return restrictions; }
    // Recorded with the set; moves are tested and consumed alike under both values.
    [[nodiscard]] Completion GetCompletion() const { return completion; }

    [[nodiscard]] bool IsTurnPossible(const FieldBase* targetField,
                                      Restriction::ActionType actionType) const;
    // Consumes the first move that matches; the others stay allowed.
    void DoTurn(const FieldBase* targetField, Restriction::ActionType actionType);

private:
    std::vector<Restriction> restrictions;
    Completion completion;
};
