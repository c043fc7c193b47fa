/*
 * Drives the menu from screen to screen and checks what each change does to the sliding panels,
 * the berry counter, the skip button, the menu button, the sound and the board input. The fixture
 * starts a default game before each of its tests, while the last test builds a bare scene of its
 * own. A screen change only sets a slide going; the tests then move time on with Frame, at 60
 * frames a second, and read how far the panel has come. Slide checks therefore depend on exact
 * frame counts and on the duration a test sets.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/presentation/CropInfo.h"
#include "game/presentation/FieldButtons.h"
#include "game/presentation/Menu.h"
#include "game/presentation/MenuExpanding.h"
#include "game/presentation/MenuStart.h"
#include "game/presentation/MenuTop.h"
#include "platform/AudioSource.h"
#include "platform/SpriteDrawer.h"
#include "platform/TextLabel.h"
#include "support/GameFixture.h"

namespace {

// One home in the corner, so the game goes on.
const std::string kOneHome =
    "55"
    "21" +
    std::string(48, '0');

class MenuScreensTest : public GameFixture {
protected:
    void SetUp() override { StartDefaultGame(); }

    Menu& menu() { return Menu::Instance(); }
    MenuStart& start() { return *menu().menuStart; }
    MenuTop& top() { return *menu().menuTop; }
    MenuExpanding& expanded() { return *menu().menuExpanding; }
    bool counterOn() { return parts.cropInfo->gameObject().activeSelf(); }
    bool skipOn() { return parts.buttons.at("skip")->activeSelf(); }
};

TEST_F(MenuScreensTest, EachScreenSetsThePanelsTheCounterAndTheSkipOffer) {
    struct Row {
        const char* name;
        void (*show)(Menu&);
        Menu::Screen screen;
        bool start, top, expanded, counter, skip;
    };
    // The rows run in this order on one and the same menu, so each also checks the change from the
    // screen before it. A new row in the middle changes what the next one starts from.
    const Row rows[] = {
        {"start", [](Menu& m) { m.SetStartScreen("continue"); }, Menu::Screen::Start, true, false,
         false, false, true},
        // The expanded menu hides the offer but keeps it for the next game screen.
        {"expanded", [](Menu& m) { m.SetExpandedMenuScreen(); }, Menu::Screen::Menu, false, true,
         true, false, false},
        {"default", [](Menu& m) { m.SetDefaultGameScreen(); }, Menu::Screen::Game, false, true,
         false, true, true},
        // The tutorial slides the strip out but keeps the berry counter.
        {"tutorial", [](Menu& m) { m.SetTutorialGameScreen(); }, Menu::Screen::Tutorial, false,
         false, false, true, true},
    };
    // Set once ahead of the loop: the "default" row can show the button again only if the menu
    // remembered the offer while "expanded" hid it.
    menu().SetSkipTurn(true);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.show(menu());
        EXPECT_EQ(menu().CurrentScreen(), row.screen);
        EXPECT_EQ(start().Showing(), row.start);
        EXPECT_EQ(top().Showing(), row.top);
        EXPECT_EQ(expanded().Showing(), row.expanded);
        EXPECT_EQ(menu().MenuExpanded(), row.expanded);
        EXPECT_EQ(counterOn(), row.counter);
        EXPECT_EQ(skipOn(), row.skip);
        EXPECT_EQ(menu().SkipTurnShown(), row.skip);
    }
    // The caption came with the first row and has to outlast the three later screens, in the menu
    // and on the restart button.
    EXPECT_EQ(menu().StartCaption(), "continue");
    EXPECT_EQ(start().buttonRestart->description->text, "continue");
    menu().SetSkipTurn(false);
    EXPECT_FALSE(skipOn());
}

TEST_F(MenuScreensTest, TheSkipButtonIsOfferedExactlyWhenNoTileIsUsableAndEndsTheTurn) {
    // Planting is free, so empty ground is always of use.
    LoadBoard(kOneHome, 0);
    EXPECT_FALSE(skipOn());
    // A home that cannot be paid for among monsters leaves nothing to do.
    std::string board =
        "55"
        "21";
    // Starts at 1 because the home already fills the first of the 25 cells; the other 24 get two
    // digits each.
    for (int i = 1; i < 25; ++i) {
        board += "30";
    }
    // Taken after loading, as the skip must add exactly one turn to whatever the loaded board
    // starts with.
    const int turns = LoadBoard(board, 0).turns;
    EXPECT_TRUE(skipOn());
    PressButton("skip");
    EXPECT_EQ(Data().turns, turns + 1);
}

TEST_F(MenuScreensTest, StartScreenJumpsWhileGameScreensSlideAndHidingTakesHalfTheTime) {
    // After leaving the start screen it is gone at once.
    EXPECT_EQ(start().gameObject().localPosition, start().hidePos);
    MenuExpanding& panel = expanded();
    // One second for the opening makes a frame worth 1/60 of the way, so 30 frames give 0.5. The
    // end is checked at 59 and 61 frames, leaving a frame on either side for rounding.
    panel.showDuration = 1;
    menu().SetExpandedMenuScreen();
    Frame(30);
    EXPECT_NEAR(panel.ShowLerp(), 0.5f, 1e-4);
    EXPECT_FALSE(panel.FullyExpanded());
    Frame(29);
    EXPECT_FALSE(panel.FullyExpanded());
    Frame(2);
    EXPECT_TRUE(panel.FullyExpanded());
    EXPECT_NEAR(panel.gameObject().localPosition.y, panel.showPos.y, 1e-5);

    menu().SetDefaultGameScreen();
    // Closing runs at double speed: 29 frames take off 58/60 and leave a little, and two more pass
    // zero, where the value has to stop.
    Frame(29);
    EXPECT_GT(panel.ShowLerp(), 0);
    Frame(2);
    EXPECT_EQ(panel.ShowLerp(), 0);
    EXPECT_NEAR(panel.gameObject().localPosition.y, panel.hidePos.y, 1e-5);
}

TEST_F(MenuScreensTest, APanelTurnedBackMidSlideMovesOnFromWhereItIs) {
    MenuExpanding& panel = expanded();
    panel.showDuration = 1;
    // The absolute value keeps the limit positive whichever way the panel slides.
    const float travel = std::fabs(panel.showPos.y - panel.hidePos.y);
    auto y = [&] { return panel.gameObject().localPosition.y; };
    // Every frame until the panel rests moves it by at most a tenth of its way: the opening and
    // the closing curves differ, and the panel must not leap from one to the other.
    auto expectSmoothUntilAtRest = [&](float previous, const char* what) {
        EXPECT_LE(std::fabs(y() - previous), 0.1f * travel) << what << ", as it turns";
        previous = y();
        for (int i = 0; i < 90 && panel.ShowLerp() > 0 && panel.ShowLerp() < 1; ++i) {
            Frame();
            EXPECT_LE(std::fabs(y() - previous), 0.1f * travel) << what << ", frame " << i;
            previous = y();
        }
    };

    // Closed 12 frames into the opening.
    menu().SetExpandedMenuScreen();
    Frame(12);
    const float opened = panel.ShowLerp();
    float before = y();
    menu().SetDefaultGameScreen();
    Frame();
    // Twelve frames of opening give about 0.2, and one closing frame takes off 2/60, leaving about
    // 0.167. A slide that restarted from the open end would be near 0.967.
    EXPECT_NEAR(panel.ShowLerp(), opened - 2.0f / 60.0f, 1e-4) << "it turns back from there";
    expectSmoothUntilAtRest(before, "closing");
    EXPECT_EQ(panel.ShowLerp(), 0);
    EXPECT_NEAR(y(), panel.hidePos.y, 1e-5);

    // Opened again 10 frames into a closing.
    menu().SetExpandedMenuScreen();
    Frame(61);
    ASSERT_TRUE(panel.FullyExpanded());
    menu().SetDefaultGameScreen();
    // Ten closing frames bring the panel from 1 down to about 0.667, so the reopening has some 20
    // frames to go, well within the helper's 90.
    Frame(10);
    before = y();
    menu().SetExpandedMenuScreen();
    Frame();
    expectSmoothUntilAtRest(before, "opening");
    EXPECT_TRUE(panel.FullyExpanded());
    EXPECT_NEAR(y(), panel.showPos.y, 1e-5);
}

TEST_F(MenuScreensTest, OpeningTheMenuPlaysItsSoundOnlyWhenItWasClosed) {
    platform::AudioSource& sound = *Manager().AudioMenuExpanding;
    const int before = sound.PlayCount();
    menu().SetExpandedMenuScreen();
    // Asked for again with no frame in between, so the panel has hardly begun to slide. The menu
    // already counts as open and stays silent.
    menu().SetExpandedMenuScreen();
    EXPECT_EQ(sound.PlayCount(), before + 1);
    menu().SetDefaultGameScreen();
    menu().SetExpandedMenuScreen();
    EXPECT_EQ(sound.PlayCount(), before + 2);
}

TEST_F(MenuScreensTest, TheMenuButtonFollowsTheMenuThatGameOverOpened) {
    FieldButtonMenu& button = *expanded().buttonMenu;
    PressButton("menu");
    EXPECT_TRUE(menu().MenuExpanded());
    EXPECT_TRUE(button.toggleValue);
    PressButton("menu");
    EXPECT_FALSE(menu().MenuExpanded());
    EXPECT_EQ(menu().CurrentScreen(), Menu::Screen::Game);

    // The last home goes: the next preparation ends the game and opens the menu.
    LoadBoard(kOneHome);
    // Emptying the field does not end the game by itself; the missing home is noticed when the
    // next turn is prepared.
    Manager().ConvertField(*Field(0, 0), FieldType::Empty, 0);
    Manager().CallPrepareNewTurn();
    ASSERT_TRUE(Data().isGameOver);
    EXPECT_TRUE(menu().MenuExpanded());
    EXPECT_TRUE(button.toggleValue);
    // Value and picture run opposite ways: an open menu has toggleValue true with the toggleOff
    // sprite, a closed one false with toggleOn. The button must take on both although nobody
    // pressed it.
    EXPECT_EQ(button.fieldTop->sprite, button.toggleOff);

    // One press closes it.
    PressButton("menu");
    EXPECT_FALSE(button.toggleValue);
    EXPECT_EQ(button.fieldTop->sprite, button.toggleOn);
    EXPECT_FALSE(menu().MenuExpanded());
    EXPECT_EQ(menu().CurrentScreen(), Menu::Screen::Game);
}

TEST_F(MenuScreensTest, BoardInputStopsWhileTheMenuIsOpen) {
    LoadBoard(kOneHome);
    menu().SetExpandedMenuScreen();
    // The same cell is tapped twice, so the open menu is the one thing that can explain why the
    // first tap plants nothing.
    Tap(4, 4);
    EXPECT_EQ(Field(4, 4)->fieldType(), FieldType::Empty);
    menu().SetDefaultGameScreen();
    Tap(4, 4);
    EXPECT_EQ(Field(4, 4)->fieldType(), FieldType::Crop);
}

// Uses no fixture: the menu is a lone component whose menuExpanding was never assigned. The query
// must then answer false, not fail, and log exactly one error.
TEST(MenuWithoutPanels, AMenuWithoutItsExpandedPanelSaysSoAndLeavesInputOn) {
    platform::Scene scene;
    platform::LogCapture log;
    Menu& menu = scene.CreateObject("Menu").AddComponent<Menu>();
    EXPECT_FALSE(menu.MenuExpanded());
    EXPECT_TRUE(log.Contains("No menuExpanding assigned!"));
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 1);
}

}  // namespace
