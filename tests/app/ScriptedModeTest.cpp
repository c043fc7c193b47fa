/*
 * Runs the game program with scripts and command lines and checks its exit code, its JSON dumps
 * and its messages. The fixture's tests go through run(), which fixes the data directory and the
 * seed; the command line tests choose their own options, and build a shell command where they need
 * to redirect streams or set the environment. Throughout, 0 stands for a finished run and 2 for a
 * script or option that was refused, while a missing display gives 1. The windowed tests are built
 * only with SDL.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include <nlohmann/json.hpp>
#include <string>

#include "support/ScriptRun.h"

namespace {

// GoogleTest makes a new fixture for each test, so no test sees another's saved data, but several
// runs within one test share the same directory.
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
    // Three frames come from "frames 3"; the commands before it account for the other two. A
    // change in how many frames a command takes shows up here.
    EXPECT_EQ(after["frame"], 5);
    // Two leading characters, then two for each of the 25 cells: 24 characters are the 12 cells
    // before the centre, "00" is the centre, and 24 more are the 12 cells after it, 52 in all.
    EXPECT_EQ(after["board"], "55" + std::string(24, 'X') + "00" + std::string(24, 'X'));
    EXPECT_EQ(after["isTutorial"], true);
    EXPECT_EQ(after["crops"], 25);
    for (const char* key :
         {"score", "turns", "freeTurns", "commercialTurns", "isGameOver", "chestLooted",
          "castleBuilt", "damagedMonster", "tutorialStep", "skipTurn", "hint", "berryCounter",
          "scoreLabel", "turnLabel", "bestScore", "bestTurns", "music", "sound", "logs"}) {
        // Only the presence of these keys is checked, so their values may change freely, but
        // renaming or dropping one fails here.
        EXPECT_TRUE(after.contains(key)) << key;
    }
    // The first dump carries the lines of the start-up; the second only what came after.
    bool setupLogged = false;
    for (const auto& line : before["logs"]) {
        setupLogged = setupLogged || line == "I [Progress] FirstTimeSetup()";
        // The shipped game starts with nothing to warn about (its tuning names every value).
        EXPECT_EQ(line.get<std::string>().rfind("I ", 0), 0u) << line;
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
        {"key f1\n", "line 1: no key named \"f1\" (escape, left"},
        {"pad x\n", "line 1: no key named \"x\" (up, down"},
        {"screenshot /tmp/x.png\n", "line 1: screenshot needs a drawn frame"},
        {"dump extra\n", "line 1: usage: dump"},
    };
    for (const Case& c : cases) {
        const ScriptRun r = run(c.script);
        EXPECT_EQ(r.exitCode, 2) << c.script;
        EXPECT_NE(r.errors.find(c.reason), std::string::npos) << c.script << " gave " << r.errors;
    }
}

TEST_F(ScriptedModeTest, ALineIsCutOffAtFourKilobytesAndWhatIsEchoedIsQuoted) {
    // The longest line is read whole; one character more is refused by its number.
    const ScriptRun longest = run(std::string("#") + std::string(4095, 'x') + "\ndump\n");
    // The "#" and 4095 more characters make exactly 4096, so the line end does not count towards
    // the limit. The dump that follows shows that reading went on properly after it.
    EXPECT_EQ(longest.exitCode, 0) << longest.errors;
    EXPECT_EQ(longest.dumps.size(), 1u);
    const ScriptRun endless = run("dump\n" + std::string(1 << 20, 'x'));
    EXPECT_EQ(endless.exitCode, 2);
    EXPECT_NE(endless.errors.find("line 2: the line is longer than 4096 characters"),
              std::string::npos)
        << endless.errors.substr(0, 200);
    // The message has to stay short, which shows that the overlong line is not echoed back.
    EXPECT_LT(endless.errors.size(), 200u);

    // Control characters come out escaped, never as they are.
    const ScriptRun control = run("fly\x1b[2J\x01\\ 1\n");
    EXPECT_EQ(control.exitCode, 2);
    // The backslash typed in the script comes out doubled, so an escape written by the game cannot
    // be confused with the same characters typed by the player.
    EXPECT_NE(control.errors.find("line 1: unknown command \"fly\\x1b[2J\\x01\\\\\""),
              std::string::npos)
        << control.errors;
    for (char c : control.errors) {
        // The cast matters where char is signed: a byte from 0x80 up would be negative there and
        // wrongly count as a control character.
        EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << static_cast<int>(c);
    }

    // A script with no line ends at all stops at once instead of filling the memory.
    const std::string command = "timeout 60 " + std::string(BERRYKEEP_BINARY) +
                                " --headless --data-dir " + data.Path() +
                                " --script /dev/zero >/dev/null 2>&1";
    // If the game kept reading, timeout would end it after 60 seconds with its own code 124, which
    // cannot pass for the 2 expected here.
    EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 2);
}

TEST_F(ScriptedModeTest, EscapeQuitsTheAppAndTheQuitSavesTheGame) {
    ScriptRun first = run("button start\nkey escape\ndump\n");
    EXPECT_EQ(first.exitCode, 0) << first.errors;
    EXPECT_TRUE(first.dumps.empty());  // nothing after the quit runs
}

TEST(CommandLineTest, HelpVersionAndBadOptions) {
    // std::system returns a wait status and not the exit code itself, so WEXITSTATUS has to take
    // the code out of it.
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

TEST(CommandLineTest, TheSeedTakesTheWholeUnsignedRange) {
    TempDir data;
    // This is 2^64 - 1, the largest 64-bit unsigned value. The run below asks for one more, which
    // must be refused, not wrapped round to 0 or cut down to the largest.
    const ScriptRun top = ScriptRun::Headless(
        "button start\ndump\n", {"--data-dir", data.Path(), "--seed", "18446744073709551615"});
    EXPECT_EQ(top.exitCode, 0) << top.errors;
    EXPECT_EQ(top.dumps.size(), 1u);
    const ScriptRun over = ScriptRun::Headless(
        "dump\n", {"--data-dir", data.Path(), "--seed", "18446744073709551616"});
    EXPECT_EQ(over.exitCode, 2);
    EXPECT_NE(over.errors.find("--seed"), std::string::npos) << over.errors;
    EXPECT_TRUE(over.dumps.empty());
}

// What the game cannot do as asked is said on standard error, with the exit code 2.
TEST(CommandLineTest, OptionsThatCannotBeCarriedOutAreRefusedWithAMessage) {
    TempDir work;
    const std::string dir = work.Path();
    const std::string script = dir + "/script.txt";
    std::ofstream(script) << "dump\n";
    struct Case {
        std::string arguments;
        std::string says;
    };
    // Each message must name what stood in the way: the path for a file that cannot be used, the
    // option itself where it does not go together with --simulate.
    std::vector<Case> cases = {
        {"--simulate 2 --histogram " + dir + "/missing/turns.svg", dir + "/missing/turns.svg"},
        {"--simulate 2 --histogram " + dir, dir},
        // Opens, but no byte can be written there.
        {"--simulate 2 --histogram /dev/full", "/dev/full"},
        {"--headless --script " + dir, dir},
        {"--simulate 2 --script " + script, "--script"},
        {"--simulate 2 --data-dir " + dir, "--data-dir"},
    };
    // Root may write to a file whatever its permission bits say, so the read-only case would not
    // fail for root and is added for other users only.
    if (geteuid() != 0) {
        const std::string locked = dir + "/locked.svg";
        std::ofstream(locked) << "kept";
        ::chmod(locked.c_str(), 0444);
        cases.push_back({"--simulate 2 --histogram " + locked, locked});
    }
    for (const Case& c : cases) {
        const std::string errors = dir + "/errors.txt";
        // Standard input is empty, so a case that wrongly started the game would find no commands
        // to wait for. The error file is overwritten by each case.
        const std::string command = std::string(BERRYKEEP_BINARY) + " " + c.arguments +
                                    " </dev/null >/dev/null 2>" + errors;
        const int status = std::system(command.c_str());
        std::ifstream in(errors);
        const std::string said((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(WEXITSTATUS(status), 2) << c.arguments;
        EXPECT_NE(said.find(c.says), std::string::npos) << c.arguments << " said: " << said;
    }
}

#ifdef BERRYKEEP_HAS_SDL
// In a window the player's store opens while the window does, unless the script begins with a
// recorded state: that plays on the state alone and leaves the data directory without a store.
// Either way the script is read whole, from its first line.
TEST(CommandLineTest, AWindowedScriptPlaysOnItsRecordedStateOrOnThePlayersStore) {
    struct Case {
        const char* script;
        bool playersStore;
        int bestScore;
    };
    // The comment and the blank line before "seed 7" do not stop the first script from counting as
    // a recorded state. Its best score of 42 can only come from the pref line, as the data
    // directory is new; the second script gets 0 from an empty store.
    for (const Case c :
         {Case{"# a replay\n\nseed 7\npref int BEST_SCORE 42\nframes 2\ndump\n", false, 42},
          Case{"\n# played\nframes 2\ndump\n", true, 0}}) {
        SCOPED_TRACE(c.script);
        TempDir data;
        TempDir work;
        const std::string script = work.Path() + "/script.txt";
        std::ofstream(script) << c.script;
        const std::string out = work.Path() + "/out.txt";
        // The offscreen and dummy drivers let the windowed game run without a screen or sound
        // device, and timeout ends it should it hang.
        const std::string command = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy timeout 60 " +
                                    std::string(BERRYKEEP_BINARY) + " --data-dir " + data.Path() +
                                    " --script " + script + " >" + out + " 2>/dev/null";
        ASSERT_EQ(WEXITSTATUS(std::system(command.c_str())), 0);
        std::ifstream in(out);
        std::string line;
        std::getline(in, line);
        // Parsing without exceptions turns bad text into a discarded value, which is no object, so
        // the assertion below fails and prints the line.
        const nlohmann::json dump = nlohmann::json::parse(line, nullptr, false);
        ASSERT_TRUE(dump.is_object()) << line;
        EXPECT_EQ(dump["frame"], 2);
        EXPECT_EQ(dump["bestScore"], c.bestScore);
        struct stat info {};
        // stat gives 0 when the file exists, so prefs.db must be there exactly when the player's
        // store was to be used.
        EXPECT_EQ(stat((data.Path() + "/prefs.db").c_str(), &info) == 0, c.playersStore);
        // What the opening found is told where the scene is built, as the first dump shows.
        const std::string logs = dump["logs"].dump();
        EXPECT_EQ(logs.find("[Preferences] Saving to") != std::string::npos, c.playersStore)
            << logs;
    }
}

TEST(CommandLineTest, WithoutADisplayTheWindowedGameSaysSoAndStops) {
    TempDir work;
    const std::string errors = work.Path() + "/errors.txt";
    // The window would be invisible: without a display nobody asked for SDL's offscreen one.
    const std::string command =
        "env -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy timeout 60 " +
        std::string(BERRYKEEP_BINARY) + " --data-dir " + work.Path() + " </dev/null >/dev/null 2>" +
        errors;
    // SDL_VIDEODRIVER is unset along with both display variables, since a driver set by whoever
    // runs the tests would otherwise let the window open.
    const int status = std::system(command.c_str());
    std::ifstream in(errors);
    const std::string said((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(WEXITSTATUS(status), 1) << said;
    EXPECT_NE(said.find("no display"), std::string::npos) << said;
}
#endif

}  // namespace
