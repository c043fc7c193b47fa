/*
 * Carries what the board's tiles have in common: position, value, raised height, popup and shake,
 * with default answers to the turn actions. Setup starts a tile; after that UpdateHeight and
 * UpdatePopupScale move it on by the frame time. Height writes only the face's y and the shake
 * only its x, so both can run together.
 */
#include "game/board/FieldBase.h"

#include <algorithm>
#include <cmath>

#include "game/board/FieldManager.h"
#include "game/persistence/Progress.h"
#include "game/tutorial/Tutorial.h"
#include "platform/Math.h"
#include "platform/Scene.h"
#include "platform/SpriteDrawer.h"

using platform::Clamp01;

void FieldBase::SetParts(platform::SpriteDrawer& top, platform::SceneObject& stretch,
                         platform::SceneObject& bottom) {
    fieldTop = &top;
    fieldStretch = &stretch;
    fieldBottom = &bottom;
}

void FieldBase::Setup(FieldType type, int newX, int newY, int newCustomValue) {
    x = newX;
    y = newY;
    customValue = newCustomValue;
    UpdateTexture();
    popupLerp = 0;
    // Applies the start of the popup curve at once, so the tile does not show a frame at its old
    // scale.
    UpdatePopupScale();
    // Every tile set up is counted, also those of a board that is built or loaded.
    switch (type) {
        case FieldType::Crop:
            Progress::AddStatBuiltCrops(1);
            break;
        case FieldType::Chest:
            Progress::AddStatSawChest(1);
            break;
        case FieldType::Human:
            Progress::AddStatBuiltHumans(1);
            break;
        case FieldType::Empty:
        case FieldType::Monster:
            break;
    }
    Tutorial::CompletedStep(Tutorial::Step::FinalMessage);
}

void FieldBase::IncrementCustomValue() {
    customValue += 1;
}
bool FieldBase::ActionTap() {
    return false;
}
bool FieldBase::ActionRaise() {
    return false;
}
bool FieldBase::IsUsable() const {
    return false;
}
void FieldBase::TakeTurn() {}
int FieldBase::GetDifficultyModulator() const {
    return 0;
}
void FieldBase::TakeDamage() {}

void FieldBase::UpdateHeight() {
    applyShake();
    // A height given by SetHeight holds for one update; without a new call, easing resumes at the
    // next.
    if (heightHasBeenSet) {
        heightHasBeenSet = false;
        return;
    }
    const float a = Clamp01(currentHeightLerp);
    const float target = IsUsable() ? FieldManager::FieldRaise : 0.0f;
    // Clamped so that a long frame lands on the target and cannot overshoot: with a speed of 10,
    // 0.02 s covers a fifth of the way and 0.2 s all of it.
    const float k = Clamp01(scene().time.deltaTime * fieldHeightSpeed);
    currentHeightLerp = a + (target - a) * k;
    applyHeight();
}

void FieldBase::UpdatePopupScale() {
    if (popupLerp >= 1) {
        return;
    }
    scene().WakeWithin(0);
    popupLerp = Clamp01(popupLerp + scene().time.deltaTime / popupDuration);
    const float s = FieldManager::Instance().popupCurve.Evaluate(popupLerp);
    gameObject().localScale = {s, s, s};
}

void FieldBase::SetHeight(float height) {
    currentHeightLerp = Clamp01(height);
    applyHeight();
    heightHasBeenSet = true;
}

void FieldBase::Activate() {
    hasBeenActivated = true;
    customValue += 1;
}

void FieldBase::ResetDamage() {
    damageByHuman = 0;
    damageByMonster = 0;
}

void FieldBase::BumpHeight() {
    // SetHeight's flag is left alone, so the next UpdateHeight can already ease the face away from
    // 0.2.
    currentHeightLerp = 0.2f;
    applyHeight();
}

void FieldBase::Shake() {
    shakeLeft = shakeDuration;
}

void FieldBase::applyShake() {
    if (shakeLeft <= 0) {
        return;
    }
    // Stopping at exactly 0 makes `t` 1 on the last step, so the offset ends at 0.
    shakeLeft = std::max(0.0f, shakeLeft - scene().time.deltaTime);
    // Three quick swings that die away, ending where the face rests.
    const float t = 1 - shakeLeft / shakeDuration;
    // The sine makes three full periods as `t` goes from 0 to 1, while `1 - t` shrinks them; the
    // first peak, near t = 1/12, is about 0.064.
    const float offset = 0.07f * (1 - t) * std::sin(t * 6 * 3.14159265f);
    if (platform::SpriteDrawer* top = fieldTop.get()) {
        top->gameObject().localPosition.x = offset;
    }
}

void FieldBase::applyHeight() {
    const float h = Clamp01(currentHeightLerp);
    if (platform::SpriteDrawer* top = fieldTop.get()) {
        top->gameObject().localPosition.y = h;
    }
    if (platform::SceneObject* stretch = fieldStretch.get()) {
        stretch->localScale = {1, 1.066f * h, 1};
    }
}
