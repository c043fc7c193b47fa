#ifdef BERRYKEEP_HAS_SDL

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/AudioSource.h"
#include "platform/Log.h"
#include "platform/sdl/SdlFixture.h"

using namespace platform;
using platform::testing::SdlBackendTest;

namespace {

void PushFinger(Uint32 type, float x, float y, SDL_FingerID finger = 7) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    SDL_PushEvent(&event);
}

void PushButton(Uint32 type, int x, int y, Uint32 which) {
    SDL_Event event{};
    event.type = type;
    event.button.which = which;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
}

void PushWindow(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    SDL_PushEvent(&event);
}

void PushKey(Uint32 type, SDL_Keycode key) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&event);
}

struct Presses {
    int pressed = 0;
    int released = 0;
    std::vector<Vec3> at;
};

Presses ReadFrames(SdlBackend& backend, Scene& scene, int frames) {
    Presses seen;
    for (int i = 0; i < frames; ++i) {
        backend.BeginFrame(scene);
        if (scene.input.pointerPressed || scene.input.pointerReleased) {
            seen.at.push_back(scene.input.pointerPosition);
        }
        seen.pressed += scene.input.pointerPressed ? 1 : 0;
        seen.released += scene.input.pointerReleased ? 1 : 0;
    }
    return seen;
}

class PauseJournal : public Component {
public:
    std::vector<bool> calls;

protected:
    void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};

}  // namespace

TEST_F(SdlBackendTest, ATouchIsOnePressAndOneReleaseThoughSdlRepeatsItAsAMouse) {
    SdlBackend& backend = Open();
    Scene scene;
    ReadFrames(backend, scene, 1);  // the window's own start-up events

    PushFinger(SDL_FINGERDOWN, 0.5f, 0.25f);
    PushFinger(SDL_FINGERUP, 0.5f, 0.25f);
    PushButton(SDL_MOUSEBUTTONDOWN, 270, 240, SDL_TOUCH_MOUSEID);
    PushButton(SDL_MOUSEBUTTONUP, 270, 240, SDL_TOUCH_MOUSEID);
    const Presses touch = ReadFrames(backend, scene, 4);
    EXPECT_EQ(touch.pressed, 1);
    EXPECT_EQ(touch.released, 1);
    ASSERT_EQ(touch.at.size(), 2u);
    // A quarter of the way down the window is three quarters up from the bottom, in pixels.
    EXPECT_FLOAT_EQ(touch.at[0].x, 270);
    EXPECT_FLOAT_EQ(touch.at[0].y, 720);
    // SDL's mouse copy of the touch does not make it a mouse.
    EXPECT_EQ(scene.input.pointerKind, PointerKind::Touch);

    // A second finger while the first is down is not a pointer of its own.
    PushFinger(SDL_FINGERDOWN, 0.2f, 0.5f, 1);
    PushFinger(SDL_FINGERDOWN, 0.8f, 0.5f, 2);
    PushFinger(SDL_FINGERUP, 0.8f, 0.5f, 2);
    PushFinger(SDL_FINGERUP, 0.2f, 0.5f, 1);
    const Presses twoFingers = ReadFrames(backend, scene, 4);
    EXPECT_EQ(twoFingers.pressed, 1);
    EXPECT_EQ(twoFingers.released, 1);
    ASSERT_EQ(twoFingers.at.size(), 2u);
    EXPECT_FLOAT_EQ(twoFingers.at[1].x, 0.2f * 540);

    // A real mouse counts.
    PushButton(SDL_MOUSEBUTTONDOWN, 100, 200, 0);
    PushButton(SDL_MOUSEBUTTONUP, 100, 200, 0);
    const Presses mouse = ReadFrames(backend, scene, 3);
    EXPECT_EQ(mouse.pressed, 1);
    EXPECT_EQ(mouse.released, 1);
    ASSERT_FALSE(mouse.at.empty());
    EXPECT_FLOAT_EQ(mouse.at[0].y, 760);
    EXPECT_EQ(scene.input.pointerKind, PointerKind::Mouse);

    // A finger's motion is a touch, and the mouse moving afterwards is the mouse again.
    PushFinger(SDL_FINGERDOWN, 0.5f, 0.5f);
    PushFinger(SDL_FINGERMOTION, 0.6f, 0.5f);
    ReadFrames(backend, scene, 1);
    EXPECT_EQ(scene.input.pointerKind, PointerKind::Touch);
    PushFinger(SDL_FINGERUP, 0.6f, 0.5f);
    ReadFrames(backend, scene, 2);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.which = SDL_TOUCH_MOUSEID;
    motion.motion.x = 300;
    motion.motion.y = 300;
    SDL_PushEvent(&motion);
    ReadFrames(backend, scene, 1);
    EXPECT_EQ(scene.input.pointerKind, PointerKind::Touch);
    motion.motion.which = 0;
    SDL_PushEvent(&motion);
    ReadFrames(backend, scene, 1);
    EXPECT_EQ(scene.input.pointerKind, PointerKind::Mouse);
}

