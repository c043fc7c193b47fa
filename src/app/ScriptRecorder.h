#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "platform/Input.h"
#include "platform/Math.h"

namespace platform {
class Scene;
}

// Writes what the player does as a script of the scripted mode's own commands: the seed and the
// stored state the game starts from, then every frame's keys, pointer and frame time, so that the
// script replays the same game.
class ScriptRecorder {
public:
    explicit ScriptRecorder(std::ostream& out) : out_(out) {}
    ScriptRecorder(const ScriptRecorder&) = delete;
    ScriptRecorder& operator=(const ScriptRecorder&) = delete;
    ~ScriptRecorder() { End(); }

    // Before the scene is built: the seed the random source was last given and the stored state.
    void Begin(std::uint64_t seed);
    // After each frame, with the input and the frame time it ran on.
    void Frame(const platform::Scene& scene);
    // Writes the frames that are still counted.
    void End();

private:
    void flushIdle();

    std::ostream& out_;
    int idleFrames_ = 0;
    float step_ = 1.0f / 60.0f;  // the scripted mode's own frame time
    bool held_[static_cast<int>(platform::Key::Count)] = {};
    platform::Vec3 pointer_;
    bool pointerKnown_ = false;
};

// The name of a key in the scripted mode's `keydown` and `keyup`, and the key of a name.
[[nodiscard]] const char* ScriptKeyName(platform::Key key);
[[nodiscard]] bool ScriptKeyNamed(const std::string& name, platform::Key& key);
