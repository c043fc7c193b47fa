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

// Plays a turn, then saves by pausing and resuming, over and over.
std::string savingScript(bool withDumps) {
    std::string script = "button start\n";
    for (int i = 0; i < 40; ++i) {
        script += "tap " + std::to_string(i % 5) + " " + std::to_string((i / 5) % 5) + "\npause\n";
        script += withDumps ? "dump\nresume\n" : "resume\n";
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

}  // namespace
