/*
 * Checks how a finished or abandoned game's counters pass into the lifetime statistics and how the
 * score bar shows that on the expanded menu. The bar holds an old value, which drives the fill,
 * and a new value, which drives the charge; while the menu is fully open the old one runs towards
 * the new one and pops a medal at each segment end. FlushProgress moves the counters from the game
 * data to Progress and zeroes them, so no game is credited twice. The tests set scores directly
 * and then count frames.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "game/persistence/Progress.h"
#include "game/presentation/Menu.h"
#include "game/presentation/MenuExpanding.h"
#include "game/presentation/ProgressBar.h"
#include "platform/MeshDrawer.h"
#include "platform/SpriteDrawer.h"
#include "platform/TextLabel.h"
#include "support/GameFixture.h"

namespace {

const std::string kOneHome =
    "55"
    "21" +
    std::string(48, '0');

// The score bar of the real menu, with medals of widths 100, 200 and 400.
class ProgressBarTest : public GameFixture {
protected:
    void SetUp() override {
        StartDefaultGame();
        LoadBoard(kOneHome);
        // The widths add up: the segments end at 100, 300 and 700. The medals are replaced after
        // the game has started, so that the bar uses these and not its own.
        scoreBar().medals = {{{"m0"}, 100}, {{"m1"}, 200}, {{"m2"}, 400}};
    }

    Menu& menu() { return Menu::Instance(); }
    ProgressBar& scoreBar() { return *menu().bars.at(0); }
    float fill() { return scoreBar().bar->GetFloat("_LerpFill"); }
    float charge() { return scoreBar().bar->GetFloat("_LerpCharge"); }
    std::string title() { return scoreBar().title->text; }
    std::string medal() { return scoreBar().medalRenderer->sprite.name; }
    // Open the menu first: the loop runs until the panel is fully out and has no limit of its own.
    void waitForTheMenu() {
        while (!menu().menuExpanding->FullyExpanded()) {
            Frame();
        }
    }
    // A failed assertion here leaves only this helper; the test that called it carries on.
    void endTheGame() {
        Manager().ConvertField(*Field(0, 0), FieldType::Empty, 0);
        Manager().CallPrepareNewTurn();
        ASSERT_TRUE(Data().isGameOver);
    }
};

TEST_F(ProgressBarTest, TheBarShowsTheSegmentOfTheMedalReached) {
    struct Case {
        float value;
        int medalIndex;
        float start;
        float fill;
        const char* title;
        const char* medal;
    };
    // Start and fill follow from the running sums: 150 lies in the segment from 100 to 300, so its
    // fill is (150 - 100) / 200 = 0.25 and its title names the segment's end.
    const Case cases[] = {
        {0, 0, 0, 0, "0 / 100", "m0"},
        {150, 1, 100, 0.25f, "150 / 300", "m1"},
        // The end of a segment belongs to the next medal.
        {100, 1, 100, 0, "100 / 300", "m1"},
        // Inside the last medal's own segment, and beyond every segment: full, and no target.
        {500, 2, 300, 1, "500", "m2"},
        {700, 2, 700, 1, "700", "m2"},
        {5000, 2, 700, 1, "5000", "m2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // With old and new value equal there is nothing left to run, so fill and charge must
        // agree.
        scoreBar().SetOldValue(c.value);
        scoreBar().SetNewValue(c.value);
        // Neither -1 is a possible answer, so a result that GetMedal left unwritten would show.
        float start = -1;
        int index = -1;
        scoreBar().GetMedal(c.value, start, index);
        EXPECT_EQ(index, c.medalIndex);
        EXPECT_FLOAT_EQ(start, c.start);
        EXPECT_FLOAT_EQ(fill(), c.fill);
        EXPECT_FLOAT_EQ(charge(), c.fill);
        EXPECT_EQ(title(), c.title);
        EXPECT_EQ(medal(), c.medal);
    }
}

TEST_F(ProgressBarTest, AGameOfThirtyOnNinetyFillsToItsEndAndPopsTheSecondMedalOnTheWay) {
    // The bar adds the running game to the statistics: it starts at 90 and aims at 90 + 30 = 120.
    // That lies beyond the first segment, hence a full charge and the title "120 / 100".
    Progress::AddStatScore(90);
    Data().score = 30;
    menu().SetExpandedMenuScreen();
    EXPECT_FLOAT_EQ(fill(), 0.9f);
    EXPECT_FLOAT_EQ(charge(), 1);
    EXPECT_EQ(title(), "120 / 100");
    EXPECT_EQ(medal(), "m0");

    // The 30 points change sides, but their sum stays 120, so the bar keeps its target and still
    // has the way from 90 to run.
    menu().FlushProgress();
    EXPECT_EQ(Progress::GetStatScore(), 120);
    EXPECT_EQ(Data().score, 0);
    EXPECT_TRUE(scoreBar().Lerping());
    // Nothing moves while the menu slides out.
    Frame();
    EXPECT_FLOAT_EQ(scoreBar().OldValue(), 90);
    waitForTheMenu();
    const float before = scoreBar().OldValue();
    Frame();
    EXPECT_NEAR(scoreBar().OldValue() - before, 50.0f / 60.0f, 1e-3);

    // Starts at 1 for the frame just measured. Both loops share this count and its limit of 600,
    // so the second time below is the total since the filling began.
    int frames = 1;
    while (medal() == "m0" && frames < 600) {
        Frame();
        ++frames;
    }
    // From 90 to 100 at 50 a second.
    EXPECT_NEAR(frames / 60.0f, 0.2f, 0.05f);
    EXPECT_GE(scoreBar().OldValue(), 100);
    // The pop starts over and has run one frame.
    EXPECT_NEAR(scoreBar().MedalLerp(), 1.0f / 60.0f, 1e-5);
    // The target is now measured in the second segment: (120 - 100) / 200 = 0.1.
    EXPECT_NEAR(charge(), 0.1f, 1e-5);
    EXPECT_EQ(title(), "120 / 300");

    while (scoreBar().Lerping() && frames < 600) {
        Frame();
        ++frames;
    }
    // The second segment fills at 50 a second too: 200 wide, twice as slow.
    EXPECT_NEAR(frames / 60.0f, 0.6f, 0.05f);
    EXPECT_FLOAT_EQ(scoreBar().OldValue(), 120);
    EXPECT_NEAR(fill(), 0.1f, 1e-5);
    EXPECT_EQ(title(), "120 / 300");
    // The medal pop runs on after the fill has stopped, and ends at its resting size.
    Frame(70);
    EXPECT_EQ(scoreBar().MedalLerp(), 1);
    const platform::Vec3 scale = scoreBar().medalRenderer->gameObject().localScale;
    EXPECT_NEAR(scale.y, 1, 1e-5);
    EXPECT_NEAR(scale.x, Manager().spinCurve.Evaluate(1), 1e-5);
}

TEST_F(ProgressBarTest, ClosingTheMenuFreezesTheBarAndReopeningDuringPlayStartsFromTheNewTotals) {
    Progress::AddStatScore(90);
    Data().score = 30;
    menu().SetExpandedMenuScreen();
    menu().FlushProgress();
    waitForTheMenu();
    // Six frames at 50 a second add about 5, which leaves the bar near 95, short of the first
    // medal.
    Frame(6);
    menu().SetDefaultGameScreen();
    const float frozen = scoreBar().OldValue();
    EXPECT_GT(frozen, 90);
    EXPECT_LT(frozen, 100);
    Frame(120);
    EXPECT_EQ(scoreBar().OldValue(), frozen);
    EXPECT_TRUE(scoreBar().Lerping());

    menu().SetExpandedMenuScreen();
    // The statistics already hold 120 and the running game 0. Reopening sets both values to that
    // total and drops the rest of the animation, unlike after a game over.
    EXPECT_FLOAT_EQ(scoreBar().OldValue(), 120);
    EXPECT_FLOAT_EQ(scoreBar().NewValue(), 120);
}

TEST_F(ProgressBarTest, AfterGameOverTheBarContinuesFromWhereItStopped) {
    Progress::AddStatScore(90);
    Data().score = 30;
    endTheGame();
    // No test code flushed here: the game over has credited the score by itself.
    EXPECT_EQ(Progress::GetStatScore(), 120);
    waitForTheMenu();
    Frame(6);
    menu().SetDefaultGameScreen();
    const float frozen = scoreBar().OldValue();
    Frame(60);
    // Reopened: the refresh does nothing for a game that is over.
    menu().SetExpandedMenuScreen();
    EXPECT_EQ(scoreBar().OldValue(), frozen);
    EXPECT_FLOAT_EQ(scoreBar().NewValue(), 120);
    waitForTheMenu();
    // Some 25 points are left at 50 a second, so three seconds are ample.
    Frame(60 * 3);
    EXPECT_FLOAT_EQ(scoreBar().OldValue(), 120);
    EXPECT_FALSE(scoreBar().Lerping());
}

// The five counters the bars show, as a game holds them or as lifetime statistics.
struct Counters {
    int score, turns, damagedMonster, castleBuilt, chestLooted;

    friend Counters operator+(Counters a, Counters b) {
        return {a.score + b.score, a.turns + b.turns, a.damagedMonster + b.damagedMonster,
                a.castleBuilt + b.castleBuilt, a.chestLooted + b.chestLooted};
    }
    // Compares all five counters, so one EXPECT_EQ covers the whole set; PrintTo makes a mismatch
    // readable in the test output.
    friend bool operator==(const Counters&, const Counters&) = default;
    friend void PrintTo(const Counters& c, std::ostream* out) {
        *out << "{" << c.score << ", " << c.turns << ", " << c.damagedMonster << ", "
             << c.castleBuilt << ", " << c.chestLooted << "}";
    }
};

// The values are matched to the fields by position, so this order must follow the declaration in
// Counters.
Counters lifetime() {
    return {Progress::GetStatScore(), Progress::GetStatTurns(), Progress::GetStatDamagedMonster(),
            Progress::GetStatCastleBuilt(), Progress::GetStatChestLooted()};
}

// Overwrites the counters of the running game without playing it. Progress learns of them only
// when the game is credited.
void play(GameData& data, Counters c) {
    data.score = c.score;
    data.turns = c.turns;
    data.damagedMonster = c.damagedMonster;
    data.castleBuilt = c.castleBuilt;
    data.chestLooted = c.chestLooted;
}

TEST_F(ProgressBarTest, AGameOverIsCreditedOnceAndTheRestartAfterItAddsNothing) {
    const Counters before = lifetime();
    const Counters game{40, 7, 3, 1, 2};
    // The counters must be in place before the game ends, because ending it is what credits them.
    play(Data(), game);
    endTheGame();
    const Counters after = lifetime();
    EXPECT_EQ(after, before + game);
    EXPECT_EQ(Progress::GetBestScore(), 40);
    EXPECT_EQ(Progress::GetBestTurns(), 7);
    EXPECT_EQ(menu().highestScore->text, "40");
    EXPECT_EQ(menu().longestGame->text, "7");
    // The saved game over holds the counters as handed over: all zero.
    EXPECT_EQ(store.GetInt(Progress::string_continueScore), 0);

    // The restart credits a running game too, but here the counters were already handed over, so
    // the statistics must stay as they are.
    PressButton("restart");
    EXPECT_FALSE(Data().isGameOver);
    EXPECT_EQ(lifetime(), after);
}

TEST_F(ProgressBarTest, RestartingARunningGameCreditsItAndARecordOnlyGrows) {
    // A record above the coming 40 points: the score must leave it at 100, while the 12 turns set
    // a new best.
    Progress::CheckBestScore(100);
    const Counters before = lifetime();
    const Counters game{40, 12, 3, 1, 2};
    play(Data(), game);
    PressButton("restart");
    EXPECT_EQ(lifetime(), before + game);
    EXPECT_EQ(Progress::GetBestScore(), 100);
    EXPECT_EQ(Progress::GetBestTurns(), 12);
    // The new game starts from nothing.
    EXPECT_EQ(Data().score, 0);
    EXPECT_EQ(Data().turns, 0);
}

TEST_F(ProgressBarTest, AStatisticWithoutItsBarIsNeitherAddedNorReset) {
    const int hits = Progress::GetStatDamagedMonster();
    // Entry 2 is the bar for damagedMonster. Without it the 4 hits stay in the game data, while
    // the score and turns beside them are still moved and zeroed.
    menu().bars[2] = nullptr;
    play(Data(), {5, 2, 4, 0, 0});
    menu().FlushProgress();
    EXPECT_EQ(Progress::GetStatDamagedMonster(), hits);
    EXPECT_EQ(Data().damagedMonster, 4);
    EXPECT_EQ(Data().score, 0);
    EXPECT_EQ(Data().turns, 0);
}

}  // namespace
