#include "game/tutorial/TurnRestriction.h"

bool TurnRestriction::IsTurnPossible(FieldBase* targetField,
                                     Restriction::ActionType actionType) const {
    for (const Restriction& r : restrictions) {
        if (r.field.Is(targetField) &&
            (r.actionType == actionType || r.actionType == Restriction::ActionType::Both)) {
            return true;
        }
    }
    return false;
}

void TurnRestriction::DoTurn(FieldBase* /*targetField*/, Restriction::ActionType /*actionType*/) {}
