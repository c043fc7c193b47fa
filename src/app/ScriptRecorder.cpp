/*
 * Turns the frames of a running game into script lines, and maps keys to their script names and
 * back. Begin writes the seed and the stored values, then Frame compares each frame's input with
 * what it remembers of the last one and writes just the changes. Frames without a change are
 * counted and come out as a single `frames N` line before the next other line, which keeps the
 * order of time intact. End writes what is still counted.
 */
#include "app/ScriptRecorder.h"

#include <cstdio>
#include <ostream>
#include <string>
#include <variant>

#include "game/persistence/Progress.h"
#include "platform/PreferenceStore.h"
#include "platform/Scene.h"

namespace {

// Indexed by the number of platform::Key, so the order must be the enum's. The assertion below
// checks the count alone: two names swapped would still compile.
constexpr const char* kKeyNames[] = {
    "escape",   "left",     "right",     "up",    "down",  "w",     "a",         "s",
    "d",        "space",    "enter",     "tab",   "shift", "u",     "m",         "pad-up",
    "pad-down", "pad-left", "pad-right", "pad-a", "pad-b", "pad-y", "pad-start",
};
static_assert(std::size(kKeyNames) == static_cast<std::size_t>(platform::Key::Count));

// Nine significant digits read back to the very same float.
std::string exact(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

}  // namespace

const char* ScriptKeyName(platform::Key key) {
    return kKeyNames[static_cast<int>(key)];
}

// `key` is left as it was when the name is unknown.
bool ScriptKeyNamed(const std::string& name, platform::Key& key) {
    for (int k = 0; k < static_cast<int>(platform::Key::Count); ++k) {
        if (name == kKeyNames[k]) {
            key = static_cast<platform::Key>(k);
            return true;
        }
    }
    return false;
}

void ScriptRecorder::Begin(std::uint64_t seed) {
    out_ << "# berrykeep recording: replay with berrykeep --headless --script FILE\n";
    out_ << "seed " << seed << '\n';
    // The store is read as the game would find it.
    platform::PreferenceStore& store = platform::Preferences::Current();
    if (!store.IsInitialised()) {
        store.Initialise();
    }
    for (const auto& [key, value] : Progress::StoredValues()) {
        if (const int* number = std::get_if<int>(&value)) {
            out_ << "pref int " << key << ' ' << *number << '\n';
        } else if (const bool* flag = std::get_if<bool>(&value)) {
            out_ << "pref bool " << key << ' ' << (*flag ? "true" : "false") << '\n';
        } else {
            out_ << "pref text " << key << ' ' << std::get<std::string>(value) << '\n';
        }
    }
    out_.flush();
}

void ScriptRecorder::flushIdle() {
    if (idleFrames_ > 0) {
        out_ << "frames " << idleFrames_ << '\n';
        idleFrames_ = 0;
    }
}

void ScriptRecorder::Frame(const platform::Scene& scene) {
    const platform::Input& input = scene.input;
    // The counted frames ran at the old frame time, so they are written before the new `step`. A
    // game that runs at 1/60 from the start gets no `step` line.
    if (scene.time.deltaTime != step_) {
        flushIdle();
        step_ = scene.time.deltaTime;
        out_ << "step " << exact(step_) << '\n';
    }
    bool wrote = false;
    for (int k = 0; k < static_cast<int>(platform::Key::Count); ++k) {
        const auto key = static_cast<platform::Key>(k);
        const bool held = input.keyHeld[k];
        const bool pressed = input.keyPressed[k];
        // Written even when the key was held already: a second `keydown` without a `keyup` plays
        // back as the key's repeat.
        if (pressed) {
            flushIdle();
            out_ << "keydown " << ScriptKeyName(key) << '\n';
            wrote = true;
        }
        // A key let go, or tapped between two frames.
        if (!held && (held_[k] || pressed)) {
            flushIdle();
            out_ << "keyup " << ScriptKeyName(key) << '\n';
            wrote = true;
        }
        held_[k] = held;
    }
    const platform::Vec3 at = input.pointerPosition;
    // The first frame counts as moved, as there is no earlier place to compare with.
    const bool moved = !pointerKnown_ || at.x != pointer_.x || at.y != pointer_.y;
    pointerKnown_ = true;
    pointer_ = at;
    const char* pointerCommand = input.pointerPressed    ? "press"
                                 : input.pointerReleased ? "release"
                                 : moved && input.pointerKind != platform::PointerKind::None
                                     ? "move"
                                     : nullptr;
    // A pointer command plays a frame itself, while key lines do not and need `frames 1` after
    // them. Three idle frames and then W going down give `frames 3`, `keydown w`, `frames 1`.
    if (pointerCommand != nullptr) {
        flushIdle();
        const platform::Vec3 world = scene.camera.ScreenToWorld(at);
        out_ << pointerCommand << ' ' << exact(world.x) << ' ' << exact(world.y) << '\n';
    } else if (wrote) {
        out_ << "frames 1\n";
    } else {
        ++idleFrames_;
    }
}

// May be called again, as the destructor does: the count is zero by then, so no line is written
// twice.
void ScriptRecorder::End() {
    flushIdle();
    out_.flush();
}
