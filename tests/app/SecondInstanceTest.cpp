#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "game/persistence/Progress.h"
#include "platform/Log.h"
#include "platform/store/SqlitePreferenceStore.h"
#include "support/PlayerData.h"
#include "support/ScriptRun.h"

namespace {

// The game running on dir, waiting for commands on a pipe the test holds open.
class RunningGame {
public:
    explicit RunningGame(const std::string& dir) {
        int commands[2];
        int dumps[2];
        EXPECT_EQ(pipe(commands), 0);
        EXPECT_EQ(pipe(dumps), 0);
        pid_ = fork();
        if (pid_ == 0) {
            dup2(commands[0], 0);
            dup2(dumps[1], 1);
            close(commands[1]);
            close(dumps[0]);
            const int devnull = ::open("/dev/null", O_WRONLY);
            dup2(devnull, 2);
            // A fixed seed, so that the tapped cell is always empty ground and the tap plays a
            // turn.
            execl(BERRYKEEP_BINARY, BERRYKEEP_BINARY, "--headless", "--seed", "5", "--data-dir",
                  dir.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(commands[0]);
        close(dumps[1]);
        commands_ = commands[1];
        // Once its dump comes out, the game has played a turn.
        Send("button start\ntap 1 1\ndump\n");
        char c = 0;
        while (read(dumps[0], &c, 1) == 1 && c != '\n') {
            firstDump_ += c;
        }
        close(dumps[0]);
        EXPECT_NE(firstDump_.find("\"turns\":1,"), std::string::npos) << firstDump_;
    }
    ~RunningGame() {
        if (commands_ >= 0) {
            close(commands_);
        }
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    RunningGame(const RunningGame&) = delete;
    RunningGame& operator=(const RunningGame&) = delete;

    void Send(const std::string& text) const {
        EXPECT_EQ(write(commands_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    void Kill() {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    [[nodiscard]] pid_t Pid() const { return pid_; }

    static bool Holds(const std::string& dir) {
        platform::SqlitePreferenceStore probe(dir);
        return probe.ClaimDirectory() == platform::SqlitePreferenceStore::Claim::InUse;
    }

private:
    pid_t pid_ = -1;
    int commands_ = -1;
    std::string firstDump_;
};

TEST(SecondInstanceTest, ASecondCopyOnTheSameDataDirectoryIsRefusedWithAClearMessage) {
    TempDir data;
    PreparePlayerPastTheTutorial(data.Path());
    RunningGame first(data.Path());
    ASSERT_TRUE(RunningGame::Holds(data.Path()));

    const ScriptRun second =
        ScriptRun::Headless("button start\ntap 2 2\ndump\n", {"--data-dir", data.Path()});
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_TRUE(second.dumps.empty());
    EXPECT_NE(
        second.errors.find("another copy of the game (process " + std::to_string(first.Pid()) +
                           ") is running with the data " + "directory " + data.Path()),
        std::string::npos)
        << second.errors;

    // A store opened in the same way while the game runs saves nothing and says why.
    {
        platform::LogCapture log;
        platform::SqlitePreferenceStore store(data.Path());
        store.Initialise();
        EXPECT_FALSE(store.IsSaving());
        EXPECT_TRUE(log.Contains("[Preferences] Another copy of the game (process " +
                                 std::to_string(first.Pid()) + ") is using " + data.Path() +
                                 "; this one will run without saving, so that neither "
                                 "overwrites the other."));
    }

    // A killed game leaves no lock behind, and the next start has what it saved.
    first.Kill();
    const ScriptRun next = ScriptRun::Headless("dump\n", {"--data-dir", data.Path()});
    ASSERT_EQ(next.exitCode, 0) << next.errors;
    ASSERT_EQ(next.dumps.size(), 1u);
    EXPECT_EQ(next.dumps[0]["startCaption"], "continue");
}

}  // namespace
