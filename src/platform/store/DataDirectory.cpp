#include "platform/store/DataDirectory.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "platform/Log.h"

namespace platform {
namespace {

// Relative or empty values are ignored, as the XDG rules ask: they would depend on where the game
// happened to be started.
std::string AbsoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/') {
        return {};
    }
    return value;
}

std::string HomeDirectory() {
    std::string home = AbsoluteVariable("HOME");
    if (!home.empty()) {
        return home;
    }
    const passwd* entry = getpwuid(getuid());
    if (entry != nullptr && entry->pw_dir != nullptr && entry->pw_dir[0] == '/') {
        return entry->pw_dir;
    }
    return {};
}

bool IsDirectory(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

std::string DefaultDataDirectory() {
    std::string base = AbsoluteVariable("XDG_DATA_HOME");
    if (base.empty()) {
        std::string home = HomeDirectory();
        if (home.empty()) {
            return {};
        }
        base = home + "/.local/share";
    }
    return base + "/berrykeep";
}

bool MakeDataDirectory(const std::string& path, bool quiet) {
    if (path.empty()) {
        if (quiet) {
            return false;
        }
        Log::Error("[Preferences] No data directory is known; the game will run without saving.");
        return false;
    }
    // Each missing level is made in turn; one made by someone else meanwhile is fine.
    for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
        std::string prefix = path.substr(0, end);
        if (!prefix.empty() && prefix.back() != '/' && mkdir(prefix.c_str(), 0700) != 0 &&
            errno != EEXIST) {
            int error = errno;
            if (quiet) {
                return false;
            }
            Log::Error("[Preferences] Cannot create the data directory " + path + " (" +
                       SystemErrorText(error) + "); the game will run without saving.");
            return false;
        }
        if (end == std::string::npos) {
            break;
        }
    }
    if (!IsDirectory(path)) {
        if (quiet) {
            return false;
        }
        Log::Error("[Preferences] The data directory " + path +
                   " is not a directory; the game will run without saving.");
        return false;
    }
    return true;
}

void SyncDirectory(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

std::string ParentDirectory(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string SystemErrorText(int error) {
    return std::generic_category().message(error);
}

}  // namespace platform
