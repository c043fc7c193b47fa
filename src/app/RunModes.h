#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "app/ScriptedMode.h"
#include "app/WindowPlace.h"

namespace platform {
class HeadlessBackend;
class Scene;
}  // namespace platform
class Tuning;
class ScriptRecorder;

// The script's pointer, keys and frames on the headless backend.
[[nodiscard]] ScriptDriver HeadlessDriver(platform::Scene& scene,
                                          platform::HeadlessBackend& backend);

// The windowless game: the script's commands drive the headless backend. With a recorder, every
// frame is written down as it runs.
int RunHeadless(const Tuning& tuning, std::istream& commands, ScriptRecorder* recorder = nullptr);

struct DesktopWindow {
    std::optional<WindowSize> size;  // else the last run's, else the game's own
    // Where a played game's window size and place are kept for the next run.
    std::string dataDirectory;
};

// The game in a window; with a script the same commands drive it, one fixed frame a step.
int RunDesktop(const Tuning& tuning, const std::string& assets, std::istream* script,
               const DesktopWindow& window, ScriptRecorder* recorder = nullptr);

// A message box for a game started from a menu entry, where nobody reads standard error; nothing
// where there is no window to show it in.
void ShowDesktopMessage(const std::string& text);
