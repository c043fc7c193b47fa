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
#include "app/Tuning.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/store/DataDirectory.h"
#include "platform/store/SqlitePreferenceStore.h"

namespace {

constexpr const char* kUsage =
    "usage: berrykeep [--headless] [--data-dir DIR] [--seed N] [--script FILE]\n"
    "       berrykeep --help | --version\n"
    "\n"
    "  --headless        run without a window; commands come from --script or standard input\n"
    "  --data-dir DIR    keep records, settings and the saved game in DIR\n"
    "                    (default: $XDG_DATA_HOME/berrykeep or ~/.local/share/berrykeep)\n"
    "  --seed N          seed the random numbers, so a game can be replayed\n"
    "  --script FILE     drive the game with the commands in FILE, one frame of 1/60 s a step\n"
    "  --help            show this text\n"
    "  --version         show the version\n";

struct Options {
    bool headless = false;
    bool help = false;
    bool version = false;
    std::optional<std::string> dataDir;
    std::optional<std::uint64_t> seed;
    std::optional<std::string> script;
};

struct UsageError {
    std::string message;
};

std::uint64_t parseSeed(std::string_view text) {
    std::uint64_t value = 0;
    if (text.empty() || text.size() > 19) {
        throw UsageError{"--seed needs a whole number, not \"" + std::string(text) + "\""};
    }
    for (char c : text) {
        if (c < '0' || c > '9') {
            throw UsageError{"--seed needs a whole number, not \"" + std::string(text) + "\""};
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
            options.seed = parseSeed(value());
        } else if (arg == "--script") {
            options.script = value();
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

    const std::string assets = FindAssetsDirectory(argc > 0 ? argv[0] : nullptr);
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
