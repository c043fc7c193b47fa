#pragma once

#include <iosfwd>
#include <string>

#include "app/ScriptedMode.h"

namespace platform {
class HeadlessBackend;
class Scene;
}  // namespace platform
class Tuning;

// The script's pointer, keys and frames on the headless backend.
[[nodiscard]] ScriptDriver HeadlessDriver(platform::Scene& scene,
                                          platform::HeadlessBackend& backend);

// The windowless game: the script's commands drive the headless backend.
int RunHeadless(const Tuning& tuning, std::istream& commands);

// The game in a window; with a script the same commands drive it, one fixed frame a step.
int RunDesktop(const Tuning& tuning, const std::string& assets, std::istream* script);