TEST_F(SdlBackendTest, AfterAResizeTheMouseIsWhereItIsInTheWindowWithoutMoving) {
    SdlBackend& backend = Open({.width = 360, .height = 640});
    Scene scene;
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 100;
    motion.motion.y = 200;
    SDL_PushEvent(&motion);
    ReadFrames(backend, scene, 1);
    ASSERT_NEAR(scene.input.pointerPosition.y, 640 - 200, 1e-3);
    SDL_SetWindowSize(backend.Window(), 360, 480);
    PushWindow(SDL_WINDOWEVENT_SIZE_CHANGED);
    ReadFrames(backend, scene, 1);
    // The pixels count from the bottom, so the same window point is now 160 pixels lower.
    EXPECT_NEAR(scene.input.pointerPosition.x, 100, 1e-3);
    EXPECT_NEAR(scene.input.pointerPosition.y, 480 - 200, 1e-3);
    EXPECT_EQ(scene.input.pointerKind, PointerKind::Mouse);
}

TEST_F(SdlBackendTest, PauseAndResumeReachTheSceneOnlyWhenTheyChange) {
    SdlBackend& backend = Open();
    Scene scene;
    auto& journal = scene.CreateObject("journal").AddComponent<PauseJournal>();
    backend.BeginFrame(scene);
    journal.calls.clear();

    PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindow(SDL_WINDOWEVENT_MINIMIZED);
    backend.BeginFrame(scene);
    PushWindow(SDL_WINDOWEVENT_RESTORED);
    PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
    backend.BeginFrame(scene);
    EXPECT_EQ(journal.calls, (std::vector<bool>{true, false}));
    EXPECT_FALSE(backend.QuitRequested());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    backend.BeginFrame(scene);
    EXPECT_TRUE(backend.QuitRequested());
}

TEST_F(SdlBackendTest, AnEscapeTappedBetweenTwoFramesIsSeenHeldThenLetGo) {
    SdlBackend& backend = Open();
    Scene scene;
    PushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    PushKey(SDL_KEYUP, SDLK_ESCAPE);
    backend.BeginFrame(scene);
    EXPECT_TRUE(scene.input.GetKey(Key::Escape));
    backend.BeginFrame(scene);
    EXPECT_FALSE(scene.input.GetKey(Key::Escape));
    EXPECT_TRUE(scene.input.GetKeyUp(Key::Escape));
    backend.BeginFrame(scene);
    EXPECT_FALSE(scene.input.GetKeyUp(Key::Escape));
}

TEST_F(SdlBackendTest, GameKeysArePressesEvenWhenTappedBetweenFramesAndArrowsRepeat) {
    SdlBackend& backend = Open();
    Scene scene;
    PushKey(SDL_KEYDOWN, SDLK_SPACE);
    PushKey(SDL_KEYUP, SDLK_SPACE);
    PushKey(SDL_KEYDOWN, SDLK_a);
    PushKey(SDL_KEYDOWN, SDLK_RSHIFT);
    backend.BeginFrame(scene);
    EXPECT_TRUE(scene.input.GetKeyDown(Key::Space));
    EXPECT_FALSE(scene.input.GetKey(Key::Space));
    EXPECT_TRUE(scene.input.GetKeyDown(Key::A));
    EXPECT_TRUE(scene.input.GetKey(Key::Shift));
    backend.BeginFrame(scene);
    EXPECT_FALSE(scene.input.GetKeyDown(Key::Space));
    EXPECT_FALSE(scene.input.GetKeyDown(Key::A));
    EXPECT_TRUE(scene.input.GetKey(Key::A));
    // A held arrow (or WASD) walks on; a held Space does not press again.
    SDL_Event repeat{};
    repeat.type = SDL_KEYDOWN;
    repeat.key.repeat = 1;
    repeat.key.keysym.sym = SDLK_a;
    SDL_PushEvent(&repeat);
    repeat.key.keysym.sym = SDLK_SPACE;
    SDL_PushEvent(&repeat);
    backend.BeginFrame(scene);
    EXPECT_TRUE(scene.input.GetKeyDown(Key::A));
    EXPECT_FALSE(scene.input.GetKeyDown(Key::Space));
}

