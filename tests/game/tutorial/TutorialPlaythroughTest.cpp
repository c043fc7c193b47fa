// The whole first game played through the built binary's scripted mode on a fresh data
// directory, and the launches after it.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "support/ScriptRun.h"

namespace {

const char* const kHints[] = {
    "Tap on an empty tile\nto grow berries.",    "Pull up an empty tile\nto build a new home.",
    "Tap on empty tiles\nto grow more berries.", "Pull up the ripe\nberries to harvest them.",
    "Use berries to\nupgrade your home.",        "The dots show where\nmonsters will appear.",
    "Every home has a\ngolden attack range!",    "Awesome. Now stay alive\nas long as possible.",
};

const char* const kSteps[] = {
    "OneCrop",           "OneHouseBuild",       "ThreeCrop",           "ThreeHarvest",
    "ThreeHouseUpgrade", "FiveMonsterAppeared", "FiveMonsterDefeated", "FinalMessage",
    "Completed"};

// The two characters of a cell in the board string: kind and value.
std::string cell(const nlohmann::json& dump, int x, int y) {
    return dump["board"].get<std::string>().substr(2 + 2 * (5 * x + y), 2);
}

int tileCount(const nlohmann::json& dump) {
    int count = 0;
    for (int x = 0; x < 5; ++x) {
        for (int y = 0; y < 5; ++y) {
            count += cell(dump, x, y) != "XX" ? 1 : 0;
        }
    }
    return count;
}

bool hasLog(const nlohmann::json& dump, const std::string& line) {
    for (const auto& l : dump["logs"]) {
        if (l == line) {
            return true;
        }
    }
    return false;
}

// The scripted steps up to the home upgrade. Each move is followed by a second, so the new
// hint has flown in by the dump. Moves the step does not allow are mixed in; they must change
// nothing.
const char* const kScriptedSteps = R"(button start
frames 60
dump
tap 1 1
pull 2 2
frames 2
dump
tap 2 2
frames 60
dump
tap 1 1
frames 2
dump
pull 1 1
frames 60
dump
pull 2 1
frames 2
dump
tap 1 2
frames 60
dump
pull 1 2
frames 2
dump
tap 1 3
frames 2
dump
pull 1 1
pull 2 2
frames 60
dump
tap 2 3
frames 2
dump
pull 1 1
frames 2
dump
frames 60
dump
)";

class TutorialPlaythroughTest : public ::testing::Test {
protected:
    ScriptRun run(const std::string& script) {
        return ScriptRun::Headless(script, {"--data-dir", data.Path(), "--seed", "3"});
    }

    TempDir data;
};

