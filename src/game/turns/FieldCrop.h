#pragma once

#include <vector>

#include "game/board/FieldBase.h"
#include "platform/Sprite.h"

// A berry crop: grows one stage per turn until ripe; a ripe crop yields a berry every turn, can be
// pulled up for more, and turns into a monster when monsters eat it.
class FieldCrop : public FieldBase {
public:
    [[nodiscard]] FieldType fieldType() const override { return FieldType::Crop; }
    void IncrementCustomValue() override;
    bool ActionRaise() override;
    [[nodiscard]] bool IsUsable() const override;
    [[nodiscard]] int GetDifficultyModulator() const override;
    void TakeDamage() override;
    void UpdateTexture() override;

    [[nodiscard]] bool IsFullyGrown() const;
    void GrowCrop();
    // The passive yield of a ripe crop.
    void HarvestCrop();

    // One per growth stage; the last is ripe.
    std::vector<platform::Sprite> texStates;

protected:
    void Update() override;

private:
    [[nodiscard]] int ripeStage() const { return static_cast<int>(texStates.size()) - 1; }

    bool reported = false;
};
