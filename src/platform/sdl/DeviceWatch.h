#pragma once

#include <functional>
#include <thread>

namespace platform {

// Calls `wake` (from a thread of its own) when an input device comes or goes, so that a loop
// asleep on the window's events still notices a game controller plugged in. The device's
// system may finish setting it up a little after its node appears, so a change is followed by
// a few more calls over the next seconds. Where devices cannot be watched it does nothing.
class DeviceWatch {
public:
    explicit DeviceWatch(std::function<void()> wake);
    ~DeviceWatch();
    DeviceWatch(const DeviceWatch&) = delete;
    DeviceWatch& operator=(const DeviceWatch&) = delete;

private:
    void run();

    std::function<void()> wake_;
    int changes_ = -1;  // the watch on the devices
    int stop_ = -1;     // written when the watch is to end
    std::thread thread_;
};

}  // namespace platform
