/*
 * Runs Progress on the real SQLite store through two starts of the game in one temporary
 * directory. Between the starts a single stored value is damaged, and the second start must lose
 * that value alone.
 */
#include <gtest/gtest.h>

#include "game/persistence/Progress.h"
#include "platform/Log.h"
#include "platform/store/SqlitePreferenceStore.h"
#include "platform/store/StoreFixture.h"

namespace {

using platform::testing::RawDatabase;
using platform::testing::TempDirectory;

// The real store on disk behind Progress, for one start of the game.
class Start {
public:
    // The store is registered before it is initialised and stays registered for the lifetime of
    // this object.
    explicit Start(const std::string& directory) : store_(directory) {
        platform::Preferences::Use(&store_);
        store_.Initialise();
    }
    // The body runs before store_ is destroyed, so Preferences never points at a dead store.
    // Copying is ruled out because the registered address belongs to one object.
    ~Start() { platform::Preferences::Use(nullptr); }
    Start(const Start&) = delete;
    Start& operator=(const Start&) = delete;

private:
    platform::SqlitePreferenceStore store_;
};

TEST(ProgressOnDiskTest, ADamagedValueIsNoFirstStartAndTheRecordsStay) {
    TempDirectory dir;
    {
        // The block ends the first start before the database is opened directly.
        Start first(dir.Path());
        ASSERT_TRUE(Progress::NeedsFirstTimeSetup());
        Progress::FirstTimeSetup();
        Progress::CheckBestScore(1234);
        Progress::CheckBestTurns(321);
        Progress::AddStatScore(90000);
        Progress::AddStatTurns(321);
        Progress::SetCompletedTutorial(true);
        Progress::SetMusic(false);
    }
    {
        RawDatabase raw(dir.Path() + "/prefs.db");
        std::string sealed = raw.Blob(Progress::string_statTurns);
        // Flipping one bit of the last byte is enough to make the value impossible to open.
        sealed.back() = static_cast<char>(sealed.back() ^ 0x01);
        raw.SetBlob(Progress::string_statTurns, sealed);
    }
    platform::LogCapture log;
    Start second(dir.Path());
    EXPECT_FALSE(Progress::NeedsFirstTimeSetup());
    // Even a setup that runs anyway keeps every value that is there, the damaged one included.
    Progress::FirstTimeSetup();
    EXPECT_EQ(Progress::GetBestScore(), 1234);
    EXPECT_EQ(Progress::GetBestTurns(), 321);
    EXPECT_EQ(Progress::GetStatScore(), 90000);
    EXPECT_TRUE(Progress::GetCompletedTutorial());
    EXPECT_FALSE(Progress::GetMusic());
    // The damaged value reads as the default 0 instead of 321.
    EXPECT_EQ(Progress::GetStatTurns(), 0);
    EXPECT_TRUE(
        log.Contains("[Preferences] Value of STAT_TURNS could not be opened; using the default."));
}

}  // namespace
