#include "platform/store/MoveAside.h"

#include <sys/stat.h>

#include <cstdio>
#include <ctime>

#include "platform/store/DataDirectory.h"

namespace platform {
namespace {

bool Exists(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

// The first free name; with the suffixes free too, so no companion overwrites an older one.
std::string FreeName(const std::string& path, const std::vector<std::string>& suffixes) {
    std::string base = path + ".corrupt-" + std::to_string(std::time(nullptr));
    for (int n = 1;; ++n) {
        std::string candidate = n == 1 ? base : base + "." + std::to_string(n);
        bool taken = Exists(candidate);
        for (const std::string& suffix : suffixes) {
            taken = taken || Exists(candidate + suffix);
        }
        if (!taken) {
            return candidate;
        }
    }
}

}  // namespace

std::optional<std::string> MoveAside(const std::string& path,
                                     const std::vector<std::string>& suffixes) {
    std::string aside = FreeName(path, suffixes);
    if (std::rename(path.c_str(), aside.c_str()) != 0) {
        return std::nullopt;
    }
    for (const std::string& suffix : suffixes) {
        if (Exists(path + suffix)) {
            std::rename((path + suffix).c_str(), (aside + suffix).c_str());
        }
    }
    SyncDirectory(ParentDirectory(path));
    return aside;
}

}  // namespace platform
