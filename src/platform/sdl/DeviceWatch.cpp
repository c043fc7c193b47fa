#include "platform/sdl/DeviceWatch.h"

#ifdef __linux__
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>
#endif

#include <array>
#include <cstddef>
#include <cstdint>

namespace platform {

#ifdef __linux__
DeviceWatch::DeviceWatch(std::function<void()> wake) : wake_(std::move(wake)) {
    changes_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    stop_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    // A controller shows as a node in /dev/input; its rights are set once it is ready.
    if (changes_ < 0 || stop_ < 0 ||
        inotify_add_watch(changes_, "/dev/input", IN_CREATE | IN_DELETE | IN_ATTRIB) < 0) {
        return;
    }
    thread_ = std::thread([this] { run(); });
}

DeviceWatch::~DeviceWatch() {
    if (thread_.joinable()) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(stop_, &one, sizeof one);
        thread_.join();
    }
    for (int fd : {changes_, stop_}) {
        if (fd >= 0) {
            close(fd);
        }
    }
}

void DeviceWatch::run() {
    // After a change: now, and again as the device's set-up may still be going on.
    constexpr std::array<int, 3> kAgainMs = {250, 750, 1500};
    std::size_t again = kAgainMs.size();
    for (;;) {
        pollfd watched[2] = {{changes_, POLLIN, 0}, {stop_, POLLIN, 0}};
        const int ready = poll(watched, 2, again < kAgainMs.size() ? kAgainMs[again] : -1);
        if (ready < 0) {
            continue;  // a signal
        }
        if ((watched[1].revents & POLLIN) != 0) {
            return;
        }
        if ((watched[0].revents & POLLIN) != 0) {
            alignas(inotify_event) char events[4096];
            while (read(changes_, events, sizeof events) > 0) {
            }
            again = 0;
        } else if (ready == 0) {
            ++again;
        }
        wake_();
    }
}
#else
DeviceWatch::DeviceWatch(std::function<void()> wake) : wake_(std::move(wake)) {}
DeviceWatch::~DeviceWatch() = default;
void DeviceWatch::run() {}
#endif

}  // namespace platform
