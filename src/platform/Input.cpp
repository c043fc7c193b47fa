#include "platform/Input.h"

namespace platform {

void InputFeed::PointerDown(Vec3 screen, PointerKind kind) {
    position_ = screen;
    kind_ = kind;
    if (!down_) {
        down_ = true;
        pending_.push_back({true, screen});
    }
}

void InputFeed::PointerMove(Vec3 screen, PointerKind kind) {
    position_ = screen;
    kind_ = kind;
}

void InputFeed::PointerUp(Vec3 screen, PointerKind kind) {
    position_ = screen;
    kind_ = kind;
    if (down_) {
        down_ = false;
        pending_.push_back({false, screen});
    }
}

void InputFeed::SetKey(Key key, bool held) {
    const int k = static_cast<int>(key);
    if (held && !key_[k]) {
        keyWentDown_[k] = true;
    }
    key_[k] = held;
}

void InputFeed::RepeatKey(Key key) {
    keyWentDown_[static_cast<int>(key)] = true;
}

void InputFeed::StickAxis(bool horizontal, float value) {
    constexpr float kPush = 0.5f;
    constexpr float kRest = 0.25f;
    const Key less = horizontal ? Key::PadLeft : Key::PadUp;
    const Key more = horizontal ? Key::PadRight : Key::PadDown;
    int& pushed = stick_[horizontal ? 0 : 1];
    const int now = value >= kPush ? 1 : value <= -kPush ? -1 : pushed;
    const int settled = (value > -kRest && value < kRest) ? 0 : now;
    if (settled == pushed) {
        return;
    }
    if (pushed != 0) {
        SetKey(pushed < 0 ? less : more, false);
    }
    if (settled != 0) {
        SetKey(settled < 0 ? less : more, true);
    }
    pushed = settled;
}

void InputFeed::BeginFrame(Input& input) {
    input.pointerPressed = false;
    input.pointerReleased = false;
    input.pointerPosition = position_;
    input.pointerKind = kind_;
    if (!pending_.empty()) {
        const Transition next = pending_.front();
        pending_.pop_front();
        reported_ = next.down;
        input.pointerPressed = next.down;
        input.pointerReleased = !next.down;
        // A press or release is seen where it happened; a move after it in the same frame waits
        // for the next one, or a quick pull would be pressed where the finger had got to.
        input.pointerPosition = next.position;
    }
    movePending_ = input.pointerPosition.x != position_.x || input.pointerPosition.y != position_.y;
    input.pointerHeld = reported_;
    for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
        input.keyHeld[k] = key_[k];
        input.keyReleased[k] = keyWasHeld_[k] && !key_[k];
        keyWasHeld_[k] = key_[k];
        input.keyPressed[k] = keyWentDown_[k];
        keyWentDown_[k] = false;
    }
}

}  // namespace platform
