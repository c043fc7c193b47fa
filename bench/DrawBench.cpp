#ifdef BERRYKEEP_HAS_SDL
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BenchScene.h"
#include "bare/BareWindow.h"
#include "game/board/GameData.h"
#include "game/tutorial/Restriction.h"
#include "platform/sdl/RedrawRegions.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlTexts.h"
#include "platform/sdl/SdlTextures.h"

namespace {

// The drawing is measured at a phone's size and at twice that, the window's pixels each time.
void windowSizes(benchmark::internal::Benchmark* b) {
    b->Args({540, 960})->Args({1080, 1920});
}

// Every drawing figure is the median of a few runs of a fixed amount of work, after that work
// has been done once: pictures made at their sizes, caches warm. On a loaded machine a figure
// then holds from run to run.
constexpr int kRuns = 5;

// SDL's offscreen driver with its software renderer: the same backend the player's window uses,
// without a display.
platform::SdlOptions offscreen(const benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    platform::SdlOptions options;
    options.windowless = true;
    options.fixedStep = 1.0f / 60.0f;
    options.width = static_cast<int>(state.range(0));
    options.height = static_cast<int>(state.range(1));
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

std::size_t windowBytes(const benchmark::State& state) {
    return static_cast<std::size_t>(state.range(0) * state.range(1)) * 4;
}

// The floors: writing every pixel of the window once, and copying a whole window's pixels.
void BM_Memset(benchmark::State& state) {
    std::vector<unsigned char> pixels(windowBytes(state), 1);
    unsigned char value = 0;
    for (auto _ : state) {
        std::memset(pixels.data(), ++value, pixels.size());
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Memset)
    ->Apply(windowSizes)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(2000)
    ->Repetitions(kRuns)
    ->ReportAggregatesOnly(true);

void BM_Memcpy(benchmark::State& state) {
    std::vector<unsigned char> from(windowBytes(state), 1), to(windowBytes(state), 2);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), to.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Memcpy)
    ->Apply(windowSizes)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(2000)
    ->Repetitions(kRuns)
    ->ReportAggregatesOnly(true);

// Working out where a frame is drawn again after N drawers changed, all over the view: the
// cost grows with N, not with its square.
void BM_PlanRedraw(benchmark::State& state) {
    const int changed = static_cast<int>(state.range(0));
    std::vector<platform::DrawnLook> before, now;
    std::uint32_t seed = 12345;
    auto next = [&](int below) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(below));
    };
    for (int i = 0; i < changed; ++i) {
        const platform::PixelRect at{next(520), next(940), 4 + next(12), 4 + next(12)};
        before.push_back(
            {static_cast<std::uint64_t>(i), at, i % 5 == 0, static_cast<std::uint64_t>(i)});
        now.push_back({static_cast<std::uint64_t>(i + changed), at, i % 5 == 0,
                       static_cast<std::uint64_t>(i)});
    }
    std::vector<platform::PixelRect> regions;
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::PlanRedraw(before, now, {0, 0, 540, 960}, regions));
    }
    state.SetComplexityN(changed);
}
BENCHMARK(BM_PlanRedraw)->RangeMultiplier(4)->Range(16, 1024)->Complexity();

// SDL clearing the window and presenting it, on the same window and renderer the backend
// opens (as the bare SDL program does).
void emptyFrames(benchmark::State& state, Uint32 rendererFlags, int width, int height) {
    BareWindow bare;
    bool open = false;
    for (int i = 0; i < kOpenTries && !open; ++i) {
        open = bare.Open(rendererFlags, width, height);
        if (!open) {
            bare.Close();
            SDL_Delay(10);
        }
    }
    if (!open) {
        state.SkipWithError((std::string("no window: ") + SDL_GetError()).c_str());
        return;
    }
    for (int i = 0; i < 100; ++i) {
        bare.Present();
    }
    for (auto _ : state) {
        bare.Present();
    }
    bare.Close();
}