TEST_F(TutorialPlaythroughTest, TheFirstGameWalksThroughEveryStepOnAGrowingBoard) {
    // After the upgrade, play freely: plant wherever the sweep finds empty ground.
    std::string script = kScriptedSteps;
    for (int round = 0; round < 2; ++round) {
        for (int x = 0; x < 5; ++x) {
            for (int y = 0; y < 5; ++y) {
                script +=
                    "tap " + std::to_string(x) + " " + std::to_string(y) + "\nframes 60\ndump\n";
            }
        }
    }
    const ScriptRun r = run(script);
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    ASSERT_GT(r.dumps.size(), 13u);
    const auto& d = r.dumps;

    // One tile, the first hint, only the centre may be tapped.
    EXPECT_EQ(d[0]["tutorialStep"], "OneCrop");
    EXPECT_EQ(d[0]["hint"], kHints[0]);
    EXPECT_EQ(d[0]["screen"], "tutorial");
    EXPECT_EQ(tileCount(d[0]), 1);
    EXPECT_EQ(d[0]["crops"], 25);
    // A tap beside the one tile and a pull of it were both ignored.
    EXPECT_EQ(d[1]["turns"], 0);
    EXPECT_EQ(d[1]["board"], d[0]["board"]);

    // Planted: the inner 3 x 3 fills with empty ground; any of it may be pulled up.
    EXPECT_EQ(d[2]["tutorialStep"], "OneHouseBuild");
    EXPECT_EQ(d[2]["hint"], kHints[1]);
    EXPECT_EQ(tileCount(d[2]), 9);
    EXPECT_EQ(cell(d[2], 2, 2), "10");
    EXPECT_EQ(cell(d[2], 0, 0), "XX");
    EXPECT_EQ(d[3]["turns"], 1);  // tapping empty ground is not allowed now
    EXPECT_EQ(d[3]["board"], d[2]["board"]);

    // A home for 15 berries; now only taps on empty ground.
    EXPECT_EQ(d[4]["tutorialStep"], "ThreeCrop");
    EXPECT_EQ(d[4]["hint"], kHints[2]);
    EXPECT_EQ(cell(d[4], 1, 1), "21");
    EXPECT_EQ(d[4]["crops"], 10);
    EXPECT_EQ(tileCount(d[4]), 9);
    EXPECT_EQ(d[5]["turns"], 2);  // pulling empty ground is not allowed now
    EXPECT_EQ(cell(d[5], 2, 1), "00");

    // A second crop: taps on empty ground and pulls of ripe crops.
    EXPECT_EQ(d[6]["tutorialStep"], "ThreeHarvest");
    EXPECT_EQ(d[6]["hint"], kHints[3]);
    EXPECT_EQ(cell(d[6], 1, 2), "10");
    // The unripe crop may be pulled as far as the tutorial goes, but refuses itself.
    EXPECT_EQ(d[7]["turns"], 3);
    EXPECT_EQ(cell(d[7], 1, 2), "10");
    EXPECT_EQ(d[7]["tutorialStep"], "ThreeHarvest");
    // One more planting ripens the first crop.
    EXPECT_EQ(d[8]["turns"], 4);
    EXPECT_EQ(cell(d[8], 2, 2), "13");
    EXPECT_EQ(d[8]["tutorialStep"], "ThreeHarvest");

    // Harvested (the pull of the home before it was ignored): only the home may be pulled.
    EXPECT_EQ(d[9]["tutorialStep"], "ThreeHouseUpgrade");
    EXPECT_EQ(d[9]["hint"], kHints[4]);
    EXPECT_EQ(d[9]["turns"], 5);
    EXPECT_EQ(d[9]["crops"], 15);
    EXPECT_EQ(cell(d[9], 1, 1), "21");
    EXPECT_EQ(cell(d[9], 2, 2), "00");
    EXPECT_EQ(d[10]["turns"], 5);  // taps are over
    EXPECT_EQ(d[10]["board"], d[9]["board"]);

    // Upgraded: the whole board, no more restrictions, and the spawner at work in that very
    // turn, which it never is before the tutorial counts as completed.
    EXPECT_EQ(d[11]["tutorialStep"], "FiveMonsterAppeared");
    EXPECT_EQ(d[11]["turns"], 6);
    EXPECT_EQ(d[11]["crops"], 0);
    EXPECT_EQ(cell(d[11], 1, 1), "22");
    EXPECT_EQ(tileCount(d[11]), 25);
    int sites = 0;
    for (int x = 0; x < 5; ++x) {
        for (int y = 0; y < 5; ++y) {
            const std::string c = cell(d[11], x, y);
            sites += (c[0] == '0' && c[1] != '0') || c[0] == '4' ? 1 : 0;
        }
    }
    EXPECT_GT(sites, 0) << d[11]["board"];
    EXPECT_EQ(d[12]["hint"], kHints[5]);
    EXPECT_EQ(d[12]["isTutorial"], true);

    // Free play: the first monster, its defeat, then the script ends. The hints come in order
    // and the steps never go back.
    std::vector<std::string> hintsSeen;
    std::vector<std::string> stepsSeen;
    std::size_t leftTutorial = 0;
    for (std::size_t i = 0; i < d.size(); ++i) {
        if (!d[i]["hint"].is_null() &&
            (hintsSeen.empty() || hintsSeen.back() != d[i]["hint"].get<std::string>())) {
            hintsSeen.push_back(d[i]["hint"]);
        }
        const std::string step = d[i]["tutorialStep"];
        if (stepsSeen.empty() || stepsSeen.back() != step) {
            stepsSeen.push_back(step);
        }
        if (leftTutorial == 0 && d[i]["isTutorial"] == false) {
            leftTutorial = i;
        }
    }
    EXPECT_EQ(hintsSeen, std::vector<std::string>(std::begin(kHints), std::end(kHints)));
    // Steps may be passed within one turn, but never out of order.
    std::size_t next = 0;
    for (const std::string& step : stepsSeen) {
        while (next < std::size(kSteps) && kSteps[next] != step) {
            ++next;
        }
        EXPECT_LT(next, std::size(kSteps)) << "out of order: " << step;
    }
    EXPECT_EQ(stepsSeen.back(), "Completed");
    // The defeat takes the game out of the tutorial layout.
    ASSERT_GT(leftTutorial, 0u);
    EXPECT_EQ(d[leftTutorial]["screen"], "game");
    EXPECT_NE(d[leftTutorial]["tutorialStep"], "FiveMonsterAppeared");
    EXPECT_NE(d[leftTutorial]["tutorialStep"], "FiveMonsterDefeated");
}