TEST_F(SdlBackendTest, APadsButtonsAndLeftStickAreThePadKeys) {
    SdlBackend& backend = Open();
    Scene scene;
    auto button = [](Uint32 type, Uint8 which) {
        SDL_Event event{};
        event.type = type;
        event.cbutton.button = which;
        SDL_PushEvent(&event);
    };
    auto stick = [](Uint8 axis, Sint16 value) {
        SDL_Event event{};
        event.type = SDL_CONTROLLERAXISMOTION;
        event.caxis.axis = axis;
        event.caxis.value = value;
        SDL_PushEvent(&event);
    };
    button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A);
    button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START);
    stick(SDL_CONTROLLER_AXIS_LEFTY, -30000);  // pushed up
    backend.BeginFrame(scene);
    EXPECT_TRUE(scene.input.GetKey(Key::PadA));
    EXPECT_TRUE(scene.input.GetKeyDown(Key::PadStart));
    EXPECT_TRUE(scene.input.GetKeyDown(Key::PadUp));
    // Half way back the stick still holds; near the middle it lets go; the other way is down.
    stick(SDL_CONTROLLER_AXIS_LEFTY, -12000);
    button(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A);
    backend.BeginFrame(scene);
    EXPECT_TRUE(scene.input.GetKey(Key::PadUp));
    EXPECT_TRUE(scene.input.GetKeyUp(Key::PadA));
    stick(SDL_CONTROLLER_AXIS_LEFTY, -2000);
    backend.BeginFrame(scene);
    EXPECT_TRUE(scene.input.GetKeyUp(Key::PadUp));
    stick(SDL_CONTROLLER_AXIS_LEFTY, 30000);
    stick(SDL_CONTROLLER_AXIS_LEFTX, 30000);
    backend.BeginFrame(scene);
    EXPECT_TRUE(scene.input.GetKeyDown(Key::PadDown));
    EXPECT_TRUE(scene.input.GetKeyDown(Key::PadRight));
    EXPECT_FALSE(scene.input.GetKey(Key::PadUp));
}

TEST_F(SdlBackendTest, APadPluggedInWhileTheGameRunsIsPickedUp) {
    // The offscreen window never has the focus, without which SDL holds a pad's events back.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SdlBackend& backend = Open();
    Scene scene;
    RunFrame(scene, backend);
    backend.BeginFrame(scene);
    // SDL's virtual controller, plugged in after the window opened.
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.name = "test pad";
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device, 0) << SDL_GetError();
    backend.BeginFrame(scene);
    SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    ASSERT_NE(stick, nullptr) << "the backend did not open the pad";
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    backend.BeginFrame(scene);
    EXPECT_TRUE(scene.input.GetKeyDown(Key::PadA));
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, SDL_RELEASED);
    backend.BeginFrame(scene);
    EXPECT_TRUE(scene.input.GetKeyUp(Key::PadA));
    SDL_JoystickDetachVirtual(device);
    backend.BeginFrame(scene);
}

TEST_F(SdlBackendTest, FramesLastTheFixedStepOrTheRealTimeUpToATenth) {
    SdlOptions fixed;
    fixed.fixedStep = 0.25f;
    {
        Scene scene;
        EXPECT_EQ(Open(fixed).BeginFrame(scene), 0.25f);
    }
    SdlBackend& backend = Open();
    Scene scene;
    backend.BeginFrame(scene);
    SDL_Delay(150);
    EXPECT_FLOAT_EQ(backend.BeginFrame(scene), 0.1f);
    SDL_Delay(20);
    const float step = backend.BeginFrame(scene);
    EXPECT_GE(step, 0.019f);
    EXPECT_LT(step, 0.1f);
}

TEST_F(SdlBackendTest, WaitingEndsAtAnEventAndLeavesItForTheNextFrame) {
    SdlBackend& backend = Open();
    Scene scene;
    backend.BeginFrame(scene);
    Uint64 start = SDL_GetTicks64();
    backend.WaitForEvents(0.05);
    EXPECT_GE(SDL_GetTicks64() - start, 40u);

    PushFinger(SDL_FINGERDOWN, 0.5f, 0.5f);
    start = SDL_GetTicks64();
    backend.WaitForEvents(5);
    EXPECT_LT(SDL_GetTicks64() - start, 1000u);
    backend.BeginFrame(scene);
    EXPECT_TRUE(scene.input.pointerPressed);
}

namespace {

// A sound on an object of its own, heard through the scene's audio.
AudioSource& MakeSource(Scene& scene, const std::string& clip, bool loop) {
    auto& source = scene.CreateObject(clip).AddComponent<AudioSource>();
    source.clip = clip;
    source.loop = loop;
    return source;
}

// A short tune (the berry chime, 0.4 s) and a backend with (dummy) sound that the scene plays
// through, its first frame shown.
class SdlSoundTest : public SdlBackendTest {
protected:
    void SetUp() override {
        SdlBackendTest::SetUp();
        CopySound("tune", "berry_end");
        RunFrame(scene, Open());
        backend_->BeginFrame(scene);
        ASSERT_TRUE(backend_->HasAudio());
        scene.audio = backend_.get();
    }

