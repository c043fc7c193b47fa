// What the player is shown around the tiles: a refused move shakes its tile, the "cannot afford"
// warning crosses the berry out, and the end of a game is shown as such until the next one.
#include "game/presentation/CropInfo.h"
#include "game/presentation/GameOverScreen.h"
#include "game/presentation/Menu.h"
#include "game/turns/ChestAnimator.h"
#include "game/turns/FieldChest.h"
#include "game/turns/FieldMonster.h"
#include "game/turns/HumanArea.h"
#include "game/turns/TurnFixture.h"
#include "platform/AudioSource.h"
#include "platform/SceneObject.h"
#include "platform/SpriteDrawer.h"

namespace {

class FeedbackTest : public TurnFixture {
protected:
    [[nodiscard]] float TopX(int x, int y) const {
        return Field(x, y)->fieldTop->gameObject().localPosition.x;
    }
    [[nodiscard]] bool Active(const platform::Handle<platform::SceneObject>& object) const {
        return object && object->activeSelf();
    }
};

TEST_F(FeedbackTest, ARefusedMoveShakesItsTileWithTheRefusalSound) {
    // Tapping a home or a monster is refused; planting on the ground is not.
    LoadPicture({". . . . .", ". . . . .", ". 21 . 30 .", ". . . . .", ". . . . ."}, 0);
    const int refusals = Manager().audioFieldNotUsable->PlayCount();
    for (const auto& [x, y] : {std::pair{1, 2}, std::pair{3, 2}}) {
        Tap(x, y);
        EXPECT_TRUE(Field(x, y)->IsShaking()) << x << "," << y;
        float widest = 0;
        for (int i = 0; i < 10; ++i) {
            Frame();
            widest = std::max(widest, std::abs(TopX(x, y)));
        }
        EXPECT_GT(widest, 0.02f) << "the face swings sideways";
        Frame(20);
        EXPECT_FALSE(Field(x, y)->IsShaking());
        EXPECT_NEAR(TopX(x, y), 0.0f, 1e-4f) << "and comes to rest where it was";
    }
    EXPECT_EQ(Manager().audioFieldNotUsable->PlayCount() - refusals, 2);
    EXPECT_EQ(Data().turns, 1);

    Tap(0, 0);
    EXPECT_EQ(Data().turns, 2);
    EXPECT_FALSE(Field(0, 0)->IsShaking()) << "an accepted move does not shake";
}

TEST_F(FeedbackTest, TheCannotAffordWarningCrossesTheBerryOutAndShakesIt) {
    LoadPicture({". . . . .", ". . . . .", ". . 21 . .", ". . . . .", ". . . . ."}, 10);
    CropInfo& counter = *Manager().cropInfo;
    ASSERT_TRUE(counter.cross);
    EXPECT_FALSE(Active(counter.cross));
    const float rest = counter.icon->gameObject().localPosition.x;

    Pull(0, 0);  // a home costs 15 berries
    EXPECT_EQ(Data().turns, 1);
    EXPECT_TRUE(Active(counter.cross));
    float widest = 0;
    for (int i = 0; i < 12; ++i) {
        Frame();
        widest = std::max(widest, std::abs(counter.icon->gameObject().localPosition.x - rest));
        EXPECT_TRUE(Active(counter.cross)) << "while the warning lasts, frame " << i;
    }
    EXPECT_GT(widest, 0.02f);
    Frame(30);
    EXPECT_FALSE(Active(counter.cross)) << "gone with the warning's tint";
    EXPECT_NEAR(counter.icon->gameObject().localPosition.x, rest, 1e-4f);
}

TEST_F(FeedbackTest, AChestOpenedOnTheLastTurnDoesNotFlyOverTheGameOverScreen) {
    // Both homes fall at the end of the turn in which the chest is pulled up.
    LoadPicture({". . . . .", ". . . . .", ". . 40 . .", ". . . 33 .", "20 33 . 20 ."}, 0);
    auto* chest = dynamic_cast<FieldChest*>(Field(2, 2));
    ASSERT_NE(chest, nullptr);
    chest->bonus = FieldChest::Bonus::Berries;
    chest->bonusStrength = 0.8f;
    Pull(2, 2);
    ASSERT_TRUE(Data().isGameOver);
    EXPECT_EQ(Data().crops, 40) << "the bonus is paid";
    Frame();
    EXPECT_TRUE(scene->FindAll<ChestAnimator>().empty());
}

TEST_F(FeedbackTest, AnEndedGameIsShownAsSuchUntilTheNextOneStarts) {
    // The damaged home beside a strong monster falls at the end of this turn.
    LoadPicture({". . . . .", ". . . . .", ". . . . .", ". . . . .", "20 33 . 21 ."}, 0);
    ASSERT_GT(OverlayEntry(4, 0), 0) << "the home at (3, 0) covers (4, 0)";
    auto* monster = dynamic_cast<FieldMonster*>(Field(1, 0));
    ASSERT_NE(monster, nullptr);
    ASSERT_TRUE(monster->markerArrows[0]->activeSelf()) << "the arrow towards the damaged home";
    // The other home falls too: a second strong monster stands over it.
    LoadPicture({". . . . .", ". . . . .", ". . . . .", ". . . 33 .", "20 33 . 20 ."}, 0);
    GameOverScreen& screen = *Manager().gameOverScreen;
    EXPECT_FALSE(screen.Shown());
    const int sounds = screen.audioGameOver->PlayCount();

    Tap(2, 2);
    ASSERT_TRUE(Data().isGameOver);
    EXPECT_TRUE(screen.Shown());
    EXPECT_EQ(screen.HeadingText(), "Game over");
    EXPECT_EQ(screen.audioGameOver->PlayCount() - sounds, 1);
    EXPECT_FALSE(Active(screen.dimmer)) << "the panel is open";
    EXPECT_FALSE(screen.BoardLineShown()) << "the panel is open";
    for (int x = 0; x < 5; ++x) {
        for (int y = 0; y < 5; ++y) {
            EXPECT_EQ(OverlayEntry(x, y), 0) << x << "," << y;
            if (auto* m = dynamic_cast<FieldMonster*>(Field(x, y))) {
                for (const auto& arrow : m->markerArrows) {
                    EXPECT_FALSE(arrow->activeSelf()) << x << "," << y;
                }
            }
        }
    }

    PressButton("menu");
    Frame(60);
    EXPECT_FALSE(Menu::Instance().MenuExpanded());
    EXPECT_TRUE(Active(screen.dimmer)) << "the board stays dimmed";
    EXPECT_TRUE(screen.BoardLineShown());

    PressButton("restart");
    Frame();
    EXPECT_FALSE(Data().isGameOver);
    EXPECT_FALSE(screen.Shown());
    EXPECT_FALSE(Active(screen.dimmer));
    EXPECT_FALSE(screen.BoardLineShown());
}

}  // namespace
