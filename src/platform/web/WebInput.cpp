// The page's pointer events: the first finger or the mouse's main button is the one primary
// pointer, and one tap is one press and one release, however many events the browser sends.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstring>
#include <iterator>

#include "platform/Log.h"
#include "platform/web/WebBackend.h"

namespace platform {
namespace {

// Browsers follow a tap with emulated mouse events, and not every browser lets a touch handler's
// preventDefault stop them; mouse events this soon after a touch are those and are dropped.
constexpr double kMouseAfterTouchMs = 800;

// Where the canvas is on the page, for events listened to on the whole window.
// clang-format off
EM_JS(void, berrykeep_canvas_origin, (const char* selector, double* origin), {
    const canvas = document.querySelector(UTF8ToString(selector));
    const rect = canvas ? canvas.getBoundingClientRect() : { left: 0, top: 0 };
    HEAPF64[origin >> 3] = rect.left;
    HEAPF64[(origin >> 3) + 1] = rect.top;
});
// clang-format on

// The game's key for a key's code (where it sits, whatever the layout prints on it). Escape has
// no app to quit in a page: there it is the pad's B, which closes an open menu.
bool gameKey(const char* code, Key& key) {
    struct Named {
        const char* code;
        Key key;
    };
    static constexpr Named kKeys[] = {
        {"ArrowLeft", Key::Left},
        {"ArrowRight", Key::Right},
        {"ArrowUp", Key::Up},
        {"ArrowDown", Key::Down},
        {"KeyW", Key::W},
        {"KeyA", Key::A},
        {"KeyS", Key::S},
        {"KeyD", Key::D},
        {"Space", Key::Space},
        {"Enter", Key::Enter},
        {"NumpadEnter", Key::Enter},
        {"Tab", Key::Tab},
        {"ShiftLeft", Key::Shift},
        {"ShiftRight", Key::Shift},
        {"KeyU", Key::U},
        {"KeyM", Key::M},
        {"Escape", Key::PadB},
    };
    for (const Named& named : kKeys) {
        if (std::strcmp(code, named.code) == 0) {
            key = named.key;
            return true;
        }
    }
    return false;
}

// Whether a pad was used on this site before, and remembering that one was: the page of a player
// who plays with a pad listens for pads from the start.
// clang-format off
EM_JS(int, berrykeep_pad_used_before, (), {
    try {
        return window.localStorage.getItem("berrykeep.padUsed") === "1" ? 1 : 0;
    } catch (error) {
        return 0;
    }
});

EM_JS(void, berrykeep_remember_pad, (), {
    try {
        window.localStorage.setItem("berrykeep.padUsed", "1");
    } catch (error) {
        // a full or closed storage: the next visit watches for pads a while, as a first one does
    }
});
// clang-format on

bool walks(Key key) {
    return key == Key::Left || key == Key::Right || key == Key::Up || key == Key::Down ||
           key == Key::W || key == Key::A || key == Key::S || key == Key::D;
}

void check(EMSCRIPTEN_RESULT result, const char* what) {
    if (result != EMSCRIPTEN_RESULT_SUCCESS) {
        Log::Warning(std::string("could not listen to ") + what + " (" + std::to_string(result) +
                     ")");
    }
}

}  // namespace

void WebBackend::listen() {
    const char* canvas = options_.canvas.c_str();
    check(emscripten_set_touchstart_callback(canvas, this, true, &onTouch), "touchstart");
    check(emscripten_set_touchmove_callback(canvas, this, true, &onTouch), "touchmove");
    check(emscripten_set_touchend_callback(canvas, this, true, &onTouch), "touchend");
    check(emscripten_set_touchcancel_callback(canvas, this, true, &onTouch), "touchcancel");
    // The press is on the canvas; the drag and the release are followed over the whole window,
    // so a release outside the canvas still ends the press.
    check(emscripten_set_mousedown_callback(canvas, this, true, &onMouse), "mousedown");
    check(emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &onMouse),
          "mousemove");
    check(emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &onMouse),
          "mouseup");
    check(emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &onKey),
          "keydown");
    check(emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &onKey),
          "keyup");
    padUsed_ = berrykeep_pad_used_before() != 0;
    check(emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &onResize),
          "resize");
    check(emscripten_set_webglcontextlost_callback(canvas, this, true, &onContextLost),
          "webglcontextlost");
    check(emscripten_set_webglcontextrestored_callback(canvas, this, true, &onContextRestored),
          "webglcontextrestored");
}

