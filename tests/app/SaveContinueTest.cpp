/*
 * Plays the game headless on a temporary data directory and checks what a later launch makes of
 * the preferences left there: a running game, a finished one, a broken database, a directory that
 * cannot be created, a swapped value. The tests judge by the JSON dumps a script asks for and by
 * the log lines inside them. Where a test writes to the store itself, it does so in an inner
 * block, so that the store is destroyed before the game opens the same directory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "game/persistence/Progress.h"
#include "platform/Log.h"
#include "platform/store/SqlitePreferenceStore.h"
#include "support/PlayerData.h"
#include "support/ScriptRun.h"

namespace {

namespace fs = std::filesystem;

// A file that does not exist gives an empty string, because the stream iterator is at its end from
// the start. Callers can therefore pass a side file that may not be there.
std::string fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Matches only at the beginning of a line: rfind with position 0 tries no later place. Callers
// pass the level letter, the tag and the first words, leaving out the parts that vary.
bool anyLine(const nlohmann::json& dump, const std::string& start) {
    for (const auto& line : dump["logs"]) {
        if (line.get<std::string>().rfind(start, 0) == 0) {
            return true;
        }
    }
    return false;
}

TEST(SaveContinueTest, QuittingMidGameAndLaunchingAgainContinuesThatGameExactly) {
    TempDir data;
    PreparePlayerPastTheTutorial(data.Path());
    const ScriptRun first = ScriptRun::Headless(
        "button start\ntap 0 0\ntap 4 4\ntap 2 3\ntap 3 2\nframes 30\ndump\nquit\n",
        {"--data-dir", data.Path(), "--seed", "21"});
    ASSERT_EQ(first.exitCode, 0) << first.errors;
    ASSERT_EQ(first.dumps.size(), 1u);
    const auto& left = first.dumps[0];
    // At least one tap must have played a turn, or the comparison below would say nothing about a
    // game in progress.
    ASSERT_GE(left["turns"].get<int>(), 1);

    // The seed differs from the first run's 21, so an equal board has to come from the saved game
    // and not from dealing the same one again. The first dump shows the start screen, the second
    // the continued game.
    const ScriptRun second = ScriptRun::Headless("dump\nbutton start\ndump\n",
                                                 {"--data-dir", data.Path(), "--seed", "99"});
    ASSERT_EQ(second.exitCode, 0) << second.errors;
    ASSERT_EQ(second.dumps.size(), 2u);
    EXPECT_EQ(second.dumps[0]["startCaption"], "continue");
    const auto& back = second.dumps[1];
    for (const char* key : {"board", "score", "turns", "crops", "freeTurns", "commercialTurns",
                            "isTutorial", "chestLooted", "castleBuilt", "damagedMonster"}) {
        EXPECT_EQ(back[key], left[key]) << key;
    }

    // Nothing saved is in the clear on the disk.
    const std::string bytes = fileBytes(fs::path(data.Path()) / "prefs.db") +
                              fileBytes(fs::path(data.Path()) / "prefs.db-wal");
    // With SQLite's write-ahead log, fresh changes may still sit in prefs.db-wal, so both files
    // are searched for the board text.
    EXPECT_EQ(bytes.find(left["board"].get<std::string>()), std::string::npos);
}

TEST(SaveContinueTest, AGameOverLeavesNoContinue) {
    TempDir data;
    PreparePlayerPastTheTutorial(data.Path());
    {
        platform::LogCapture quiet;
        platform::SqlitePreferenceStore store(data.Path());
        store.Initialise();
        // A board of 52 characters and five turns are stored beside the game over flag, so "new
        // game" below cannot be put down to an empty save.
        store.SetAll(
            {{Progress::string_continueGameState, std::string("55") + std::string(50, '0')},
             {Progress::string_continueTurns, 5},
             {Progress::string_continueIsGameOver, true}});
    }
    const ScriptRun run = ScriptRun::Headless("dump\n", {"--data-dir", data.Path()});
    ASSERT_EQ(run.dumps.size(), 1u);
    EXPECT_EQ(run.dumps[0]["startCaption"], "new game");
}

TEST(SaveContinueTest, ACorruptDatabaseIsSetAsideAndTheGameStartsFresh) {
    TempDir data;
    PreparePlayerPastTheTutorial(data.Path());
    for (const char* leftover : {"prefs.db-wal", "prefs.db-shm"}) {
        // A write-ahead log left from the old database could be applied over the new bytes.
        // Removing a file that is not there is no error.
        fs::remove(fs::path(data.Path()) / leftover);
    }
    // These 4096 equal bytes lack the header every SQLite file begins with. The temporary stream
    // closes at the end of the statement, so they are written before the game starts.
    std::ofstream(fs::path(data.Path()) / "prefs.db", std::ios::binary | std::ios::trunc)
        << std::string(4096, '\x5a');
    const ScriptRun run =
        ScriptRun::Headless("dump\nbutton start\ndump\n", {"--data-dir", data.Path()});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ASSERT_EQ(run.dumps.size(), 2u);
    EXPECT_TRUE(anyLine(run.dumps[0], "E [Preferences] The database "));
    EXPECT_EQ(run.dumps[1]["isTutorial"], true);  // a fresh start: the first-time setup ran
    int setAside = 0;
    for (const auto& entry : fs::directory_iterator(data.Path())) {
        setAside += entry.path().filename().string().find(".corrupt-") != std::string::npos ? 1 : 0;
    }
    // Only a lower bound, as more than one file of the database may be set aside.
    EXPECT_GE(setAside, 1);
}

TEST(SaveContinueTest, AnUnusableDataDirectoryStillPlaysWithoutSaving) {
    TempDir parent;
    // A plain file stands where a parent directory is needed, so creating the directory fails even
    // for root, whom mere permissions would not stop.
    const std::string blocker = parent.Path() + "/file";
    std::ofstream(blocker) << "not a directory";
    // The pause and the quit come after the dump, so the exit code 0 covers them too, not just the
    // play before.
    const ScriptRun run = ScriptRun::Headless("button start\ntap 2 2\ndump\npause\nquit\n",
                                              {"--data-dir", blocker + "/berrykeep"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ASSERT_EQ(run.dumps.size(), 1u);
    EXPECT_TRUE(anyLine(run.dumps[0], "E [Preferences] Cannot create the data directory"));
    EXPECT_EQ(run.dumps[0]["isTutorial"], true);
}

TEST(SaveContinueTest, ATamperedValueReadsAsItsDefaultWithAWarning) {
    TempDir data;
    PreparePlayerPastTheTutorial(data.Path());
    {
        platform::LogCapture quiet;
        platform::SqlitePreferenceStore store(data.Path());
        store.Initialise();
        // A record other than 0, so that the 0 expected at the end can only be the default and not
        // the value stored here.
        store.SetInt(Progress::string_bestScore, 480);
    }
    // Swap the sealed record score with the sealed turns record: the name no longer matches.
    const std::string sql = "sqlite3 '" + data.Path() +
                            "/prefs.db' \"UPDATE preferences SET value = (SELECT value FROM "
                            "preferences WHERE key = 'BEST_TURNS') WHERE key = 'BEST_SCORE';\"";
    // The swap goes through the sqlite3 shell tool; on a machine without it the test is skipped
    // and does not fail.
    if (std::system("command -v sqlite3 >/dev/null") != 0) {
        GTEST_SKIP() << "sqlite3 is not installed";
    }
    ASSERT_EQ(std::system(sql.c_str()), 0);
    const ScriptRun run = ScriptRun::Headless("dump\n", {"--data-dir", data.Path()});
    ASSERT_EQ(run.dumps.size(), 1u);
    EXPECT_EQ(run.dumps[0]["bestScore"], 0);
    EXPECT_TRUE(anyLine(run.dumps[0], "W [Preferences] Value of BEST_SCORE could not be opened"))
        << run.dumps[0]["logs"].dump();
}

}  // namespace
