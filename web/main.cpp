// The game in the browser: the same scene as the desktop's, on the browser backend, one frame per
// animation frame while anything moves. On a still screen the page stops asking for frames and
// sleeps, as the desktop does: a touch, a key, the page shown again, a resize or a restored
// context wakes it at once, and it looks again only when a delayed call is due (or for a pad,
// see WebBackend::Sleep). The page calls the hooks at the bottom (the tests do too).
#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "app/GameScene.h"
#include "app/ScriptedMode.h"
#include "app/Tuning.h"
#include "app/TurnPhoneScreen.h"
#include "game/persistence/Progress.h"
#include "game/presentation/Menu.h"
#include "platform/Backend.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/web/WebBackend.h"
#include "platform/web/WebPreferenceStore.h"

namespace {

// A frame asked for sooner than this keeps the animation frames coming rather than a timer.
constexpr double kFrame = 1.0 / 60.0;

// Log lines go to the browser's console at their level.
// clang-format off
EM_JS(void, berrykeep_console, (int level, const char* text), {
    const line = UTF8ToString(text);
    if (level == 2) {
        console.error(line);
    } else if (level == 1) {
        console.warn(line);
    } else {
        console.log(line);
    }
});
// clang-format on

// clang-format off
// The page hides its loading line, or says why nothing can be shown.
EM_JS(void, berrykeep_page_ready, (int drawable), {
    if (typeof window.berrykeepStarted === "function") {
        window.berrykeepStarted(drawable != 0);
    }
});
// clang-format on

// Asks the browser to keep the site's storage through storage pressure, where it decides that
// by itself. Where it would put a question over the game instead (or was told no), nothing is
// asked: the game is the same either way, only more likely to be evicted.
// clang-format off
EM_JS(void, berrykeep_keep_storage, (), {
    const storage = navigator.storage;
    if (!storage || !storage.persist || !storage.persisted) {
        return;
    }
    const ask = (state) => {
        if (state === "prompt" || state === "denied") {
            console.info("[Preferences] Persistent storage not asked for: the browser would ask " +
                         "the player.");
            return;
        }
        storage.persist().then((granted) => {
            console.info("[Preferences] Persistent storage " +
                         (granted ? "granted." : "not granted; the browser may evict it."));
        }, () => {});
    };
    storage.persisted().then((already) => {
        if (already) {
            return;
        }
        if (!navigator.permissions || !navigator.permissions.query) {
            ask("unknown");
            return;
        }
        navigator.permissions.query({ name: "persistent-storage" })
            .then((status) => ask(status.state), () => ask("unknown"));
    }, () => {});
});
// clang-format on

// The size of one of the game's files (-1 when it is not there), and its bytes.
// clang-format off
EM_JS(int, berrykeep_file_size, (const char* path), {
    const bytes = Module.berrykeepFile(UTF8ToString(path));
    return bytes ? bytes.length : -1;
});
EM_JS(void, berrykeep_file_copy, (const char* path, char* out), {
    HEAPU8.set(Module.berrykeepFile(UTF8ToString(path)), out);
});
// clang-format on

Tuning loadTuning() {
    constexpr const char* kPath = "/assets/tuning.json";
    const int size = berrykeep_file_size(kPath);
    if (size < 0) {
        platform::Log::Error(std::string("[Tuning] Could not read ") + kPath +
                             "; using the defaults.");
        return Tuning();
    }
    std::string text(static_cast<std::size_t>(size), '\0');
    berrykeep_file_copy(kPath, text.data());
    return Tuning::FromText(text);
}

// Lives as long as the page: the main loop never returns to main.
struct Game {
    platform::WebPreferenceStore store;
    Tuning tuning;  // the tile templates read it whenever a tile is made
    platform::Scene scene;
    std::unique_ptr<platform::WebBackend> backend;
    GameSceneParts parts;
    std::unique_ptr<TurnPhoneScreen> turnPhone;
    std::string reply;    // the last hook's answer, kept while the page reads it
    long sleepTimer = 0;  // while the page sleeps
    bool asleep = false;
    std::uint64_t framesRun = 0;
    platform::Handle<Menu> menu;
    bool onStartScreen = false;
    bool storageAsked = false;
};

std::unique_ptr<Game> game;

// Storage is worth keeping once the player has something in it: the tutorial done or a record.
// The moment is the start screen's, never the middle of a game.
void keepStorageWhenItMatters() {
    const Menu* menu = game->menu.get();
    const bool onStart = menu != nullptr && menu->CurrentScreen() == Menu::Screen::Start;
    const bool arrived = onStart && !game->onStartScreen;
    game->onStartScreen = onStart;
    if (arrived && (Progress::GetCompletedTutorial() || Progress::GetBestTurns() > 0)) {
        game->storageAsked = true;
        berrykeep_keep_storage();
    }
}

void wake() {
    if (!game->asleep) {
        return;
    }
    game->asleep = false;
    if (game->sleepTimer != 0) {
        emscripten_clear_timeout(game->sleepTimer);
        game->sleepTimer = 0;
    }
    emscripten_resume_main_loop();
}

// One frame of the game; true when it drew nothing new.
bool runFrame() {
    Game& g = *game;
    // A saved game written when the page was hidden goes into its keys before anything reads.
    g.store.FinishSave();
    const float deltaTime = g.backend->BeginFrame(g.scene);
    // Held sideways, the game waits behind the "turn your phone" screen: drawn, not run.
    if (g.turnPhone->Update(g.backend->HeldSideways())) {
        g.backend->Draw(g.scene);
    } else {
        g.scene.RunFrame(deltaTime, [&] { g.backend->Draw(g.scene); });
    }
    ++g.framesRun;
    if (!g.storageAsked) {
        keepStorageWhenItMatters();
    }
    return !g.backend->LastFrameChanged() && g.backend->InputSettled() && g.backend->IsOpen() &&
           (g.turnPhone->Shown() || g.scene.NextWakeIn() >= kFrame);
}

void look(void*);

// Audio plays on by itself; nothing else needs the page until something happens or a delayed
// call (or a frame a component asked for) is due. Behind the "turn your phone" screen the
// delayed calls wait with the game.
void sleep() {
    Game& g = *game;
    const double due = g.turnPhone->Shown() ? platform::WebBackend::kNoLook : g.scene.NextWakeIn();
    const double idle = g.backend->Sleep(due);
    g.asleep = true;
    g.sleepTimer = idle < platform::WebBackend::kNoLook
                       ? emscripten_set_timeout(&look, idle * 1000.0, nullptr)
                       : 0;
}

// A frame run from the timer, outside the browser's animation frames, so that a look that finds
// nothing new costs the browser no frame of its own; what it finds new wakes the loop.
void look(void*) {
    game->sleepTimer = 0;
    if (runFrame()) {
        sleep();
        return;
    }
    game->asleep = false;
    emscripten_resume_main_loop();
}

void frame() {
    if (runFrame()) {
        emscripten_pause_main_loop();
        sleep();
    }
}

const char* reply(std::string text) {
    game->reply = std::move(text);
    return game->reply.c_str();
}

std::string point(platform::Vec3 world) {
    const platform::Vec2 css = game->backend->ScreenToCss(game->scene.camera.WorldToScreen(world));
    return "{\"x\":" + std::to_string(css.x) + ",\"y\":" + std::to_string(css.y) + "}";
}

}  // namespace

