#include "game/turns/FieldCrop.h"

#include "game/board/FieldManager.h"
#include "game/turns/TileEffects.h"
#include "game/turns/TileSprites.h"
#include "game/tutorial/Tutorial.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"

void FieldCrop::Update() {
    // Every crop, planted or loaded, tells the tutorial once, on its first frame.
    if (!reported) {
        reported = true;
        Tutorial::CompletedStep(Tutorial::Step::OneCrop);
        Tutorial::CompletedStep(Tutorial::Step::ThreeCrop);
    }
}

bool FieldCrop::IsFullyGrown() const {
    return customValue >= ripeStage();
}

bool FieldCrop::IsUsable() const {
    return IsFullyGrown();
}

bool FieldCrop::ActionRaise() {
    FieldManager* manager = fieldManager.get();
    if (!IsFullyGrown() || manager == nullptr) {
        return false;
    }
    manager->AddCrops(FieldManager::CropGainActive);
    manager->ConvertField(*this, FieldType::Empty, -1);
    // The old tile stays readable until the end of the frame, so the effects start from it.
    const platform::Vec3 at = gameObject().worldPosition();
    manager->CreateCropTransporter(FieldManager::CropGainActive, at, kBerryCounterPoint);
    manager->CreateGainPopup(at, FieldManager::CropGainActive, kBerryColor);
    Tutorial::CompletedStep(Tutorial::Step::ThreeHarvest);
    return true;
}

void FieldCrop::GrowCrop() {
    if (customValue < ripeStage()) {
        customValue += 1;
    }
}

void FieldCrop::HarvestCrop() {
    FieldManager* manager = fieldManager.get();
    if (!IsFullyGrown() || manager == nullptr) {
        return;
    }
    const platform::Vec3 at = gameObject().worldPosition();
    manager->AddCrops(FieldManager::CropGainPassive);
    manager->CreateCropTransporter(FieldManager::CropGainPassive, at, kPassiveYieldPoint);
    manager->CreateGainPopup(at, FieldManager::CropGainPassive, kBerryColor);
}

void FieldCrop::TakeDamage() {
    // Eaten: the monster is as strong as the monsters that ate the crop together.
    if (FieldManager* manager = fieldManager.get()) {
        manager->ConvertField(*this, FieldType::Monster, damageByMonster - 1);
    }
}

int FieldCrop::GetDifficultyModulator() const {
    return -10 * (customValue + 1);
}

void FieldCrop::UpdateTexture() {
    UpdateHeight();
    ShowStage(fieldTop, texStates, customValue);
}

void FieldCrop::IncrementCustomValue() {
    customValue = platform::Clamp(customValue + 1, 0, ripeStage());
}
