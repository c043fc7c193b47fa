#include "platform/sdl/SdlBackend.h"

#include <SDL.h>
#include <stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/sdl/DeviceWatch.h"
#include "platform/sdl/FramePlan.h"
#include "platform/sdl/SdlSound.h"
#include "platform/sdl/SdlTexts.h"
#include "platform/sdl/SdlTextures.h"

namespace platform {
namespace {

constexpr float kLongestFrame = 0.1f;
constexpr double kLongestSleepCovered = 60;
constexpr int kMostEventsAFrame = 4096;  // a stall (a dragged window, a debugger) is not a leap

// Whether enough of a window there would show on some display to be grabbed and moved back.
bool onADisplay(int x, int y, int width, int height) {
    constexpr int kEnough = 48;
    const SDL_Rect window{x, y, width, height};
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect display;
        SDL_Rect shown;
        if (SDL_GetDisplayBounds(i, &display) == 0 &&
            SDL_IntersectRect(&window, &display, &shown) == SDL_TRUE &&
            shown.w >= std::min(kEnough, width) && shown.h >= std::min(kEnough, height)) {
            return true;
        }
    }
    return false;
}

bool isOffscreenDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr &&
           (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

}  // namespace

SdlBackend::SdlBackend(std::string assetsDirectory, SdlOptions options)
    : assets_(std::move(assetsDirectory)),
      options_(std::move(options)),
      plan_(std::make_unique<FramePlan>()) {
    if (options_.windowless) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    }
    // Left to itself SDL looks for new controllers every 3 s of a wait for events, so a still
    // screen is never asleep. The frames look instead (BeginFrame), and a watch on the devices
    // wakes a sleeping loop when one is plugged in.
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("no window: SDL could not start its video: ") + SDL_GetError());
        return;
    }
    if (!openWindow()) {
        return;
    }
    // Where this code can draw on the renderer's own pixels, the pictures are kept as pixels.
    textures_ = std::make_unique<SdlTextures>(renderer_, assets_ + "/sprites",
                                              directPixels().pixels != nullptr);
    texts_ = std::make_unique<SdlTexts>(renderer_, assets_ + "/fonts");
    // The audio device and the game controllers are opened after the first frame is shown.
    sound_ = std::make_unique<SdlSound>(assets_ + "/sounds");
    readOutputSize();
    lastCounter_ = SDL_GetPerformanceCounter();
}

SdlBackend::~SdlBackend() {
    deviceWatch_.reset();  // it wakes this backend
    for (SDL_GameController* pad : controllers_) {
        SDL_GameControllerClose(pad);
    }
    if (lateStarted_) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    texts_.reset();
    textures_.reset();
    if (frame_ != nullptr) {
        SDL_DestroyTexture(frame_);
    }
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
    // The window is gone before the sound is closed, which waits for the device's last buffers.
    sound_.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) {
        SDL_Quit();
    }
}

bool SdlBackend::openWindow() {
    const bool offscreen = isOffscreenDriver();
    if (offscreen) {
        // Otherwise SDL quietly renders the offscreen window through a software GL, many times
        // slower than its plain framebuffer.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
    if (options_.resizable) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    const int width = std::max(options_.width, 1);
    const int height = std::max(options_.height, 1);
    int x = SDL_WINDOWPOS_CENTERED;
    int y = SDL_WINDOWPOS_CENTERED;
    if (options_.placed && onADisplay(options_.x, options_.y, width, height)) {
        x = options_.x;
        y = options_.y;
    } else if (options_.placed) {
        Log::Info("[Window] The window's last place is off every display; it opens in the middle.");
    }
    window_ = SDL_CreateWindow(options_.title.c_str(), x, y, width, height, flags);
    if (window_ == nullptr) {
        Log::Error(std::string("no window: ") + SDL_GetError());
        return false;
    }
    if (!offscreen) {
        const Uint32 accelerated =
            SDL_RENDERER_ACCELERATED | (options_.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        renderer_ = SDL_CreateRenderer(window_, -1, accelerated);
    }
    if (renderer_ == nullptr) {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer_ == nullptr) {
        Log::Error(std::string("no renderer: ") + SDL_GetError());
        return false;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);  // only opaque fills
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        keepsFrame_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        rendererName_ = info.name;
        Log::Info(std::string("drawing with SDL's ") + info.name + " renderer on " +
                  SDL_GetCurrentVideoDriver());
    }
    return true;
}

bool SdlBackend::Windowless() const {
    return isOffscreenDriver();
}

std::optional<SdlBackend::Place> SdlBackend::WindowPlace() const {
    if (window_ == nullptr ||
        (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN)) != 0) {
        return std::nullopt;
    }
    Place place{};
    SDL_GetWindowPosition(window_, &place.x, &place.y);
    SDL_GetWindowSize(window_, &place.width, &place.height);
    return place;
}

