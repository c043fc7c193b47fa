// Whole default games played through the built game's scripted mode, one move a turn chosen from
// the state it printed, with the game's invariants checked after every turn.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/persistence/Progress.h"
#include "platform/PreferenceStore.h"
#include "platform/store/SqlitePreferenceStore.h"
#include "support/PlayerData.h"
#include "support/ScriptRun.h"

namespace {

std::string cell(const std::string& board, int x, int y) {
    return board.substr(static_cast<std::size_t>(2 + 2 * (x * 5 + y)), 2);
}

// Harvest what is ripe, open chests, build a home with berries to spare, otherwise plant; skip
// when nothing can be used.
std::string chooseMove(const nlohmann::json& state) {
    const std::string board = state["board"];
    const int berries = state["crops"];
    auto first = [&](auto&& wanted) -> std::string {
        for (int x = 0; x < 5; ++x) {
            for (int y = 0; y < 5; ++y) {
                if (wanted(cell(board, x, y))) {
                    return std::to_string(x) + " " + std::to_string(y);
                }
            }
        }
        return "";
    };
    if (auto at = first([](const std::string& c) { return c == "13" || c[0] == '4'; });
        !at.empty()) {
        return "pull " + at;
    }
    if (berries >= 30) {
        if (auto at = first([](const std::string& c) { return c == "00"; }); !at.empty()) {
            return "pull " + at;
        }
    }
    if (auto at = first([](const std::string& c) { return c == "00"; }); !at.empty()) {
        return "tap " + at;
    }
    if (berries >= 15) {
        if (auto at = first([](const std::string& c) { return c[0] == '2' && c[1] < '3'; });
            !at.empty()) {
            return "pull " + at;
        }
    }
    return "button skip";
}

// The log names the temporary directory of each run.
nlohmann::json withoutLogs(nlohmann::json state) {
    state.erase("logs");
    return state;
}

void expectWellFormed(const nlohmann::json& state, const std::string& when) {
    const std::string board = state["board"];
    ASSERT_EQ(board.size(), 52u) << when;
    for (char c : board) {
        ASSERT_TRUE(c >= '0' && c <= '9') << when << ": " << board;
    }
    EXPECT_EQ(board.substr(0, 2), "55") << when;
    EXPECT_GE(state["crops"].get<int>(), 0) << when;
    for (const char* counter : {"score", "turns", "freeTurns", "commercialTurns"}) {
        EXPECT_GE(state[counter].get<int>(), 0) << when << " " << counter;
    }
}

class WholeGamesTest : public ::testing::TestWithParam<int> {};

TEST_P(WholeGamesTest, PlayedToTheEnd) {
    const std::string seed = std::to_string(GetParam());
    TempDir player;
    PreparePlayerPastTheTutorial(player.Path());

    auto run = [&](const std::string& script) {
        TempDir data;
        std::filesystem::copy(player.Path(), data.Path(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        ScriptRun result = ScriptRun::Headless(script, {"--data-dir", data.Path(), "--seed", seed});
        // The game saved at quit; starting it again continues from the saved values.
        ScriptRun again = ScriptRun::Headless("button start\ndump\n",
                                              {"--data-dir", data.Path(), "--seed", seed});
        return std::make_pair(std::move(result), std::move(again));
    };

    std::string script = "button start\ndump\n";
    nlohmann::json previous;
    constexpr int kMaxTurns = 400;
    bool over = false;
    for (int turn = 0; turn <= kMaxTurns && !over; ++turn) {
        auto [played, continued] = run(script);
        ASSERT_EQ(played.exitCode, 0) << played.errors;
        ASSERT_EQ(played.dumps.size(), static_cast<std::size_t>(turn + 1)) << played.errors;
        const nlohmann::json& state = played.dumps.back();
        const std::string when = "seed " + seed + " after turn " + std::to_string(turn);
        ASSERT_NO_FATAL_FAILURE(expectWellFormed(state, when));
        if (turn == 0) {
            EXPECT_EQ(state["crops"], 50) << when;
            EXPECT_EQ(state["freeTurns"], 5) << when;
        } else {
            // The same seed replays the same game.
            EXPECT_EQ(withoutLogs(played.dumps[static_cast<std::size_t>(turn - 1)]),
                      withoutLogs(previous))
                << when;
        }
        if (turn > 0 && state["isGameOver"].get<bool>()) {
            // The finished game went into the records, and its counters were handed over.
            EXPECT_EQ(state["bestTurns"].get<int>(), previous["turns"].get<int>() + 1) << when;
            EXPECT_GE(state["bestScore"].get<int>(), previous["score"].get<int>()) << when;
        } else if (turn > 0) {
            // Every chosen move ended a turn, and score is never taken away.
            ASSERT_EQ(state["turns"].get<int>(), previous["turns"].get<int>() + 1)
                << when << " " << previous.dump();
            EXPECT_GE(state["score"].get<int>(), previous["score"].get<int>()) << when;
        }
        over = state["isGameOver"].get<bool>();
        if (!over) {
            ASSERT_EQ(continued.dumps.size(), 1u) << continued.errors;
            const nlohmann::json& restored = continued.dumps.front();
            EXPECT_EQ(restored["board"], state["board"]) << when;
            for (const char* counter : {"score", "turns", "crops", "freeTurns"}) {
                EXPECT_EQ(restored[counter], state[counter]) << when << " " << counter;
            }
        }
        previous = state;
        script += chooseMove(state) + "\ndump\n";
    }
    EXPECT_TRUE(over) << "seed " << seed << " still going after " << kMaxTurns << " turns";
    EXPECT_EQ(previous["screen"], "menu");
}

INSTANTIATE_TEST_SUITE_P(Seeds, WholeGamesTest, ::testing::Values(3, 17, 2024));

}  // namespace
