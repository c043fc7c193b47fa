#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

// A number that floats up over the board when score or berries are gained.
class GainPopup : public platform::Component {
public:
    void Setup(int amount, platform::Color color);
};
