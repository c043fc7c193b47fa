#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

class Tuning;

struct SimulationOptions {
    int games = 100;
    std::string strategy = "greedy";  // "greedy" or "random"
    std::uint64_t seed = 1;
    std::string histogramPath;  // an SVG chart of the game lengths, when set
    bool checkInvariants = false;
    int turnLimit = 20000;  // a game still running then is cut short and reported
    // The pop-ups, bursts and flying berries nobody sees are left out unless this is set; a seed
    // plays the same games either way.
    bool effectsShown = false;
};

struct SimulationResult {
    std::vector<int> turns;   // per game
    std::vector<int> scores;  // per game
    long long totalTurns = 0;
    double seconds = 0;
    int invariantFailures = 0;
    int cutShort = 0;
};

// Plays default games through the real rules on the headless backend, without drawing.
// Returns the process's exit code (1 when an invariant broke, 2 when the chart could not be
// written).
int RunSimulation(const Tuning& tuning, const SimulationOptions& options, std::ostream& out,
                  std::ostream& err);
SimulationResult Simulate(const Tuning& tuning, const SimulationOptions& options,
                          std::ostream& err);

// The names the --strategy option takes.
[[nodiscard]] bool IsKnownStrategy(const std::string& name);
