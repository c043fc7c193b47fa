#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/Simulator.h"
#include "app/Tuning.h"
#include "support/ScriptRun.h"

namespace {

std::string run(const std::string& arguments, int& exitCode) {
    TempDir work;
    const std::string out = work.Path() + "/out.txt";
    const int status = std::system(
        (std::string(BERRYKEEP_BINARY) + " " + arguments + " > " + out + " 2>&1").c_str());
    exitCode = WEXITSTATUS(status);
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The report without its speed, which varies from run to run.
std::string spread(const std::string& report) {
    return report.substr(0, report.find("speed"));
}

TEST(SimulatorTest, EachStrategyPlaysWholeGamesAndReportsTheirSpread) {
    for (const char* strategy : {"random", "greedy"}) {
        TempDir work;
        const std::string chart = work.Path() + "/turns.svg";
        int code = -1;
        const std::string report =
            run(std::string("--simulate 30 --seed 4 --check-invariants --strategy ") + strategy +
                    " --histogram " + chart,
                code);
        EXPECT_EQ(code, 0) << report;
        EXPECT_NE(report.find("games   30 (" + std::string(strategy)), std::string::npos) << report;
        EXPECT_NE(report.find("invariants broken: 0"), std::string::npos) << report;
        for (const char* field : {"turns   p10", "score   p10", "p50", "turns per second"}) {
            EXPECT_NE(report.find(field), std::string::npos) << field << "\n" << report;
        }
        std::ifstream svg(chart);
        std::stringstream text;
        text << svg.rdbuf();
        EXPECT_NE(text.str().find("<svg"), std::string::npos);
        EXPECT_NE(text.str().find("<rect x="), std::string::npos);
    }
}

TEST(SimulatorTest, TheSameSeedPlaysTheSameGames) {
    int a = -1, b = -1;
    const std::string first = run("--simulate 10 --seed 9", a);
    const std::string second = run("--simulate 10 --seed 9", b);
    EXPECT_EQ(spread(first), spread(second));
}

// Flying berries draw from the game's random source as they are released, frame by frame, so
// leaving out what nobody sees must leave every draw in its place.
TEST(SimulatorTest, EffectsLeftOutPlayTheSameGames) {
    const Tuning tuning = Tuning::Load(std::string(BERRYKEEP_SOURCE_ASSETS) + "/tuning.json");
    for (const char* strategy : {"greedy", "random"}) {
        SimulationOptions options;
        options.games = 12;
        options.strategy = strategy;
        options.seed = 5;
        std::ostringstream errors;
        const SimulationResult unseen = Simulate(tuning, options, errors);
        options.effectsShown = true;
        const SimulationResult shown = Simulate(tuning, options, errors);
        EXPECT_EQ(unseen.turns, shown.turns) << strategy;
        EXPECT_EQ(unseen.scores, shown.scores) << strategy;
        EXPECT_GT(unseen.totalTurns, 12 * 20) << strategy;
        EXPECT_EQ(errors.str(), "");
    }
}

// The checks build a copy of the board every turn (a chest rolls its bonus as it is built) and
// play every effect out to count what is left: none of it may reach the games being checked.
TEST(SimulatorTest, CheckedGamesAreTheGamesPlayedUnchecked) {
    const Tuning tuning = Tuning::Load(std::string(BERRYKEEP_SOURCE_ASSETS) + "/tuning.json");
    for (const char* strategy : {"greedy", "random"}) {
        SimulationOptions options;
        options.games = 20;
        options.strategy = strategy;
        options.seed = 3;
        std::ostringstream errors;
        const SimulationResult plain = Simulate(tuning, options, errors);
        options.checkInvariants = true;
        const SimulationResult checked = Simulate(tuning, options, errors);
        EXPECT_EQ(plain.turns, checked.turns) << strategy;
        EXPECT_EQ(plain.scores, checked.scores) << strategy;
        EXPECT_EQ(checked.invariantFailures, 0) << strategy;
        EXPECT_EQ(errors.str(), "");
    }
}

TEST(SimulatorTest, BadOptionsAreRefused) {
    int code = -1;
    (void)run("--simulate 0", code);
    EXPECT_EQ(code, 2);
    (void)run("--simulate 5 --strategy lucky", code);
    EXPECT_EQ(code, 2);
    (void)run("--strategy greedy", code);
    EXPECT_EQ(code, 2);
}

}  // namespace
