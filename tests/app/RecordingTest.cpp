// A game recorded with --record replays to the same state: played in the window (SDL's
// offscreen driver) with touches, keys and a pad at changing frame times, replayed headless.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/PlayerData.h"
#include "support/ScopedEnv.h"
#include "support/ScriptRun.h"

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The last dump a windowed run printed.
nlohmann::json lastDump(const std::string& output) {
    std::istringstream lines(output);
    std::string line;
    nlohmann::json last;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.front() == '{') {
            last = nlohmann::json::parse(line, nullptr, false);
        }
    }
    return last;
}

// Played past the tutorial, so the game starts from stored records and a default board whose
// monsters and chests come from the seed; the frame times change as a real session's do, and
// the berry counter is caught in the middle of counting.
const char* const kPlayed = R"(step 0.021
button start
frames 30
step 0.0137
tap 2 2
frames 7
key left
key space
frames 11
pad right
pad down
pad a
step 0.0409
pull 0 0
key shift+space
frames 3
move 1.5 -2
key m
frames 20
key escape
frames 13
tap 4 4
frames 5
dump
)";

TEST(RecordingTest, AGamePlayedInTheWindowReplaysHeadlessToTheSameState) {
    TempDir work;
    const std::string played = work.Path() + "/played";
    const std::string record = work.Path() + "/game.txt";
    PreparePlayerPastTheTutorial(played);
    std::ofstream(work.Path() + "/script.txt") << kPlayed;
    {
        const WindowlessSdl windowless;
        const std::string command = std::string(BERRYKEEP_BINARY) + " --seed 11 --data-dir " +
                                    played + " --record " + record + " --script " + work.Path() +
                                    "/script.txt > " + work.Path() + "/out.txt 2>&1";
        ASSERT_EQ(WEXITSTATUS(std::system(command.c_str())), 0)
            << readAll(work.Path() + "/out.txt");
    }
    nlohmann::json original = lastDump(readAll(work.Path() + "/out.txt"));
    ASSERT_TRUE(original.is_object()) << readAll(work.Path() + "/out.txt");
    EXPECT_GE(original["turns"].get<int>(), 3) << "the played game should have moved";

    const std::string recording = readAll(record);
    EXPECT_NE(recording.find("seed 11\n"), std::string::npos) << recording;
    EXPECT_NE(recording.find("pref bool TUT_COMPLETEDTUTORIAL true\n"), std::string::npos);
    EXPECT_NE(recording.find("step 0.0137"), std::string::npos);
    EXPECT_NE(recording.find("keydown pad-a"), std::string::npos);

    // Replayed on another, empty data directory with another seed on the command line: the
    // recording's own seed and state are what count, and the directory is left untouched.
    TempDir other;
    const ScriptRun replay =
        ScriptRun::Headless(recording + "dump\n", {"--data-dir", other.Path(), "--seed", "99"});
    ASSERT_EQ(replay.exitCode, 0) << replay.errors;
    ASSERT_FALSE(replay.dumps.empty());
    nlohmann::json replayed = replay.dumps.back();
    original.erase("logs");
    replayed.erase("logs");
    EXPECT_EQ(replayed, original);

    const ScriptRun after = ScriptRun::Headless("dump\n", {"--data-dir", other.Path()});
    ASSERT_EQ(after.dumps.size(), 1u);
    EXPECT_EQ(after.dumps[0]["startCaption"], "new game");
    EXPECT_EQ(after.dumps[0]["bestScore"], 0);
}

TEST(RecordingTest, ARecordingThatCannotBeWrittenOrAStateGivenLateIsRefused) {
    TempDir data;
    const ScriptRun nowhere = ScriptRun::Headless(
        "dump\n", {"--data-dir", data.Path(), "--record", data.Path() + "/no/such/dir/x.txt"});
    EXPECT_EQ(nowhere.exitCode, 2);
    EXPECT_NE(nowhere.errors.find("cannot write the recording"), std::string::npos)
        << nowhere.errors;
    const ScriptRun late = ScriptRun::Headless("frames 1\nseed 4\n", {"--data-dir", data.Path()});
    EXPECT_EQ(late.exitCode, 2);
    EXPECT_NE(late.errors.find("line 2: seed must come before"), std::string::npos) << late.errors;
}

}  // namespace