int WebBackend::onTouch(int type, const EmscriptenTouchEvent* event, void* self) {
    static_cast<WebBackend*>(self)->touch(type, *event);
    // preventDefault: no scrolling, zooming, callouts or emulated mouse events from this touch.
    return 1;
}

int WebBackend::onMouse(int type, const EmscriptenMouseEvent* event, void* self) {
    static_cast<WebBackend*>(self)->mouse(type, *event);
    // Only the press on the canvas is kept from the page (no text selection, no focus change).
    return type == EMSCRIPTEN_EVENT_MOUSEDOWN ? 1 : 0;
}

int WebBackend::onKey(int type, const EmscriptenKeyboardEvent* event, void* self) {
    auto* backend = static_cast<WebBackend*>(self);
    Key key{};
    if (!gameKey(event->code, key)) {
        return 0;  // the browser's own keys stay the browser's
    }
    if (type == EMSCRIPTEN_EVENT_KEYUP) {
        backend->feed_.SetKey(key, false);
    } else if (!event->repeat) {
        backend->feed_.SetKey(key, true);
    } else if (walks(key)) {
        backend->feed_.RepeatKey(key);
    }
    backend->wake();
    // preventDefault: Space does not scroll, Tab does not move the page's focus.
    return 1;
}

// Chromium's browser process polls for game controllers from the moment a page listens for
// them or first samples them, and goes on until the page's last gamepad listener is taken away
// (sampling no more does not stop it): that costs a still screen several times what the page
// itself does. So the page watches for pads (listens, and samples them each frame) only while it
// draws and for a few seconds after the last input, and then takes its listener away, which is
// what stops the polling its sampling started. A pad seen once is
// watched for always, on later visits too. The trade-off: a pad plugged in and pressed on a
// screen that has been still for those seconds is not seen until something else wakes the page.
void WebBackend::watchPads(double now) {
    // Not before the first frame is out, which waits for nothing it does not need.
    const bool wanted =
        padsSupported_ && drawnFrames_ > 0 && (padUsed_ || now - lastActive_ < kPadWatch * 1000.0);
    if (wanted == padWatch_) {
        return;
    }
    const EMSCRIPTEN_RESULT result =
        emscripten_set_gamepadconnected_callback(this, true, wanted ? &onGamepad : nullptr);
    if (result != EMSCRIPTEN_RESULT_SUCCESS) {
        padsSupported_ = false;
        padWatch_ = false;
        Log::Info("no game controllers in this browser (" + std::to_string(result) + ")");
        return;
    }
    padWatch_ = wanted;
}

int WebBackend::onGamepad(int, const EmscriptenGamepadEvent* event, void* self) {
    Log::Info(std::string("game controller: ") + event->id);
    static_cast<WebBackend*>(self)->wake();
    return 0;
}

void WebBackend::readGamepads() {
    // Pads are sampled, not announced: each frame reads the buttons of the standard layout of
    // every pad there is, and a pad plugged in later is simply there.
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) {
        return;
    }
    struct PadButton {
        int index;
        Key key;
    };
    static constexpr PadButton kButtons[] = {
        {0, Key::PadA},   {1, Key::PadB},     {3, Key::PadY},     {9, Key::PadStart},
        {12, Key::PadUp}, {13, Key::PadDown}, {14, Key::PadLeft}, {15, Key::PadRight},
    };
    bool held[std::size(kButtons)] = {};
    float stickX = 0;
    float stickY = 0;
    const int pads = emscripten_get_num_gamepads();
    bool any = false;
    for (int i = 0; i < pads; ++i) {
        EmscriptenGamepadEvent pad;
        if (emscripten_get_gamepad_status(i, &pad) != EMSCRIPTEN_RESULT_SUCCESS || !pad.connected ||
            std::strcmp(pad.mapping, "standard") != 0) {
            continue;
        }
        any = true;
        for (std::size_t b = 0; b < std::size(kButtons); ++b) {
            held[b] = held[b] || (kButtons[b].index < pad.numButtons &&
                                  pad.digitalButton[kButtons[b].index] != 0);
        }
        if (pad.numAxes >= 2 && std::fabs(pad.axis[0]) + std::fabs(pad.axis[1]) >
                                    std::fabs(stickX) + std::fabs(stickY)) {
            stickX = static_cast<float>(pad.axis[0]);
            stickY = static_cast<float>(pad.axis[1]);
        }
    }
    if (any && !padUsed_) {
        padUsed_ = true;
        berrykeep_remember_pad();
    }
    if (!any && !padsSeen_) {
        return;
    }
    padsSeen_ = any;
    for (std::size_t b = 0; b < std::size(kButtons); ++b) {
        if (held[b] != padHeld_[b]) {
            padHeld_[b] = held[b];
            feed_.SetKey(kButtons[b].key, held[b]);
        }
    }
    feed_.StickAxis(true, stickX);
    feed_.StickAxis(false, stickY);
}