TEST_F(TutorialPlaythroughTest, OnceTheHomeIsUpgradedLaterLaunchesNoLongerPlayTheTutorial) {
    const ScriptRun first = run(kScriptedSteps);
    ASSERT_EQ(first.exitCode, 0) << first.errors;
    ASSERT_EQ(first.dumps.back()["tutorialStep"], "FiveMonsterAppeared");

    // The quit saved the game; the tutorial counts as completed, so it may be continued, and
    // it runs without the script, which is not saved: as a default game, with its board and
    // counters as they were.
    const ScriptRun second =
        run("dump\nbutton start\nframes 60\ndump\nbutton restart\nframes 60\ndump\n");
    ASSERT_EQ(second.exitCode, 0) << second.errors;
    ASSERT_EQ(second.dumps.size(), 3u);
    EXPECT_EQ(second.dumps[0]["startCaption"], "continue");
    const auto& saved = first.dumps.back();
    const auto& continued = second.dumps[1];
    for (const char* key : {"board", "score", "turns", "crops", "freeTurns", "commercialTurns",
                            "chestLooted", "castleBuilt", "damagedMonster"}) {
        EXPECT_EQ(continued[key], saved[key]) << key;
    }
    EXPECT_EQ(continued["tutorialStep"], "None");
    EXPECT_TRUE(continued["hint"].is_null());
    EXPECT_EQ(continued["isTutorial"], false);
    EXPECT_EQ(continued["screen"], "game");
    // A restart builds a default game.
    const auto& restarted = second.dumps[2];
    EXPECT_TRUE(hasLog(restarted, "I [FieldManager] Starting default empty game."));
    EXPECT_EQ(restarted["isTutorial"], false);
    EXPECT_EQ(restarted["crops"], 50);
    EXPECT_EQ(tileCount(restarted), 25);
    EXPECT_EQ(restarted["tutorialStep"], "None");
    EXPECT_TRUE(restarted["hint"].is_null());
}

TEST_F(TutorialPlaythroughTest, ATutorialLeftBeforeTheUpgradeStartsAgainAtTheNextLaunch) {
    const ScriptRun first = run("button start\ntap 2 2\nframes 60\npull 1 1\nframes 60\ndump\n");
    ASSERT_EQ(first.exitCode, 0) << first.errors;
    ASSERT_EQ(first.dumps.back()["tutorialStep"], "ThreeCrop");

    const ScriptRun second = run("dump\nbutton start\nframes 60\ndump\n");
    ASSERT_EQ(second.exitCode, 0) << second.errors;
    EXPECT_EQ(second.dumps[0]["startCaption"], "new game");
    EXPECT_EQ(second.dumps[1]["tutorialStep"], "OneCrop");
    EXPECT_EQ(second.dumps[1]["hint"], kHints[0]);
    EXPECT_EQ(tileCount(second.dumps[1]), 1);
    EXPECT_EQ(second.dumps[1]["crops"], 25);
}

}  // namespace
