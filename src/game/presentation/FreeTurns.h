#pragma once

#include "platform/Component.h"

// The free-turn display and the game's count of free turns.
class FreeTurns : public platform::Component {
public:
    void AddFreeTurns(int amount);
    void AdvanceTurn();
    void Hide();
    void UpdateVisuals();
};
