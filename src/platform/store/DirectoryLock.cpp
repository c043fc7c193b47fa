#include "platform/store/DirectoryLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/store/DataDirectory.h"

namespace platform {

DirectoryLock::~DirectoryLock() {
    if (fd_ >= 0) {
        close(fd_);
    }
}

DirectoryLock::Outcome DirectoryLock::Acquire(const std::string& path) {
    if (fd_ >= 0) {
        return Outcome::Held;
    }
    // Non-blocking, so that a FIFO planted in its place cannot stall the start.
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        failure_ = SystemErrorText(errno);
        return Outcome::Failed;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        failure_ = "not a regular file";
        return Outcome::Failed;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int error = errno;
        if (error == EWOULDBLOCK) {
            char text[32] = {};
            ssize_t n = pread(fd, text, sizeof text - 1, 0);
            holder_ = n > 0 ? std::strtol(text, nullptr, 10) : 0;
            close(fd);
            return Outcome::InUse;
        }
        close(fd);
        failure_ = SystemErrorText(error);
        return Outcome::Failed;
    }
    // Who holds it, for the message the other copy shows; the lock itself does not depend on it.
    // Written over the last holder's number and then cut to length: emptying the file first
    // frees its block only for the write to take one again, which can wait on the disk's
    // journal at every start. A reader in between stops at the line end.
    std::string pid = std::to_string(static_cast<long>(getpid())) + "\n";
    if (pwrite(fd, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size())) {
        (void)!ftruncate(fd, static_cast<off_t>(pid.size()));
    }
    fd_ = fd;
    return Outcome::Held;
}

}  // namespace platform
