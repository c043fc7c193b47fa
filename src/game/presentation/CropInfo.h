#pragma once

#include "platform/Component.h"

// The berry counter, which counts towards the player's berries.
class CropInfo : public platform::Component {
public:
    int targetNumber = 0;

    void SetWrong();
    // The number the counter shows now, on its way to the target.
    [[nodiscard]] int ShownNumber() const { return targetNumber; }
};
