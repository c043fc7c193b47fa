#include "app/CommandLine.h"

#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "app/AssetPaths.h"
#include "app/QuotedText.h"
#include "app/RunModes.h"
#include "app/ScriptAhead.h"
#include "app/ScriptRecorder.h"
#include "app/Simulator.h"
#include "app/StopSignals.h"
#include "app/Tuning.h"
#include "app/WindowPlace.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/store/DataDirectory.h"
#include "platform/store/SqlitePreferenceStore.h"

namespace {

constexpr const char* kUsage =
    "usage: berrykeep [--headless] [--data-dir DIR] [--seed N] [--script FILE] [--window WxH]\n"
    "                 [--record FILE]\n"
    "       berrykeep --simulate N [--strategy greedy|random] [--seed N] [--histogram FILE]\n"
    "                 [--check-invariants]\n"
    "       berrykeep --help | --version\n"
    "\n"
    "  --headless        run without a window; commands come from --script or standard input\n"
    "  --data-dir DIR    keep records, settings and the saved game in DIR\n"
    "                    (default: $XDG_DATA_HOME/berrykeep or ~/.local/share/berrykeep)\n"
    "  --seed N          seed the random numbers, so a game can be replayed\n"
    "  --script FILE     drive the game with the commands in FILE, one frame of 1/60 s a step\n"
    "  --record FILE     write what is played to FILE as a script that replays the same game\n"
    "  --window WxH      open the window W by H screen points (else as large and where it was\n"
    "                    when the game last closed)\n"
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
    std::optional<WindowSize> window;
    std::optional<std::string> record;
    std::optional<int> simulate;
    std::optional<std::string> strategy;
    std::optional<std::string> histogram;
    bool checkInvariants = false;
};

struct UsageError {
    std::string message;
};

// Any whole number from 0 to the largest unsigned 64-bit one.
std::uint64_t parseWhole(std::string_view option, std::string_view text) {
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) {
        throw UsageError{std::string(option) + " needs a whole number from 0 to " +
                         std::to_string(UINT64_MAX) + ", not " + QuotedText(text)};
    }
    return value;
}

