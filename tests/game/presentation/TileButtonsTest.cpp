/*
 * Tests the raised buttons of the game scene: how they go flat when pressed, act on release, rise
 * again frame by frame and swap their sprites. A pointer event is sent to the backend and a frame
 * run, then the button's height, the log and the count of tap sounds show what happened. The
 * reward button adds a state of its own, in which it stays flat and a press makes only the sound.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/presentation/FieldButtonCommercial.h"
#include "game/presentation/FieldButtons.h"
#include "game/presentation/Menu.h"
#include "platform/AudioSource.h"
#include "platform/SpriteDrawer.h"
#include "support/GameFixture.h"

namespace {

class TileButtonsTest : public GameFixture {
protected:
    void SetUp() override { StartDefaultGame(); }

    template <class T>
    T& button(const std::string& name) {
        return *parts.buttons.at(name)->GetComponent<T>();
    }
    int taps() { return Manager().audioFieldTap->PlayCount(); }
};

TEST_F(TileButtonsTest, APressDraggedOffTheButtonStillActsWhereverItIsReleased) {
    auto& restart = button<FieldButtonRestart>("restart");
    const int before = taps();
    const platform::Vec3 at = restart.gameObject().worldPosition();
    backend.PointerDown(*scene, at);
    Frame();
    EXPECT_TRUE(restart.IsDown());
    EXPECT_EQ(restart.CurrentHeight(), 0);
    backend.PointerMove(*scene, {0, 0, 0});
    Frame(5);
    // Held: it stays flat.
    EXPECT_EQ(restart.CurrentHeight(), 0);
    backend.PointerUp(*scene, {0, 0, 0});
    Frame();
    EXPECT_TRUE(log.Contains("[FieldManager] Starting default empty game."));
    EXPECT_EQ(taps(), before + 1);
    EXPECT_FALSE(restart.IsDown());
}

TEST_F(TileButtonsTest, AReleasedButtonRisesByAShareOfTheGapEachFrame) {
    auto& restart = button<FieldButtonRestart>("restart");
    const platform::Vec3 at = restart.gameObject().worldPosition();
    backend.PointerDown(*scene, at);
    Frame();
    backend.PointerUp(*scene, at);
    Frame(10);
    // Each frame closes 8/60 of the gap left to height 1, so after n frames it stands at 1 -
    // (52/60)^n: 0.133 after one, 0.249 after two, about 0.761 after ten.
    EXPECT_NEAR(restart.CurrentHeight(), 1 - std::pow(1 - 8.0f / 60.0f, 10.0f), 1e-4);
    EXPECT_NEAR(restart.CurrentHeight(), 0.76f, 0.005f);
    // The top rises with it and the column stretches under it.
    EXPECT_NEAR(restart.fieldTop->gameObject().localPosition.y, 0.125f * restart.CurrentHeight(),
                1e-6);
    EXPECT_NEAR(restart.fieldStretch->localScale.y, 0.13325f * restart.CurrentHeight(), 1e-6);
}

TEST_F(TileButtonsTest, ToggleSpritesAreShownOnlyWhenBothAreSet) {
    auto& restart = button<FieldButtonRestart>("restart");
    const platform::Sprite before = restart.fieldTop->sprite;
    restart.UpdateSprite(true);
    EXPECT_TRUE(restart.toggleValue);
    EXPECT_EQ(restart.fieldTop->sprite, before);

    auto& menuButton = button<FieldButtonMenu>("menu");
    menuButton.UpdateSprite(true);
    // True shows toggleOff and false shows toggleOn; restart above has no such pair and so keeps
    // its sprite.
    EXPECT_EQ(menuButton.fieldTop->sprite, menuButton.toggleOff);
    menuButton.UpdateSprite(false);
    EXPECT_EQ(menuButton.fieldTop->sprite, menuButton.toggleOn);
}

class FreshSceneTest : public GameFixture {};

TEST_F(FreshSceneTest, AButtonWithToggleSpritesStartsFlatAndRises) {
    Build();
    Frame();
    auto& menuButton = *parts.buttons.at("menu")->GetComponent<FieldButtonMenu>();
    auto& restart = *parts.buttons.at("restart")->GetComponent<FieldButtonRestart>();
    // One frame's rise from 0 is 8/60, which shows that this button started flat, while restart is
    // already at full height.
    EXPECT_NEAR(menuButton.CurrentHeight(), 8.0f / 60.0f, 1e-5);
    EXPECT_EQ(restart.CurrentHeight(), 1);
}

// The reward button is shown only where an advert service is set up.
class AdvertisedRewardTest : public TileButtonsTest {
protected:
    // Replaces the base SetUp() and does not call it, because the service has to be there before
    // the game starts.
    void SetUp() override {
        UseAdvertService();
        StartDefaultGame();
    }
};

TEST_F(AdvertisedRewardTest, TheRewardButtonLiesFlatAndOnlyClicksUntilItIsUsable) {
    auto& reward = button<FieldButtonCommercial>("reward");
    // Thirty frames would lift a usable button to 1 - (52/60)^30, about 0.986, so a height of 0
    // means it is held down and not just slow.
    Frame(30);
    // A new game starts with the button deactivated.
    EXPECT_FALSE(reward.IsActivated());
    EXPECT_EQ(reward.CurrentHeight(), 0);
    const int before = taps();
    PressButton("reward");
    EXPECT_EQ(taps(), before + 1);
    EXPECT_FALSE(log.Contains("Commercial Button pressed."));

    Tap(0, 0);  // a turn activates it
    EXPECT_TRUE(reward.IsActivated());
    Frame(30);
    EXPECT_GT(reward.CurrentHeight(), 0.9f);
    PressButton("reward");
    EXPECT_TRUE(log.Contains("Commercial Button pressed."));

    // Not usable while the menu is open.
    Menu::Instance().SetExpandedMenuScreen();
    Frame();
    EXPECT_EQ(reward.CurrentHeight(), 0);
    // The log still holds the line from the successful press, which would hide the result of this
    // one.
    log.Clear();
    PressButton("reward");
    EXPECT_FALSE(log.Contains("Commercial Button pressed."));
}

}  // namespace
