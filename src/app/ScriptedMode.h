#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/GameScene.h"
#include "platform/Input.h"
#include "platform/Math.h"

namespace platform {
class Scene;
}

// How the script reaches the running game: the pointer and keys in world terms, one frame at a
// time, and a screenshot where the game draws.
struct ScriptDriver {
    std::function<void(platform::Vec3)> pointerDown;
    std::function<void(platform::Vec3)> pointerMove;
    std::function<void(platform::Vec3)> pointerUp;
    std::function<void(platform::Key, bool)> setKey;
    std::function<void(platform::Key)> repeatKey;
    std::function<void()> runFrame;
    // The time step of the frames from now on, in seconds.
    std::function<void(float)> setFrameTime;
    // Builds the scene, once, before the first command that needs it; a script may set the seed
    // and the stored state before that. Empty when the scene is built already.
    std::function<void()> buildScene;
    // Empty where nothing is drawn; otherwise writes the last frame and tells whether it could.
    std::function<bool(const std::string&)> screenshot;
};

// Gathers the log lines between two dumps, from before the scene is built.
class ScriptLog {
public:
    ScriptLog();
    ~ScriptLog();
    ScriptLog(const ScriptLog&) = delete;
    ScriptLog& operator=(const ScriptLog&) = delete;

    [[nodiscard]] std::vector<std::string> Take();

private:
    int sink_ = -1;
    std::vector<std::string> lines_;
};

// Reads commands, one a line, and plays them on the real game. A script may begin with `seed N`
// and `pref KIND KEY VALUE` lines (as a recording does), before the scene is built; the state they
// give is played on a store in memory, so a replay never touches the player's own. Returns the
// process's exit code: 0 at the end of the input or after `quit`, 2 after a bad command (reported
// with its line).
int RunScript(std::istream& commands, platform::Scene& scene, const GameSceneParts& parts,
              const ScriptDriver& driver, ScriptLog& log, std::ostream& out, std::ostream& err);

// One line of JSON with the state of the game, as `dump` prints it.
[[nodiscard]] std::string DumpState(const platform::Scene& scene, const GameSceneParts& parts,
                                    const std::vector<std::string>& logs);
// The same with the lines the log gathered since the last dump, taken after the state is read.
[[nodiscard]] std::string DumpState(const platform::Scene& scene, const GameSceneParts& parts,
                                    ScriptLog& log);
