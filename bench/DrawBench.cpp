#ifdef BERRYKEEP_HAS_SDL
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include "BenchScene.h"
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

// The baseline: clearing the frame and presenting it, with nothing in the scene.
void BM_EmptyFrame(benchmark::State& state) {
    platform::SdlBackend backend(builtAssets(), offscreen());
    platform::Scene scene;
    for (auto _ : state) {
        backend.RedrawNextFrame();
        platform::RunFrame(scene, backend);
    }
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

// One drawn frame of a mid-game board with every display of the game.
void BM_DrawnFrame(benchmark::State& state) {
    platform::SdlBackend backend(builtAssets(), offscreen());
    BenchScene bench;
    bench.LoadBoard(kMidGameBoard);
    for (int i = 0; i < 120; ++i) {
        platform::RunFrame(bench.Scene(), backend);  // textures and texts are cached from here on
    }
    for (auto _ : state) {
        // Drawn in full every time, though a still board would not be drawn again at all.
        backend.RedrawNextFrame();
        platform::RunFrame(bench.Scene(), backend);
    }
}
BENCHMARK(BM_DrawnFrame)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
#endif
