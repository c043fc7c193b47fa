#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>

#include "BenchScene.h"
#include "app/SimulatorStrategy.h"
#include "platform/store/SqlitePreferenceStore.h"

namespace {

// The turns and the pause taken off them are the median of a few runs of a fixed amount of work,
// so a burst of load on a shared machine moves one run and not the figure.
constexpr int kRuns = 5;

// One whole turn cycle: the end of the turn, spawning, and the preparation of the next.
void BM_TurnCycle(benchmark::State& state) {
    BenchScene bench;
    for (auto _ : state) {
        state.PauseTiming();
        bench.LoadBoard(kMidGameBoard);
        state.ResumeTiming();
        bench.Manager().AdvanceToNextTurn();
    }
}
BENCHMARK(BM_TurnCycle)->Iterations(10000)->Repetitions(kRuns)->ReportAggregatesOnly(true);

// One turn as the balance simulator plays it: the greedy player's choice, the action and its
// turn cycle, then the one frame the simulator runs after each turn, in which the berries still
// flying from the turns before move on. Like the simulator it makes no effects nobody sees.
void BM_SimulatedTurn(benchmark::State& state) {
    BenchScene bench;
    bench.Manager().effectsShown = false;
    const std::unique_ptr<Strategy> greedy = MakeStrategy("greedy", 7);
    for (auto _ : state) {
        state.PauseTiming();
        bench.LoadBoardStill(kMidGameBoard);
        state.ResumeTiming();
        const Move move = greedy->Choose(bench.Manager());
        if (move.field == nullptr || !bench.Manager().PlayAction(*move.field, move.action)) {
            bench.Manager().AdvanceToNextTurn();
        }
        bench.Frame();
    }
}
BENCHMARK(BM_SimulatedTurn)->Iterations(10000)->Repetitions(kRuns)->ReportAggregatesOnly(true);

// Pausing and resuming the timers alone: the two turns above pay it in every iteration, as
// their clock reads fall partly inside the timing, and the figures take it off them.
void BM_PausedTimer(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PausedTimer)->Iterations(200000)->Repetitions(kRuns)->ReportAggregatesOnly(true);

// One frame of the whole scene while nothing is pressed.
void BM_IdleFrame(benchmark::State& state) {
    BenchScene bench;
    bench.LoadBoard(kMidGameBoard);
    for (int i = 0; i < 120; ++i) {
        bench.Frame();  // let the pop-ins and easing settle
    }
    for (auto _ : state) {
        bench.Frame();
    }
}
BENCHMARK(BM_IdleFrame);

void BM_BoardStringWrite(benchmark::State& state) {
    BenchScene bench;
    bench.LoadBoard(kMidGameBoard);
    const GameData& data = *bench.Manager().ReadGameData();
    for (auto _ : state) {
        benchmark::DoNotOptimize(GameData::FieldsToString(data.fields));
    }
}
BENCHMARK(BM_BoardStringWrite);

// Reading builds the tiles, so this is the cost of restoring a saved board.
void BM_BoardStringRead(benchmark::State& state) {
    BenchScene bench;
    for (auto _ : state) {
        const FieldGrid fields = GameData::StringToFields(kMidGameBoard);
        state.PauseTiming();
        fields.ForEach([&](FieldBase& field, int, int) {
            bench.Scene().DestroyImmediate(field.gameObject());
        });
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BoardStringRead);

// One save of the game in progress to the real store on disk (durable: it waits for the disk).
void BM_SetContinueOnDisk(benchmark::State& state) {
    BenchScene bench;
    bench.LoadBoard(kMidGameBoard);
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("berrykeep-bench-" + std::to_string(::getpid()));
    {
        platform::SqlitePreferenceStore store(dir.string());
        platform::Preferences::Use(&store);
        store.Initialise();
        for (auto _ : state) {
            Progress::SetContinue(bench.Manager().ReadGameData());
        }
        platform::Preferences::Use(nullptr);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SetContinueOnDisk)->Unit(benchmark::kMicrosecond);

}  // namespace
