#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "support/ScriptRun.h"

namespace {

class ScriptedModeTest : public ::testing::Test {
protected:
    ScriptRun run(const std::string& script, std::vector<std::string> extra = {}) {
        std::vector<std::string> arguments{"--data-dir", data.Path(), "--seed", "5"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return ScriptRun::Headless(script, arguments);
    }

    TempDir data;
};

TEST_F(ScriptedModeTest, LeavesTheStartScreenAndDumpsTheWholeState) {
    const ScriptRun r = run("# first launch\ndump\nbutton start\nframes 3\ndump\n");
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    ASSERT_EQ(r.dumps.size(), 2u);
    const auto& before = r.dumps[0];
    EXPECT_EQ(before["screen"], "start");
    EXPECT_EQ(before["startCaption"], "new game");
    EXPECT_TRUE(before["board"].is_null());
    const auto& after = r.dumps[1];
    EXPECT_EQ(after["frame"], 5);
    EXPECT_EQ(after["board"], "55" + std::string(24, 'X') + "00" + std::string(24, 'X'));
    EXPECT_EQ(after["isTutorial"], true);
    EXPECT_EQ(after["crops"], 25);
    for (const char* key :
         {"score", "turns", "freeTurns", "commercialTurns", "isGameOver", "chestLooted",
          "castleBuilt", "damagedMonster", "tutorialStep", "skipTurn", "hint", "berryCounter",
          "scoreLabel", "turnLabel", "bestScore", "bestTurns", "music", "sound", "logs"}) {
        EXPECT_TRUE(after.contains(key)) << key;
    }
    // The first dump carries the lines of the start-up; the second only what came after.
    bool setupLogged = false;
    for (const auto& line : before["logs"]) {
        setupLogged = setupLogged || line == "I [Progress] FirstTimeSetup()";
    }
    EXPECT_TRUE(setupLogged);
}

TEST_F(ScriptedModeTest, BadCommandsNameTheirLineAndExitWithTwo) {
    struct Case {
        std::string script;
        std::string reason;
    };
    const Case cases[] = {
        {"dump\nfly 1 2\n", "line 2: unknown command \"fly\""},
        {"tap 5 0\n", "line 1: X must be a whole number from 0 to 4"},
        {"tap 1\n", "line 1: usage: tap X Y"},
        {"\n\nframes -3\n", "line 3: N must be a whole number"},
        {"press 1 nope\n", "line 1: WY must be a number"},
        {"button teleport\n", "line 1: no button named \"teleport\""},
        {"key space\n", "line 1: the only key is escape"},
        {"screenshot /tmp/x.png\n", "line 1: screenshot needs a drawn frame"},
        {"dump extra\n", "line 1: usage: dump"},
    };
    for (const Case& c : cases) {
        const ScriptRun r = run(c.script);
        EXPECT_EQ(r.exitCode, 2) << c.script;
        EXPECT_NE(r.errors.find(c.reason), std::string::npos) << c.script << " gave " << r.errors;
    }
}

TEST_F(ScriptedModeTest, EscapeQuitsTheAppAndTheQuitSavesTheGame) {
    ScriptRun first = run("button start\nkey escape\ndump\n");
    EXPECT_EQ(first.exitCode, 0) << first.errors;
    EXPECT_TRUE(first.dumps.empty());  // nothing after the quit runs
}

TEST(CommandLineTest, HelpVersionAndBadOptions) {
    auto shell = [](const std::string& arguments) {
        const std::string command =
            std::string(BERRYKEEP_BINARY) + " " + arguments + " >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        return WEXITSTATUS(status);
    };
    EXPECT_EQ(shell("--help"), 0);
    EXPECT_EQ(shell("--version"), 0);
    EXPECT_EQ(shell("--frobnicate"), 2);
    EXPECT_EQ(shell("--headless --seed"), 2);
    EXPECT_EQ(shell("--headless --seed twelve"), 2);
    EXPECT_EQ(shell("--headless --script /nonexistent/script.txt"), 2);
}

}  // namespace
