#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/AudioSource.h"
#include "platform/Backend.h"
#include "platform/DrawList.h"
#include "platform/Input.h"
#include "platform/ParticleEmitter.h"
#include "platform/sdl/PixelRect.h"
#include "platform/sdl/SdlTextures.h"
#include "platform/sdl/SoftBlend.h"
#include "platform/sdl/Uncovered.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;
union SDL_Event;
struct _SDL_GameController;

namespace platform {

struct Camera;
class MeshDrawer;
class SpriteDrawer;
struct FramePlan;
struct ItemPlan;
class DeviceWatch;
class SdlSound;
class SdlTexts;

struct SdlOptions {
    int width = 540;  // window size in screen points
    int height = 960;
    // Where the window opens, in screen points, when that is on a display; else in the middle.
    bool placed = false;
    int x = 0;
    int y = 0;
    bool resizable = true;
    std::string title = "Berry Keep";
    bool vsync = true;
    // No window on the screen: SDL's offscreen driver and the software renderer.
    bool windowless = false;
    // Above zero, every frame is exactly this long (scripted runs repeat exactly).
    float fixedStep = 0;
    // How a frame is drawn where the renderer keeps nothing across a present (all but SDL's
    // software renderer, which draws only what changed on its window's own pixels). Only what
    // changed, into a texture that keeps the frame and is copied to the screen: on OpenGL it
    // costs less than drawing every frame whole into that texture, and close to drawing every
    // frame whole on the screen, which leaves no frame to read back for a screenshot.
    enum class Unkept {
        PartInTexture,
        WholeInTexture,
        WholeOnScreen,
    };
    Unkept unkept = Unkept::PartInTexture;
};

// The desktop: an SDL window (mouse, or touch on a touch screen), sprites, text and sound.
// The scene's sound goes here once the app sets `scene.audio` to this backend.
class SdlBackend final : public Backend, public AudioOutput {
public:
    struct Rgb {
        std::uint8_t r, g, b;
    };
    static constexpr Rgb kBackground{250, 240, 222};  // warm paper behind the world
    // The bars beside the view are the same paper, and the page's around the web build's
    // canvas, so a window of any shape shows one background with the game standing on it.
    static constexpr Rgb kLetterBox = kBackground;

    // Sprites, sounds and fonts are read from `<assetsDirectory>/sprites`, `/sounds`, `/fonts`.
    explicit SdlBackend(std::string assetsDirectory, SdlOptions options = {});
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // False when no window or renderer could be made; the reason was logged.
    [[nodiscard]] bool IsOpen() const { return renderer_ != nullptr; }
    // The window is SDL's offscreen or dummy one, which nobody sees.
    [[nodiscard]] bool Windowless() const;
    // Whether sound is heard: the audio device is opened by the frame after the first one shown.
    [[nodiscard]] bool HasAudio() const;
    // Sounds heard now, and the volume (0..1) a source plays at or -1 when it plays nowhere.
    [[nodiscard]] int PlayingCount() const;
    [[nodiscard]] float VolumeOf(const AudioSource& source) const;
    // Whether presenting waits for the display; without it the app paces its own frames.
    [[nodiscard]] bool HasVsync() const { return vsync_; }

    float BeginFrame(Scene& scene) override;
    void Draw(const Scene& scene) override;

    void Play(const AudioSource& source) override;
    void Stop(const AudioSource& source) override;

    // The last drawn frame as a PNG file.
    [[nodiscard]] bool Screenshot(const std::string& path);
    // The last drawn frame's pixels, R, G, B, A row by row from the top; empty before any.
    [[nodiscard]] std::vector<std::uint8_t> FramePixels();
    // Whether the last Draw showed anything new. A frame that would look exactly like the one
    // on screen is not drawn again, so a still screen costs next to nothing.
    [[nodiscard]] bool LastFrameChanged() const { return lastFrameChanged_; }
    // The share of the view the last drawn frame drew again: only the places where something
    // changed are drawn, unless that is most of the view.
    [[nodiscard]] float LastRedrawnShare() const { return lastRedrawnShare_; }
    // The next frame is drawn whatever it shows (measurements of the drawing itself).
    void RedrawNextFrame() { mustRedraw_ = true; }
    // Sleeps until an event arrives, Wake is called or the time is up; the event is read by
    // the next frame.
    void WaitForEvents(double maxSeconds);
    // From any thread: a wait under way, or the next one, returns at once.
    void Wake();
    // The window was closed; the app ends the scene (NotifyQuit) and stops.
    [[nodiscard]] bool QuitRequested() const { return quitRequested_; }

