/*
 * Holds the state of one chest flight, which idles until StartAnimation sets the flag that Update
 * waits for. Update then advances lerp, and at its end destroys the object that carries this
 * component.
 */
#pragma once

#include "game/turns/FieldChest.h"
#include "platform/Component.h"
#include "platform/Curve.h"
#include "platform/Handle.h"
#include "platform/Sprite.h"

namespace platform {
class SpriteDrawer;
}
class FieldManager;

// The flight of an opened chest: up along the designer's curve, opening halfway, then gone.
class ChestAnimator : public platform::Component {
public:
    platform::Handle<platform::SpriteDrawer> chestSprite;
    platform::Sprite chestClosed;
    platform::Sprite chestOpened;
    float flyHeight = 1;
    // Time for lerp to go from 0 to 1; at 3 seconds the chest opens after about 1.5.
    float flyDuration = 3;
    platform::Curve flightCurve;

    void StartAnimation(FieldManager& fieldManager, FieldChest::Bonus bonus);

    [[nodiscard]] bool AnimationStarted() const { return animationStarted; }
    [[nodiscard]] bool ChestOpen() const { return chestOpen; }
    // Not clamped, so the last step can pass 1.
    [[nodiscard]] float Progress() const { return lerp; }

protected:
    void Update() override;

private:
    float lerp = 0;
    FieldChest::Bonus bonus = FieldChest::Bonus::FreeTurns;
    bool chestOpen = false;
    platform::Handle<FieldManager> fieldManager;
    bool animationStarted = false;
};
