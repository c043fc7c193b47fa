#include "game/presentation/FieldButtonCommercial.h"

#include <algorithm>

#include "game/board/FieldManager.h"

void FieldButtonCommercial::Reset(int /*ignored*/) {
    if (GameData* data = FieldManager::Instance().ReadGameData()) {
        data->commercialTurns = maximumTurns / 2;
    }
}

void FieldButtonCommercial::IncrementTurn() {
    if (GameData* data = FieldManager::Instance().ReadGameData()) {
        data->commercialTurns = std::min(maximumTurns, data->commercialTurns + 1);
    }
}

void FieldButtonCommercial::ShowIndicator() {}
