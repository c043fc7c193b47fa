#include "game/tutorial/Restriction.h"

#include "game/board/FieldBase.h"

Restriction::Restriction(FieldBase* field, ActionType actionType, int minimumCustomValue)
    : field(field), actionType(actionType), minimumCustomValue(minimumCustomValue) {}

bool Restriction::ResemblesTurn(const FieldBase* targetField, ActionType type) const {
    return field.Is(targetField) && allows(type);
}

bool Restriction::ResemblesType(const Restriction& res) const {
    const FieldBase* own = field.get();
    const FieldBase* other = res.field.get();
    // A replaced tile has no kind any more, so it resembles nothing.
    return own != nullptr && other != nullptr && own->fieldType() == other->fieldType() &&
           allows(res.actionType);
}
