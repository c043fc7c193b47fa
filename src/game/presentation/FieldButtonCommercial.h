#pragma once

#include "game/presentation/FieldButton.h"

// The reward button with its charge meter.
class FieldButtonCommercial : public FieldButton {
public:
    int maximumTurns = 20;

    void Reset(int ignored);
    void IncrementTurn();
    void ShowIndicator();
};
