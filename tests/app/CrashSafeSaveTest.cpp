#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <thread>

#include "game/persistence/Progress.h"
#include "platform/Log.h"
#include "platform/store/SqlitePreferenceStore.h"
#include "support/FaultyDisk.h"
#include "support/GameFixture.h"
#include "support/PlayerData.h"
#include "support/ScriptRun.h"

namespace {

namespace fs = std::filesystem;

// The eleven values of a saved game, as the store holds them or a dump shows them.
std::string savedGame(platform::PreferenceStore& store) {
    return store.GetString(Progress::string_continueGameState) + "|" +
           std::to_string(store.GetInt(Progress::string_continueScore)) + "|" +
           std::to_string(store.GetInt(Progress::string_continueTurns)) + "|" +
           std::to_string(store.GetInt(Progress::string_continueCrops)) + "|" +
           std::to_string(store.GetInt(Progress::string_continueCommercialTurns)) + "|" +
           std::to_string(store.GetInt(Progress::string_continueFreeTurns)) + "|" +
           std::to_string(store.GetBool(Progress::string_continueIsTutorial)) + "|" +
           std::to_string(store.GetBool(Progress::string_continueIsGameOver)) + "|" +
           std::to_string(store.GetInt(Progress::string_continueChestLooted)) + "|" +
           std::to_string(store.GetInt(Progress::string_continueCastleBuilt)) + "|" +
           std::to_string(store.GetInt(Progress::string_continueDamagedMonsters));
}

std::string savedGame(const nlohmann::json& dump) {
    return dump["board"].get<std::string>() + "|" + std::to_string(dump["score"].get<int>()) + "|" +
           std::to_string(dump["turns"].get<int>()) + "|" +
           std::to_string(dump["crops"].get<int>()) + "|" +
           std::to_string(dump["commercialTurns"].get<int>()) + "|" +
           std::to_string(dump["freeTurns"].get<int>()) + "|" +
           std::to_string(dump["isTutorial"].get<bool>()) + "|" +
           std::to_string(dump["isGameOver"].get<bool>()) + "|" +
           std::to_string(dump["chestLooted"].get<int>()) + "|" +
           std::to_string(dump["castleBuilt"].get<int>()) + "|" +
           std::to_string(dump["damagedMonster"].get<int>());
}

std::string readSavedGame(const std::string& dir) {
    platform::LogCapture quiet;
    platform::SqlitePreferenceStore store(dir);
    store.Initialise();
    EXPECT_TRUE(store.IsSaving()) << "the store in " << dir << " could not be opened";
    return savedGame(store);
}

// Plays turn after turn: every turn saves the game. Every fourth turn the game is paused and
// resumed too, which saves it again.
std::string savingScript(bool withDumps) {
    std::string script = "button start\n";
    for (int i = 0; i < 40; ++i) {
        script += "tap " + std::to_string(i % 5) + " " + std::to_string((i / 5) % 5) + "\n";
        script += i % 4 == 3 ? "pause\nresume\n" : "";
        script += withDumps ? "dump\n" : "";
    }
    return script;
}

int killCount() {
    const char* asked = std::getenv("BERRYKEEP_KILLS");
    return asked != nullptr ? std::max(1, std::atoi(asked)) : 50;
}

TEST(CrashSafeSaveTest, AKilledGameLeavesTheLastWholeSavedGameOrTheOneBefore) {
    // The run to compare with: every saved game the script makes, in order.
    TempDir reference;
    PreparePlayerPastTheTutorial(reference.Path());
    const ScriptRun full =
        ScriptRun::Headless(savingScript(true), {"--data-dir", reference.Path(), "--seed", "11"});
    ASSERT_EQ(full.exitCode, 0) << full.errors;
    std::set<std::string> saves;
    TempDir empty;
    PreparePlayerPastTheTutorial(empty.Path());
    saves.insert(readSavedGame(empty.Path()));  // nothing saved yet
    for (const auto& dump : full.dumps) {
        saves.insert(savedGame(dump));
    }
    ASSERT_GT(saves.size(), 5u) << "the script should save many different games";

    TempDir work;
    const std::string script = work.Path() + "/script.txt";
    std::ofstream(script) << savingScript(false);
    std::mt19937 random(12345);
    const int kills = killCount();
    int killedMidway = 0;
    // Kills land anywhere in the time a whole run takes, measured on the first, unkilled run.
    int runMicroseconds = 0;
    for (int i = -1; i < kills; ++i) {
        const std::string dir = work.Path() + "/run" + std::to_string(i + 1);
        PreparePlayerPastTheTutorial(dir);
        const auto started = std::chrono::steady_clock::now();
        const pid_t child = fork();
        if (child == 0) {
            const int devnull = ::open("/dev/null", O_WRONLY);
            dup2(devnull, 1);
            dup2(devnull, 2);
            execl(BERRYKEEP_BINARY, BERRYKEEP_BINARY, "--headless", "--data-dir", dir.c_str(),
                  "--seed", "11", "--script", script.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        ASSERT_GT(child, 0);
        int status = 0;
        if (i < 0) {
            waitpid(child, &status, 0);
            runMicroseconds =
                static_cast<int>(std::chrono::duration_cast<std::chrono::microseconds>(
                                     std::chrono::steady_clock::now() - started)
                                     .count());
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            EXPECT_EQ(readSavedGame(dir), savedGame(full.dumps.back()));
            fs::remove_all(dir);
            continue;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(
            std::uniform_int_distribution<int>(0, runMicroseconds)(random)));
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        if (WIFSIGNALED(status)) {
            ++killedMidway;
        } else {
            // The run was quicker than the first one: later kills come sooner.
            runMicroseconds = std::max(1, runMicroseconds * 3 / 4);
        }

        const std::string found = readSavedGame(dir);
        EXPECT_TRUE(saves.count(found) == 1)
            << "kill " << i << " left a saved game that no save made: " << found;
        fs::remove_all(dir);
    }
    // Most kills must land while the game runs, or the test shows nothing.
    EXPECT_GT(killedMidway, kills / 2);
    std::printf("[ kills ] %d kills, %d of them mid-run, nothing lost\n", kills, killedMidway);
}

// A saved game one turn from its end: a home with no level left beside a monster.
void saveGameOneTurnFromItsEnd(const std::string& dir) {
    PreparePlayerPastTheTutorial(dir);
    platform::LogCapture quiet;
    platform::SqlitePreferenceStore store(dir);
    store.Initialise();
    std::string board = "55";
    for (int x = 0; x < 5; ++x) {
        for (int y = 0; y < 5; ++y) {
            board += x == 0 && y == 0 ? "20" : x == 0 && y == 1 ? "30" : "00";
        }
    }
    store.SetAll({{Progress::string_continueGameState, board},
                  {Progress::string_continueScore, 40},
                  {Progress::string_continueTurns, 7},
                  {Progress::string_continueCrops, 20},
                  {Progress::string_continueCommercialTurns, 10},
                  {Progress::string_continueFreeTurns, 0},
                  {Progress::string_continueIsTutorial, false},
                  {Progress::string_continueIsGameOver, false},
                  {Progress::string_continueChestLooted, 0},
                  {Progress::string_continueCastleBuilt, 0},
                  {Progress::string_continueDamagedMonsters, 0}});
}

// What a kill at game over may leave: the records, the statistics and the saved game's turns.
struct Credit {
    int bestScore;
    int bestTurns;
    int statScore;
    int statTurns;
    bool over;
    int savedTurns;

    static Credit Read(const std::string& dir) {
        platform::LogCapture quiet;
        platform::SqlitePreferenceStore store(dir);
        store.Initialise();
        return {store.GetInt(Progress::string_bestScore),
                store.GetInt(Progress::string_bestTurns),
                store.GetInt(Progress::string_statScore),
                store.GetInt(Progress::string_statTurns),
                store.GetBool(Progress::string_continueIsGameOver),
                store.GetInt(Progress::string_continueTurns)};
    }
    bool operator==(const Credit&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Credit& c) {
    return out << "best " << c.bestScore << "/" << c.bestTurns << ", stats " << c.statScore << "/"
               << c.statTurns << (c.over ? ", over" : ", in play") << " at " << c.savedTurns;
}

class CrashSafeGameOverTest : public GameFixture {
protected:
    // In a child process: the real game on the store in dir continues the saved game and plays
    // its last turn, the process killed just before write number killAt of that turn (none with
    // 0). Returns how many writes the turn made when it was not killed, or -1 when it was.
    int playTheLastTurn(const std::string& dir, int killAt) {
        int channel[2];
        EXPECT_EQ(pipe(channel), 0);
        const pid_t child = fork();
        if (child == 0) {
            close(channel[0]);
            FaultyDisk disk;
            platform::LogCapture quiet;
            platform::SqlitePreferenceStore disk_store(dir);
            platform::Preferences::Use(&disk_store);
            Build(5);
            PressButton("start");
            FaultyDisk::CountWrites(killAt);
            Tap(2, 2);
            Frame(3);
            int writes = FaultyDisk::Writes();
            const bool over = Manager().ReadGameData()->isGameOver;
            if (!over || write(channel[1], &writes, sizeof writes) != sizeof writes) {
                _exit(1);
            }
            _exit(0);
        }
        close(channel[1]);
        int writes = -1;
        if (read(channel[0], &writes, sizeof writes) != sizeof writes) {
            writes = -1;
        }
        close(channel[0]);
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_EQ(killAt > 0 && killAt <= writes, false) << "write " << killAt;
        if (killAt == 0) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        }
        return WIFSIGNALED(status) ? -1 : writes;
    }
};

// Game over credits the records and statistics and marks the saved game as over: a kill before
// any write of that turn leaves the game in progress, not yet credited; a kill anywhere leaves
// that or the finished game, credited once.
TEST_F(CrashSafeGameOverTest, AKillAtAnyWriteOfGameOverCreditsTheGameOnceOrNotYet) {
    TempDir work;
    const std::string reference = work.Path() + "/reference";
    saveGameOneTurnFromItsEnd(reference);
    const Credit before = Credit::Read(reference);
    ASSERT_FALSE(before.over);
    const int writes = playTheLastTurn(reference, 0);
    ASSERT_GT(writes, 0);
    const Credit after = Credit::Read(reference);
    ASSERT_TRUE(after.over);
    ASSERT_GT(after.statScore, before.statScore);
    ASSERT_EQ(after.statTurns, before.statTurns + 8);

    int credited = 0;
    int notYet = 0;
    for (int killAt = 1; killAt <= writes; ++killAt) {
        const std::string dir = work.Path() + "/kill" + std::to_string(killAt);
        saveGameOneTurnFromItsEnd(dir);
        EXPECT_EQ(playTheLastTurn(dir, killAt), -1) << "write " << killAt << " was not reached";
        const Credit found = Credit::Read(dir);
        if (found.over) {
            EXPECT_EQ(found, after) << "killed before write " << killAt;
            ++credited;
        } else {
            EXPECT_EQ(found, before) << "killed before write " << killAt;
            ++notYet;
        }
        fs::remove_all(dir);
    }
    // A kill before the last write (the commit) leaves the game not yet credited; one after it is
    // the finished run above.
    EXPECT_GT(notYet, 0);
    std::printf(
        "[ kills ] %d kills, one before each write of the game-over turn: %d left the game in "
        "progress, %d the finished game credited once\n",
        writes, notYet, credited);
}

}  // namespace
