/*
 * Checks the rules of Progress against a store in memory. ProgressTest needs no game and looks
 * straight into the store, while ProgressGamesTest starts one because its saved games carry boards
 * with tiles. Progress reaches its store through the global Preferences, so the fixture registers
 * one and takes it away again.
 */
#include <gtest/gtest.h>

#include "game/board/GameData.h"
#include "game/persistence/Progress.h"
#include "platform/Log.h"
#include "platform/MemoryPreferenceStore.h"
#include "support/GameFixture.h"

namespace {

class ProgressTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so the registered store already exists; the
    // destructor unregisters it before the members go.
    ProgressTest() { platform::Preferences::Use(&store); }
    ~ProgressTest() override { platform::Preferences::Use(nullptr); }

    platform::MemoryPreferenceStore store;
    platform::LogCapture log;
};

TEST_F(ProgressTest, AFreshInstallWritesTheThirteenFirstStartValuesAndNoSavedGame) {
    EXPECT_TRUE(Progress::NeedsFirstTimeSetup());
    Progress::FirstTimeSetup();
    EXPECT_TRUE(log.Contains("[Progress] FirstTimeSetup()"));
    // The exact count also catches a value added to the setup by accident.
    EXPECT_EQ(store.Size(), 13u);
    EXPECT_TRUE(Progress::GetMusic());
    EXPECT_TRUE(Progress::GetSound());
    EXPECT_FALSE(Progress::GetCompletedTutorial());
    EXPECT_FALSE(Progress::HasContinue());
    // The keys must be absent, not merely hold a default, since the presence of a key alone can
    // mark a store as set up.
    for (const std::string* key :
         {&Progress::string_continueGameState, &Progress::string_continueTurns,
          &Progress::string_continueIsGameOver}) {
        EXPECT_FALSE(store.Has(*key)) << *key;
    }
}

TEST_F(ProgressTest, TheSavedGameIsOfferedOnlyAfterACountedOrSavedTurnAndBeforeGameOver) {
    // One stored state and whether it offers a saved game: either turn counter above zero is
    // enough, but a finished game overrules both.
    struct Case {
        int statTurns;
        int continueTurns;
        bool gameOver;
        bool hasContinue;
    };
    const Case cases[] = {
        {0, 0, false, false},  // a game saved at turn 0 is not a saved game
        {0, 1, false, true},
        {3, 0, false, true},
        {3, 4, true, false},  // after game over there is no "continue"
    };
    Progress::FirstTimeSetup();
    // Each row overwrites all three values, so nothing carries over from the row before.
    for (const Case& c : cases) {
        store.SetInt(Progress::string_statTurns, c.statTurns);
        store.SetInt(Progress::string_continueTurns, c.continueTurns);
        store.SetBool(Progress::string_continueIsGameOver, c.gameOver);
        EXPECT_FALSE(Progress::NeedsFirstTimeSetup());
        EXPECT_EQ(Progress::HasContinue(), c.hasContinue) << c.statTurns << "/" << c.continueTurns;
    }
}

TEST_F(ProgressTest, TheSetupRunsOnlyOnANeverSetUpStoreAndKeepsWhatThePlayerSet) {
    ASSERT_TRUE(Progress::NeedsFirstTimeSetup());
    Progress::FirstTimeSetup();
    // Music off on a fresh install, before any turn was counted: it stays off.
    Progress::SetMusic(false);
    EXPECT_FALSE(Progress::NeedsFirstTimeSetup());
    // Even a setup run again keeps every value that is there and adds only what is missing.
    Progress::SetCompletedTutorial(true);
    Progress::CheckBestScore(1234);
    // Written straight into the store, past the adding that Progress does for statistics.
    store.SetAll({{Progress::string_statScore, 90000}});
    Progress::FirstTimeSetup();
    EXPECT_FALSE(Progress::GetMusic());
    EXPECT_TRUE(Progress::GetSound());
    EXPECT_TRUE(Progress::GetCompletedTutorial());
    EXPECT_EQ(Progress::GetBestScore(), 1234);
    EXPECT_EQ(Progress::GetStatScore(), 90000);
    // The size is still 13 because every value set above replaced one that the first setup had
    // written.
    EXPECT_EQ(store.Size(), 13u);

    // A store holding only a saved game was set up too.
    platform::MemoryPreferenceStore saved;
    platform::Preferences::Use(&saved);
    // A saved turn of 0 does not offer a game to continue, but the key is there, and that is what
    // decides whether the setup is needed.
    saved.SetInt(Progress::string_continueTurns, 0);
    EXPECT_FALSE(Progress::NeedsFirstTimeSetup());
    // The local store dies at the end of this test, before the fixture's destructor runs, so the
    // shared one has to be registered again here.
    platform::Preferences::Use(&store);
}

