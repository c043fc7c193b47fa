/*
 * Runs whole games without a window from short scripts and checks the state each "dump" command
 * reports, so the menu, the saved game and the stored settings are tested together. Each test
 * prepares a player in a temporary directory and hands that directory to every launch; it is the
 * only thing two launches share. Lifetime statistics are read straight from the preference store
 * once the run is over.
 */
#include <gtest/gtest.h>

#include "game/persistence/Progress.h"
#include "platform/Log.h"
#include "platform/store/SqlitePreferenceStore.h"
#include "support/PlayerData.h"
#include "support/ScriptRun.h"

namespace {

struct Stats {
    int score, turns;
};

// The store must be initialised before it is read. Call this after run has returned, so that the
// values written by the game are there to be found.
Stats stats(const std::string& dir) {
    platform::LogCapture quiet;
    platform::SqlitePreferenceStore store(dir);
    store.Initialise();
    return {store.GetInt(Progress::string_statScore), store.GetInt(Progress::string_statTurns)};
}

// The fixed seed makes repeated runs play out alike. A bad exit code does not stop the test here,
// so callers assert the number of dumps before they index them.
ScriptRun run(const std::string& script, const TempDir& dir) {
    ScriptRun result = ScriptRun::Headless(script, {"--data-dir", dir.Path(), "--seed", "3"});
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    return result;
}

TEST(MenuScriptTest, TheMenuOpensAndClosesAndTheSwitchesAreRememberedAcrossALaunch) {
    TempDir dir;
    PreparePlayerPastTheTutorial(dir.Path());
    // Music is pressed once and sound three times: both end up off, and sound has also been
    // switched back on along the way. The frames after each menu press leave time for the slide.
    const ScriptRun first =
        run("button start\ntap 1 0\ndump\n"
            "button menu\nframes 60\ndump\n"
            "button music\nbutton sound\nbutton sound\nbutton sound\ndump\n"
            "button menu\nframes 40\ndump\nquit\n",
            dir);
    ASSERT_EQ(first.dumps.size(), 4u);
    EXPECT_EQ(first.dumps[0]["screen"], "game");
    EXPECT_EQ(first.dumps[1]["screen"], "menu");
    EXPECT_EQ(first.dumps[2]["music"], false);
    EXPECT_EQ(first.dumps[2]["sound"], false);
    EXPECT_EQ(first.dumps[3]["screen"], "game");

    // Nothing is passed on but the directory. The one turn in the last dump is the tap of the
    // first launch, so "start" resumed that game.
    const ScriptRun second = run("dump\nbutton start\ndump\n", dir);
    ASSERT_EQ(second.dumps.size(), 2u);
    EXPECT_EQ(second.dumps[0]["screen"], "start");
    EXPECT_EQ(second.dumps[0]["startCaption"], "continue");
    EXPECT_EQ(second.dumps[0]["music"], false);
    EXPECT_EQ(second.dumps[0]["sound"], false);
    EXPECT_EQ(second.dumps[1]["turns"], 1);
}

TEST(MenuScriptTest, RestartingCreditsTheAbandonedGameToTheStatisticsAndRecords) {
    TempDir dir;
    PreparePlayerPastTheTutorial(dir.Path());
    const ScriptRun played = run(
        "button start\ntap 0 1\ntap 1 0\nframes 60\ndump\nbutton restart\nframes 60\ndump\nquit\n",
        dir);
    ASSERT_EQ(played.dumps.size(), 2u);
    const nlohmann::json& before = played.dumps[0];
    const nlohmann::json& after = played.dumps[1];
    // Both taps must have cost a turn, or the records and sums below would be compared with the
    // wrong game.
    ASSERT_EQ(before["turns"], 2);
    const int score = before["score"].get<int>();
    EXPECT_EQ(after["turns"], 0);
    EXPECT_EQ(after["score"], 0);
    EXPECT_EQ(after["bestTurns"], 2);
    EXPECT_EQ(after["bestScore"], score);
    EXPECT_EQ(after["screen"], "game");
    EXPECT_EQ(after["berryCounter"], 50);
    EXPECT_EQ(after["turnLabel"], "0");
    EXPECT_EQ(after["scoreLabel"], "0");
    const Stats total = stats(dir.Path());
    // Two turns come from the game given up here; the other one was in the statistics before it.
    EXPECT_EQ(total.turns, 1 + 2);
    EXPECT_EQ(total.score, score);
}

}  // namespace
