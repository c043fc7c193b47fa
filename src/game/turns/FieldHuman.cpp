/*
 * Implements a home, whose level is customValue and decides its score, its range and whether it
 * can be upgraded. Attacks only raise damageByHuman on the targets; the loss itself happens in the
 * target's own TakeDamage. Levels run from 0, a damaged home that still stands, up to the last
 * entry of texStates.
 */
#include "game/turns/FieldHuman.h"

#include "game/board/FieldManager.h"
#include "game/board/Patterns.h"
#include "game/turns/FieldMonster.h"
#include "game/turns/TileEffects.h"
#include "game/turns/TileSprites.h"
#include "game/tutorial/Tutorial.h"
#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"

void FieldHuman::Start() {
    Tutorial::CompletedStep(Tutorial::Step::OneHouseBuild);
}

const std::vector<Int2>& FieldHuman::GetAttackPattern() const {
    // Read once: every turn asks for the pattern of every home, several times.
    static const std::vector<Int2> plus = Patterns::Plus();
    static const std::vector<Int2> plusTwo = Patterns::PlusTwo();
    static const std::vector<Int2> plusThree = Patterns::PlusThree();
    // Levels 0 and 1 share the smallest range, so a damaged home reaches as far as a new one.
    if (customValue <= 1) {
        return plus;
    }
    if (customValue == 2) {
        return plusTwo;
    }
    return plusThree;
}

void FieldHuman::DealDamageToMonster() {
    FieldManager* manager = fieldManager.get();
    if (manager == nullptr) {
        return;
    }
    // A damaged home (level 0) still fights but scores nothing.
    if (customValue >= 1) {
        manager->AddScore(customValue);
        manager->CreateGainPopup(gameObject().worldPosition(), customValue, kScoreColor);
    }
    for (FieldMonster* monster :
         manager->GetTargetFields<FieldMonster>(FieldType::Monster, x, y, GetAttackPattern())) {
        monster->damageByHuman += 1;
    }
}

void FieldHuman::DealDamageToAll() {
    if (FieldManager* manager = fieldManager.get()) {
        for (FieldBase* field : manager->GetTargetFields(x, y, GetAttackPattern())) {
            // Marks tiles of any kind and adds no score, unlike DealDamageToMonster.
            field->damageByHuman += 1;
        }
    }
}

void FieldHuman::TakeDamage() {
    // One level goes per call, however large damageByMonster is. A level 1 home drops to 0 and
    // stays; the next call makes it -1 and clears the tile.
    customValue -= 1;
    if (customValue < 0 && fieldManager) {
        fieldManager->ConvertField(*this, FieldType::Empty, 0);
    }
}

bool FieldHuman::ActionRaise() {
    FieldManager* manager = fieldManager.get();
    // With four sprites the top level is 3, so a level 3 home refuses. Every refusal comes before
    // UseCrops, so a failed pull costs nothing.
    if (customValue >= topLevel() || manager == nullptr) {
        return false;
    }
    if (!manager->HasCrop(FieldManager::HumanPrice)) {
        return false;
    }
    manager->UseCrops(FieldManager::HumanPrice);
    customValue += 1;
    if (customValue >= 3) {
        platform::Log::Info("BAR: CastleBuilt++");
        manager->ReadGameData()->castleBuilt =
            platform::SaturatingAdd(manager->ReadGameData()->castleBuilt, 1);
    }
    Tutorial::CompletedStep(Tutorial::Step::ThreeHouseUpgrade);
    return true;
}

bool FieldHuman::IsUsable() const {
    const GameData* data = fieldManager ? fieldManager->ReadGameData() : nullptr;
    return data != nullptr && customValue < topLevel() && data->crops >= FieldManager::HumanPrice;
}

int FieldHuman::GetDifficultyModulator() const {
    // Higher levels pull the value further down: level 0 gives -100 and level 2 gives -300.
    return -100 * (customValue + 1);
}

void FieldHuman::UpdateTexture() {
    ShowStage(fieldTop, texStates, customValue);
}

void FieldHuman::IncrementCustomValue() {
    customValue = platform::Clamp(customValue + 1, 0, topLevel());
}