// No setup runs here: records and statistics start from an empty store, so the first value always
// enters and the sums begin at 0.
TEST_F(ProgressTest, RecordsOnlyRiseAndStatisticsAddUp) {
    Progress::CheckBestScore(40);
    // A lower result is ignored and the record stays at 40.
    Progress::CheckBestScore(30);
    EXPECT_EQ(Progress::GetBestScore(), 40);
    Progress::CheckBestTurns(12);
    Progress::CheckBestTurns(15);
    EXPECT_EQ(Progress::GetBestTurns(), 15);
    Progress::AddStatScore(5);
    Progress::AddStatScore(7);
    EXPECT_EQ(Progress::GetStatScore(), 12);
    Progress::AddStatCastleBuild(2);
    EXPECT_EQ(Progress::GetStatCastleBuilt(), 2);
    Progress::AddStatChestLooted(1);
    EXPECT_EQ(Progress::GetStatChestLooted(), 1);
}

TEST_F(ProgressTest, TheMonsterStatisticLineRunsItsTwoNumbersTogether) {
    store.SetInt(Progress::string_statDamagedMonsters, 12);
    Progress::AddStatDamagedMonster(3);
    // The line prints the old total 12 directly followed by the added 3, which reads as 123, while
    // the stored total becomes 15.
    EXPECT_TRUE(log.Contains("Added Monster! (123)"));
    EXPECT_EQ(Progress::GetStatDamagedMonster(), 15);
}

class ProgressGamesTest : public GameFixture {};

TEST_F(ProgressGamesTest, FreshGamesAndTheSavedGameRoundTrip) {
    // The boards compared here consist of real tiles, so a game must be running before any is
    // created or read back.
    StartDefaultGame();
    const auto empty = Progress::GetEmpty();
    EXPECT_EQ(empty->crops, 50);
    EXPECT_EQ(empty->freeTurns, 5);
    EXPECT_EQ(empty->commercialTurns, 10);
    EXPECT_FALSE(empty->isTutorial);
    const auto tutorial = Progress::GetTutorial();
    EXPECT_EQ(tutorial->crops, 25);
    EXPECT_EQ(tutorial->freeTurns, 0);
    EXPECT_EQ(tutorial->commercialTurns, 10);
    EXPECT_TRUE(tutorial->isTutorial);

    // Changes the running game itself, so the board that is saved can be compared with Board()
    // afterwards.
    GameData& data = Data();
    data.score = 321;
    data.turns = 9;
    data.crops = 4;
    data.commercialTurns = 13;
    data.freeTurns = 2;
    data.chestLooted = 1;
    data.castleBuilt = 2;
    data.damagedMonster = 6;
    Progress::SetContinue(&data);
    EXPECT_TRUE(log.Contains("----- SET CONTINUE -----"));
    const auto back = Progress::GetContinue();
    EXPECT_TRUE(log.Contains("----- GET CONTINUE -----"));
    EXPECT_EQ(GameData::FieldsToString(back->fields), Board());
    EXPECT_EQ(back->score, 321);
    EXPECT_EQ(back->turns, 9);
    EXPECT_EQ(back->crops, 4);
    EXPECT_EQ(back->commercialTurns, 13);
    EXPECT_EQ(back->freeTurns, 2);
    EXPECT_EQ(back->chestLooted, 1);
    EXPECT_EQ(back->castleBuilt, 2);
    EXPECT_EQ(back->damagedMonster, 6);
    Progress::SetContinue(nullptr);  // no game: nothing is written
}

TEST_F(ProgressGamesTest, AMissingBoardContinuesOnADefaultBoardWithTheStoredCounters) {
    StartDefaultGame();
    store.SetString(Progress::string_continueGameState, "");
    // Only the board is taken away. The stored score must still be used, together with a full
    // default board of 5 by 5 tiles.
    store.SetInt(Progress::string_continueScore, 77);
    const auto back = Progress::GetContinue();
    EXPECT_EQ(back->score, 77);
    int tiles = 0;
    back->fields.ForEach([&](FieldBase&, int, int) { ++tiles; });
    EXPECT_EQ(tiles, 25);
}

}  // namespace
