/*
 * Handles the press, the height and the sprite shared by the board-tile buttons. A press drops the
 * height to 0, the release runs OnTap or OnToggle, and Update then lets the tile rise again.
 * Subclasses supply the action and may clear IsUsable, which holds the button flat.
 */
#include "game/presentation/FieldButton.h"

#include <algorithm>

#include "game/board/FieldManager.h"
#include "platform/Math.h"
#include "platform/Scene.h"
#include "platform/SpriteDrawer.h"

void FieldButton::UpdateSprite(bool b) {
    toggleValue = b;
    if (toggleOff.IsSet() && toggleOn.IsSet()) {
        if (platform::SpriteDrawer* top = fieldTop.get()) {
            top->sprite = b ? toggleOff : toggleOn;
        }
    }
}

void FieldButton::UpdateHeight() {
    const float h = platform::Clamp01(currentHeightLerp);
    if (platform::SpriteDrawer* top = fieldTop.get()) {
        top->gameObject().localPosition.y = 0.125f * h;
    }
    if (platform::SceneObject* stretch = fieldStretch.get()) {
        stretch->localScale = {1, 0.13325f * h, 1};
    }
}

// A button with a toggleOff sprite starts flat and rises into place; one without starts at full
// height.
void FieldButton::Start() {
    currentHeightLerp = toggleOff.IsSet() ? 0.0f : 1.0f;
    UpdateHeight();
}

void FieldButton::OnPointerDown() {
    currentHeightLerp = 0;
    isDown = true;
    UpdateHeight();
}

void FieldButton::OnPointerUp() {
    if (!isDown) {
        return;
    }
    if (type == Type::Tap) {
        OnTap();
    } else {
        // The value flips first, so OnToggle sees the new state. The sprite is set afterwards from
        // toggleValue, so a change made by the handler shows too.
        toggleValue = !toggleValue;
        OnToggle();
        UpdateSprite(toggleValue);
    }
    isDown = false;
    FieldManager::Instance().PlayTapSound();
}

void FieldButton::Update() {
    if (!IsUsable) {
        currentHeightLerp = 0;
    } else {
        if (isDown) {
            if (scene().input.pointerHeld) {
                return;
            }
            // A press whose end never came is given up without an action.
            isDown = false;
        }
        // Covers a share of the remaining height each frame: with dt 0.025 that is a fifth, so 0,
        // 0.2, 0.36. The cap stops a long frame at exactly 1.
        const float h = platform::Clamp01(currentHeightLerp);
        currentHeightLerp = h + (1 - h) * std::min(1.0f, scene().time.deltaTime * 8);
    }
    UpdateHeight();
}