bool SdlBackend::HasAudio() const {
    return sound_ != nullptr && sound_->IsOpen();
}

int SdlBackend::PlayingCount() const {
    return sound_ != nullptr ? sound_->PlayingCount() : 0;
}

float SdlBackend::VolumeOf(const AudioSource& source) const {
    return sound_ != nullptr ? sound_->VolumeOf(source) : -1;
}

void SdlBackend::readOutputSize() {
    if (renderer_ == nullptr ||
        SDL_GetRendererOutputSize(renderer_, &pixelWidth_, &pixelHeight_) != 0) {
        return;
    }
    pixelWidth_ = std::max(pixelWidth_, 1);
    pixelHeight_ = std::max(pixelHeight_, 1);
}

void SdlBackend::startAfterFirstFrame() {
    lateStarted_ = true;
    if (sound_ != nullptr) {
        sound_->Open();
    }
    // Pads already plugged in arrive as added devices now, as later ones do.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warning(std::string("no game controllers: ") + SDL_GetError());
        return;
    }
    controllersStarted_ = true;
    deviceWatch_ = std::make_unique<DeviceWatch>([this] { Wake(); });
}

float SdlBackend::BeginFrame(Scene& scene) {
    if (drawn_ && !lateStarted_) {
        startAfterFirstFrame();
    }
    readOutputSize();
    if (cursorShown_ != scene.systemCursorVisible) {
        cursorShown_ = scene.systemCursorVisible;
        SDL_ShowCursor(cursorShown_ ? SDL_ENABLE : SDL_DISABLE);
    }
    // Controllers plugged in or out, and what the open ones did since the last frame.
    if (controllersStarted_) {
        SDL_JoystickUpdate();
    }
    // SDL_PollEvent stops at the end of what the last pump saw, so an event that woke
    // WaitForEvents would wait for the frame after; this takes everything there is now. The
    // bound only guards against a flood.
    SDL_PumpEvents();
    SDL_Event event;
    for (int i = 0; i < kMostEventsAFrame &&
                    SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
         ++i) {
        handleEvent(event, scene);
    }
    scene.camera.screenWidth = static_cast<float>(pixelWidth_);
    scene.camera.screenHeight = static_cast<float>(pixelHeight_);
    feed_.BeginFrame(scene.input);
    if (escapeReleasePending_) {
        // Escape went down and up between two frames: this frame saw it held, the next sees it let
        // go.
        escapeReleasePending_ = false;
        feed_.SetKey(Key::Escape, false);
    }
    escapeWentDown_ = false;
    if (sound_ != nullptr) {
        sound_->ApplyVolumes(scene.mixer);
    }

    const Uint64 now = SDL_GetPerformanceCounter();
    const double elapsed = static_cast<double>(now - lastCounter_) /
                           static_cast<double>(SDL_GetPerformanceFrequency());
    lastCounter_ = now;
    if (options_.fixedStep > 0) {
        return options_.fixedStep;
    }
    const float longest = longestNextFrame_;
    longestNextFrame_ = kLongestFrame;
    return std::min(static_cast<float>(elapsed), longest);
}

void SdlBackend::Play(const AudioSource& source) {
    if (sound_ != nullptr) {
        sound_->Play(source);
    }
}

void SdlBackend::Stop(const AudioSource& source) {
    if (sound_ != nullptr) {
        sound_->Stop(source);
    }
}

