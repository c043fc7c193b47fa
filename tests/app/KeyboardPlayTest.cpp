// Keyboard and game-controller play through the built binary's scripted mode: the focus ring,
// the same tutorial checks as a touch, Tab through the shown buttons, the menu keys.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/PlayerData.h"
#include "support/ScriptRun.h"

namespace {

// The two characters of a cell in the board string: kind and value.
std::string cell(const nlohmann::json& dump, int x, int y) {
    return dump["board"].get<std::string>().substr(2 + 2 * (5 * x + y), 2);
}

nlohmann::json focusAt(int x, int y) {
    return nlohmann::json::array({x, y});
}

class KeyboardPlayTest : public ::testing::Test {
protected:
    ScriptRun run(const std::string& script) {
        return ScriptRun::Headless(script, {"--data-dir", data.Path(), "--seed", "5"});
    }

    TempDir data;
};

TEST_F(KeyboardPlayTest, KeysPlayTheTutorialThroughTheChecksATouchMeets) {
    const ScriptRun r = run(R"(key space
dump
key enter
frames 60
dump
key shift+space
frames 2
dump
key space
frames 60
dump
key a
key s
key u
frames 60
dump
move 0 0
dump
key up
dump
)");
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    ASSERT_EQ(r.dumps.size(), 7u);
    // The first key only shows the ring, on the one button there is.
    EXPECT_EQ(r.dumps[0]["screen"], "start");
    EXPECT_EQ(r.dumps[0]["focus"]["shown"], true);
    EXPECT_EQ(r.dumps[0]["focus"]["button"], "start");
    // Enter presses it; with the start screen gone the focus goes to the board's one tile.
    EXPECT_EQ(r.dumps[1]["screen"], "tutorial");
    EXPECT_EQ(r.dumps[1]["focus"]["cell"], focusAt(2, 2));
    EXPECT_EQ(r.dumps[1]["focus"]["shown"], true);
    // The tutorial wants a tap here: a pull is ignored, as from the pointer.
    EXPECT_EQ(r.dumps[2]["turns"], 0);
    EXPECT_EQ(r.dumps[2]["tutorialStep"], "OneCrop");
    EXPECT_EQ(r.dumps[3]["turns"], 1);
    EXPECT_EQ(cell(r.dumps[3], 2, 2), "10");
    EXPECT_EQ(r.dumps[3]["tutorialStep"], "OneHouseBuild");
    // A goes left, S down, U pulls: the home the tutorial asks for at (1, 1).
    EXPECT_EQ(r.dumps[4]["turns"], 2);
    EXPECT_EQ(r.dumps[4]["focus"]["cell"], focusAt(1, 1));
    EXPECT_EQ(cell(r.dumps[4], 1, 1).substr(0, 1), "2");
    EXPECT_EQ(r.dumps[4]["tutorialStep"], "ThreeCrop");
    // The pointer hides the ring; the next key shows it where it was, without moving it.
    EXPECT_EQ(r.dumps[5]["focus"]["shown"], false);
    EXPECT_EQ(r.dumps[6]["focus"]["shown"], true);
    EXPECT_EQ(r.dumps[6]["focus"]["cell"], focusAt(1, 1));
}

TEST_F(KeyboardPlayTest, TabGoesThroughShownButtonsAndEscapeClosesTheMenuFirst) {
    PreparePlayerPastTheTutorial(data.Path());
    const ScriptRun r = run(R"(key tab
key enter
frames 60
key tab
dump
key tab
dump
key shift+tab
key shift+tab
dump
key m
frames 60
dump
key escape
frames 60
dump
pad start
frames 60
pad b
frames 60
dump
key escape
dump
)");
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    ASSERT_EQ(r.dumps.size(), 6u);
    // In a default game the stops are the board and the shown buttons; the reward button is
    // not shown without an advert service, so it is no stop.
    EXPECT_EQ(r.dumps[0]["screen"], "game");
    EXPECT_EQ(r.dumps[0]["focus"]["button"], "restart");
    EXPECT_EQ(r.dumps[1]["focus"]["button"], "menu");
    EXPECT_TRUE(r.dumps[2]["focus"]["button"].is_null());
    EXPECT_TRUE(r.dumps[2]["focus"]["cell"].is_array());
    // M opens the menu; Escape closes it and does not quit.
    EXPECT_EQ(r.dumps[3]["screen"], "menu");
    EXPECT_EQ(r.dumps[4]["screen"], "game");
    // The pad's Start opens it and B closes it.
    EXPECT_EQ(r.dumps[5]["screen"], "game");
    // With the menu closed Escape quits: no dump after it.
}

TEST_F(KeyboardPlayTest, APadPlaysWithItsOwnButtons) {
    const ScriptRun r = run(R"(pad a
pad a
frames 60
pad a
pad a
frames 60
dump
pad left
pad down
pad y
frames 60
dump
)");
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    ASSERT_EQ(r.dumps.size(), 2u);
    // A shows the ring, A presses start, A shows the ring on the tile, A taps it.
    EXPECT_EQ(cell(r.dumps[0], 2, 2), "10");
    EXPECT_EQ(r.dumps[0]["turns"], 1);
    // Y pulls: the home at (1, 1).
    EXPECT_EQ(r.dumps[1]["focus"]["cell"], focusAt(1, 1));
    EXPECT_EQ(cell(r.dumps[1], 1, 1).substr(0, 1), "2");
}

// A pad has no Tab. Below the board's bottom row its D-pad reaches the skip button while a turn
// can only be skipped, and in the open menu it goes along the buttons shown.
TEST_F(KeyboardPlayTest, APadReachesTheSkipButtonAndTheMenusButtons) {
    // One home, unripe crops and no berries: nothing can be used.
    std::string board = "5521";
    for (int i = 1; i < 25; ++i) {
        board += "10";
    }
    PrepareSavedGame(data.Path(), board, 0);
    const ScriptRun r = run(R"(pad a
pad a
frames 60
pad up
dump
pad down
pad down
pad down
dump
pad a
frames 30
dump
pad start
frames 60
dump
pad right
pad right
dump
pad a
frames 10
pad left
dump
)");
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    ASSERT_EQ(r.dumps.size(), 6u);
    EXPECT_EQ(r.dumps[0]["skipTurn"], true);
    EXPECT_EQ(r.dumps[0]["focus"]["cell"], focusAt(2, 2));
    EXPECT_EQ(r.dumps[1]["focus"]["button"], "skip");
    // A presses it: the turn passes.
    EXPECT_EQ(r.dumps[2]["turns"], 11);
    // Start opens the menu on its first button; right goes on to the next ones, A presses one.
    EXPECT_EQ(r.dumps[3]["screen"], "menu");
    EXPECT_EQ(r.dumps[3]["focus"]["button"], "restart");
    EXPECT_EQ(r.dumps[4]["focus"]["button"], "music");
    EXPECT_EQ(r.dumps[5]["music"], false);
    EXPECT_EQ(r.dumps[5]["focus"]["button"], "menu");
}

struct OnlyOneDevice {
    const char* device;
    std::vector<std::string> moves;
    std::vector<std::string> actions;
};

class WholeGamesByOneDeviceTest : public ::testing::TestWithParam<OnlyOneDevice> {};

// From a first start to a default game lost, with nothing but the one device: moves and taps
// or pulls picked at random (a fixed sequence), the state read after each. Refused moves, the
// game-over panel and the restart that follows are reached the same way.
TEST_P(WholeGamesByOneDeviceTest, PlayFromTheTutorialToAGameOver) {
    const OnlyOneDevice& only = GetParam();
    std::mt19937 pick(1);
    std::string script;
    for (int i = 0; i < 3000; ++i) {
        script += std::string(only.device) + " " + only.moves[pick() % only.moves.size()] + "\n";
        script += std::string(only.device) + " " + only.actions[pick() % only.actions.size()] +
                  "\nframes 3\ndump\n";
    }
    TempDir data;
    const ScriptRun r = ScriptRun::Headless(script, {"--data-dir", data.Path(), "--seed", "5"});
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    bool leftTheTutorial = false;
    bool over = false;
    int gamesLost = 0;
    for (const nlohmann::json& dump : r.dumps) {
        leftTheTutorial = leftTheTutorial || dump["tutorialStep"] == "Completed";
        const bool nowOver = dump["isGameOver"] == true;
        if (nowOver && !over) {
            ++gamesLost;
            EXPECT_EQ(dump["gameOver"]["heading"], "Game over");
        }
        over = nowOver;
    }
    EXPECT_TRUE(leftTheTutorial);
    // The tutorial's own game can be lost once it is completed; every later one is a default
    // game.
    EXPECT_GE(gamesLost, 2);
}

INSTANTIATE_TEST_SUITE_P(Devices, WholeGamesByOneDeviceTest,
                         ::testing::Values(OnlyOneDevice{"key",
                                                         {"right", "up", "left", "down"},
                                                         {"space", "space", "shift+space", "u"}},
                                           OnlyOneDevice{"pad",
                                                         {"right", "up", "left", "down"},
                                                         {"a", "a", "y", "a+up"}}),
                         [](const ::testing::TestParamInfo<OnlyOneDevice>& info) {
                             return std::string(info.param.device);
                         });

}  // namespace
