/*
 * Tests the sound and music switches against the real on-disk settings, and the sprite that
 * follows the mouse pointer. A switch press is followed through three places that must agree: the
 * stored setting, the button's picture and the mixer volume. launch() rebuilds the scene over the
 * same directory, so the settings a test reads after it have come from the store. The cursor tests
 * send pointer events to the backend and run a frame before they look at the sprite.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/persistence/Progress.h"
#include "game/presentation/ToggleMusic.h"
#include "game/presentation/ToggleSound.h"
#include "game/presentation/VisibleCursor.h"
#include "platform/AudioSource.h"
#include "platform/SpriteDrawer.h"
#include "platform/store/SqlitePreferenceStore.h"
#include "support/GameFixture.h"
#include "support/ScriptRun.h"

namespace {

// The real scene on the on-disk store: quitting and building the scene again is a relaunch.
class SoundSwitchesTest : public GameFixture {
protected:
    void SetUp() override {
        launch();
        // A turn counted once, so a relaunch does not run the first-time setup again.
        Progress::FirstTimeSetup();
        Progress::AddStatTurns(1);
    }

    // With a scene already up, this quits it first, while it still exists to be notified.
    // Assigning disk destroys the old store, so Use() must pass on the new pointer before Build()
    // makes anything that reads a setting.
    void launch() {
        if (scene) {
            scene->NotifyQuit();
            scene.reset();
        }
        disk = std::make_unique<platform::SqlitePreferenceStore>(dir.Path());
        platform::Preferences::Use(disk.get());
        disk->Initialise();
        Build();
        Frame();
    }

    // Starts at 1, a value no test expects, so a failed read cannot pass for 0 (on) or -80
    // (muted).
    float volume(const char* parameter) {
        float decibels = 1;
        EXPECT_TRUE(scene->mixer.GetFloat(parameter, decibels)) << parameter;
        return decibels;
    }
    template <class Switch>
    const std::string& picture(const char* name) {
        return parts.buttons.at(name)->GetComponent<Switch>()->switchSprite->sprite.name;
    }
    // A running total, so tests compare it with an earlier reading.
    int taps() { return Manager().audioFieldTap->PlayCount(); }

    // Declared before disk and so destroyed after it: the store is gone before its directory.
    TempDir dir;
    std::unique_ptr<platform::SqlitePreferenceStore> disk;
};

TEST_F(SoundSwitchesTest, EachPressFlipsTheStoredSettingThePictureAndTheVolume) {
    launch();
    EXPECT_EQ(volume("MusicVolume"), 0);
    EXPECT_EQ(volume("SoundVolume"), 0);
    EXPECT_EQ(picture<ToggleMusic>("music"), "icon_music_on");

    int before = taps();
    PressButton("sound");
    EXPECT_FALSE(Progress::GetSound());
    EXPECT_EQ(volume("SoundVolume"), -80);
    EXPECT_EQ(picture<ToggleSound>("sound"), "icon_sound_off");
    PressButton("sound");
    EXPECT_TRUE(Progress::GetSound());
    EXPECT_EQ(volume("SoundVolume"), 0);
    EXPECT_EQ(picture<ToggleSound>("sound"), "icon_sound_on");
    EXPECT_EQ(taps(), before + 2);
    // The music's own volume is left alone.
    EXPECT_EQ(volume("MusicVolume"), 0);
    before = taps();
    PressButton("music");
    EXPECT_EQ(volume("MusicVolume"), -80);
    EXPECT_EQ(volume("SoundVolume"), 0);
    EXPECT_EQ(taps(), before + 1);
}

TEST_F(SoundSwitchesTest, TheSettingsAreFoundAsLeftAfterARelaunch) {
    launch();
    PressButton("music");
    ASSERT_FALSE(Progress::GetMusic());
    launch();
    // Before any press: the stored setting is on the switch and in the mixer.
    EXPECT_FALSE(Progress::GetMusic());
    EXPECT_TRUE(Progress::GetSound());
    EXPECT_EQ(volume("MusicVolume"), -80);
    EXPECT_EQ(volume("SoundVolume"), 0);
    EXPECT_EQ(picture<ToggleMusic>("music"), "icon_music_off");
    // The music source has to be tied to the same mixer parameter that the switch mutes, or muting
    // would not reach it.
    EXPECT_EQ(Manager().music->mixerParameter, "MusicVolume");
}

class CursorTest : public GameFixture {};

TEST_F(CursorTest, ThePointerSpriteFollowsThePointerAndTiltsWhileHeld) {
    Build();
    VisibleCursor& cursor = *scene->FindFirst<VisibleCursor>();
    backend.PointerDown(*scene, {1.5f, -2, 0});
    Frame();
    const platform::Vec3 at = cursor.gameObject().worldPosition();
    EXPECT_NEAR(at.x, 1.5f, 1e-4);
    EXPECT_NEAR(at.y, -2, 1e-4);
    EXPECT_EQ(at.z, 0);
    EXPECT_EQ(cursor.cursor->localRotation, 22.5f);
    backend.PointerMove(*scene, {-3, 4, 0});
    Frame();
    EXPECT_NEAR(cursor.gameObject().worldPosition().x, -3, 1e-4);
    // The tilt lasts as long as the pointer is held, moves included, and ends with the release.
    EXPECT_EQ(cursor.cursor->localRotation, 22.5f);
    backend.PointerUp(*scene, {-3, 4, 0});
    Frame();
    EXPECT_EQ(cursor.cursor->localRotation, 0);
}

TEST_F(CursorTest, ThePointerSpriteIsOnlyForAMouse) {
    Build();
    VisibleCursor& cursor = *scene->FindFirst<VisibleCursor>();
    Frame();
    EXPECT_FALSE(cursor.cursor->activeSelf()) << "shown before any pointer was seen";
    backend.PointerMove(*scene, {1, 1, 0});
    Frame();
    EXPECT_TRUE(cursor.cursor->activeSelf());
    // A tap with a finger: gone from the press on, and not left where the finger lifted.
    backend.PointerDown(*scene, {0, -2, 0}, platform::PointerKind::Touch);
    Frame();
    EXPECT_FALSE(cursor.cursor->activeSelf());
    backend.PointerUp(*scene, {0, -2, 0}, platform::PointerKind::Touch);
    // Ten frames give a late reappearance time to show; the mouse move after them brings the
    // sprite back.
    Frame(10);
    EXPECT_FALSE(cursor.cursor->activeSelf());
    backend.PointerMove(*scene, {0.5f, -2, 0});
    Frame();
    EXPECT_TRUE(cursor.cursor->activeSelf());
}

}  // namespace