    Scene scene;
};

}  // namespace

TEST_F(SdlSoundTest, ALoopPlaysAtTheMixersVolumeUntilStoppedAndAClickEnds) {
    auto& music = MakeSource(scene, "tune", true);
    music.mixerParameter = "MusicVolume";
    music.volume = 0.5f;
    CopySound("tick", "field_tap");
    auto& click = MakeSource(scene, "tick", false);

    music.Play();
    music.Play();  // starts over rather than playing twice
    EXPECT_FLOAT_EQ(backend_->VolumeOf(music), 0.5f);
    click.Play();
    click.Play();
    // Only the click is heard: the music is opened once a frame has begun.
    EXPECT_EQ(backend_->PlayingCount(), 1);
    EXPECT_FLOAT_EQ(backend_->VolumeOf(click), 1);

    // A switch in the mixer is heard on the next frame, on the music already playing.
    scene.mixer.SetFloat("MusicVolume", -80);
    backend_->BeginFrame(scene);
    EXPECT_FLOAT_EQ(backend_->VolumeOf(music), 0);
    scene.mixer.SetFloat("MusicVolume", -6.0206f);  // half
    backend_->BeginFrame(scene);
    EXPECT_NEAR(backend_->VolumeOf(music), 0.25f, 1e-4f);
    EXPECT_FLOAT_EQ(backend_->VolumeOf(click), 1);  // another parameter

    // The click ends, the loop (on one voice) goes on round its end.
    SDL_Delay(800);
    EXPECT_EQ(backend_->VolumeOf(click), -1);
    EXPECT_EQ(backend_->PlayingCount(), 1);
    EXPECT_GT(backend_->VolumeOf(music), 0);

    music.Stop();
    EXPECT_EQ(backend_->VolumeOf(music), -1);
    EXPECT_EQ(backend_->PlayingCount(), 0);
}

// The first frame waits for nothing it does not show: the audio device and the pads are opened
// by the frame after it, and what was played before then starts with the device.
TEST_F(SdlBackendTest, SoundAndPadsAreOpenedOnlyOnceTheFirstFrameIsShown) {
    CopySound("tune", "berry_end");
    CopySound("tick", "field_tap");
    SdlBackend& backend = Open();
    Scene scene;
    scene.audio = &backend;
    auto& music = MakeSource(scene, "tune", true);
    auto& click = MakeSource(scene, "tick", false);
    music.Play();
    click.Play();
    RunFrame(scene, backend);
    EXPECT_FALSE(backend.HasAudio());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO | SDL_INIT_GAMECONTROLLER), 0u);
    EXPECT_EQ(backend.PlayingCount(), 0);

    RunFrame(scene, backend);
    ASSERT_TRUE(backend.HasAudio());
    EXPECT_NE(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
    EXPECT_EQ(backend.PlayingCount(), 2);
    EXPECT_FLOAT_EQ(backend.VolumeOf(music), 1);
    scene.audio = nullptr;
}

TEST_F(SdlSoundTest, MusicWhoseSourceIsGoneStopsAndAMissingClipWarnsOnce) {
    auto& music = MakeSource(scene, "tune", true);
    music.Play();
    backend_->BeginFrame(scene);
    EXPECT_EQ(backend_->PlayingCount(), 1);
    scene.DestroyImmediate(music.gameObject());
    backend_->BeginFrame(scene);
    EXPECT_EQ(backend_->PlayingCount(), 0);

    LogCapture capture;
    auto& click = MakeSource(scene, "no-such-sound", false);
    click.Play();
    click.Play();
    auto& song = MakeSource(scene, "no-such-song", true);
    song.Play();
    song.Play();
    backend_->BeginFrame(scene);
    song.Play();
    backend_->BeginFrame(scene);
    EXPECT_EQ(backend_->PlayingCount(), 0);
    EXPECT_EQ(backend_->VolumeOf(song), -1);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 2);
}

TEST_F(SdlSoundTest, MusicStoppedBeforeItIsOpenedNeverStartsAndClosingWaitsForNothing) {
    CopySound("long", "music");
    auto& music = MakeSource(scene, "long", true);
    music.Play();
    music.Stop();
    backend_->BeginFrame(scene);  // the loops played are opened here
    SDL_Delay(50);
    EXPECT_EQ(backend_->PlayingCount(), 0);

    music.Play();
    backend_->BeginFrame(scene);
    EXPECT_EQ(backend_->PlayingCount(), 1);
    EXPECT_EQ(backend_->VolumeOf(music), 1);
    scene.audio = nullptr;
    backend_.reset();  // mid-song
}

#endif  // BERRYKEEP_HAS_SDL
