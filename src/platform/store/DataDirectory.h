#pragma once

#include <string>

namespace platform {

// Where the game keeps its saved values: $XDG_DATA_HOME/berrykeep, else
// $HOME/.local/share/berrykeep. Empty when neither the environment nor the user database names a
// home.
[[nodiscard]] std::string DefaultDataDirectory();

// Creates the directory and any missing parents, owner-only. Logs an error naming the path and
// returns false when it cannot be made or is not a directory (or only returns false, when quiet).
[[nodiscard]] bool MakeDataDirectory(const std::string& path, bool quiet = false);

// Flushes a directory's entries, so that a file just created or renamed in it survives a crash.
void SyncDirectory(const std::string& path);

// The directory part of a path ("." when it has none).
[[nodiscard]] std::string ParentDirectory(const std::string& path);

// The text of an errno value, for log lines.
[[nodiscard]] std::string SystemErrorText(int error);

}  // namespace platform
