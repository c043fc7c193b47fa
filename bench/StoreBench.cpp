#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/Log.h"
#include "platform/store/SqlitePreferenceStore.h"

namespace {

// A data directory holding what a player keeps: records, settings, statistics and a saved game.
class PlayerStore {
public:
    PlayerStore()
        : dir_(std::filesystem::temp_directory_path() /
               ("berrykeep-bench-store-" + std::to_string(::getpid()))) {
        platform::SqlitePreferenceStore store(dir_.string());
        store.Initialise();
        for (const char* key : {"BEST_SCORE", "BEST_TURNS", "STAT_SCORE", "STAT_TURNS",
                                "STAT_SAWCHEST", "STAT_BUILTCROPS", "STAT_BUILTHUMANS",
                                "STAT_CHESTLOOTED", "STAT_CASTLESBUILT", "STAT_DAMAGEDMONSTERS"}) {
            store.SetInt(key, 12345);
        }
        store.SetAll({{"SETTING_MUSIC", true},
                      {"SETTING_SOUNDS", true},
                      {"TUT_COMPLETEDTUTORIAL", true},
                      {"CONTINUE_GAMESTATE", std::string("55") + std::string(50, '2')},
                      {"CONTINUE_SCORE", 300},
                      {"CONTINUE_TURNS", 80},
                      {"CONTINUE_CROPS", 40},
                      {"CONTINUE_COMMERCIALTURNS", 10},
                      {"CONTINUE_FREETURNS", 0},
                      {"CONTINUE_ISTUTORIAL", false},
                      {"CONTINUE_ISGAMEOVER", false},
                      {"CONTINUE_CHESTSLOOTED", 3},
                      {"CONTINUE_CASTLESBUILT", 2},
                      {"CONTINUE_DAMAGEDMONSTERS", 40}});
    }
    ~PlayerStore() { std::filesystem::remove_all(dir_); }
    PlayerStore(const PlayerStore&) = delete;
    PlayerStore& operator=(const PlayerStore&) = delete;

    [[nodiscard]] std::string Directory() const { return dir_.string(); }

private:
    std::filesystem::path dir_;
};

// What the store costs the start: the lock, the key, the database with its full check, and
// the key tried on every value.
void BM_StoreStart(benchmark::State& state) {
    platform::LogCapture quiet;
    PlayerStore player;
    for (auto _ : state) {
        platform::SqlitePreferenceStore store(player.Directory());
        store.Initialise();
        benchmark::DoNotOptimize(store.IsSaving());
    }
}
BENCHMARK(BM_StoreStart)->Unit(benchmark::kMicrosecond);

// The reads of a start and of a dump on an open store: the records, the settings and whether a
// game is saved to continue.
void BM_StoreReads(benchmark::State& state) {
    platform::LogCapture quiet;
    PlayerStore player;
    platform::SqlitePreferenceStore store(player.Directory());
    store.Initialise();
    for (auto _ : state) {
        for (const char* key : {"BEST_SCORE", "BEST_TURNS", "CONTINUE_TURNS"}) {
            benchmark::DoNotOptimize(store.GetInt(key));
        }
        for (const char* key : {"SETTING_MUSIC", "SETTING_SOUNDS", "TUT_COMPLETEDTUTORIAL"}) {
            benchmark::DoNotOptimize(store.GetBool(key));
        }
        benchmark::DoNotOptimize(store.GetString("CONTINUE_GAMESTATE"));
        benchmark::DoNotOptimize(store.Contains("CONTINUE_ISGAMEOVER"));
    }
}
BENCHMARK(BM_StoreReads)->Unit(benchmark::kMicrosecond);

// The check alone, full against quick, on the same database.
void BM_StoreCheck(benchmark::State& state, const char* pragma) {
    platform::LogCapture quiet;
    PlayerStore player;
    const std::string path = player.Directory() + "/prefs.db";
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    for (auto _ : state) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, pragma, -1, &statement, nullptr);
        while (sqlite3_step(statement) == SQLITE_ROW) {
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close_v2(db);
}
BENCHMARK_CAPTURE(BM_StoreCheck, integrity_check, "PRAGMA integrity_check")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_StoreCheck, quick_check, "PRAGMA quick_check")->Unit(benchmark::kMicrosecond);

}  // namespace
