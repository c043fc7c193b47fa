#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Curve.h"
#include "platform/Handle.h"
#include "platform/Math.h"

namespace platform {
class SceneObject;
class TextLabel;
}  // namespace platform

// The hint box: flies in from off-screen with a message, stays, and flies out again. A new
// message first sends the old one out.
class Hint : public platform::Component {
public:
    enum class State { Standby = 0, FlyIn = 1, OnScreen = 2, FlyOut = 3 };

    static constexpr float flyInDuration = 1.0f;
    // Also the wait before a new message flies in.
    static constexpr float flyOutDuration = 0.5f;

    // Keeps the last message after the box has flown out.
    platform::Handle<platform::TextLabel> messageLabel;
    // The box that moves; inactive while hidden.
    platform::Handle<platform::SceneObject> textBox;
    platform::Vec3 flyInStart;
    platform::Vec3 onScreen;
    platform::Vec3 flyOutEnd;

    void Show(const std::string& message);
    void Hide();

    [[nodiscard]] State CurrentState() const { return state; }
    [[nodiscard]] float FlightProgress() const { return lerp; }
    // The text while the box flies in or is shown; empty otherwise.
    [[nodiscard]] const std::string& VisibleText() const;

protected:
    void Awake() override;
    void Update() override;

private:
    void delayedShowHint();
    void flyOut();
    // Moves the box one frame along its flight; true once it has arrived.
    bool fly(const platform::Curve& curve, float duration, platform::Vec3 from, platform::Vec3 to);

    State state = State::Standby;
    float lerp = 0;
    std::string nextMessage;
};
