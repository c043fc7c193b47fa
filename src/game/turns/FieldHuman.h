#pragma once

#include <vector>

#include "game/board/FieldBase.h"
#include "game/board/Int2.h"
#include "platform/Sprite.h"

// A home: scores its level every turn, hits the monsters in its range, loses a level when any
// monster reaches it, and is upgraded by pulling it up. Level 3 is a castle.
class FieldHuman : public FieldBase {
public:
    [[nodiscard]] FieldType fieldType() const override { return FieldType::Human; }
    void IncrementCustomValue() override;
    bool ActionRaise() override;
    [[nodiscard]] bool IsUsable() const override;
    [[nodiscard]] int GetDifficultyModulator() const override;
    void TakeDamage() override;
    void UpdateTexture() override;

    // End of turn: score the level and mark the monsters in range.
    void DealDamageToMonster();
    // Preparation: mark every tile in range, which is what the range overlay shows.
    void DealDamageToAll();
    // Wider with every level: the neighbours, then two and three cells along rows and columns.
    [[nodiscard]] const std::vector<Int2>& GetAttackPattern() const;

    // One per level; the last is the castle.
    std::vector<platform::Sprite> texStates;

protected:
    void Start() override;

private:
    [[nodiscard]] int topLevel() const { return static_cast<int>(texStates.size()) - 1; }
};
