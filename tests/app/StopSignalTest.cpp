// SIGTERM and SIGINT end a run of the built game as quitting does: the game in progress is
// saved and the process exits 0.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "support/PlayerData.h"
#include "support/ScopedEnv.h"
#include "support/ScriptRun.h"

namespace {

using namespace std::chrono_literals;

std::string readAll(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct Stopped {
    bool exited = false;
    int exitCode = -1;
    std::string dump;  // the one dump before the signal
};

// Starts the game on `script`, waits for its first dump, then sends `signal` and waits for the
// end; a run still going after 30 s is killed.
Stopped runAndSignal(bool windowed, int signal, const std::string& dataDir,
                     const std::string& work) {
    const std::string script = work + "/script.txt";
    const std::string out = work + "/out.txt";
    std::ofstream commands(script);
    commands << "button start\ntap 0 0\ntap 4 4\ndump\n";
    for (int i = 0; i < 100; ++i) {
        commands << "frames 1000000\n";
    }
    commands.close();
    std::vector<const char*> arguments{
        BERRYKEEP_BINARY, "--data-dir", dataDir.c_str(), "--seed", "7", "--script", script.c_str()};
    if (!windowed) {
        arguments.push_back("--headless");
    }
    arguments.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        const int to = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(to, 1);
        execv(BERRYKEEP_BINARY, const_cast<char* const*>(arguments.data()));
        _exit(127);
    }
    Stopped stopped;
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (readAll(out).find('\n') == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
    }
    stopped.dump = readAll(out);
    kill(child, signal);
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return stopped;
        }
        std::this_thread::sleep_for(10ms);
    }
    stopped.exited = WIFEXITED(status);
    stopped.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return stopped;
}

TEST(StopSignalTest, TermAndInterruptEndARunAsQuittingDoes) {
    struct Case {
        const char* name;
        bool windowed;
        int signal;
    };
    const Case cases[] = {
        {"headless, SIGTERM", false, SIGTERM},
        {"headless, SIGINT", false, SIGINT},
#ifdef BERRYKEEP_HAS_SDL
        {"window, SIGTERM", true, SIGTERM},
        {"window, SIGINT", true, SIGINT},
#endif
    };
    const WindowlessSdl windowless;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir data;
        TempDir work;
        PreparePlayerPastTheTutorial(data.Path());
        const Stopped stopped = runAndSignal(c.windowed, c.signal, data.Path(), work.Path());
        ASSERT_FALSE(stopped.dump.empty()) << "the run never reached its dump";
        EXPECT_TRUE(stopped.exited) << "ended by the signal itself, or not at all";
        EXPECT_EQ(stopped.exitCode, 0);

        // The game was saved as it stood.
        const nlohmann::json before = nlohmann::json::parse(stopped.dump);
        const ScriptRun next =
            ScriptRun::Headless("dump\nbutton start\ndump\n", {"--data-dir", data.Path()});
        ASSERT_EQ(next.dumps.size(), 2u) << next.errors;
        EXPECT_EQ(next.dumps[0]["startCaption"], "continue");
        EXPECT_EQ(next.dumps[1]["board"], before["board"]);
        EXPECT_EQ(next.dumps[1]["turns"], before["turns"]);
    }
}

#ifdef BERRYKEEP_HAS_SDL
// A played game (no script) on its still start screen sleeps until something wakes it; a
// signal must, even though it arrives on whichever thread the system picks.
TEST(StopSignalTest, APlayedGameAsleepOnAStillScreenEndsOnASignal) {
    const WindowlessSdl windowless;
    TempDir data;
    PreparePlayerPastTheTutorial(data.Path());
    const pid_t child = fork();
    if (child == 0) {
        execl(BERRYKEEP_BINARY, BERRYKEEP_BINARY, "--data-dir", data.Path().c_str(), nullptr);
        _exit(127);
    }
    std::this_thread::sleep_for(1500ms);  // started, drawn, and asleep by now
    kill(child, SIGTERM);
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            FAIL() << "still asleep 30 s after the signal";
        }
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
}
#endif

}  // namespace
