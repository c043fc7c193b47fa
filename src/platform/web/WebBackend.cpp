#include "platform/web/WebBackend.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/web/GlRenderer.h"
#include "platform/web/WebSound.h"
#include "platform/web/WebTexts.h"
#include "platform/web/WebTextures.h"

namespace platform {
namespace {

// A page back from the background is not a leap in time, nor is a touch after a long still
// screen; a page that slept until a delayed call was due runs the time it slept.
constexpr double kLongestFrame = 0.25;
// While a pad is there a still screen samples it at a frame's rate, so that a press, which the
// browser does not announce, is neither late nor missed.
constexpr double kPadLook = 1.0 / 60.0;

WebBackend* lifecycleTarget = nullptr;

// The page going to the background (hidden) or away (pagehide: closing the tab, navigating,
// the back/forward cache, which need not come after a visibility change) pauses the game, and
// the game saves as it pauses; shown again, it resumes. A browser that is quitting may cut short
// any script still running in these events, so exactly one handler does the saving as the page
// goes, and the listeners that could only repeat it are taken off until the page is back.
// clang-format off
EM_JS(void, berrykeep_listen_page_lifecycle, (), {
    const pause = (hidden) => _berrykeep_page_lifecycle(hidden ? 1 : 0);
    const onVisibility = () => {
        if (document.hidden) {
            window.removeEventListener("pagehide", onPageHide);
            pause(true);
        } else {
            window.addEventListener("pagehide", onPageHide);
            pause(false);
        }
    };
    const onPageHide = () => {
        window.removeEventListener("pagehide", onPageHide);
        document.removeEventListener("visibilitychange", onVisibility);
        window.addEventListener("pageshow", onPageShow);
        pause(true);
    };
    const onPageShow = () => {
        window.removeEventListener("pageshow", onPageShow);
        document.addEventListener("visibilitychange", onVisibility);
        if (!document.hidden) {
            window.addEventListener("pagehide", onPageHide);
        }
        pause(document.hidden);
    };
    document.addEventListener("visibilitychange", onVisibility);
    window.addEventListener("pagehide", onPageHide);
});
// clang-format on

}  // namespace

void WebBackendPageLifecycle(int hidden) {
    if (lifecycleTarget != nullptr) {
        lifecycleTarget->setPaused(hidden != 0);
    }
}

}  // namespace platform

extern "C" EMSCRIPTEN_KEEPALIVE void berrykeep_page_lifecycle(int hidden) {
    platform::WebBackendPageLifecycle(hidden);
}

