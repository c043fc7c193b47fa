#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <thread>

#include "app/RunModes.h"

#ifndef BERRYKEEP_HAS_SDL
int RunDesktop(const Tuning&, const std::string&, std::istream*, const DesktopWindow&,
               ScriptRecorder*) {
    std::fputs("berrykeep: this build has no window; use --headless\n", stderr);
    return 2;
}

void ShowDesktopMessage(const std::string&) {}
#else
#include <SDL.h>

#include "app/GameScene.h"
#include "app/ScriptRecorder.h"
#include "app/ScriptedMode.h"
#include "app/StopSignals.h"
#include "platform/Backend.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/sdl/SdlBackend.h"

void ShowDesktopMessage(const std::string& text) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Berry Keep", text.c_str(), nullptr);
}

int RunDesktop(const Tuning& tuning, const std::string& assets, std::istream* script,
               const DesktopWindow& window, ScriptRecorder* recorder) {
    platform::SdlOptions options;
    const char* driverName = std::getenv("SDL_VIDEODRIVER");
    const bool driverAsked = driverName != nullptr && *driverName != '\0';
    options.windowless = driverAsked && std::string(driverName) == "offscreen";
    if (script != nullptr) {
        // Scripted runs repeat exactly: every step is one frame of 1/60 s.
        options.fixedStep = 1.0f / 60.0f;
    }
    // A played game's window opens where and as large as it was when the last one closed; a
    // scripted run's window is always the same, so that its frames are.
    const bool remembers = script == nullptr && !options.windowless;
    const std::optional<WindowPlace> last =
        remembers ? ReadWindowPlace(window.dataDirectory) : std::nullopt;
    if (last) {
        options.placed = true;
        options.x = last->x;
        options.y = last->y;
        options.width = last->size.width;
        options.height = last->size.height;
    }
    if (window.size) {
        options.width = window.size->width;
        options.height = window.size->height;
    }
    platform::SdlBackend backend(assets, options);
    if (!backend.IsOpen()) {
        std::fputs("berrykeep: could not open a window; try --headless\n", stderr);
        return 1;
    }
    // Without a display SDL falls back on a window nobody sees, and the game would run there
    // unseen until it is killed.
    if (!driverAsked && backend.Windowless()) {
        std::fputs(
            "berrykeep: no display to open the window on; try --headless (or set "
            "SDL_VIDEODRIVER=offscreen for a window that is drawn but not shown)\n",
            stderr);
        return 1;
    }
    // The scene plays its sound here from its very first moment (the music starts at once).
    // A scripted run reports the log lines in its dumps; a played one prints them.
    std::optional<ScriptLog> log;
    if (script != nullptr) {
        log.emplace();
    }
    platform::Scene scene;
    scene.audio = &backend;
    GameSceneParts parts;
    // A recording begins with the state the scene is built from.
    auto build = [&] {
        if (recorder != nullptr) {
            recorder->Begin(platform::Random::LastSeed());
        }
        parts = BuildGameScene(scene, tuning);
    };
    auto runFrame = [&] {
        platform::RunFrame(scene, backend);
        if (recorder != nullptr) {
            recorder->Frame(scene);
        }
    };
    int exitCode = 0;
    if (script != nullptr) {
        ScriptDriver driver;
        driver.buildScene = build;
        driver.pointerDown = [&](platform::Vec3 at) {
            backend.Feed().PointerDown(scene.camera.WorldToScreen(at));
        };
        driver.pointerMove = [&](platform::Vec3 at) {
            backend.Feed().PointerMove(scene.camera.WorldToScreen(at));
        };
        driver.pointerUp = [&](platform::Vec3 at) {
            backend.Feed().PointerUp(scene.camera.WorldToScreen(at));
        };
        driver.setKey = [&](platform::Key key, bool held) { backend.Feed().SetKey(key, held); };
        driver.repeatKey = [&](platform::Key key) { backend.Feed().RepeatKey(key); };
        driver.setFrameTime = [&](float seconds) { backend.SetFixedStep(seconds); };
        driver.runFrame = runFrame;
        driver.screenshot = [&](const std::string& path) { return backend.Screenshot(path); };
        exitCode = RunScript(*script, scene, parts, driver, *log, std::cout, std::cerr);
    } else {
        build();
        using Clock = std::chrono::steady_clock;
        // A stop signal does not end a window system's wait, so it is watched on a thread of
        // its own, which wakes the loop.
        std::thread stopWatch([&backend] {
            if (WaitForStopSignal()) {
                backend.Wake();
            }
        });
        while (!scene.QuitRequested() && !backend.QuitRequested() && !StopSignalled()) {
            const Clock::time_point started = Clock::now();
            runFrame();
            // While nothing on screen moves the loop sleeps on the event queue, so a touch still
            // wakes it at once and a still screen costs nothing: it wakes for input, a window
            // event, a signal, a delayed call that is due or a frame something asked for.
            const double spent = std::chrono::duration<double>(Clock::now() - started).count();
            if (!backend.LastFrameChanged() && backend.Feed().Settled()) {
                const double idle = scene.NextWakeIn();
                if (idle > spent) {
                    backend.WaitForEvents(idle - spent);
                }
            } else if (!backend.HasVsync()) {
                // Without vsync the loop keeps to the target frame rate the same way.
                const double budget = 1.0 / std::max(1, scene.time.targetFrameRate);
                if (spent < budget) {
                    backend.WaitForEvents(budget - spent);
                }
            }
        }
        WakeStopWait();
        stopWatch.join();
        scene.NotifyQuit();
        if (const std::optional<platform::SdlBackend::Place> place = backend.WindowPlace();
            place && remembers) {
            WriteWindowPlace(window.dataDirectory,
                             {place->x, place->y, {place->width, place->height}});
        }
    }
    scene.audio = nullptr;
    return exitCode;
}
#endif