void BM_EmptyFrame(benchmark::State& state) {
    offscreen(state);
    emptyFrames(state, SDL_RENDERER_SOFTWARE, static_cast<int>(state.range(0)),
                static_cast<int>(state.range(1)));
}
BENCHMARK(BM_EmptyFrame)
    ->Apply(windowSizes)
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime()
    ->Iterations(500)
    ->Repetitions(kRuns)
    ->ReportAggregatesOnly(true);

// The backend's own empty frame, for comparison: its background is filled without SDL's fill.
void BM_EmptySceneFrame(benchmark::State& state) {
    platform::SdlBackend backend(builtAssets(), offscreen(state));
    platform::Scene scene;
    for (int i = 0; i < 100; ++i) {
        backend.RedrawNextFrame();
        platform::RunFrame(scene, backend);
    }
    for (auto _ : state) {
        backend.RedrawNextFrame();
        platform::RunFrame(scene, backend);
    }
}
BENCHMARK(BM_EmptySceneFrame)
    ->Apply(windowSizes)
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime()
    ->Iterations(1000)
    ->Repetitions(kRuns)
    ->ReportAggregatesOnly(true);

// The mid-game board in play, as the game draws it: a move every second (a tile planted,
// harvested, built or upgraded, then the turn's monsters, popups, particles and berries flying)
// and between moves the board's own animations, twelve moves from the same board. Frames that
// change nothing are not drawn; their cost (the scene's logic) is counted with the drawn ones.
class PlayedBoard {
public:
    static constexpr int kFramesAMove = 60;

    // Twelve moves; fewer where a frame costs so much that twelve would take minutes.
    PlayedBoard(benchmark::State& state, const platform::SdlOptions& options, int moves = 12)
        : opened_(openBackend(state, options)), moves_(moves) {}

    [[nodiscard]] bool IsOpen() const { return opened_ != nullptr; }
    // The moves from the board as loaded; returns how many frames were drawn.
    int Play() {
        bench_.LoadBoard(kMidGameBoard);
        int drawn = 0;
        for (int move = 1; move <= moves_; ++move) {
            for (int frame = 0; frame < kFramesAMove; ++frame) {
                platform::RunFrame(bench_.Scene(), *opened_);
                if (opened_->LastFrameChanged()) {
                    ++drawn;
                    redrawn_ += opened_->LastRedrawnShare();
                }
            }
            const int cell = move * 7 % 25;
            if (FieldBase* field =
                    bench_.Manager().ReadGameData()->fields.Get(cell % 5, cell / 5)) {
                bench_.Manager().PlayAction(*field, move % 3 == 0 ? Restriction::ActionType::Raise
                                                                  : Restriction::ActionType::Tap);
            }
        }
        return drawn;
    }
    [[nodiscard]] double RedrawnShare(int drawn) const { return drawn > 0 ? redrawn_ / drawn : 0; }
    void Forget() { redrawn_ = 0; }
    platform::SdlBackend& Backend() { return *opened_; }
    BenchScene& Bench() { return bench_; }

private:
    std::unique_ptr<platform::SdlBackend> opened_;
    int moves_;
    BenchScene bench_;
    double redrawn_ = 0;
};

// Pictures made at a size or turn and texts rendered so far.
long picturesMade(const platform::SdlBackend& backend) {
    return backend.Textures()->MadeCount() + backend.Texts()->RenderCount();
}

// One iteration is the whole twelve moves; the figure is its time over the frames drawn in it.
// The moves are played a few times before timing: a particle's spin and size pass through new
// pairs of size and turn for a few plays (as a player's game does over its first minute or
// two), until next to no new picture is made. Always as many, so that each size times the
// same play.
constexpr int kWarmUps = 5;