    // Where the window's events put the pointer and keys; scripted runs drive it directly, in
    // screen pixels from the bottom left.
    [[nodiscard]] InputFeed& Feed() { return feed_; }
    // The length of every frame from now on (a replay's recorded frame times).
    void SetFixedStep(float seconds) { options_.fixedStep = seconds; }

    // SDL's name of the renderer drawing the frames ("software", "opengl", ...).
    [[nodiscard]] const std::string& RendererName() const { return rendererName_; }
    // Where the window is now and its size, in screen points; none while it is maximised or
    // full screen, when that is not the window's own place.
    struct Place {
        int x, y, width, height;
    };
    [[nodiscard]] std::optional<Place> WindowPlace() const;
    // The window, for what the game does not do with it itself (tests read the screen).
    [[nodiscard]] SDL_Window* Window() const { return window_; }
    // The sprite pictures and the texts; none when no window could be opened.
    [[nodiscard]] const SdlTextures* Textures() const { return textures_.get(); }
    [[nodiscard]] const SdlTexts* Texts() const { return texts_.get(); }

    // The drawable size in pixels, as the camera sees it.
    [[nodiscard]] int PixelWidth() const { return pixelWidth_; }
    [[nodiscard]] int PixelHeight() const { return pixelHeight_; }

private:
    bool openWindow();
    // What the first frame does not need: the audio device, and the game controllers.
    void startAfterFirstFrame();
    void handleEvent(const SDL_Event& event, Scene& scene);
    void setPaused(Scene& scene, bool paused);
    void openController(int deviceIndex);
    void closeController(int instanceId);
    void stickMoved(std::uint8_t axis, std::int16_t value);
    [[nodiscard]] Vec3 windowPointToScreen(float x, float y) const;
    [[nodiscard]] Vec3 fingerToScreen(float x, float y) const;
    void mouseSeenAt(int x, int y);
    void readOutputSize();
    // Where every drawer of the frame lands and how it is drawn; with `reuse`, a drawer that
    // kept the look it had on the frame on screen keeps that frame's plan.
    void planFrame(const Camera& camera, bool reuse);
    [[nodiscard]] bool keptFromBefore(const DrawItem& item, const ItemPlan& before);
    void keepOnScreen();
    [[nodiscard]] ItemPlan planItem(const DrawItem& item, const Camera& camera);
    void drawItem(const DrawItem& item, const ItemPlan& plan, const Camera& camera);
    // The solid middle of a sprite copied as planned, if its tint leaves it wholly opaque: it
    // is nearer than everything planned after it; and whether such a rectangle covers these
    // bounds.
    void hides(const SpriteDrawer& drawer, const ItemPlan& plan);
    [[nodiscard]] bool hidden(const PixelRect& bounds);
    void drawMesh(const MeshDrawer& mesh, SDL_Texture* picture, const Camera& camera);
    // Fills the frame's pixels in a colour, over anything drawn there before.
    void fill(const PixelRect& area, Rgb color);
    void drawWhole();
    // Shows the frame: where the window keeps what it showed, only the regions drawn again.
    void present(bool whole);
    void drawRegion(const PixelRect& region);
    // Whether this code lays the drawer on the frame itself (so it keeps to `clip_`), and the
    // part of it that it lays fully opaque there.
    // Marks which shown drawers reach into which band of rows, once a frame.
    void markBands();
    [[nodiscard]] int bandOf(int y) const;
    // Those that reach into `region`, in their order, into inRegion_.
    void shownIn(const PixelRect& region);
    [[nodiscard]] bool laidByThisCode(const DrawItem& item, const ItemPlan& plan) const;
    [[nodiscard]] PixelRect opaqueCore(const DrawItem& item, const ItemPlan& plan) const;
    [[nodiscard]] bool readFrame(std::vector<std::uint8_t>& pixels, int& width, int& height);
    // An upright picture already at its size on screen, its solid middle copied unblended.
    void copyUpright(const SdlTextures::SizedPicture& picture, int x, int y, int width, int height,
                     bool opaqueTint);
    // A particle as a picture made at its size and turn, where it is copied to, and the size
    // and turn step it was made at (`madeAs`); none when no such picture could be made.
    [[nodiscard]] SdlTextures::SizedPicture turnedParticle(
        PictureId picture, const ParticleEmitter::Particle& particle, const Camera& camera,
        SDL_Rect& target, std::uint64_t& madeAs);
    // Copies a sized picture to (x, y), by this code on the renderer's pixels when it can.
    void copyPicture(const SdlTextures::SizedPicture& picture, int x, int y, int width, int height,
                     Color tint);
    [[nodiscard]] PixelRows directPixels();
    // True when the frame's texture was made anew, so nothing of the last frame is in it.
    bool prepareFrameTarget();

