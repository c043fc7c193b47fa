#include "platform/store/MoveAside.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

#include "platform/store/DataDirectory.h"

namespace platform {
namespace {

bool Exists(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

// Whatever is kept may hold the player's sealed values and the key to them: owner-only. A link
// is left as it is, never followed.
void MakeOwnerOnly(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    struct stat info {};
    if (fstat(fd, &info) == 0) {
        if (S_ISREG(info.st_mode)) {
            fchmod(fd, 0600);
        } else if (S_ISDIR(info.st_mode)) {
            fchmod(fd, 0700);
        }
    }
    close(fd);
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
    MakeOwnerOnly(aside);
    for (const std::string& suffix : suffixes) {
        if (Exists(path + suffix) &&
            std::rename((path + suffix).c_str(), (aside + suffix).c_str()) == 0) {
            MakeOwnerOnly(aside + suffix);
        }
    }
    SyncDirectory(ParentDirectory(path));
    return aside;
}

std::optional<std::string> KeepAside(const std::string& directory,
                                     const std::vector<std::string>& names) {
    std::string base = directory + "/kept-" + std::to_string(std::time(nullptr));
    std::string folder = base;
    for (int n = 2; mkdir(folder.c_str(), 0700) != 0; ++n) {
        if (errno != EEXIST) {
            return std::nullopt;
        }
        folder = base + "." + std::to_string(n);
    }
    MakeOwnerOnly(folder);
    bool moved = true;
    for (const std::string& name : names) {
        const std::string from = directory + "/" + name;
        const std::string to = folder + "/" + name;
        if (!Exists(from)) {
            continue;
        }
        if (std::rename(from.c_str(), to.c_str()) != 0) {
            moved = false;
            break;
        }
        MakeOwnerOnly(to);
    }
    SyncDirectory(folder);
    SyncDirectory(directory);
    if (!moved) {
        return std::nullopt;
    }
    return folder;
}

}  // namespace platform
