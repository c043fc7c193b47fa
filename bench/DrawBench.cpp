#ifdef BERRYKEEP_HAS_SDL
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <memory>
#include <string>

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

// An X11 window drawn by SDL's OpenGL renderer, as on a desktop with a graphics card; here the
// display is whatever $DISPLAY names (bench/figures.py starts Xvfb, so Mesa draws on the CPU).
// False, and the benchmark skipped, without one.
bool openGl(benchmark::State& state, platform::SdlOptions& options) {
    if (getenv("DISPLAY") == nullptr) {
        state.SkipWithError("no display: bench/figures.py runs these under Xvfb");
        return false;
    }
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_RENDER_DRIVER", "opengl", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    options = {};
    options.vsync = false;
    options.fixedStep = 1.0f / 60.0f;
    return true;
}

std::string builtAssets() {
    return std::string(BERRYKEEP_BUILD_ASSETS);
}

// The baseline: the least a frame is, SDL clearing the window and presenting it, on the same
// offscreen window and software renderer the backend opens (as the bare SDL program does).
// SDL's X11 driver now and then fails to start again right after it was shut down ("x11 not
// available"), and every benchmark runs more than once: a few tries.
constexpr int kOpenTries = 5;

std::unique_ptr<platform::SdlBackend> openBackend(benchmark::State& state,
                                                  const platform::SdlOptions& options) {
    for (int i = 0; i < kOpenTries; ++i) {
        auto backend = std::make_unique<platform::SdlBackend>(builtAssets(), options);
        if (backend->IsOpen()) {
            return backend;
        }
        SDL_Delay(10);
    }
    state.SkipWithError((std::string("no window: ") + SDL_GetError()).c_str());
    return nullptr;
}

void emptyFrames(benchmark::State& state, Uint32 rendererFlags) {
    BareWindow bare;
    bool open = false;
    for (int i = 0; i < kOpenTries && !open; ++i) {
        open = bare.Open(rendererFlags);
        if (!open) {
            bare.Close();
            SDL_Delay(10);
        }
    }
    if (!open) {
        state.SkipWithError((std::string("no window: ") + SDL_GetError()).c_str());
        return;
    }
    for (auto _ : state) {
        bare.Present();
    }
    bare.Close();
}

void BM_EmptyFrame(benchmark::State& state) {
    offscreen();
    emptyFrames(state, SDL_RENDERER_SOFTWARE);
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
void drawnFrames(benchmark::State& state, const platform::SdlOptions& options) {
    const std::unique_ptr<platform::SdlBackend> opened = openBackend(state, options);
    if (opened == nullptr) {
        return;
    }
    platform::SdlBackend& backend = *opened;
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

// The same board drawn whole, as after a resize or when everything on it changes at once.
void wholeFrames(benchmark::State& state, const platform::SdlOptions& options) {
    const std::unique_ptr<platform::SdlBackend> opened = openBackend(state, options);
    if (opened == nullptr) {
        return;
    }
    platform::SdlBackend& backend = *opened;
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

void BM_DrawnFrame(benchmark::State& state) {
    drawnFrames(state, offscreen());
}
BENCHMARK(BM_DrawnFrame)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_WholeFrame(benchmark::State& state) {
    wholeFrames(state, offscreen());
}
BENCHMARK(BM_WholeFrame)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

// The same on SDL's OpenGL renderer, which keeps nothing across a present, in each of the
// backend's ways of drawing there: every drawn frame whole into a texture copied to the screen
// (the game's), only what changed into that texture, and every frame whole on the screen.
void BM_GlEmptyFrame(benchmark::State& state) {
    platform::SdlOptions options;
    if (openGl(state, options)) {
        emptyFrames(state, SDL_RENDERER_ACCELERATED);
    }
}
BENCHMARK(BM_GlEmptyFrame)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_GlDrawnFrame(benchmark::State& state, platform::SdlOptions::Unkept unkept) {
    platform::SdlOptions options;
    if (openGl(state, options)) {
        options.unkept = unkept;
        drawnFrames(state, options);
    }
}
BENCHMARK_CAPTURE(BM_GlDrawnFrame, whole_in_texture, platform::SdlOptions::Unkept::WholeInTexture)
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_GlDrawnFrame, part_in_texture, platform::SdlOptions::Unkept::PartInTexture)
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_GlDrawnFrame, whole_on_screen, platform::SdlOptions::Unkept::WholeOnScreen)
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void BM_GlWholeFrame(benchmark::State& state) {
    platform::SdlOptions options;
    if (openGl(state, options)) {
        wholeFrames(state, options);
    }
}
BENCHMARK(BM_GlWholeFrame)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
#endif
