#include "game/tutorial/TurnRestriction.h"

#include <algorithm>
#include <utility>

TurnRestriction::TurnRestriction(std::vector<Restriction> restrictions, Completion completion)
    : restrictions(std::move(restrictions)), completion(completion) {}

bool TurnRestriction::IsTurnPossible(const FieldBase* targetField,
                                     Restriction::ActionType actionType) const {
    if (restrictions.empty()) {
        return true;
    }
    return std::any_of(restrictions.begin(), restrictions.end(), [&](const Restriction& r) {
        return r.ResemblesTurn(targetField, actionType);
    });
}

void TurnRestriction::DoTurn(const FieldBase* targetField, Restriction::ActionType actionType) {
    const auto match = std::find_if(
        restrictions.begin(), restrictions.end(),
        [&](const Restriction& r) { return r.ResemblesTurn(targetField, actionType); });
    if (match != restrictions.end()) {
        restrictions.erase(match);
    }
}
