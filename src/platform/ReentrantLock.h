#pragma once

#include <mutex>

namespace platform {

// A lock that the thread holding it may take again; creation code that runs under the lock may
// reach back into the code that took it.
class ReentrantLock {
public:
    void lock() { mutex_.lock(); }
    void unlock() { mutex_.unlock(); }
    bool try_lock() { return mutex_.try_lock(); }

private:
    std::recursive_mutex mutex_;
};

}  // namespace platform
