#pragma once

#include <vector>

#include "game/board/FieldBase.h"
#include "game/board/Int2.h"
#include "game/board/TexState.h"
#include "platform/Handle.h"

namespace platform {
class SceneObject;
class Sprite;
}  // namespace platform

// A monster: hits the homes in its range every turn, eats ripe crops next to it, and loses a
// point of strength when a home reaches it. Between turns it idles, blinks at the top strength
// and points at the neighbours it is about to strike.
class FieldMonster : public FieldBase {
public:
    // Frames of one idle cycle: the first half shows one frame, the second half the other.
    static constexpr int alternatingDurationFrames = 120;

    [[nodiscard]] FieldType fieldType() const override { return FieldType::Monster; }
    void IncrementCustomValue() override;
    [[nodiscard]] int GetDifficultyModulator() const override;
    void TakeDamage() override;
    void UpdateHeight() override;
    void UpdateTexture() override;

    void DealDamageToHuman();
    void DealDamageToCrop();
    // The neighbours below the top strength; all eight surrounding cells from it on.
    [[nodiscard]] const std::vector<Int2>& GetAttackPattern() const;
    // Whether the hits counted so far leave it on the board.
    [[nodiscard]] bool WillBeAliveAfterThisTurn() const;
    // Draws it and sets its arrows; true when an arrow is shown.
    bool UpdateTextureAndIndicator();

    // One per strength, two frames each.
    std::vector<TexState> texStates;
    // Left, up, right, down.
    std::vector<platform::Handle<platform::SceneObject>> markerArrows;

    [[nodiscard]] bool IsBlinking() const { return isBlinking; }
    [[nodiscard]] float BlinkTimer() const { return currentBlinkTimer; }

protected:
    void Start() override;

private:
    [[nodiscard]] int topStrength() const { return static_cast<int>(texStates.size()) - 1; }
    [[nodiscard]] bool alternatingNow() const;
    void showFrame(bool alternating, bool blinking);

    float currentBlinkTimer = 0;
    bool isBlinking = false;
    bool isAlternating = false;
};