int main() {
    platform::Log::AddSink([](platform::LogLevel level, std::string_view text) {
        berrykeep_console(static_cast<int>(level), std::string(text).c_str());
    });
    game = std::make_unique<Game>();
    platform::Preferences::Use(&game->store);
    game->tuning = loadTuning();
    game->backend = std::make_unique<platform::WebBackend>(game->scene);
    const bool drawable = game->backend->IsOpen();
    if (!drawable) {
        platform::Log::Error("the game cannot be drawn in this browser");
    }
    // Sound from the very first moment: the music starts as soon as the browser allows it.
    game->scene.audio = game->backend.get();
    game->parts = BuildGameScene(game->scene, game->tuning);
    game->turnPhone = std::make_unique<TurnPhoneScreen>(game->scene, game->tuning);
    game->backend->OnWake([] {
        // Until the first frame is drawn, what wakes the game (its pictures decoded) draws it
        // at once: it is on the canvas for the browser's next paint, not an animation frame on.
        if (game->backend->DrawnFrames() == 0) {
            runFrame();
            return;
        }
        wake();
    });
    game->menu = platform::Handle<Menu>(game->scene.FindFirst<Menu>());
    berrykeep_page_ready(drawable ? 1 : 0);
    // The first frame is drawn now rather than at the next animation frame: the browser shows
    // it at its next paint all the same, and the start screen is there a frame sooner.
    runFrame();
    emscripten_set_main_loop(frame, 0, true);
    return 0;
}

// The state of the game as the scripted mode's `dump` prints it.
extern "C" EMSCRIPTEN_KEEPALIVE const char* berrykeep_dump() {
    if (game == nullptr || !game->parts.fieldManager) {
        return "null";
    }
    return reply(DumpState(game->scene, game->parts, {}));
}

// Where a named button (start, restart, skip, menu, music, sound, reward) or a board cell
// ("cell X Y") is, in the canvas's CSS pixels from its top left; null when there is none.
extern "C" EMSCRIPTEN_KEEPALIVE const char* berrykeep_locate(const char* name) {
    if (game == nullptr || !game->parts.fieldManager || name == nullptr) {
        return "null";
    }
    const std::string what(name);
    int x = 0;
    int y = 0;
    if (std::sscanf(what.c_str(), "cell %d %d", &x, &y) == 2) {
        return reply(point(game->parts.CellCentre(x, y)));
    }
    auto it = game->parts.buttons.find(what);
    if (it == game->parts.buttons.end() || !it->second) {
        return "null";
    }
    return reply(point(it->second->worldPosition()));
}

// The presses and releases the backend has handed to the game, and whether it is paused.
extern "C" EMSCRIPTEN_KEEPALIVE const char* berrykeep_pointer() {
    if (game == nullptr || !game->backend) {
        return "null";
    }
    const auto& counts = game->backend->Counts();
    return reply("{\"presses\":" + std::to_string(counts.presses) +
                 ",\"releases\":" + std::to_string(counts.releases) +
                 ",\"paused\":" + (game->backend->Paused() ? "true" : "false") + "}");
}

// How many frames the game has run and how many of them it drew, and whether it sleeps now.
extern "C" EMSCRIPTEN_KEEPALIVE const char* berrykeep_frames() {
    if (game == nullptr || !game->backend) {
        return "null";
    }
    return reply("{\"run\":" + std::to_string(game->framesRun) +
                 ",\"drawn\":" + std::to_string(game->backend->DrawnFrames()) +
                 ",\"asleep\":" + (game->asleep ? "true" : "false") + "}");
}