void drawnFrames(benchmark::State& state, const platform::SdlOptions& options, int moves = 12,
                 int warmUps = kWarmUps) {
    PlayedBoard board(state, options, moves);
    if (!board.IsOpen()) {
        return;
    }
    for (int i = 0; i < warmUps; ++i) {
        board.Play();
    }
    board.Forget();
    const long before = picturesMade(board.Backend());
    int drawn = 0;
    for (auto _ : state) {
        drawn += board.Play();
    }
    state.counters["drawn"] = static_cast<double>(drawn) / static_cast<double>(state.iterations());
    state.counters["redrawn"] = board.RedrawnShare(drawn);
    // Pictures made inside the timed plays, each play.
    state.counters["made"] = static_cast<double>(picturesMade(board.Backend()) - before) /
                             static_cast<double>(state.iterations());
}

// The same board drawn whole, as after a resize or when everything on it changes at once.
void wholeFrames(benchmark::State& state, const platform::SdlOptions& options, int moves = 12) {
    PlayedBoard board(state, options, moves);
    if (!board.IsOpen()) {
        return;
    }
    board.Play();
    for (int i = 0; i < 60; ++i) {
        board.Backend().RedrawNextFrame();
        platform::RunFrame(board.Bench().Scene(), board.Backend());
    }
    for (auto _ : state) {
        board.Backend().RedrawNextFrame();
        platform::RunFrame(board.Bench().Scene(), board.Backend());
    }
}

void BM_DrawnFrame(benchmark::State& state) {
    drawnFrames(state, offscreen(state));
}
BENCHMARK(BM_DrawnFrame)
    ->Apply(windowSizes)
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime()
    ->Iterations(1)
    ->Repetitions(kRuns)
    ->ReportAggregatesOnly(true);

void BM_WholeFrame(benchmark::State& state) {
    wholeFrames(state, offscreen(state));
}
BENCHMARK(BM_WholeFrame)
    ->Apply(windowSizes)
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime()
    ->Iterations(300)
    ->Repetitions(kRuns)
    ->ReportAggregatesOnly(true);

// The same on SDL's OpenGL renderer, which keeps nothing across a present, in each of the
// backend's ways of drawing there: every drawn frame whole into a texture copied to the screen
// (the game's), only what changed into that texture, and every frame whole on the screen.
// Mesa draws on the CPU here, a hundred times slower: three moves played once before timing,
// three runs.
constexpr int kGlMoves = 3;
constexpr int kGlRuns = 3;

void BM_GlEmptyFrame(benchmark::State& state) {
    platform::SdlOptions options;
    if (openGl(state, options)) {
        emptyFrames(state, SDL_RENDERER_ACCELERATED, options.width, options.height);
    }
}
BENCHMARK(BM_GlEmptyFrame)
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime()
    ->Iterations(300)
    ->Repetitions(kGlRuns)
    ->ReportAggregatesOnly(true);

void BM_GlDrawnFrame(benchmark::State& state, platform::SdlOptions::Unkept unkept) {
    platform::SdlOptions options;
    if (openGl(state, options)) {
        options.unkept = unkept;
        drawnFrames(state, options, kGlMoves, 1);
    }
}
BENCHMARK_CAPTURE(BM_GlDrawnFrame, whole_in_texture, platform::SdlOptions::Unkept::WholeInTexture)
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime()
    ->Iterations(1)
    ->Repetitions(kGlRuns)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_GlDrawnFrame, part_in_texture, platform::SdlOptions::Unkept::PartInTexture)
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime()
    ->Iterations(1)
    ->Repetitions(kGlRuns)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_GlDrawnFrame, whole_on_screen, platform::SdlOptions::Unkept::WholeOnScreen)
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime()
    ->Iterations(1)
    ->Repetitions(kGlRuns)
    ->ReportAggregatesOnly(true);

void BM_GlWholeFrame(benchmark::State& state) {
    platform::SdlOptions options;
    if (openGl(state, options)) {
        wholeFrames(state, options, kGlMoves);
    }
}
BENCHMARK(BM_GlWholeFrame)
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime()
    ->Iterations(30)
    ->Repetitions(kGlRuns)
    ->ReportAggregatesOnly(true);

}  // namespace
#endif