void SdlBackend::present(bool whole) {
    if (frame_ != nullptr) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
    }
    if (whole || !keepsFrame_) {
        SDL_RenderPresent(renderer_);
        return;
    }
    // The software renderer draws on the window's own surface, and the window keeps what it
    // showed (an uncovered window is drawn whole): only the regions drawn again are sent to it,
    // so showing a frame costs what changed, not the whole window.
    SDL_RenderFlush(renderer_);
    presented_.clear();
    for (const PixelRect& region : plan_->regions) {
        presented_.push_back({region.x, region.y, region.w, region.h});
    }
    if (!presented_.empty() &&
        SDL_UpdateWindowSurfaceRects(window_, presented_.data(),
                                     static_cast<int>(presented_.size())) != 0) {
        SDL_RenderPresent(renderer_);
    }
}

bool SdlBackend::readFrame(std::vector<std::uint8_t>& pixels, int& width, int& height) {
    if (renderer_ == nullptr || !drawn_) {
        return false;
    }
    width = pixelWidth_;
    height = pixelHeight_;
    if (frame_ != nullptr) {
        SDL_SetRenderTarget(renderer_, frame_);
        width = frameWidth_;
        height = frameHeight_;
    }
    pixels.resize(static_cast<std::size_t>(width) * height * 4);
    const bool read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32,
                                           pixels.data(), width * 4) == 0;
    if (frame_ != nullptr) {
        SDL_SetRenderTarget(renderer_, nullptr);
    }
    if (!read) {
        pixels.clear();
    }
    return read;
}

std::vector<std::uint8_t> SdlBackend::FramePixels() {
    std::vector<std::uint8_t> pixels;
    int width = 0, height = 0;
    if (!readFrame(pixels, width, height)) {
        pixels.clear();
    }
    return pixels;
}

bool SdlBackend::Screenshot(const std::string& path) {
    if (renderer_ == nullptr || !drawn_) {
        Log::Warning("no screenshot: nothing has been drawn yet");
        return false;
    }
    std::vector<std::uint8_t> pixels;
    int width = 0, height = 0;
    if (!readFrame(pixels, width, height)) {
        Log::Warning("no screenshot at " + path + ": " + SDL_GetError());
        return false;
    }
    if (stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4) == 0) {
        Log::Warning("no screenshot at " + path + ": the file could not be written");
        return false;
    }
    return true;
}

void SdlBackend::WaitForEvents(double maxSeconds) {
    double milliseconds = std::clamp(maxSeconds * 1000.0, 0.0, 3600000.0);
    // A frame is held to kLongestFrame so that a stall does not throw the animations ahead, but
    // the frame after a sleep until a delayed call is due must cover the sleep: held to a tenth,
    // a call 0.6 s away would come only after six sleeps, two seconds late. Nothing moved while
    // the loop slept, so nothing jumps. A wait with nothing due keeps the usual bound.
    if (maxSeconds < kLongestSleepCovered) {
        longestNextFrame_ = std::max(kLongestFrame, static_cast<float>(maxSeconds) + kLongestFrame);
    }
    // A controller's buttons are read by the frames, not waited on: while one is plugged in
    // the loop looks at the frame rate.
    if (controllersStarted_ && SDL_NumJoysticks() > 0) {
        milliseconds = std::min(milliseconds, 1000.0 / 60.0);
    }
    // A window system wakes SDL's wait when an event comes, and so does a signal.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool windowSystem = driver != nullptr && std::strcmp(driver, "offscreen") != 0 &&
                              std::strcmp(driver, "dummy") != 0;
    if (windowSystem) {
        SDL_WaitEventTimeout(nullptr, static_cast<int>(milliseconds));
        return;
    }
    // Without one (the offscreen and dummy drivers) SDL would look every millisecond; events
    // come only through Wake there, so the wait is for it alone.
    SDL_PumpEvents();
    if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        return;
    }
    std::unique_lock<std::mutex> lock(wakeMutex_);
    woken_.wait_for(lock, std::chrono::duration<double, std::milli>(milliseconds),
                    [this] { return wakeAsked_; });
    wakeAsked_ = false;
}

void SdlBackend::Wake() {
    {
        const std::lock_guard<std::mutex> lock(wakeMutex_);
        wakeAsked_ = true;
    }
    woken_.notify_all();
    // SDL's own wait returns for any event; this one means nothing else.
    SDL_Event event{};
    event.type = SDL_USEREVENT;
    SDL_PushEvent(&event);
}

}  // namespace platform
