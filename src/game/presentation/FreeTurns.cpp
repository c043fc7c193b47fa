#include "game/presentation/FreeTurns.h"

#include "game/board/FieldManager.h"
#include "platform/Math.h"

void FreeTurns::AddFreeTurns(int amount) {
    if (GameData* data = FieldManager::Instance().ReadGameData()) {
        data->freeTurns = platform::Clamp(data->freeTurns + amount, 0, 5);
    }
}

void FreeTurns::AdvanceTurn() {
    AddFreeTurns(-1);
}
void FreeTurns::Hide() {}
void FreeTurns::UpdateVisuals() {}
