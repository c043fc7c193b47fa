#ifdef BERRYKEEP_HAS_SDL

#include <SDL_mixer.h>
#include <gtest/gtest.h>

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

TEST_F(SdlBackendTest, ALoopStreamsAsMusicAtTheMixersVolumeUntilStopped) {
    WriteSound("tune");
    SdlBackend& backend = Open();
    ASSERT_TRUE(backend.HasAudio());
    Scene scene;
    scene.audio = &backend;
    auto& music = scene.CreateObject("music").AddComponent<AudioSource>();
    music.clip = "tune";
    music.mixerParameter = "MusicVolume";
    music.volume = 0.5f;
    music.loop = true;

    music.Play();
    music.Play();  // starts over rather than playing twice
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_Playing(-1), 0);  // streamed, not on an effects channel
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);

    // A switch in the mixer is heard on the next frame, on the music already playing.
    scene.mixer.SetFloat("MusicVolume", -80);
    backend.BeginFrame(scene);
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
    scene.mixer.SetFloat("MusicVolume", -6.0206f);  // half
    backend.BeginFrame(scene);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 4);
    SDL_Delay(600);  // longer than the clip: a loop goes on
    EXPECT_EQ(Mix_PlayingMusic(), 1);

    music.Stop();
    EXPECT_EQ(Mix_PlayingMusic(), 0);

    LogCapture capture;
    auto& click = scene.CreateObject("click").AddComponent<AudioSource>();
    click.clip = "no-such-sound";
    click.Play();
    click.Play();
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
}

#endif  // BERRYKEEP_HAS_SDL