namespace platform {

WebBackend::WebBackend(Scene& scene, WebOptions options)
    : scene_(scene), options_(std::move(options)) {
    // The canvas has its size before the context is made, so its buffers are made once. The
    // page may have sized it and made the context already (web/index.html does).
    emscripten_get_canvas_element_size(options_.canvas.c_str(), &pixelWidth_, &pixelHeight_);
    readCanvasSize();
    renderer_ = std::make_unique<GlRenderer>(options_.canvas.c_str());
    textures_ = std::make_unique<WebTextures>(*renderer_, options_.assets + "/sprites");
    texts_ = std::make_unique<WebTexts>(*renderer_, options_.assets + "/fonts/DejaVuSans-Bold.ttf");
    sound_ = std::make_unique<WebSound>(options_.assets + "/sounds");
    listen();
    lifecycleTarget = this;
    berrykeep_listen_page_lifecycle();
    lastFrameTime_ = emscripten_get_now();
    longestFrame_ = kLongestFrame;
}

WebBackend::~WebBackend() {
    if (lifecycleTarget == this) {
        lifecycleTarget = nullptr;
    }
    emscripten_html5_remove_all_event_listeners();
}

namespace {

// clang-format off
// Whether the main pointer is a finger (the query is made once and then only read).
EM_JS(int, berrykeep_coarse_pointer, (), {
    if (!window.matchMedia) {
        return 0;
    }
    Module.berrykeepCoarse = Module.berrykeepCoarse || window.matchMedia("(pointer: coarse)");
    return Module.berrykeepCoarse.matches ? 1 : 0;
});
// clang-format on

// Below this height in CSS pixels a sideways screen is a phone's, on which the portrait view
// would be a strip; a tablet held sideways keeps the portrait game in its middle.
constexpr double kPhoneSidewaysHeight = 600;

}  // namespace

bool WebBackend::HeldSideways() const {
    return cssWidth_ > cssHeight_ && cssHeight_ < kPhoneSidewaysHeight &&
           berrykeep_coarse_pointer() != 0;
}

bool WebBackend::IsOpen() const {
    return renderer_ != nullptr && renderer_->IsOpen();
}

void WebBackend::readCanvasSize() {
    double width = 0;
    double height = 0;
    if (emscripten_get_element_css_size(options_.canvas.c_str(), &width, &height) !=
        EMSCRIPTEN_RESULT_SUCCESS) {
        return;
    }
    cssWidth_ = std::max(width, 1.0);
    cssHeight_ = std::max(height, 1.0);
    // The backing store has a pixel for every device pixel, or the game is blurred on phones.
    const double ratio = std::max(emscripten_get_device_pixel_ratio(), 1.0);
    const int pixelWidth = std::max(1, static_cast<int>(std::lround(cssWidth_ * ratio)));
    const int pixelHeight = std::max(1, static_cast<int>(std::lround(cssHeight_ * ratio)));
    if (pixelWidth != pixelWidth_ || pixelHeight != pixelHeight_) {
        pixelWidth_ = pixelWidth;
        pixelHeight_ = pixelHeight;
        emscripten_set_canvas_element_size(options_.canvas.c_str(), pixelWidth_, pixelHeight_);
    }
}

Vec3 WebBackend::cssToScreen(double x, double y) const {
    const double sx = static_cast<double>(pixelWidth_) / cssWidth_;
    const double sy = static_cast<double>(pixelHeight_) / cssHeight_;
    return {static_cast<float>(x * sx), static_cast<float>(pixelHeight_ - y * sy), 0};
}

Vec2 WebBackend::ScreenToCss(Vec3 screen) const {
    const double sx = cssWidth_ / static_cast<double>(pixelWidth_);
    const double sy = cssHeight_ / static_cast<double>(pixelHeight_);
    return {static_cast<float>(screen.x * sx), static_cast<float>((pixelHeight_ - screen.y) * sy)};
}

float WebBackend::BeginFrame(Scene& scene) {
    readCanvasSize();
    scene.camera.screenWidth = static_cast<float>(pixelWidth_);
    scene.camera.screenHeight = static_cast<float>(pixelHeight_);
    const double now = emscripten_get_now();
    if (lastFrameChanged_) {
        lastActive_ = now;
    }
    watchPads(now);
    if (padWatch_) {
        readGamepads();
    }
    feed_.BeginFrame(scene.input);
    if (sound_ != nullptr) {
        sound_->ApplyVolumes(scene.mixer);
    }
    const double elapsed = (now - lastFrameTime_) / 1000.0;
    lastFrameTime_ = now;
    const double longest = longestFrame_;
    longestFrame_ = kLongestFrame;
    return static_cast<float>(std::clamp(elapsed, 0.0, longest));
}

double WebBackend::Sleep(double due) {
    double idle = due;
    if (padsSeen_) {
        idle = std::min(idle, kPadLook);
    } else if (padWatch_ && !padUsed_) {
        // One look more, when the watch ends.
        const double watched = (emscripten_get_now() - lastActive_) / 1000.0;
        idle = std::min(idle, std::max(0.0, kPadWatch - watched));
    }
    longestFrame_ = idle < kNoLook ? std::max(kLongestFrame, idle) : kLongestFrame;
    return idle;
}

void WebBackend::wake() {
    lastActive_ = emscripten_get_now();
    if (wake_) {
        wake_();
    }
}

void WebBackend::setPaused(bool paused) {
    wake();
    if (paused == paused_) {
        return;
    }
    paused_ = paused;
    // Right away, not at the next frame: a hidden page may never draw another one.
    scene_.NotifyPause(paused);
    if (!paused) {
        lastFrameTime_ = emscripten_get_now();
    }
}

int WebBackend::onResize(int, const EmscriptenUiEvent*, void* self) {
    auto* backend = static_cast<WebBackend*>(self);
    backend->readCanvasSize();
    backend->mouseAfterResize();
    backend->mustRedraw_ = true;
    backend->wake();
    return 0;
}

int WebBackend::onContextLost(int, const void*, void* self) {
    Log::Warning("the WebGL context was lost; drawing waits until the browser gives it back");
    static_cast<WebBackend*>(self)->renderer_->ContextLost();
    return 1;  // preventDefault: without it the browser never restores the context
}

int WebBackend::onContextRestored(int, const void*, void* self) {
    auto* backend = static_cast<WebBackend*>(self);
    backend->renderer_->ContextRestored();
    Log::Info("the WebGL context is back; pictures and texts are made again");
    backend->mustRedraw_ = true;
    backend->wake();
    return 0;
}

void WebBackend::Play(const AudioSource& source) {
    if (sound_ != nullptr) {
        sound_->Play(source);
    }
}

void WebBackend::Stop(const AudioSource& source) {
    if (sound_ != nullptr) {
        sound_->Stop(source);
    }
}

}  // namespace platform
