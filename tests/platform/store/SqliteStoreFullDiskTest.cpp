#include <gtest/gtest.h>

#include "platform/Log.h"
#include "platform/store/SqlitePreferenceStore.h"
#include "platform/store/StoreFixture.h"
#include "support/FaultyDisk.h"

namespace platform::testing {
namespace {

class SqliteStoreFullDisk : public StoreTest {
protected:
    FaultyDisk disk;
};

std::vector<PreferenceStore::Entry> SavedGame(int turn) {
    return {{"CONTINUE_GAMESTATE", std::string(600, static_cast<char>('a' + turn % 26))},
            {"CONTINUE_TURNS", turn},
            {"CONTINUE_ISGAMEOVER", false}};
}

TEST_F(SqliteStoreFullDisk, WhenTheLogCannotGrowACheckpointMakesRoomAndTheSaveGoesThrough) {
    auto store = OpenStore();
    store->SetInt("BEST_SCORE", 1234);
    store->SetAll(SavedGame(0));
    store.reset();
    // Over some saves of a later run the write-ahead log has grown; then the disk fills up.
    store = OpenStore();
    for (int turn = 1; turn <= 20; ++turn) {
        store->SetAll(SavedGame(turn));
    }
    FaultyDisk::SetRoom(0);

    LogCapture log;
    for (int turn = 21; turn <= 40; ++turn) {
        store->SetAll(SavedGame(turn));
        ASSERT_EQ(store->GetInt("CONTINUE_TURNS"), turn);
    }
    EXPECT_FALSE(store->LastSaveFailed());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    FaultyDisk::SetRoom(-1);
    store.reset();
    auto reopened = OpenStore();
    EXPECT_EQ(reopened->GetInt("CONTINUE_TURNS"), 40);
    EXPECT_EQ(reopened->GetInt("BEST_SCORE"), 1234);
}

TEST_F(SqliteStoreFullDisk, ASaveThatFailsSaysSoOnceAndTheNextOneThatWorksSaysSoToo) {
    auto store = OpenStore();
    store->SetInt("BEST_SCORE", 1234);
    store->SetAll(SavedGame(1));
    FaultyDisk::SetRoom(0);
    // A checkpoint leaves the log empty, so there is no room to win back at all.
    LogCapture log;
    store->SetAll({{"CONTINUE_GAMESTATE", std::string(20000, 'x')}, {"CONTINUE_TURNS", 2}});
    ASSERT_TRUE(store->LastSaveFailed());
    store->SetAll({{"CONTINUE_GAMESTATE", std::string(20000, 'y')}, {"CONTINUE_TURNS", 3}});
    store->SetInt("BEST_SCORE", 99999);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(store->GetInt("CONTINUE_TURNS"), 1);
    EXPECT_EQ(store->GetInt("BEST_SCORE"), 1234);

    FaultyDisk::SetRoom(-1);
    log.Clear();
    store->SetAll(SavedGame(4));
    EXPECT_FALSE(store->LastSaveFailed());
    EXPECT_TRUE(log.Contains("[Preferences] Saving works again; the values are saved."));
    store.reset();
    auto reopened = OpenStore();
    EXPECT_EQ(reopened->GetInt("CONTINUE_TURNS"), 4);
    EXPECT_EQ(reopened->GetInt("BEST_SCORE"), 1234);
}

}  // namespace
}  // namespace platform::testing
