#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

// Renames a damaged file out of the way, keeping it for inspection, as PATH.corrupt-<unix time>
// (with a number added when that name is taken). Files named PATH + suffix move with it under the
// same new name + suffix. Returns the new path, or nothing when the rename failed.
[[nodiscard]] std::optional<std::string> MoveAside(const std::string& path,
                                                   const std::vector<std::string>& suffixes = {});

}  // namespace platform
