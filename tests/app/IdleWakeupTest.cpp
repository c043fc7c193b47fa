// A played game on a still start screen sleeps until something happens: on an X11 display its
// own thread does not wake at all, not even for SDL's periodic look for new game controllers.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "support/PlayerData.h"
#include "support/ScriptRun.h"
#include "support/XvfbScreen.h"

namespace {

using namespace std::chrono_literals;

// How often the thread has gone to sleep or been put off the processor so far; -1 when it
// cannot be read.
long switches(pid_t process, pid_t thread) {
    std::ifstream status("/proc/" + std::to_string(process) + "/task/" + std::to_string(thread) +
                         "/status");
    long total = -1;
    for (std::string line; std::getline(status, line);) {
        for (const char* name : {"voluntary_ctxt_switches:", "nonvoluntary_ctxt_switches:"}) {
            if (line.rfind(name, 0) == 0) {
                total = (total < 0 ? 0 : total) + std::stol(line.substr(std::string(name).size()));
            }
        }
    }
    return total;
}

#ifdef BERRYKEEP_HAS_SDL
TEST(IdleWakeupTest, AStillStartScreenOnX11NeverWakesTheGamesThread) {
    const XvfbScreen screen;
    if (screen.DisplayName().empty()) {
        GTEST_SKIP() << "no X display: " << screen.Failure();
    }
    TempDir data;
    PreparePlayerPastTheTutorial(data.Path());
    const pid_t child = fork();
    if (child == 0) {
        setenv("DISPLAY", screen.DisplayName().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        execl(BERRYKEEP_BINARY, BERRYKEEP_BINARY, "--data-dir", data.Path().c_str(), nullptr);
        _exit(127);
    }
    std::this_thread::sleep_for(2s);  // started, drawn, and still
    const long before = switches(child, child);
    // Longer than SDL's own look for controllers, every 3 s.
    std::this_thread::sleep_for(3500ms);
    const long after = switches(child, child);
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);  // how a signal ends the game is StopSignalTest's
    ASSERT_GE(before, 0) << "the game was not running";
    EXPECT_EQ(after - before, 0) << "the game's thread woke on a still screen";
}
#endif

}  // namespace
