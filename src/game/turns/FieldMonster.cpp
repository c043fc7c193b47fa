/*
 * Implements a monster, whose strength is customValue, with 0 the weakest living one. Its attacks
 * only add to damageByMonster on homes and ripe crops, and TakeDamage lowers its own strength
 * until it falls below 0 and the tile becomes empty. UpdateHeight also drives the idle and blink
 * animation, while UpdateTextureAndIndicator redraws the sprite and the warning arrows.
 */
#include "game/turns/FieldMonster.h"

#include "game/board/FieldManager.h"
#include "game/board/Patterns.h"
#include "game/turns/FieldCrop.h"
#include "game/turns/FieldHuman.h"
#include "game/turns/TileEffects.h"
#include "game/turns/TileSprites.h"
#include "game/tutorial/Tutorial.h"
#include "platform/Math.h"
#include "platform/Random.h"
#include "platform/Scene.h"

void FieldMonster::Start() {
    Tutorial::CompletedStep(Tutorial::Step::FiveMonsterAppeared);
}

const std::vector<Int2>& FieldMonster::GetAttackPattern() const {
    // Read once: every turn asks for the pattern of every monster, several times.
    static const std::vector<Int2> plus = Patterns::Plus();
    static const std::vector<Int2> circle = Patterns::Circle();
    // Strengths 0 to 2 use the plus, and from 3 on the circle.
    return customValue < 3 ? plus : circle;
}

void FieldMonster::DealDamageToHuman() {
    if (FieldManager* manager = fieldManager.get()) {
        for (FieldHuman* home :
             manager->GetTargetFields<FieldHuman>(FieldType::Human, x, y, GetAttackPattern())) {
            home->damageByMonster += 1;
        }
    }
}

void FieldMonster::DealDamageToCrop() {
    if (FieldManager* manager = fieldManager.get()) {
        for (FieldCrop* crop :
             manager->GetTargetFields<FieldCrop>(FieldType::Crop, x, y, GetAttackPattern())) {
            // Only ripe berries are eaten.
            if (crop->IsFullyGrown()) {
                // Each monster adds its strength plus one, so that even strength 0 counts.
                // Strengths 0 and 1 on one crop add 1 + 2 = 3, and FieldCrop::TakeDamage takes 1
                // off again, leaving a monster of strength 2.
                crop->damageByMonster += customValue + 1;
            }
        }
    }
}

bool FieldMonster::WillBeAliveAfterThisTurn() const {
    // Several hits cost the same as one: strength 1 with three hits ends at 0 and lives, while
    // strength 0 with one hit ends at -1 and dies.
    return customValue - (damageByHuman > 0 ? 1 : 0) >= 0;
}

void FieldMonster::TakeDamage() {
    FieldManager* manager = fieldManager.get();
    if (manager == nullptr) {
        return;
    }
    // Scored before the strength drops, so a hit on strength 2 pays 3. Wearing that monster down
    // to nothing pays 3 + 2 + 1 = 6.
    manager->AddScore(customValue + 1);
    manager->CreateGainPopup(gameObject().worldPosition(), customValue + 1, kScoreColor);
    customValue -= 1;
    // Counts hits, not kills.
    manager->ReadGameData()->damagedMonster =
        platform::SaturatingAdd(manager->ReadGameData()->damagedMonster, 1);
    if (customValue < 0) {
        manager->ConvertField(*this, FieldType::Empty, 0);
        Tutorial::CompletedStep(Tutorial::Step::FiveMonsterDefeated);
    }
}

int FieldMonster::GetDifficultyModulator() const {
    // Opposite in sign to homes and crops: strength 0 gives 200 and strength 3 gives 800.
    return 200 * (customValue + 1);
}

void FieldMonster::IncrementCustomValue() {
    customValue = platform::Clamp(customValue + 1, 0, topStrength());
}

bool FieldMonster::alternatingNow() const {
    // Derived from the scene's frame counter, so no timer is stored. The duration must not be 0. A
    // duration of 60, for instance, gives true for remainders 31 to 59 and false for 0 to 30.
    return scene().time.frameCount % alternatingDurationFrames > alternatingDurationFrames / 2;
}

void FieldMonster::showFrame(bool alternating, bool blinking) {
    if (texStates.empty()) {
        return;
    }
    // Strengths 0 to 2 idle between two frames; the top strength stares and blinks.
    const bool top = customValue >= 3;
    const auto state = static_cast<std::size_t>(platform::Clamp(customValue, 0, 3));
    if (state >= texStates.size()) {
        return;
    }
    const std::vector<platform::Sprite>& frames = texStates[state].sprites;
    // At top strength frame 0 is the stare and frame 1 the blink, and alternating is ignored;
    // below it, blinking is ignored.
    const std::size_t frame = top ? (blinking ? 1 : 0) : (alternating ? 0 : 1);
    if (frame < frames.size()) {
        ShowSprite(fieldTop, frames[frame]);
    }
}

void FieldMonster::UpdateHeight() {
    FieldBase::UpdateHeight();
    // The idle frames are counted in frames, so frames must keep coming while a monster waits.
    scene().WakeWithin(0);
    const bool alternating = alternatingNow();
    bool blinking = isBlinking;
    // The timer runs at every strength, though showFrame uses the blink only at the top one.
    currentBlinkTimer -= scene().time.deltaTime;
    if (currentBlinkTimer <= 0) {
        // The expired timer ends one phase and sets the length of the next: 3 to 6 seconds between
        // blinks, 0.1 to 0.2 seconds for the blink itself.
        if (isBlinking) {
            currentBlinkTimer = platform::Random::Range(3.0f, 6.0f);
            blinking = false;
        } else {
            currentBlinkTimer = platform::Random::Range(0.1f, 0.2f);
            blinking = true;
        }
    }
    // The sprite is set again only when one of the two flags flips.
    if (blinking == isBlinking && alternating == isAlternating) {
        return;
    }
    isBlinking = blinking;
    isAlternating = alternating;
    showFrame(alternating, blinking);
}

bool FieldMonster::UpdateTextureAndIndicator() {
    if (!texStates.empty() && customValue > topStrength()) {
        customValue = topStrength();
    }
    showFrame(alternatingNow(), isBlinking);

    // The arrows point only at the four direct neighbours, even where the range is wider.
    static constexpr int kDx[4] = {-1, 0, 1, 0};
    static constexpr int kDy[4] = {0, 1, 0, -1};
    // A monster that will die this turn threatens nobody, so all its arrows are switched off.
    const bool alive = WillBeAliveAfterThisTurn();
    const FieldManager* manager = fieldManager.get();
    bool anyShown = false;
    for (std::size_t i = 0; i < 4; ++i) {
        bool shown = false;
        const FieldBase* near =
            alive && manager != nullptr ? manager->TileAt(x + kDx[i], y + kDy[i]) : nullptr;
        if (near != nullptr) {
            // A crop counts only when usable, which for a crop means ripe, matching what
            // DealDamageToCrop eats; a home counts at any level.
            shown = (near->fieldType() == FieldType::Crop && near->IsUsable()) ||
                    near->fieldType() == FieldType::Human;
        }
        anyShown = anyShown || shown;
        // The result does not depend on the arrows: a missing one is skipped, but its direction
        // has already been counted in anyShown.
        if (i < markerArrows.size()) {
            if (platform::SceneObject* arrow = markerArrows[i].get()) {
                arrow->SetActive(shown);
            }
        }
    }
    return anyShown;
}

void FieldMonster::UpdateTexture() {
    // The result, whether any neighbour is threatened, is not needed here.
    UpdateTextureAndIndicator();
}
