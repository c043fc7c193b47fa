#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Sprite.h"

namespace platform {
class SceneObject;
class SpriteDrawer;
}  // namespace platform

// A button that looks like a board tile: its top sinks flat while pressed and rises again.
// A toggle flips a stored value with each completed press; a tap button triggers an action.
class FieldButton : public platform::Component {
public:
    enum class Type { Toggle = 0, Tap = 1 };

    platform::Handle<platform::SpriteDrawer> fieldTop;
    platform::Handle<platform::SceneObject> fieldStretch;
    // Note the pairing: a true value shows toggleOff, a false one toggleOn.
    platform::Sprite toggleOff;
    platform::Sprite toggleOn;
    Type type = Type::Tap;
    bool toggleValue = false;

    void UpdateSprite(bool b);
    void UpdateHeight();

    [[nodiscard]] float CurrentHeight() const { return currentHeightLerp; }
    [[nodiscard]] bool IsDown() const { return isDown; }

protected:
    virtual void OnToggle() {}
    virtual void OnTap() {}

    void Start() override;
    void Update() override;
    void OnPointerDown() override;
    void OnPointerUp() override;

    bool IsUsable = true;

private:
    float currentHeightLerp = 1;
    bool isDown = false;
};
