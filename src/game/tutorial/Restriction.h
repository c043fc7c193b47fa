#pragma once

#include "platform/Handle.h"

class FieldBase;

// One allowed move of the tutorial.
class Restriction {
public:
    enum class ActionType { Raise = 0, Tap = 1, Both = 2 };

    platform::Handle<FieldBase> field;
    ActionType actionType = ActionType::Both;
    int minimumCustomValue = -1;
};
