#include <gtest/gtest.h>

#include <filesystem>

#include "game/persistence/Progress.h"
#include "platform/Log.h"
#include "platform/store/SqlitePreferenceStore.h"
#include "platform/store/StoreFixture.h"
#include "support/FuzzBodies.h"

namespace platform::testing {
namespace {

// The store fuzzer starts from real stores; they must stay stores that open whole under its key,
// or it would only ever see a damaged file again.
TEST(StoreFuzzSeedsTest, TheSeedsAreRealStoresThatOpenWholeUnderTheFuzzersKey) {
    const std::string corpus = std::filesystem::path(BERRYKEEP_TEST_DATA).parent_path() / "fuzz" /
                               "corpus" / "preference_store";
    struct Seed {
        const char* name;
        bool tutorial;
        bool over;
        bool played;
    };
    for (const Seed& seed :
         {Seed{"real-first-start", false, false, false}, Seed{"real-tutorial", true, false, false},
          Seed{"real-game-over", false, true, true},
          Seed{"real-game-after-game-over", false, false, true}}) {
        SCOPED_TRACE(seed.name);
        TempDirectory dir;
        WriteFileBytes(dir.Path() + "/prefs.key", std::string(kFuzzStoreKey, 32));
        std::filesystem::permissions(
            dir.Path() + "/prefs.key",
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        WriteFileBytes(dir.Path() + "/prefs.db", ReadFileBytes(corpus + "/" + seed.name));
        LogCapture log;
        SqlitePreferenceStore store(dir.Path());
        store.Initialise();
        ASSERT_TRUE(store.IsSaving());
        EXPECT_TRUE(store.Contains(Progress::string_bestScore));
        EXPECT_TRUE(store.GetBool(Progress::string_settingMusic));
        EXPECT_EQ(store.GetBool(Progress::string_continueIsTutorial), seed.tutorial);
        EXPECT_EQ(store.GetBool(Progress::string_continueIsGameOver), seed.over);
        EXPECT_EQ(store.GetInt(Progress::string_bestScore) > 0, seed.played);
        EXPECT_EQ(store.GetString(Progress::string_continueGameState).empty(),
                  std::string(seed.name) == "real-first-start");
        EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
    }
}

}  // namespace
}  // namespace platform::testing
