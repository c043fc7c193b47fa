#ifdef BERRYKEEP_HAS_SDL
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include "BenchScene.h"
#include "bare/BareWindow.h"
#include "game/board/GameData.h"
#include "game/tutorial/Restriction.h"
#include "platform/sdl/SdlBackend.h"

namespace {

// SDL's offscreen driver with its software renderer: the same backend the player's window uses,
// without a display.
platform::SdlOptions offscreen() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    platform::SdlOptions options;
    options.windowless = true;
    options.fixedStep = 1.0f / 60.0f;
    return options;
}

std::string builtAssets() {
    return std::string(BERRYKEEP_BUILD_ASSETS);
}

// The baseline: the least a frame is, SDL clearing the window and presenting it, on the same
// offscreen window and software renderer the backend opens (as the bare SDL program does).
void BM_EmptyFrame(benchmark::State& state) {
    offscreen();
    BareWindow bare;
    if (!bare.Open()) {
        state.SkipWithError("no offscreen window");
        return;
    }
    for (auto _ : state) {
        bare.Present();
    }
    bare.Close();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

// The backend's own empty frame, for comparison: its background is filled without SDL's fill.
void BM_EmptySceneFrame(benchmark::State& state) {
    platform::SdlBackend backend(builtAssets(), offscreen());
    platform::Scene scene;
    for (auto _ : state) {
        backend.RedrawNextFrame();
        platform::RunFrame(scene, backend);
    }
}
BENCHMARK(BM_EmptySceneFrame)
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// A drawn frame of a mid-game board in play, as the game draws it: a move every second (a
// tile planted, harvested, built or upgraded, then the turn's monsters, popups, particles and
// berries flying), and between moves the board's own animations. Frames that change nothing
// are not drawn; their cost (the scene's logic) is counted with the next drawn frame.
void BM_DrawnFrame(benchmark::State& state) {
    platform::SdlBackend backend(builtAssets(), offscreen());
    BenchScene bench;
    bench.LoadBoard(kMidGameBoard);
    for (int i = 0; i < 120; ++i) {
        platform::RunFrame(bench.Scene(), backend);  // textures and texts are cached from here on
    }
    long frame = 0;
    int move = 0;
    double redrawn = 0;
    double wholes = 0;
    for (auto _ : state) {
        do {
            if (++frame % 60 == 0) {
                // Reloaded now and then, so the game never ends; that frame counts too.
                if (++move % 12 == 0) {
                    bench.LoadBoard(kMidGameBoard);
                }
                const int cell = move * 7 % 25;
                if (FieldBase* field =
                        bench.Manager().ReadGameData()->fields.Get(cell % 5, cell / 5)) {
                    bench.Manager().PlayAction(*field, move % 3 == 0
                                                           ? Restriction::ActionType::Raise
                                                           : Restriction::ActionType::Tap);
                }
            }
            platform::RunFrame(bench.Scene(), backend);
        } while (!backend.LastFrameChanged());
        redrawn += backend.LastRedrawnShare();
        wholes += backend.LastRedrawnShare() >= 1 ? 1 : 0;
    }
    state.counters["redrawn"] = redrawn / static_cast<double>(state.iterations());
    state.counters["wholes"] = wholes / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DrawnFrame)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

// The same board drawn whole, as after a resize or when everything on it changes at once.
void BM_WholeFrame(benchmark::State& state) {
    platform::SdlBackend backend(builtAssets(), offscreen());
    BenchScene bench;
    bench.LoadBoard(kMidGameBoard);
    for (int i = 0; i < 120; ++i) {
        platform::RunFrame(bench.Scene(), backend);
    }
    for (auto _ : state) {
        backend.RedrawNextFrame();
        platform::RunFrame(bench.Scene(), backend);
    }
}
BENCHMARK(BM_WholeFrame)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
#endif
