#pragma once

#include "platform/Handle.h"

namespace platform {
class Scene;
class SceneObject;
}  // namespace platform
class Tuning;

// A phone held sideways would shrink the portrait game to a strip in the middle of the screen:
// instead the game waits, paused and saved, behind a "turn your phone" screen that fills the
// whole screen, until the phone is upright again.
class TurnPhoneScreen {
public:
    TurnPhoneScreen(platform::Scene& scene, const Tuning& tuning);

    // Called each frame once the backend has read the screen: true while the screen is shown,
    // and then the scene is drawn but not run.
    bool Update(bool heldSideways);
    [[nodiscard]] bool Shown() const { return shown_; }

private:
    platform::Scene& scene_;
    platform::Handle<platform::SceneObject> screen_;
    float portraitAspect_;
    bool shown_ = false;
};
