/*
 * Runs a chest from its random bonus to its removal. Setup rolls the kind and the strength, and
 * ActionRaise only marks the chest as opened. RewardDamage and RewardGain pay out later and do
 * nothing without that mark, with the attack bonus handled by the first and the other kinds by the
 * second. DeleteChest then turns the tile into empty ground, and an opened chest's picture is
 * first detached so that it can fly on by itself.
 */
#include "game/turns/FieldChest.h"

#include "game/board/FieldManager.h"
#include "game/board/Patterns.h"
#include "game/presentation/FreeTurns.h"
#include "game/turns/ChestAnimator.h"
#include "game/turns/FieldMonster.h"
#include "game/turns/TileEffects.h"
#include "platform/AudioSource.h"
#include "platform/Math.h"
#include "platform/Random.h"
#include "platform/SceneObject.h"

namespace {

// A handle that yields no source simply stays silent.
void play(const platform::Handle<platform::AudioSource>& source) {
    if (platform::AudioSource* s = source.get()) {
        s->Play();
    }
}

}  // namespace

void FieldChest::Setup(FieldType type, int newX, int newY, int newCustomValue) {
    FieldBase::Setup(type, newX, newY, newCustomValue);
    // The board string keeps no bonus, so a restored chest rolls afresh.
    bonus = DetermineBonus(platform::Random::Range(0.0f, 1.0f));
    // Rolled apart from the kind and kept as a raw number; BonusAmount turns it into an amount
    // only at payout.
    bonusStrength = platform::Random::Range(0.0f, 1.0f);
    if (fieldManager) {
        play(fieldManager->AudioChestSpawn);
    }
}

FieldChest::Bonus FieldChest::DetermineBonus(float roll) {
    if (roll >= 0.75f) {
        return Bonus::FreeTurns;
    }
    if (roll >= 0.55f) {
        return Bonus::Berries;
    }
    if (roll >= 0.45f) {
        return Bonus::ExtraScore;
    }
    if (roll >= 0.3f) {
        return Bonus::FieldHuman;
    }
    if (roll >= 0.2f) {
        return Bonus::FieldMonster;
    }
    return Bonus::HumanAttack;
}

int FieldChest::BonusAmount(Bonus kind, float strength) {
    // Stronger rolls take lower columns, so each table below runs from its best amount to its
    // smallest. A strength of 0.85 misses 0.9 but reaches 0.8, which is column 1: 4 free turns, 40
    // berries, 100 score or a monster of strength 2.
    const int column = strength >= 0.9f    ? 0
                       : strength >= 0.8f  ? 1
                       : strength >= 0.5f  ? 2
                       : strength >= 0.25f ? 3
                                           : 4;
    static constexpr int kFreeTurns[5] = {5, 4, 3, 2, 1};
    static constexpr int kBerries[5] = {50, 40, 30, 20, 10};
    static constexpr int kScore[5] = {250, 100, 75, 50, 25};
    // These are monster strengths, not counts, so the two zeros still produce a monster, the
    // weakest kind.
    static constexpr int kMonster[5] = {3, 2, 1, 0, 0};
    switch (kind) {
        case Bonus::FreeTurns:
            return kFreeTurns[column];
        case Bonus::Berries:
            return kBerries[column];
        case Bonus::ExtraScore:
            return kScore[column];
        case Bonus::FieldMonster:
            return kMonster[column];
        // These two have no size; RewardGain passes its own level for a home, and ResultText
        // ignores the amount for both.
        case Bonus::FieldHuman:
        case Bonus::HumanAttack:
            break;
    }
    return 0;
}

bool FieldChest::ActionRaise() {
    // Nothing is paid here; both reward methods test this flag later in the turn.
    WasActivated = true;
    if (fieldManager && fieldManager->ReadGameData() != nullptr) {
        fieldManager->ReadGameData()->chestLooted =
            platform::SaturatingAdd(fieldManager->ReadGameData()->chestLooted, 1);
    }
    return true;
}

void FieldChest::RewardDamage() {
    FieldManager* manager = fieldManager.get();
    if (!WasActivated || bonus != Bonus::HumanAttack || manager == nullptr) {
        return;
    }
    // Counted like a home's hit, so it is applied with the homes' hits this very turn.
    for (FieldMonster* monster :
         manager->GetTargetFields<FieldMonster>(FieldType::Monster, x, y, Patterns::Circle())) {
        // Adds to the same counter that homes raise in DealDamageToMonster.
        // WillBeAliveAfterThisTurn only asks whether it is above zero, so a monster hit by both a
        // home and a chest is still expected to lose one strength.
        monster->damageByHuman += 1;
    }
    // The burst plays over every tile returned for the circle, whether or not a monster stands
    // there.
    for (FieldBase* around : manager->GetTargetFields(x, y, Patterns::Circle())) {
        BurstOver(around, manager->humanParticles.get());
    }
    manager->CreateResultLabel(gameObject().worldPosition(), ResultText(bonus, 0));
}

