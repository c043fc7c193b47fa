#pragma once

#include "platform/Handle.h"

class FieldBase;

// One move the tutorial allows: a gesture on one tile object (the tile itself, not its cell or
// kind), and the tile value from which the pointing hand may show it.
class Restriction {
public:
    enum class ActionType { Raise = 0, Tap = 1, Both = 2 };

    Restriction(FieldBase* field, ActionType actionType, int minimumCustomValue);

    platform::Handle<FieldBase> field;
    ActionType actionType = ActionType::Both;
    // -1 means always; the move check ignores it, only the hand reads it.
    int minimumCustomValue = -1;

    // The very tile, with a gesture this restriction allows.
    [[nodiscard]] bool ResemblesTurn(const FieldBase* targetField, ActionType type) const;
    // A tile of the same kind, with a gesture this restriction covers.
    [[nodiscard]] bool ResemblesType(const Restriction& res) const;

private:
    [[nodiscard]] bool allows(ActionType type) const {
        return actionType == ActionType::Both || actionType == type;
    }
};
