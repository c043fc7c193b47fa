#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

// Renames a damaged file out of the way, keeping it for inspection, as PATH.corrupt-<unix time>
// (with a number added when that name is taken). Files named PATH + suffix move with it under the
// same new name + suffix. What is kept is made owner-only. Returns the new path, or nothing when
// the rename failed.
[[nodiscard]] std::optional<std::string> MoveAside(const std::string& path,
                                                   const std::vector<std::string>& suffixes = {});

// Moves the named files of a directory, those that exist, together into a new owner-only folder
// DIRECTORY/kept-<unix time> (a number added when taken), so that they can be put back as a set.
// Returns the folder, or nothing when it could not be made or a file could not be moved (the
// files moved so far stay in it).
[[nodiscard]] std::optional<std::string> KeepAside(const std::string& directory,
                                                   const std::vector<std::string>& names);

}  // namespace platform
