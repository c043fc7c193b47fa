#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"

namespace platform {
class SceneObject;
class SpriteDrawer;
class TextLabel;
}  // namespace platform
class FieldButtonCommercial;

// The berry counter: counts smoothly towards the player's berries and flashes a warning tint when
// an action cannot be paid for, which also makes the reward button hint at itself.
class CropInfo : public platform::Component {
public:
    platform::Handle<platform::SpriteDrawer> icon;
    platform::Handle<platform::TextLabel> content;
    // The number's drawer: a text label carries its own colour in our runtime.
    platform::Handle<platform::TextLabel> contentRenderer;
    platform::Handle<FieldButtonCommercial> fieldButtonCommercial;
    // The warning's cue that needs no colour: a cross over the berry, shown while the tint lasts,
    // and the berry shaking as it appears.
    platform::Handle<platform::SceneObject> cross;
    platform::Color defaultColor{1, 1, 1, 1};
    platform::Color wrongColor{1, 0, 0, 1};
    float colorLerpDuration = 0.5f;
    float targetLerpDuration = 0.3f;
    // The board controller writes it whenever the berries change or the texts are refreshed.
    float targetNumber = 0;
    // The longest number that stands beside the icon at the label's own size; a longer one is
    // drawn smaller, as wide as that, so that it neither runs over the berry nor off the plate.
    // 0: never smaller.
    int fullSizeDigits = 0;

    void SetWrong();
    void SetTargetNumber(int number);

    // The number the counter shows now, on its way to the target.
    [[nodiscard]] int ShownNumber() const { return static_cast<int>(currentNumber); }
    [[nodiscard]] float ColorLerp() const { return colorLerp; }

protected:
    void Start() override;
    void Update() override;

private:
    void tint(platform::Color color);
    void showCross();
    void fitNumber(platform::TextLabel& label);

    float colorLerp = 0;
    float currentNumber = 0;
    float iconRestX = 0;
    bool iconRestKnown = false;
    float numberSize = 0;
};
