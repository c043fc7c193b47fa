#include "app/CommandLine.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "app/AssetPaths.h"
#include "app/RunModes.h"
#include "app/Simulator.h"
#include "app/Tuning.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/store/DataDirectory.h"
#include "platform/store/SqlitePreferenceStore.h"

namespace {

constexpr const char* kUsage =
    "usage: berrykeep [--headless] [--data-dir DIR] [--seed N] [--script FILE]\n"
    "       berrykeep --simulate N [--strategy greedy|random] [--seed N] [--histogram FILE]\n"
    "                 [--check-invariants]\n"
    "       berrykeep --help | --version\n"
    "\n"
    "  --headless        run without a window; commands come from --script or standard input\n"
    "  --data-dir DIR    keep records, settings and the saved game in DIR\n"
    "                    (default: $XDG_DATA_HOME/berrykeep or ~/.local/share/berrykeep)\n"
    "  --seed N          seed the random numbers, so a game can be replayed\n"
    "  --script FILE     drive the game with the commands in FILE, one frame of 1/60 s a step\n"
    "  --simulate N      play N default games through the rules without drawing and print the\n"
    "                    spread of game length and score\n"
    "  --strategy NAME   how the simulated player moves: greedy (default) or random\n"
    "  --histogram FILE  also write the game lengths as an SVG chart\n"
    "  --check-invariants  check the board after every simulated turn\n"
    "  --help            show this text\n"
    "  --version         show the version\n";

struct Options {
    bool headless = false;
    bool help = false;
    bool version = false;
    std::optional<std::string> dataDir;
    std::optional<std::uint64_t> seed;
    std::optional<std::string> script;
    std::optional<int> simulate;
    std::optional<std::string> strategy;
    std::optional<std::string> histogram;
    bool checkInvariants = false;
};

struct UsageError {
    std::string message;
};

std::uint64_t parseWhole(std::string_view option, std::string_view text) {
    std::uint64_t value = 0;
    if (text.empty() || text.size() > 19) {
        throw UsageError{std::string(option) + " needs a whole number, not \"" + std::string(text) +
                         "\""};
    }
    for (char c : text) {
        if (c < '0' || c > '9') {
            throw UsageError{std::string(option) + " needs a whole number, not \"" +
                             std::string(text) + "\""};
        }
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return value;
}

Options parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                throw UsageError{std::string(arg) + " needs a value"};
            }
            return argv[++i];
        };
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg == "--data-dir") {
            options.dataDir = value();
        } else if (arg == "--seed") {
            options.seed = parseWhole(arg, value());
        } else if (arg == "--script") {
            options.script = value();
        } else if (arg == "--simulate") {
            const std::uint64_t games = parseWhole(arg, value());
            if (games < 1 || games > 10000000) {
                throw UsageError{"--simulate needs a number of games from 1 to 10000000"};
            }
            options.simulate = static_cast<int>(games);
        } else if (arg == "--strategy") {
            options.strategy = value();
            if (!IsKnownStrategy(*options.strategy)) {
                throw UsageError{"unknown strategy \"" + *options.strategy + "\" (greedy, random)"};
            }
        } else if (arg == "--histogram") {
            options.histogram = value();
        } else if (arg == "--check-invariants") {
            options.checkInvariants = true;
        } else {
            throw UsageError{"unknown option \"" + std::string(arg) + "\""};
        }
    }
    return options;
}

}  // namespace

int RunCommandLine(int argc, char** argv) {
    Options options;
    try {
        options = parse(argc, argv);
    } catch (const UsageError& error) {
        std::fprintf(stderr, "berrykeep: %s\n%s", error.message.c_str(), kUsage);
        return 2;
    }
    if (options.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (options.version) {
        std::printf("berrykeep %s\n", BERRYKEEP_VERSION);
        return 0;
    }

    if ((options.strategy || options.histogram || options.checkInvariants) && !options.simulate) {
        std::fprintf(
            stderr,
            "berrykeep: --strategy, --histogram and --check-invariants go with --simulate\n%s",
            kUsage);
        return 2;
    }
    const std::string assets = FindAssetsDirectory(argc > 0 ? argv[0] : nullptr);
    if (options.simulate) {
        SimulationOptions simulation;
        simulation.games = *options.simulate;
        simulation.seed = options.seed.value_or(1);
        simulation.strategy = options.strategy.value_or("greedy");
        simulation.histogramPath = options.histogram.value_or("");
        simulation.checkInvariants = options.checkInvariants;
        const Tuning tuning = Tuning::Load(FindTuningFile(assets));
        return RunSimulation(tuning, simulation, std::cout, std::cerr);
    }

    std::ifstream scriptFile;
    if (options.script) {
        scriptFile.open(*options.script);
        if (!scriptFile) {
            std::fprintf(stderr, "berrykeep: cannot read the script \"%s\"\n",
                         options.script->c_str());
            return 2;
        }
    }

    const std::uint64_t seed =
        options.seed ? *options.seed
                     : static_cast<std::uint64_t>(
                           std::chrono::steady_clock::now().time_since_epoch().count());
    platform::Random::Seed(seed);

    platform::SqlitePreferenceStore store(options.dataDir ? *options.dataDir
                                                          : platform::DefaultDataDirectory());
    platform::Preferences::Use(&store);

    int exitCode = 0;
    {
        const Tuning tuning = Tuning::Load(FindTuningFile(assets));
        std::istream& commands = options.script ? static_cast<std::istream&>(scriptFile) : std::cin;
        if (options.headless) {
            exitCode = RunHeadless(tuning, commands);
        } else {
            exitCode = RunDesktop(tuning, assets, options.script ? &commands : nullptr);
        }
    }
    platform::Preferences::Use(nullptr);
    return exitCode;
}