// Why a file cannot be written at `path`, or nothing when it looks as if it can. Asked before a
// long run, so that its result is not lost at the end.
std::string cannotWrite(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (fs::is_directory(path, error)) {
        return "it is a directory";
    }
    const fs::path parent = fs::path(path).has_parent_path() ? fs::path(path).parent_path() : ".";
    if (!fs::is_directory(parent, error)) {
        return "there is no directory " + QuotedText(parent.string());
    }
    const bool exists = fs::exists(path, error);
    if (::access(exists ? path.c_str() : parent.c_str(), W_OK) != 0) {
        return exists ? "the file may not be written" : "the directory may not be written";
    }
    return {};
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
        } else if (arg == "--record") {
            options.record = value();
        } else if (arg == "--window") {
            const std::string size = value();
            options.window = ParseWindowSize(size);
            if (!options.window) {
                throw UsageError{"--window needs a size as WxH, each from " +
                                 std::to_string(kSmallestWindowSide) + " to " +
                                 std::to_string(kLargestWindowSide) + " (like 540x960), not " +
                                 QuotedText(size)};
            }
        } else if (arg == "--simulate") {
            const std::uint64_t games = parseWhole(arg, value());
            if (games < 1 || games > 10000000) {
                throw UsageError{"--simulate needs a number of games from 1 to 10000000"};
            }
            options.simulate = static_cast<int>(games);
        } else if (arg == "--strategy") {
            options.strategy = value();
            if (!IsKnownStrategy(*options.strategy)) {
                throw UsageError{"unknown strategy " + QuotedText(*options.strategy) +
                                 " (greedy, random)"};
            }
        } else if (arg == "--histogram") {
            options.histogram = value();
        } else if (arg == "--check-invariants") {
            options.checkInvariants = true;
        } else {
            throw UsageError{"unknown option " + QuotedText(arg)};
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
    if (options.simulate && (options.script || options.dataDir)) {
        std::fprintf(stderr,
                     "berrykeep: --script and --data-dir go with the game, not with --simulate\n%s",
                     kUsage);
        return 2;
    }
    if (options.record && options.simulate) {
        std::fprintf(stderr, "berrykeep: --record goes with the game, not with --simulate\n%s",
                     kUsage);
        return 2;
    }
    std::ofstream recordFile;
    if (options.record) {
        if (const std::string problem = cannotWrite(*options.record); !problem.empty()) {
            std::fprintf(stderr, "berrykeep: cannot write the recording %s: %s\n",
                         QuotedText(*options.record).c_str(), problem.c_str());
            return 2;
        }
    }
    if (options.window && (options.headless || options.simulate)) {
        std::fprintf(stderr, "berrykeep: --window goes with the game in a window\n%s", kUsage);
        return 2;
    }
    if (options.histogram) {
        if (const std::string problem = cannotWrite(*options.histogram); !problem.empty()) {
            std::fprintf(stderr, "berrykeep: cannot write the histogram %s: %s\n",
                         QuotedText(*options.histogram).c_str(), problem.c_str());
            return 2;
        }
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
        // A directory opens like a file but reads as nothing.
        std::error_code error;
        if (std::filesystem::is_directory(*options.script, error)) {
            std::fprintf(stderr, "berrykeep: the script %s is a directory\n",
                         QuotedText(*options.script).c_str());
            return 2;
        }
        scriptFile.open(*options.script);
        if (!scriptFile) {
            std::fprintf(stderr, "berrykeep: cannot read the script %s\n",
                         QuotedText(*options.script).c_str());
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
    // One copy of the game per data directory: a second would overwrite what the first saves.
    if (store.ClaimDirectory() == platform::SqlitePreferenceStore::Claim::InUse) {
        const std::string holder =
            store.LockHolder() > 0 ? " (process " + std::to_string(store.LockHolder()) + ")" : "";
        const std::string message = "another copy of the game" + holder +
                                    " is running with the data directory " + store.Directory() +
                                    "; close it first, or give this one another --data-dir.";
        std::fprintf(stderr, "berrykeep: %s\n", message.c_str());
        if (!options.headless && options.script == std::nullopt) {
            ShowDesktopMessage("Berry Keep is already running: " + message);
        }
        return 1;
    }
    platform::Preferences::Use(&store);
    CatchStopSignals();
    // Opened only once the game will run, so a refused start leaves no empty recording.
    std::optional<ScriptRecorder> recorder;
    if (options.record) {
        recordFile.open(*options.record, std::ios::trunc);
        if (!recordFile) {
            std::fprintf(stderr, "berrykeep: cannot write the recording %s\n",
                         QuotedText(*options.record).c_str());
            platform::Preferences::Use(nullptr);
            return 2;
        }
        recorder.emplace(recordFile);
    }
    ScriptRecorder* recording = recorder ? &*recorder : nullptr;

    int exitCode = 0;
    {
        std::istream& commands = options.script ? static_cast<std::istream&>(scriptFile) : std::cin;
        // In a window the store opens while the window does, unless the script plays on a
        // recorded state, which never touches the player's store.
        std::optional<ScriptAhead> ahead;
        if (!options.headless && options.script) {
            ahead.emplace(commands);
        }
        if (!options.headless && (!ahead || !ahead->StartsWithAState())) {
            store.InitialiseAhead();
        }
        const Tuning tuning = Tuning::Load(FindTuningFile(assets));
        if (options.headless) {
            exitCode = RunHeadless(tuning, commands, recording);
        } else {
            exitCode = RunDesktop(tuning, assets, ahead ? &ahead->Script() : nullptr,
                                  {options.window, store.Directory()}, recording);
        }
    }
    platform::Preferences::Use(nullptr);
    return exitCode;
}