    std::string assets_;
    SdlOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    // Accelerated renderers keep nothing after presenting, so they draw into this texture
    // first and screenshots read it; the software renderer's window surface keeps the frame.
    SDL_Texture* frame_ = nullptr;
    bool keepsFrame_ = false;
    std::string rendererName_;
    bool vsync_ = false;
    int frameWidth_ = 0;
    int frameHeight_ = 0;
    std::unique_ptr<SdlTextures> textures_;
    std::unique_ptr<SdlTexts> texts_;
    std::unique_ptr<SdlSound> sound_;
    std::unique_ptr<FramePlan> plan_;
    // Wakes the loop when a controller may have been plugged in; from the first frame on.
    std::unique_ptr<DeviceWatch> deviceWatch_;
    PixelRect view_;        // the letter-boxed view of the frame being drawn
    bool covered_ = false;  // the drawer being planned lies wholly under a nearer picture
    PixelRect clip_;        // where drawing may touch now
    // The drawers of the frame being drawn that show: where, their solid middle, and which
    // they are; then the solid middles in the region being drawn, and whose they are.
    struct Shown {
        PixelRect bounds, core;
        std::size_t index;
    };
    std::vector<Shown> shown_;
    bool shownMade_ = false;
    // Which of them reach into each band of rows of the view, a bit for each: a region looks
    // only at those in its bands, in their order, not at every one.
    std::vector<std::uint64_t> bandBits_;
    std::vector<std::uint64_t> reaching_;
    std::vector<std::uint32_t> inRegion_;  // those that reach into the region drawn now
    int bandTop_ = 0, bandHeight_ = 1, bands_ = 0;
    std::vector<PixelRect> covers_;
    std::vector<std::size_t> coverOf_;
    Uncovered uncovered_;
    // The software renderer's own pixels while a frame is drawn, when this code may draw on
    // them itself; none otherwise.
    PixelRows direct_;
    std::vector<SDL_Rect> presented_;  // the rectangles of the window a frame updates
    const Camera* camera_ = nullptr;   // while a frame is drawn
    float lastRedrawnShare_ = 0;

    InputFeed feed_;
    std::int64_t fingerId_ = 0;  // the finger that is the primary pointer, while fingerDown_
    bool fingerDown_ = false;
    // Where the mouse was last seen, in window points, while it is the pointer.
    struct {
        int x = 0;
        int y = 0;
    } mouseAt_;
    bool mouseIsPointer_ = false;
    // Game controllers, opened as they are plugged in.
    std::vector<_SDL_GameController*> controllers_;
    bool escapeWentDown_ = false;  // since the last frame began
    bool escapeReleasePending_ = false;
    bool paused_ = false;
    bool quitRequested_ = false;
    int pixelWidth_ = 0;
    int pixelHeight_ = 0;
    std::uint64_t lastCounter_ = 0;
    // How long the next frame may be: longer only after the loop slept until something was due.
    float longestNextFrame_ = 0.1f;  // kLongestFrame
    bool drawn_ = false;
    bool lateStarted_ = false;
    bool controllersStarted_ = false;
    bool lastFrameChanged_ = true;
    bool cursorShown_ = true;
    bool mustRedraw_ = true;  // the window was resized or uncovered
    std::uint64_t lastFingerprint_ = 0;
    std::mutex wakeMutex_;
    std::condition_variable woken_;
    bool wakeAsked_ = false;
};

}  // namespace platform
