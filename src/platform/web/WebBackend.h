#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/AudioSource.h"
#include "platform/Backend.h"
#include "platform/DrawList.h"
#include "platform/Input.h"
#include "platform/Math.h"

struct EmscriptenTouchEvent;
struct EmscriptenMouseEvent;
struct EmscriptenUiEvent;
struct EmscriptenKeyboardEvent;
struct EmscriptenGamepadEvent;

namespace platform {

struct Camera;
class GlRenderer;
class MeshDrawer;
class WebSound;
class WebTexts;
class WebTextures;

struct WebOptions {
    std::string canvas = "#canvas";  // the page's canvas, as a CSS selector
    std::string assets = "/assets";  // the preloaded sprites/, sounds/ and fonts/
};

// The browser: a WebGL canvas at the device's pixel ratio, touch and mouse as one primary pointer,
// WebAudio, and the page's lifecycle (hidden, shown, left) as the app's pause and resume.
// The scene's sound goes here once the app sets `scene.audio` to this backend.
class WebBackend final : public Backend, public AudioOutput {
public:
    static constexpr Color kBackground{250 / 255.0f, 240 / 255.0f, 222 / 255.0f, 1};  // paper
    // The bars are the same paper, as is the page around the canvas (web/index.html).
    static constexpr Color kLetterBox = kBackground;

    WebBackend(Scene& scene, WebOptions options = {});
    ~WebBackend() override;
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    // False when the browser gave no WebGL; the reason was logged.
    [[nodiscard]] bool IsOpen() const;

    float BeginFrame(Scene& scene) override;
    void Draw(const Scene& scene) override;

    // A phone (a touch screen of a phone's size) held sideways, as of the last BeginFrame.
    [[nodiscard]] bool HeldSideways() const;

    // Whether the last Draw showed anything new. A frame that would look exactly like the one on
    // the canvas is not drawn again, so the page can stop asking for frames while nothing moves.
    [[nodiscard]] bool LastFrameChanged() const { return lastFrameChanged_; }
    // The frames have seen every press, release and move so far (see InputFeed::Settled).
    [[nodiscard]] bool InputSettled() const { return feed_.Settled(); }
    // The page stops asking for frames until something wakes it or `due` seconds pass (a
    // delayed call). Returns how long it may sleep: a frame's time while a pad is there, whose
    // presses are sampled, never announced; until the pads are no longer watched for, when that
    // comes first; a large number when nothing needs a look. The frame after may be as long as
    // the sleep, so that a call is due when the page looks for it.
    [[nodiscard]] double Sleep(double due);
    // A sleep this long or longer needs no look: only an event ends it.
    static constexpr double kNoLook = 3600;
    // Seconds after the last input, wake or drawn frame that the page goes on watching for pads
    // no one has used yet.
    static constexpr double kPadWatch = 5;
    // Whether the page listens and samples for game controllers now (see watchPads).
    [[nodiscard]] bool WatchingPads() const { return padWatch_; }
    // Called whenever something the scene has not seen yet happens (a touch, the page shown, a
    // resize, the WebGL context back): a sleeping page wakes for it.
    void OnWake(std::function<void()> wake) { wake_ = std::move(wake); }
    // Frames drawn so far (a frame that would look like the last is not counted).
    [[nodiscard]] std::uint64_t DrawnFrames() const { return drawnFrames_; }

    void Play(const AudioSource& source) override;
    void Stop(const AudioSource& source) override;

    // Presses and releases handed to the game so far: one each per tap, whatever the browser
    // sent for it.
    struct PointerCounts {
        int presses = 0;
        int releases = 0;
    };
    [[nodiscard]] const PointerCounts& Counts() const { return counts_; }

    // A screen point (pixels from the bottom left, as the camera has it) in the canvas's CSS
    // pixels from its top left, where the page's events are.
    [[nodiscard]] Vec2 ScreenToCss(Vec3 screen) const;
    [[nodiscard]] int PixelWidth() const { return pixelWidth_; }
    [[nodiscard]] int PixelHeight() const { return pixelHeight_; }
    [[nodiscard]] bool Paused() const { return paused_; }

private:
    enum class PointerOwner { None, Mouse, Touch };

    static int onTouch(int type, const EmscriptenTouchEvent* event, void* self);
    static int onMouse(int type, const EmscriptenMouseEvent* event, void* self);
    static int onKey(int type, const EmscriptenKeyboardEvent* event, void* self);
    static int onGamepad(int type, const EmscriptenGamepadEvent* event, void* self);
    void watchPads(double now);
    void readGamepads();
    static int onResize(int type, const EmscriptenUiEvent* event, void* self);
    static int onContextLost(int type, const void* reserved, void* self);
    static int onContextRestored(int type, const void* reserved, void* self);
    static int afterFirstFrame(double time, void* self);
    friend void WebBackendPageLifecycle(int hidden);

    void listen();
    void touch(int type, const EmscriptenTouchEvent& event);
    void mouse(int type, const EmscriptenMouseEvent& event);
    void press(Vec3 screen, PointerKind kind = PointerKind::Mouse);
    void release(Vec3 screen, PointerKind kind = PointerKind::Mouse);
    [[nodiscard]] Vec3 mouseOnCanvas() const;
    void mouseAfterResize();
    void setPaused(bool paused);
    void wake();
    void readCanvasSize();
    [[nodiscard]] Vec3 cssToScreen(double x, double y) const;
    // Whether any of the item comes into the view, not wholly clear.
    [[nodiscard]] bool seen(const DrawItem& item, const Camera& camera) const;
    // Whether the item's picture, if it has one, can be drawn now.
    [[nodiscard]] bool picturesReady(const DrawItem& item);
    void drawItem(const DrawItem& item, const Camera& camera);
    void drawMesh(const MeshDrawer& mesh, const Camera& camera);

    Scene& scene_;
    WebOptions options_;
    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<WebTextures> textures_;
    std::unique_ptr<WebTexts> texts_;
    std::unique_ptr<WebSound> sound_;
    std::vector<DrawItem> items_;
    std::vector<char> seen_;  // for each item, whether this frame shows it

    InputFeed feed_;
    bool padHeld_[8] = {};   // the standard layout's buttons the game reads, as last seen
    bool padsSeen_ = false;  // a pad is there, as of the last sampling
    bool padUsed_ = false;   // a pad was there in this visit or, as the page remembers, before
    bool padWatch_ = false;  // the page listens for pads and samples them
    bool padsSupported_ = true;
    double lastActive_ = 0;  // milliseconds: the last input, wake or frame that drew anything
    PointerCounts counts_;
    PointerOwner owner_ = PointerOwner::None;
    long touchId_ = 0;  // the finger that is the primary pointer, while a touch owns it
    Vec3 lastTouch_;
    // Where the mouse last was on the page (client pixels), while it is the pointer: after a
    // resize the same page point is somewhere else on the canvas.
    bool mouseIsPointer_ = false;
    double mouseClient_[2] = {0, 0};
    double lastTouchTime_ = -1e9;  // milliseconds, the page's clock

    double cssWidth_ = 0;
    double cssHeight_ = 0;
    int pixelWidth_ = 1;
    int pixelHeight_ = 1;
    double lastFrameTime_ = 0;
    double longestFrame_ = 0;  // seconds the next frame may run: more after a planned sleep
    bool paused_ = false;

    std::function<void()> wake_;
    std::uint64_t lastLook_ = 0;
    std::uint64_t drawnFrames_ = 0;
    bool lastFrameChanged_ = true;
    bool mustRedraw_ = true;  // nothing drawn yet, or the canvas lost what was drawn
};

}  // namespace platform
