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

// Plays the same games twice with both strategies, the second time with one option changed, and
// checks each game came out the same; `check` looks further at the two results.
template <typename Change, typename Check>
void expectSameGames(int games, std::uint64_t seed, Change change, Check check) {
    const Tuning tuning = Tuning::Load(std::string(BERRYKEEP_SOURCE_ASSETS) + "/tuning.json");
    for (const char* strategy : {"greedy", "random"}) {
        SimulationOptions options;
        options.games = games;
        options.strategy = strategy;
        options.seed = seed;
        std::ostringstream errors;
        const SimulationResult first = Simulate(tuning, options, errors);
        change(options);
        const SimulationResult second = Simulate(tuning, options, errors);
        EXPECT_EQ(first.turns, second.turns) << strategy;
        EXPECT_EQ(first.scores, second.scores) << strategy;
        check(first, second, strategy);
        EXPECT_EQ(errors.str(), "");
    }
}

// Flying berries draw from the game's random source as they are released, frame by frame, so
// leaving out what nobody sees must leave every draw in its place.
TEST(SimulatorTest, EffectsLeftOutPlayTheSameGames) {
    expectSameGames(
        12, 5, [](SimulationOptions& options) { options.effectsShown = true; },
        [](const SimulationResult& unseen, const SimulationResult&, const char* strategy) {
            EXPECT_GT(unseen.totalTurns, 12 * 20) << strategy;
        });
}

// The checks build a copy of the board every turn (a chest rolls its bonus as it is built) and
// play every effect out to count what is left: none of it may reach the games being checked.
TEST(SimulatorTest, CheckedGamesAreTheGamesPlayedUnchecked) {
    expectSameGames(
        20, 3, [](SimulationOptions& options) { options.checkInvariants = true; },
        [](const SimulationResult&, const SimulationResult& checked, const char* strategy) {
            EXPECT_EQ(checked.invariantFailures, 0) << strategy;
        });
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
