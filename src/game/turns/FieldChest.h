#pragma once

#include <string>

#include "game/board/FieldBase.h"
#include "platform/Handle.h"

class ChestAnimator;

// A chest stands for one turn. Pulled up, it pays the bonus it rolled when it appeared and flies
// off; at the end of that turn it is gone either way.
class FieldChest : public FieldBase {
public:
    enum class Bonus {
        FreeTurns = 0,
        Berries = 1,
        ExtraScore = 2,
        FieldHuman = 3,
        FieldMonster = 4,
        HumanAttack = 5
    };
    static constexpr int kBonusCount = 6;

    [[nodiscard]] FieldType fieldType() const override { return FieldType::Chest; }
    void Setup(FieldType type, int x, int y, int customValue) override;
    void IncrementCustomValue() override;
    bool ActionRaise() override;
    void UpdateTexture() override;

    // The bonus of a roll from 0 to 1: the first row whose threshold the roll reaches.
    [[nodiscard]] static Bonus DetermineBonus(float roll);
    // The size of the bonus for a strength roll from 0 to 1.
    [[nodiscard]] static int BonusAmount(Bonus bonus, float bonusStrength);
    // What the opened chest's label says it gave: "+25 berries", "home", "attack!" ...
    [[nodiscard]] static std::string ResultText(Bonus bonus, int amount);

    // The attack bonus: hits the monsters around the chest before the homes' hits are applied.
    void RewardDamage();
    // Every other bonus.
    void RewardGain();
    // Leaves empty ground, flying off when it was opened.
    void DeleteChest();

    Bonus bonus = Bonus::FreeTurns;
    float bonusStrength = 0;
    bool WasActivated = false;
    platform::Handle<ChestAnimator> chestAnimator;

private:
    void animateChest();
};
