#pragma once

#include <deque>

#include "platform/Math.h"

namespace platform {

// The keys the game reads, and a game controller's buttons as keys of their own (the backend
// turns the left stick into the D-pad).
enum class Key {
    Escape,
    Left,
    Right,
    Up,
    Down,
    W,
    A,
    S,
    D,
    Space,
    Enter,
    Tab,
    Shift,
    U,
    M,
    PadUp,
    PadDown,
    PadLeft,
    PadRight,
    PadA,
    PadB,
    PadY,
    PadStart,
    Count
};

// What moved the pointer last: nothing yet, the mouse, or a finger on a touch screen.
enum class PointerKind { None, Mouse, Touch };

// What the pointer and keys did in this frame. Mouse and first touch are one primary pointer.
// Screen positions are in pixels with the origin at the bottom left.
struct Input {
    bool pointerPressed = false;   // went down in this frame
    bool pointerReleased = false;  // went up in this frame
    bool pointerHeld = false;      // down at the end of this frame
    Vec3 pointerPosition;
    PointerKind pointerKind = PointerKind::None;
    bool keyHeld[static_cast<int>(Key::Count)] = {};
    bool keyReleased[static_cast<int>(Key::Count)] = {};
    // Went down (or repeated, for a key held long) since the last frame, however briefly.
    bool keyPressed[static_cast<int>(Key::Count)] = {};

    [[nodiscard]] bool GetKey(Key key) const { return keyHeld[static_cast<int>(key)]; }
    [[nodiscard]] bool GetKeyUp(Key key) const { return keyReleased[static_cast<int>(key)]; }
    [[nodiscard]] bool GetKeyDown(Key key) const { return keyPressed[static_cast<int>(key)]; }
};

// A backend turns its events into this: where the pointer is and whether it is down.
class InputFeed {
public:
    void PointerDown(Vec3 screen, PointerKind kind = PointerKind::Mouse);
    void PointerMove(Vec3 screen, PointerKind kind = PointerKind::Mouse);
    void PointerUp(Vec3 screen, PointerKind kind = PointerKind::Mouse);
    void SetKey(Key key, bool held);
    // A held key's repeat: read as another press.
    void RepeatKey(Key key);
    // A controller's left stick, from -1 to 1 on each axis (y grows downwards, as pads report
    // it), read as the D-pad: a direction is pushed past half way and let go below a quarter,
    // so a stick resting near the line does not flicker.
    void StickAxis(bool horizontal, float value);

    // Builds the next frame's input. A frame sees at most one press or release, so a quick tap
    // that went down and up between two frames still reads as a press and then a release.
    void BeginFrame(Input& input);
    // Whether the frames have seen everything the events did: when not, a loop that would sleep
    // runs another frame first.
    [[nodiscard]] bool Settled() const { return pending_.empty() && !movePending_; }

private:
    struct Transition {
        bool down;
        Vec3 position;
    };
    Vec3 position_;
    PointerKind kind_ = PointerKind::None;
    bool down_ = false;      // as the events left it
    bool reported_ = false;  // as the frames have seen it so far
    std::deque<Transition> pending_;
    bool movePending_ = false;  // the pointer moved after the transition this frame saw
    bool key_[static_cast<int>(Key::Count)] = {};
    bool keyWasHeld_[static_cast<int>(Key::Count)] = {};
    bool keyWentDown_[static_cast<int>(Key::Count)] = {};
    int stick_[2] = {};  // x and y pushed: -1, 0 or 1
};

}  // namespace platform
