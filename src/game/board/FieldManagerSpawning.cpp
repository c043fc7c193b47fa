// Monster sites and chests placed at the end of a turn, weighed by the current difficulty.
#include "game/board/FieldBase.h"
#include "game/board/FieldManager.h"
#include "game/turns/FieldEmpty.h"
#include "platform/Random.h"

float FieldManager::GetCurrentDifficulty() const {
    float sum = 0;
    gameData->fields.ForEach([&sum](FieldBase& field, int, int) {
        sum += static_cast<float>(field.GetDifficultyModulator());
    });
    return sum + static_cast<float>(gameData->crops) * -0.5f;
}

void FieldManager::spawnMonsterByRules() {
    if (gameData->freeTurns > 0) {
        return;
    }
    const float d = GetCurrentDifficulty();
    // While the player holds the balance a site starts every turn; when the monsters are ahead,
    // one turn in three.
    const int r = d > 0 ? platform::Random::Range(0, 3) : platform::Random::Range(0, 1);
    if (r == 0) {
        spawnRandomMonster();
    }
}

void FieldManager::spawnChestByRules() {
    const float r = platform::Random::Range(0.0f, 100.0f);
    if (r > 95) {
        spawnRandomChest();
    }
}

FieldBase* FieldManager::GetEmptyFieldAbleToSpawnOn() const {
    std::vector<FieldBase*> candidates;
    gameData->fields.ForEach([&candidates](FieldBase& field, int, int) {
        if (field.fieldType() == FieldType::Empty) {
            auto* empty = AsKind<FieldEmpty>(field);
            if (empty != nullptr && empty->AbleToSpawnOn()) {
                candidates.push_back(&field);
            }
        }
    });
    if (candidates.empty()) {
        return nullptr;
    }
    return candidates[static_cast<std::size_t>(
        platform::Random::Range(0, static_cast<int>(candidates.size())))];
}

void FieldManager::spawnRandomMonster() {
    if (FieldBase* site = GetEmptyFieldAbleToSpawnOn()) {
        site->Activate();
        site->UpdateTexture();
    }
}

void FieldManager::spawnRandomChest() {
    if (FieldBase* site = GetEmptyFieldAbleToSpawnOn()) {
        ConvertField(*site, FieldType::Chest, 0);
    }
}
