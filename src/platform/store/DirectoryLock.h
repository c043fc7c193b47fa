#pragma once

#include <string>

namespace platform {

// Held on a lock file in the data directory for as long as the game runs, so that a second copy
// started on the same directory can be refused instead of both overwriting each other's values.
// The system lets go of it when the process ends, however it ends, so a killed game leaves no
// stale lock behind.
class DirectoryLock {
public:
    enum class Outcome { Held, InUse, Failed };

    DirectoryLock() = default;
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;
    ~DirectoryLock();

    // Takes the lock on the file at path, making it when missing; never follows a link and never
    // waits. InUse when another process holds it; Failed (with the reason in Failure) when the
    // file cannot be used at all.
    [[nodiscard]] Outcome Acquire(const std::string& path);

    [[nodiscard]] bool IsHeld() const { return fd_ >= 0; }
    // The process that holds the lock, as it wrote itself into the file; 0 when unknown.
    [[nodiscard]] long Holder() const { return holder_; }
    [[nodiscard]] const std::string& Failure() const { return failure_; }

private:
    int fd_ = -1;
    long holder_ = 0;
    std::string failure_;
};

}  // namespace platform
