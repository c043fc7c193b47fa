#pragma once

#include <string>

// Where the game's assets are: next to the binary (a build tree), in ../share/berrykeep (an
// install), or the source tree's assets as a last resort.
[[nodiscard]] std::string FindAssetsDirectory(const char* argv0);
// The tuning data: the assets directory's copy, else the source tree's.
[[nodiscard]] std::string FindTuningFile(const std::string& assetsDirectory);
