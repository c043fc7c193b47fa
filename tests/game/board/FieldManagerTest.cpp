/*
 * Runs the board in a complete game built by GameFixture: a test lays out a board with LoadBoard,
 * acts through Manager() or a button, and reads the outcome from Data(), Field(), Board() and the
 * preference store. A board text is a two-character prefix followed by two characters per cell,
 * with cell (x, y) at position 2 + 2 * (x * 5 + y), and "XX" leaves a cell without a tile.
 * Destroying objects and easing heights need Frame(), so the tests call it where they depend on
 * either.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/board/FieldBase.h"
#include "game/board/Patterns.h"
#include "game/persistence/Progress.h"
#include "game/presentation/Menu.h"
#include "platform/AudioSource.h"
#include "platform/BoxCollider.h"
#include "platform/SpriteDrawer.h"
#include "support/GameFixture.h"

namespace {

class FieldManagerTest : public GameFixture {
protected:
    // These tests start past the start screen. StartScreenTest leaves this step out because it has
    // to prepare the store first.
    void SetUp() override { StartDefaultGame(); }
};

TEST_F(FieldManagerTest, TheFactoryNamesAndPlacesEachTileUnderTheController) {
    FieldBase* field = Manager().GetNewField(FieldType::Crop, 3, 1, 2);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->gameObject().name, "3_1_Crop");
    EXPECT_EQ(field->gameObject().parent(), &Manager().gameObject());
    const platform::Vec3 p = field->gameObject().localPosition;
    // Tiles are 1.25 apart and shifted by 2.5, which puts cell (2, 2) at the origin; cell (3, 1)
    // lands at (1.25, -1.25).
    EXPECT_FLOAT_EQ(p.x, 1.25f * 3 - 2.5f);
    EXPECT_FLOAT_EQ(p.y, 1.25f * 1 - 2.5f);
    EXPECT_NEAR(p.z, 0.1f, 1e-6);  // row 0 at depth 0, row 4 at 0.4
    EXPECT_EQ(field->x, 3);
    EXPECT_EQ(field->y, 1);
    EXPECT_EQ(field->customValue, 2);
    EXPECT_TRUE(field->fieldManager.Is(&Manager()));
    // The collision shape is on the tile's own object.
    EXPECT_NE(field->gameObject().GetComponent<platform::BoxCollider>(), nullptr);
}

TEST_F(FieldManagerTest, AKindWithoutATemplateIsReportedByNumber) {
    // The cast yields a kind that no template is assigned to. The lookup must answer with null and
    // a log line.
    EXPECT_EQ(Manager().GetTemplate(static_cast<FieldType>(7)), nullptr);
    EXPECT_TRUE(log.Contains("No prefab assigned to this fieldType: 7(7)"));
}

TEST_F(FieldManagerTest, ConvertingChoosesTheNewValueByKindAndAMonsterStrengthByAge) {
    // One conversion setup: given is the value handed to ConvertField, and lowest and highest are
    // the exact ends of the range that customValue must cover over all repeats.
    struct Case {
        FieldType kind;
        int given;
        int turns;
        int lowest, highest;
    };
    // Ground, homes and chests ignore the given value and end at 0, 1 and 0. A monster keeps a
    // given strength of 2, while -1 draws one whose upper limit grows with the turn: 0 up to turn
    // 50, 1 up to 100, 2 up to 200 and 3 after that. The rows sit on both sides of each step.
    const Case cases[] = {
        {FieldType::Empty, 7, 1, 0, 0},      {FieldType::Crop, -1, 1, -1, -1},
        {FieldType::Human, 3, 1, 1, 1},      {FieldType::Chest, 2, 1, 0, 0},
        {FieldType::Monster, 2, 1, 2, 2},    {FieldType::Monster, -1, 50, 0, 0},
        {FieldType::Monster, -1, 51, 0, 1},  {FieldType::Monster, -1, 100, 0, 1},
        {FieldType::Monster, -1, 101, 0, 2}, {FieldType::Monster, -1, 200, 0, 2},
        {FieldType::Monster, -1, 201, 0, 3},
    };
    for (const Case& c : cases) {
        // Both start values lie outside every expected range, so the first draw replaces them.
        int seenLow = 99, seenHigh = -99;
        // Both ends of the range must turn up, not just stay within limits, so the draw is
        // repeated. With four equally likely values, 60 draws miss a given end about three times
        // in a hundred million.
        for (int i = 0; i < 60; ++i) {
            Data().turns = c.turns;
            FieldBase* old = Field(1, 1);
            Manager().ConvertField(*old, c.kind, c.given);
            FieldBase* now = Field(1, 1);
            // No frame runs inside the loop, so replaced tiles are still allocated and a new tile
            // cannot get an old address. That makes comparing the pointers meaningful.
            ASSERT_NE(now, old);
            ASSERT_EQ(now->fieldType(), c.kind);
            seenLow = std::min(seenLow, now->customValue);
            seenHigh = std::max(seenHigh, now->customValue);
        }
        EXPECT_EQ(seenLow, c.lowest) << static_cast<int>(c.kind) << " at " << c.turns;
        EXPECT_EQ(seenHigh, c.highest) << static_cast<int>(c.kind) << " at " << c.turns;
    }
}

TEST_F(FieldManagerTest, ConvertingKeepsTheOldTileReadableUntilTheEndOfTheFrame) {
    FieldBase* old = Field(2, 2);
    // The handle turns false once the tile is destroyed, whereas the plain pointer would dangle
    // after Frame().
    platform::Handle<FieldBase> oldHandle(old);
    Manager().ConvertField(*old, FieldType::Crop, -1);
    EXPECT_TRUE(oldHandle);
    EXPECT_EQ(oldHandle->x, 2);
    Frame();
    EXPECT_FALSE(oldHandle);
    // A tile no longer on the board is destroyed and nothing is created.
    FieldBase* stray = Manager().GetNewField(FieldType::Empty, 4, 4, 0);
    platform::Handle<FieldBase> strayHandle(stray);
    // The stray tile claims cell (4, 4), but the grid holds another tile there. Converting the
    // stray one must leave that tile alone.
    const std::string before = Board();
    Manager().ConvertField(*stray, FieldType::Human, 1);
    Frame();
    EXPECT_FALSE(strayHandle);
    EXPECT_EQ(Board(), before);
}

TEST_F(FieldManagerTest, QueriesTreatCellsWithoutATileAsOutOfBounds) {
    EXPECT_TRUE(Manager().IsOutOfBounds(5, 0));
    EXPECT_TRUE(Manager().IsOutOfBounds(0, -1));
    EXPECT_FALSE(Manager().IsOutOfBounds(2, 2));
    // Twelve missing cells come before the "00" and twelve after it, so the only tile is at index
    // 12, which is cell (2, 2).
    LoadBoard("55" + std::string(24, 'X') + "00" + std::string(24, 'X'));
    EXPECT_FALSE(Manager().IsOutOfBounds(2, 2));
    EXPECT_TRUE(Manager().IsOutOfBounds(1, 1));
    EXPECT_TRUE(FieldManager::IsOutOfBounds(FieldGrid(), 0, 0));
}

TEST_F(FieldManagerTest, TargetsComeInPatternOrderAndByKind) {
    LoadBoard("55" + std::string(50, '0'));
    // From the corner, the offsets that leave the board are dropped and the others keep the order
    // of the pattern, so (0, 1) comes before (1, 0).
    const auto corner = Manager().GetTargetFields(0, 0, Patterns::Plus());
    ASSERT_EQ(corner.size(), 2u);
    EXPECT_EQ(corner[0], Field(0, 1));
    EXPECT_EQ(corner[1], Field(1, 0));
    EXPECT_TRUE(Manager().GetTargetFields(2, 2, {}).empty());

    // Monsters at (1, 2) and (3, 3) around (2, 2).
    std::string text = "55" + std::string(50, '0');
    // Overwrites the two characters of one cell; (1, 2) is index 7 and so starts at position 16.
    auto put = [&](int x, int y, const char* pair) {
        text.replace(2 + 2 * (x * 5 + y), 2, pair);
    };
    put(1, 2, "30");
    put(3, 3, "31");
    // A home beside the centre, which the search for monsters has to leave out.
    put(2, 1, "21");
    LoadBoard(text);
    const auto monsters = Manager().GetTargetFields<FieldBase>(FieldType::Monster, 2, 2, Patterns::Circle());
    ASSERT_EQ(monsters.size(), 2u);
    EXPECT_EQ(monsters[0], Field(1, 2));
    EXPECT_EQ(monsters[1], Field(3, 3));
}

TEST_F(FieldManagerTest, BerriesNeverGoBelowZeroAndSpendingScores) {
    Data().crops = 14;
    EXPECT_FALSE(Manager().HasCrop(15));
    Data().crops = 15;
    EXPECT_TRUE(Manager().HasCrop(15));
    Data().crops = 10;
    Data().score = 0;
    // Spending more than there is empties the stock, yet the score rises by the full 15 asked for
    // and not by the 10 that were left.
    Manager().UseCrops(15);
    EXPECT_EQ(Data().crops, 0);
    EXPECT_EQ(Data().score, 15);
    Data().crops = 3;
    Manager().AddCrops(-5);
    EXPECT_EQ(Data().crops, 0);
    // The curve is t^3 * (10 - 15t + 6t^2): for 0.25 that is 0.015625 * 6.625 = 0.103515625.
    EXPECT_FLOAT_EQ(FieldManager::Smoothen(0.25f), 0.103515625f);
    EXPECT_FLOAT_EQ(FieldManager::Smoothen(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(FieldManager::Smoothen(1), 1);
}

TEST_F(FieldManagerTest, APatternReadTwiceIsTwoArraysWithTheSameOffsets) {
    auto a = Patterns::Plus();
    const auto b = Patterns::Plus();
    // Changing one result must not reach the other, so callers may alter the array they get.
    a[0] = {9, 9};
    EXPECT_EQ(b[0], Int2(-1, 0));
    EXPECT_EQ(Patterns::PlusThree().size(), 12u);
    EXPECT_EQ(Patterns::Circle()[4], Int2(-1, 1));
}

TEST_F(FieldManagerTest, HeightIsClampedSetDirectlySkipsOneEasingAndEasesTowardsTheResting) {
    LoadBoard("55" "30" + std::string(48, '0'));  // a monster is never usable
    FieldBase* field = Field(0, 0);
    field->SetHeight(1.7f);
    EXPECT_FLOAT_EQ(field->CurrentHeight(), 1);
    field->UpdateHeight();  // this frame's easing is skipped
    EXPECT_FLOAT_EQ(field->CurrentHeight(), 1);
    field->SetHeight(-0.3f);
    EXPECT_FLOAT_EQ(field->CurrentHeight(), 0);
    EXPECT_FLOAT_EQ(field->fieldTop->gameObject().localPosition.y, 0);

    // An unusable tile sinks towards 0: every frame removes 8/60 of the gap.
    field->SetHeight(0.5f);
    // Each SetHeight arms the skip anew, so the first frame leaves the height at 0.5 and only the
    // second one eases it, to about 0.433.
    Frame();  // skipped
    Frame();
    EXPECT_NEAR(field->CurrentHeight(), 0.5f * (1 - 8.0f / 60.0f), 1e-5);
}

TEST_F(FieldManagerTest, ANewTilePopsInAlongTheCurveFromItsFirstFrame) {
    FieldBase* field = Manager().GetNewField(FieldType::Empty, 4, 4, 0);
    // A new tile already counts one frame of its 0.2 seconds, so its progress starts at 1/12 and
    // not at 0.
    EXPECT_NEAR(field->PopupProgress(), (1.0f / 60.0f) / 0.2f, 1e-5);
    // The factory only creates the tile; entering it in the grid is left to the caller.
    Data().fields.Set(4, 4, field);
    // With the frame counted at creation, eleven more make twelve, which is exactly 0.2 seconds.
    Frame(11);
    EXPECT_FLOAT_EQ(field->PopupProgress(), 1);
    // The scale is compared with the end of the curve because the curve need not end at 1.
    const float last = Manager().popupCurve.Evaluate(1);
    EXPECT_FLOAT_EQ(field->gameObject().localScale.x, last);
}

TEST_F(FieldManagerTest, SkippingRunsTheWholeTurnCycleAndTheLastHomeLostEndsTheGame) {
    LoadBoard("55" + std::string(50, '0'), 0, 0, 3);
    const int turns = Data().turns;
    Manager().AdvanceToNextTurn();
    EXPECT_EQ(Data().turns, turns + 1);
    // No home on the board: the game is over at the next preparation.
    EXPECT_TRUE(Data().isGameOver);
    EXPECT_TRUE(log.Contains("Game is over."));
    EXPECT_TRUE(Menu::Instance().MenuExpanded());
    // The stored flag is what withdraws the offer to continue, even though turns have been
    // counted.
    EXPECT_TRUE(store.GetBool(Progress::string_continueIsGameOver));
    EXPECT_FALSE(Progress::HasContinue());
}

TEST_F(FieldManagerTest, ATutorialGameWithoutAHomeDoesNotEnd) {
    // The board has no home, as in the test before, but with the tutorial unfinished this does not
    // end the game.
    Progress::SetCompletedTutorial(false);
    LoadBoard("55" + std::string(50, '0'));
    Manager().AdvanceToNextTurn();
    EXPECT_FALSE(Data().isGameOver);
}

TEST_F(FieldManagerTest, EscapeLogsOnEveryFrameUntilTheAppQuits) {
    backend.SetKey(platform::Key::Escape, true);
    // The key stays down, so both frames see it, and the request to quit does not stop the second
    // one.
    Frame(2);
    int lines = 0;
    for (const auto& line : log.Lines()) {
        lines += line.text == "HIT ESCAPE" ? 1 : 0;
    }
    EXPECT_EQ(lines, 2);
    EXPECT_TRUE(scene->QuitRequested());
}

TEST_F(FieldManagerTest, PausingOrQuittingSavesOnlyOnceTheStartScreenIsLeft) {
    scene->NotifyPause(true);
    EXPECT_EQ(store.GetString(Progress::string_continueGameState), Board());
    // The stored board is blanked between the events, so pausing, resuming and quitting must each
    // write it on their own.
    store.SetString(Progress::string_continueGameState, "");
    scene->NotifyPause(false);
    EXPECT_EQ(store.GetString(Progress::string_continueGameState), Board());
    store.SetString(Progress::string_continueGameState, "");
    scene->NotifyQuit();
    EXPECT_EQ(store.GetString(Progress::string_continueGameState), Board());
}

// Has no SetUp, so that a test can fill the store before Build() brings up the start screen, which
// chooses its caption from what is stored.
class StartScreenTest : public GameFixture {};

TEST_F(StartScreenTest, AFirstStartRunsTheSetupAndLeavesIntoTheTutorialGame) {
    Build();
    EXPECT_TRUE(log.Contains("[Progress] FirstTimeSetup()"));
    EXPECT_EQ(Menu::Instance().StartCaption(), "new game");
    EXPECT_EQ(Manager().ReadGameData(), nullptr);
    scene->NotifyPause(true);  // on the start screen nothing is saved
    EXPECT_FALSE(store.Has(Progress::string_continueGameState));
    PressButton("start");
    EXPECT_TRUE(Data().isTutorial);
    EXPECT_EQ(Data().freeTurns, 0);
    EXPECT_EQ(Data().commercialTurns, 10);
    EXPECT_EQ(Data().crops, 25);
    EXPECT_TRUE(Manager().GameStarted);
    EXPECT_EQ(Board(), "55" + std::string(24, 'X') + "00" + std::string(24, 'X'));
}

TEST_F(StartScreenTest, ASavedGameContinuesWithItsFreeTurnsAndRewardCharge) {
    store.Initialise();
    Progress::FirstTimeSetup();
    // Without this the saved game would be passed over for a new tutorial, as the next test shows.
    Progress::SetCompletedTutorial(true);
    const std::string board = "55" "21" + std::string(48, '0');
    // Crops, free turns and commercial turns differ from the 50, 5 and 10 of a fresh game, so
    // starting afresh by mistake would show.
    store.SetAll({{Progress::string_continueGameState, board},
                  {Progress::string_continueTurns, 7},
                  {Progress::string_continueCrops, 33},
                  {Progress::string_continueFreeTurns, 2},
                  {Progress::string_continueCommercialTurns, 17},
                  {Progress::string_continueIsGameOver, false}});
    Build();
    EXPECT_EQ(Menu::Instance().StartCaption(), "continue");
    PressButton("start");
    EXPECT_EQ(Board(), board);
    EXPECT_EQ(Data().turns, 7);
    EXPECT_EQ(Data().crops, 33);
    EXPECT_EQ(Data().freeTurns, 2);
    EXPECT_EQ(Data().commercialTurns, 17);
}

TEST_F(StartScreenTest, ASavedGameBeforeTheTutorialIsDoneStartsANewTutorial) {
    store.Initialise();
    Progress::FirstTimeSetup();
    // A stored turn above zero is enough for HasContinue(), so it is the unfinished tutorial that
    // keeps this game from being offered.
    store.SetInt(Progress::string_continueTurns, 3);
    store.SetString(Progress::string_continueGameState, "55" + std::string(50, '0'));
    Build();
    EXPECT_EQ(Menu::Instance().StartCaption(), "new game");
    PressButton("start");
    EXPECT_TRUE(Data().isTutorial);
}

}  // namespace
