#include "game/turns/FieldEmpty.h"

#include "game/board/FieldManager.h"
#include "game/turns/TileSprites.h"
#include "platform/Math.h"

bool FieldEmpty::buy(int price, FieldType kind) {
    FieldManager* manager = fieldManager.get();
    if (customValue > 0 || manager == nullptr || !manager->HasCrop(price)) {
        return false;
    }
    manager->UseCrops(price);
    manager->ConvertField(*this, kind, -1);
    return true;
}

bool FieldEmpty::ActionTap() {
    return buy(FieldManager::CropPrice, FieldType::Crop);
}

bool FieldEmpty::ActionRaise() {
    // Every new home starts at level 1, whatever value is passed.
    return buy(FieldManager::HumanPrice, FieldType::Human);
}

bool FieldEmpty::IsUsable() const {
    const GameData* data = fieldManager ? fieldManager->ReadGameData() : nullptr;
    if (customValue > 0 || data == nullptr) {
        return false;
    }
    return data->crops >= FieldManager::CropPrice || data->crops >= FieldManager::HumanPrice;
}

int FieldEmpty::GetDifficultyModulator() const {
    return customValue;
}

void FieldEmpty::CheckAbleToSpawn() {
    if (customValue < 0) {
        customValue = 0;
    }
}

void FieldEmpty::UpgradeToMonster() {
    if (customValue <= 0 && !hasBeenActivated) {
        return;
    }
    // Not through IncrementCustomValue: the marker must be able to pass its last stage.
    customValue += 1;
    BumpHeight();
    if (customValue > static_cast<int>(texStates.size()) - 1 && fieldManager) {
        // A negative strength lets the conversion choose one by the game's age.
        fieldManager->ConvertField(*this, FieldType::Monster, -1);
    }
}

void FieldEmpty::UpdateTexture() {
    ShowStage(fieldTop, texStates, customValue);
}

void FieldEmpty::IncrementCustomValue() {
    customValue = platform::Clamp(customValue + 1, 0, static_cast<int>(texStates.size()) - 1);
    BumpHeight();
}