std::string FieldChest::ResultText(Bonus bonus, int amount) {
    // The sign is appended to rather than joined with "+" in front: GCC 12 at -O3 warns falsely
    // about a short literal put before std::to_string's result.
    std::string gain = "+";
    gain += std::to_string(amount);
    switch (bonus) {
        case Bonus::FreeTurns:
            // Only exactly 1 is singular: 1 gives "+1 free turn", while 0 gives "+0 free turns".
            return gain + (amount == 1 ? " free turn" : " free turns");
        case Bonus::Berries:
            return gain + " berries";
        case Bonus::ExtraScore:
            return gain + " score";
        case Bonus::FieldHuman:
            return "home";
        case Bonus::FieldMonster:
            return "monster!";
        case Bonus::HumanAttack:
            return "attack!";
    }
    return "";
}

void FieldChest::RewardGain() {
    FieldManager* manager = fieldManager.get();
    if (!WasActivated || manager == nullptr) {
        return;
    }
    // For the attack bonus this is 0 and the switch below does nothing, as RewardDamage has
    // already dealt with it.
    const int amount = BonusAmount(bonus, bonusStrength);
    const platform::Vec3 at = gameObject().worldPosition();
    // Free turns get their label below, once the number really added is known, and the attack got
    // its label in RewardDamage.
    if (bonus != Bonus::HumanAttack && bonus != Bonus::FreeTurns) {
        manager->CreateResultLabel(at, ResultText(bonus, amount));
    }
    switch (bonus) {
        case Bonus::FreeTurns:
            if (FreeTurns* display = manager->freeTurns.get()) {
                // The label says how many were added, after the cap of five.
                const GameData* game = manager->ReadGameData();
                // Must be read before AddFreeTurns, because game points at the data being changed.
                // With 4 turns held and a bonus of 3, the cap leaves 5, so the label says 1.
                // Without game data the label falls back to the full amount.
                const int before = game != nullptr ? game->freeTurns : 0;
                display->AddFreeTurns(amount);
                const int added = game != nullptr ? game->freeTurns - before : amount;
                manager->CreateResultLabel(at, ResultText(bonus, added));
            }
            break;
        case Bonus::Berries:
            manager->AddCrops(amount);
            manager->CreateCropTransporter(amount, at, kBerryCounterPoint);
            manager->CreateGainPopup(at, amount, kBerryColor);
            break;
        case Bonus::ExtraScore:
            manager->AddScore(amount);
            manager->CreateGainPopup(at, amount, kScoreColor);
            break;
        case Bonus::FieldHuman:
            // The 1 is the home's level, fixed because BonusAmount returns 0 for this kind.
            manager->ConvertField(*this, FieldType::Human, 1);
            break;
        case Bonus::FieldMonster:
            // Here the amount is the strength of the new monster, from 0 to 3.
            manager->ConvertField(*this, FieldType::Monster, amount);
            break;
        case Bonus::HumanAttack:
            break;
    }
}

void FieldChest::DeleteChest() {
    FieldManager* manager = fieldManager.get();
    if (manager == nullptr) {
        return;
    }
    if (WasActivated) {
        // The height is reset before animateChest copies the picture's world position as the start
        // of the flight.
        SetHeight(0);
        UpdateHeight();
        animateChest();
        play(manager->AudioChestUse);
    } else {
        play(manager->AudioChestDelete);
    }
    // Comes last, because the steps above still work on this tile and its chest picture.
    manager->ConvertField(*this, FieldType::Empty, -1);
}

void FieldChest::animateChest() {
    ChestAnimator* animator = chestAnimator.get();
    // Unseen, the picture goes with the tile instead of flying off for three seconds.
    if (animator == nullptr || (fieldManager && !fieldManager->effectsShown)) {
        return;
    }
    // Off the tile, so that the flight outlives the tile's object.
    platform::SceneObject& object = animator->gameObject();
    // Both values are read while the picture still has its parent. Once it is detached, its local
    // position and scale are relative to the world, so writing these back keeps it where it was
    // and at the same size.
    const platform::Vec3 world = object.worldPosition();
    const platform::Vec3 scale = object.worldScale();
    object.SetParent(nullptr);
    object.localPosition = world;
    object.localScale = scale;
    if (fieldManager) {
        animator->StartAnimation(*fieldManager, bonus);
    }
}

void FieldChest::UpdateTexture() {}

// Steps to the next kind of bonus instead of raising a value, and wraps around: HumanAttack is 5,
// and (5 + 1) % 6 is 0, FreeTurns. The strength roll is kept.
void FieldChest::IncrementCustomValue() {
    customValue = 0;
    bonus = static_cast<Bonus>((static_cast<int>(bonus) + 1) % kBonusCount);
}
