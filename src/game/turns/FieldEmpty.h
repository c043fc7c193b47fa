#pragma once

#include <vector>

#include "game/board/FieldBase.h"
#include "platform/Sprite.h"

// Empty ground: tapping plants berries, pulling up builds a home. The spawner marks it as the
// site of a coming monster, whose marker then counts up once per turn until the monster appears.
class FieldEmpty : public FieldBase {
public:
    [[nodiscard]] FieldType fieldType() const override { return FieldType::Empty; }
    void IncrementCustomValue() override;
    bool ActionTap() override;
    bool ActionRaise() override;
    [[nodiscard]] bool IsUsable() const override;
    [[nodiscard]] int GetDifficultyModulator() const override;
    void UpdateTexture() override;

    // No monster is coming here yet, so a marker or a chest may be placed.
    [[nodiscard]] bool AbleToSpawnOn() const { return customValue <= 0; }
    void CheckAbleToSpawn();
    void UpgradeToMonster();

    // Plain ground, then the three marker stages of a coming monster.
    std::vector<platform::Sprite> texStates;

private:
    // Pays the price and converts the ground into the kind; refused on a marked tile.
    bool buy(int price, FieldType kind);
};