void WebBackend::press(Vec3 screen, PointerKind kind) {
    wake();
    ++counts_.presses;
    feed_.PointerDown(screen, kind);
}

void WebBackend::release(Vec3 screen, PointerKind kind) {
    wake();
    ++counts_.releases;
    feed_.PointerUp(screen, kind);
}

void WebBackend::touch(int type, const EmscriptenTouchEvent& event) {
    lastTouchTime_ = emscripten_get_now();
    mouseIsPointer_ = false;
    for (int i = 0; i < event.numTouches; ++i) {
        const EmscriptenTouchPoint& point = event.touches[i];
        if (point.isChanged == 0) {
            continue;
        }
        const Vec3 at =
            cssToScreen(static_cast<double>(point.targetX), static_cast<double>(point.targetY));
        switch (type) {
            case EMSCRIPTEN_EVENT_TOUCHSTART:
                // Only the first finger is the pointer; others touching meanwhile are ignored.
                if (owner_ == PointerOwner::None) {
                    owner_ = PointerOwner::Touch;
                    touchId_ = point.identifier;
                    lastTouch_ = at;
                    press(at, PointerKind::Touch);
                }
                break;
            case EMSCRIPTEN_EVENT_TOUCHMOVE:
                if (owner_ == PointerOwner::Touch && point.identifier == touchId_) {
                    lastTouch_ = at;
                    feed_.PointerMove(at, PointerKind::Touch);
                    wake();
                }
                break;
            case EMSCRIPTEN_EVENT_TOUCHEND:
            case EMSCRIPTEN_EVENT_TOUCHCANCEL:
                // A cancelled touch ends where it last was, as on the desktop.
                if (owner_ == PointerOwner::Touch && point.identifier == touchId_) {
                    owner_ = PointerOwner::None;
                    release(type == EMSCRIPTEN_EVENT_TOUCHEND ? at : lastTouch_,
                            PointerKind::Touch);
                }
                break;
            default:
                break;
        }
    }
}

void WebBackend::mouse(int type, const EmscriptenMouseEvent& event) {
    if (emscripten_get_now() - lastTouchTime_ < kMouseAfterTouchMs ||
        owner_ == PointerOwner::Touch) {
        return;
    }
    mouseIsPointer_ = true;
    mouseClient_[0] = static_cast<double>(event.clientX);
    mouseClient_[1] = static_cast<double>(event.clientY);
    const Vec3 at =
        type == EMSCRIPTEN_EVENT_MOUSEDOWN
            ? cssToScreen(static_cast<double>(event.targetX), static_cast<double>(event.targetY))
            : mouseOnCanvas();
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            if (event.button == 0 && owner_ == PointerOwner::None) {
                owner_ = PointerOwner::Mouse;
                press(at);
            }
            break;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            if (event.button == 0 && owner_ == PointerOwner::Mouse) {
                owner_ = PointerOwner::None;
                release(at);
            }
            break;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            // The pointer sprite follows the mouse, so a move is something to draw.
            feed_.PointerMove(at);
            wake();
            break;
        default:
            break;
    }
}

Vec3 WebBackend::mouseOnCanvas() const {
    double origin[2] = {0, 0};
    berrykeep_canvas_origin(options_.canvas.c_str(), origin);
    return cssToScreen(mouseClient_[0] - origin[0], mouseClient_[1] - origin[1]);
}

// The arrow stays where the mouse is on the page, not where the old canvas size put it until the
// mouse moves again.
void WebBackend::mouseAfterResize() {
    if (mouseIsPointer_) {
        feed_.PointerMove(mouseOnCanvas());
    }
}

}  // namespace platform
