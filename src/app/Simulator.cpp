#include "app/Simulator.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <ostream>
#include <random>

#include "app/GameScene.h"
#include "app/QuotedText.h"
#include "app/SimulatorStrategy.h"
#include "game/board/FieldBase.h"
#include "game/board/FieldManager.h"
#include "game/persistence/Progress.h"
#include "game/presentation/Menu.h"
#include "game/turns/TurnManager.h"
#include "platform/Backend.h"
#include "platform/Log.h"
#include "platform/MemoryPreferenceStore.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/headless/HeadlessBackend.h"

namespace {

// What must hold after every turn; returns the first broken rule, or empty.
std::string brokenInvariant(const platform::Scene& scene, const GameData& data) {
    if (data.crops < 0) {
        return "berries below 0: " + std::to_string(data.crops);
    }
    const std::string board = GameData::FieldsToString(data.fields);
    if (board.size() != 52) {
        return "board string of " + std::to_string(board.size()) + " characters: " + board;
    }
    for (char c : board) {
        if (c < '0' || c > '9') {
            return "board string with a cell that is not a single digit: " + board;
        }
    }
    if (scene.FindAll<FieldManager>().size() != 1 || scene.FindAll<TurnManager>().size() != 1 ||
        scene.FindAll<Menu>().size() != 1) {
        return "not exactly one board controller, turn pipeline and menu";
    }
    return {};
}

// Reading the board string back must give the same board. The copy's tiles are thrown away
// before they see a frame, and what their building drew (a chest rolls its bonus) is put back,
// so a checked run plays the very games an unchecked one plays.
std::string brokenRoundTrip(platform::Scene& scene, const GameData& data) {
    const std::string board = GameData::FieldsToString(data.fields);
    const platform::LogSilence quiet;
    const platform::Random::Position before = platform::Random::Save();
    const FieldGrid copy = GameData::StringToFields(board);
    const std::string back = GameData::FieldsToString(copy);
    copy.ForEach(
        [&scene](FieldBase& field, int, int) { scene.DestroyImmediate(field.gameObject()); });
    platform::Random::Restore(before);
    return back == board ? std::string() : "board string reads back as " + back + ", not " + board;
}

// Effects still in flight end by themselves within seconds.
void settle(platform::Scene& scene, platform::Backend& backend) {
    for (int frame = 0; frame < 360; ++frame) {
        platform::RunFrame(scene, backend);
    }
}

// A store as a returning player's, past the tutorial, for the simulator's scenes.
void useStore(platform::MemoryPreferenceStore& store) {
    platform::Preferences::Use(&store);
    store.Initialise();
    Progress::FirstTimeSetup();
    Progress::SetCompletedTutorial(true);
    Progress::AddStatTurns(1);
}

// The objects of a first game's scene once every effect has played out: what every later game
// must come back to, or something leaked. Built on a scene and a store of its own after the
// games, since running its frames among them would change what they draw.
std::size_t settledFirstGameObjects(const Tuning& tuning, bool effectsShown) {
    platform::MemoryPreferenceStore store;
    useStore(store);
    std::size_t objects = 0;
    {
        platform::Scene scene;
        platform::HeadlessBackend backend;
        const GameSceneParts parts = BuildGameScene(scene, tuning);
        parts.fieldManager->effectsShown = effectsShown;
        parts.fieldManager->ExitStartScreen();
        platform::RunFrame(scene, backend);
        platform::RunFrame(scene, backend);
        settle(scene, backend);
        objects = scene.ObjectCount();
    }
    platform::Preferences::Use(nullptr);
    return objects;
}

int percentile(std::vector<int> values, double p) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t index =
        static_cast<std::size_t>(p / 100.0 * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

// Tells whether the whole chart was written.
bool writeHistogram(const std::string& path, const std::vector<int>& turns,
                    const std::string& title) {
    const int bins = 30;
    const int highest =
        turns.empty() ? 1 : std::max(1, *std::max_element(turns.begin(), turns.end()));
    const double width = static_cast<double>(highest + 1) / bins;
    std::vector<int> counts(bins, 0);
    for (int t : turns) {
        counts[std::min(bins - 1, static_cast<int>(t / width))] += 1;
    }
    const int tallest = std::max(1, *std::max_element(counts.begin(), counts.end()));
    std::ofstream svg(path);
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"640\" height=\"360\" "
           "font-family=\"sans-serif\" font-size=\"12\">\n"
        << "<rect width=\"640\" height=\"360\" fill=\"#fbf3e4\"/>\n"
        << "<text x=\"320\" y=\"24\" text-anchor=\"middle\" font-size=\"16\">" << title
        << "</text>\n";
    for (int i = 0; i < bins; ++i) {
        const double h = 260.0 * counts[i] / tallest;
        svg << "<rect x=\"" << 40 + i * 19 << "\" y=\"" << 310 - h << "\" width=\"17\" height=\""
            << h << "\" fill=\"#c8392b\"><title>" << static_cast<int>(i * width) << "-"
            << static_cast<int>((i + 1) * width) - 1 << ": " << counts[i] << "</title></rect>\n";
    }
    svg << "<line x1=\"38\" y1=\"310\" x2=\"612\" y2=\"310\" stroke=\"#3b2a1f\"/>\n"
        << "<text x=\"40\" y=\"330\">0</text><text x=\"612\" y=\"330\" text-anchor=\"end\">"
        << highest << " turns</text>\n"
        << "<text x=\"34\" y=\"54\" text-anchor=\"end\">" << tallest << "</text>\n</svg>\n";
    svg.close();
    return !svg.fail();
}

}  // namespace

bool IsKnownStrategy(const std::string& name) {
    return MakeStrategy(name, 0) != nullptr;
}

SimulationResult Simulate(const Tuning& tuning, const SimulationOptions& options,
                          std::ostream& err) {
    SimulationResult result;
    // The rules' own log lines are not the simulator's output; a line or two a turn, they are
    // dropped as they come rather than kept for the whole run.
    const platform::LogSilence quiet;
    platform::MemoryPreferenceStore store;
    useStore(store);

    platform::Random::Seed(options.seed);
    std::unique_ptr<Strategy> strategy = MakeStrategy(options.strategy, options.seed);
    const auto started = std::chrono::steady_clock::now();
    std::size_t objectsAfterGames = 0;
    {
        platform::Scene scene;
        platform::HeadlessBackend backend;
        const GameSceneParts parts = BuildGameScene(scene, tuning);
        FieldManager& manager = *parts.fieldManager;
        // Nothing is drawn here, so the effects nobody sees are not made.
        manager.effectsShown = options.effectsShown;
        manager.ExitStartScreen();
        platform::RunFrame(scene, backend);

        for (int game = 0; game < options.games; ++game) {
            if (game > 0) {
                manager.StartNewGame();
            }
            platform::RunFrame(scene, backend);
            GameData* data = manager.ReadGameData();
            // Game over hands the counters to the statistics and clears them, so a game's length
            // and score are read from what the statistics gained.
            const int statTurnsBefore = Progress::GetStatTurns();
            const int statScoreBefore = Progress::GetStatScore();
            int turns = 0;
            while (!data->isGameOver) {
                if (turns >= options.turnLimit) {
                    ++result.cutShort;
                    break;
                }
                const Move move = strategy->Choose(manager);
                if (move.field == nullptr || !manager.PlayAction(*move.field, move.action)) {
                    manager.AdvanceToNextTurn();
                }
                platform::RunFrame(scene, backend);
                ++turns;
                if (options.checkInvariants) {
                    std::string broken = brokenInvariant(scene, *data);
                    if (broken.empty()) {
                        broken = brokenRoundTrip(scene, *data);
                    }
                    if (!broken.empty()) {
                        err << "game " << game << ", turn " << data->turns << ": " << broken
                            << "\n";
                        ++result.invariantFailures;
                    }
                }
            }
            const int played =
                data->isGameOver ? Progress::GetStatTurns() - statTurnsBefore : data->turns;
            const int scored =
                data->isGameOver ? Progress::GetStatScore() - statScoreBefore : data->score;
            result.turns.push_back(played);
            result.scores.push_back(scored);
            result.totalTurns += played;
        }
        if (options.checkInvariants) {
            // One more game started after them all, looked at once its effects have played out.
            manager.StartNewGame();
            platform::RunFrame(scene, backend);
            settle(scene, backend);
            objectsAfterGames = scene.ObjectCount();
        }
    }
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    platform::Preferences::Use(nullptr);
    if (options.checkInvariants) {
        const std::size_t expected = settledFirstGameObjects(tuning, options.effectsShown);
        if (objectsAfterGames != expected) {
            err << "after " << options.games << " games: " << objectsAfterGames
                << " scene objects at a new game's start, not " << expected << "\n";
            ++result.invariantFailures;
        }
    }
    return result;
}

int RunSimulation(const Tuning& tuning, const SimulationOptions& options, std::ostream& out,
                  std::ostream& err) {
    const SimulationResult r = Simulate(tuning, options, err);
    auto row = [&](const char* name, const std::vector<int>& v) {
        char line[160];
        std::snprintf(line, sizeof line,
                      "%-6s  p10 %6d  p25 %6d  p50 %6d  p75 %6d  p90 %6d  max %6d\n", name,
                      percentile(v, 10), percentile(v, 25), percentile(v, 50), percentile(v, 75),
                      percentile(v, 90), percentile(v, 100));
        out << line;
    };
    out << "games   " << r.turns.size() << " (" << options.strategy << ", seed " << options.seed
        << ")\n";
    row("turns", r.turns);
    row("score", r.scores);
    char speed[120];
    std::snprintf(speed, sizeof speed, "speed   %.0f turns per second, %.2f s in all\n",
                  r.seconds > 0 ? static_cast<double>(r.totalTurns) / r.seconds : 0.0, r.seconds);
    out << speed;
    if (r.cutShort > 0) {
        out << "cut short at " << options.turnLimit << " turns: " << r.cutShort << " games\n";
    }
    if (options.checkInvariants) {
        out << "invariants broken: " << r.invariantFailures << "\n";
    }
    if (!options.histogramPath.empty() &&
        !writeHistogram(options.histogramPath, r.turns,
                        "Game length, " + std::to_string(r.turns.size()) + " games, " +
                            options.strategy + " strategy")) {
        err << "berrykeep: could not write the histogram to " << QuotedText(options.histogramPath)
            << "\n";
        return 2;
    }
    return r.invariantFailures > 0 ? 1 : 0;
}
