#include "app/StopSignals.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace {

volatile std::sig_atomic_t stopSignalled = 0;
// Written to by the handler (a write is safe there) and by WakeStopWait; read by the waiter.
int wakeRead = -1;
int wakeWrite = -1;

extern "C" void onStopSignal(int) {
    stopSignalled = 1;
    if (wakeWrite >= 0) {
        const int saved = errno;
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = write(wakeWrite, &byte, 1);
        errno = saved;
    }
}

}  // namespace

void CatchStopSignals() {
    int ends[2];
    if (wakeWrite < 0 && pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0) {
        wakeRead = ends[0];
        wakeWrite = ends[1];
    }
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a read waiting for the next command returns, so the run can end.
    action.sa_flags = 0;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool StopSignalled() {
    return stopSignalled != 0;
}

bool WaitForStopSignal() {
    if (wakeRead < 0) {
        return false;
    }
    pollfd readable{wakeRead, POLLIN, 0};
    while (poll(&readable, 1, -1) < 0 && errno == EINTR) {
    }
    char byte = 0;
    while (read(wakeRead, &byte, 1) > 0) {
    }
    return StopSignalled();
}

void WakeStopWait() {
    if (wakeWrite >= 0) {
        const char byte = 0;
        [[maybe_unused]] const ssize_t written = write(wakeWrite, &byte, 1);
    }
}
