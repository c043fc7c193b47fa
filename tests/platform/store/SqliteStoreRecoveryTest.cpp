#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <thread>

#include "platform/Log.h"
#include "platform/store/DataDirectory.h"
#include "platform/store/SqlitePreferenceStore.h"
#include "platform/store/StoreFixture.h"

namespace platform::testing {
namespace {

class SqliteStoreRecovery : public StoreTest {};

// The files moved aside in the directory, companions left out.
std::vector<std::string> Aside(const std::string& directory, const std::string& name) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        std::string file = entry.path().filename().string();
        if (file.starts_with(name + ".corrupt-") && !file.ends_with("-wal") &&
            !file.ends_with("-shm")) {
            found.push_back(entry.path().string());
        }
    }
    return found;
}

struct BadDatabase {
    const char* name;
    std::function<void(StoreTest&, const std::string& path)> make;
};

TEST_F(SqliteStoreRecovery, UnusableDatabaseIsKeptAsideAndAFreshOneStarts) {
    const std::vector<BadDatabase> cases = {
        {"garbage bytes",
         [](StoreTest&, const std::string& path) {
             std::string junk;
             for (int i = 0; i < 9000; ++i) {
                 junk += static_cast<char>((i * 37 + 11) % 251);
             }
             WriteFileBytes(path, junk);
         }},
        {"another program's tables",
         [](StoreTest&, const std::string& path) {
             RawDatabase(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)
                 .Exec(
                     "CREATE TABLE scores (name TEXT, points INTEGER);"
                     "INSERT INTO scores VALUES ('x', 1)");
         }},
        {"damaged table page",
         [](StoreTest&, const std::string& path) {
             {
                 SqlitePreferenceStore store(ParentDirectory(path));
                 store.Initialise();
                 store.SetString("board", "before the damage");
             }
             std::string bytes = ReadFileBytes(path);
             ASSERT_GE(bytes.size(), 8192u);
             // The preferences table's root is the second 4096-byte page.
             std::fill(bytes.begin() + 4096, bytes.begin() + 8192, '\xAA');
             WriteFileBytes(path, bytes);
         }},
    };
    for (const BadDatabase& bad : cases) {
        SCOPED_TRACE(bad.name);
        TempDirectory dir;
        const std::string path = dir.Path() + "/prefs.db";
        bad.make(*this, path);
        const std::string original = ReadFileBytes(path);

        LogCapture log;
        auto store = OpenStoreAt(dir.Path());
        EXPECT_TRUE(store->IsSaving());
        std::vector<std::string> aside = Aside(dir.Path(), "prefs.db");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadFileBytes(aside[0]), original);
        struct stat info {};
        ASSERT_EQ(stat(aside[0].c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        for (const LogLine& line : log.Lines()) {
            if (line.level == LogLevel::Error) {
                EXPECT_NE(line.text.find(path + " "), std::string::npos) << line.text;
                EXPECT_NE(line.text.find(aside[0]), std::string::npos) << line.text;
            }
        }

        store->SetString("board", "after");
        store.reset();
        log.Clear();
        EXPECT_EQ(OpenStoreAt(dir.Path())->GetString("board"), "after");
        EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0);
        EXPECT_EQ(Aside(dir.Path(), "prefs.db").size(), 1u);
    }
}

// Opened ahead on a thread of its own, a store does its work at once (here keeping a damaged
// database aside) but says so only when it is first used, as Initialise would have there.
TEST_F(SqliteStoreRecovery, AStoreOpenedAheadTellsWhatItFoundWhenFirstUsed) {
    WriteFileBytes(DatabasePath(), std::string(9000, '\x5A'));
    LogCapture log;
    SqlitePreferenceStore store(dir_.Path());
    store.InitialiseAhead();
    for (int i = 0; i < 500 && Aside(dir_.Path(), "prefs.db").empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(Aside(dir_.Path(), "prefs.db").size(), 1u) << "the opening did not go ahead";
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(store.IsInitialised());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("[Preferences] Saving to " + DatabasePath() + "."));
    store.SetString("board", "after");
    EXPECT_EQ(store.GetString("board"), "after");
    EXPECT_TRUE(store.IsSaving());
}

struct UnusableDirectory {
    const char* name;
    // Makes the obstacle under root and returns the data directory to use and the path the error
    // must name.
    std::function<std::pair<std::string, std::string>(const std::string& root)> make;
};

TEST_F(SqliteStoreRecovery, UnusableDataDirectoryLeavesAStoreInMemory) {
    // Paths under a regular file, rather than a read-only directory, since tests may run as root.
    const std::vector<UnusableDirectory> cases = {
        {"directory under a regular file",
         [](const std::string& root) {
             WriteFileBytes(root + "/plain-file", "x");
             return std::pair(root + "/plain-file/data", root + "/plain-file/data");
         }},
        {"directory that is a regular file",
         [](const std::string& root) {
             WriteFileBytes(root + "/plain-file", "x");
             return std::pair(root + "/plain-file", root + "/plain-file");
         }},
    };
    for (const UnusableDirectory& unusable : cases) {
        SCOPED_TRACE(unusable.name);
        TempDirectory root;
        auto [directory, named] = unusable.make(root.Path());

        LogCapture log;
        auto store = OpenStoreAt(directory);
        EXPECT_TRUE(store->IsInitialised());
        EXPECT_FALSE(store->IsSaving());
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        const std::string& line = log.Lines().back().text;
        EXPECT_NE(line.find(named + " "), std::string::npos) << line;
        EXPECT_NE(line.find("without saving"), std::string::npos) << line;

        store->SetInt("score", 12);
        store->SetBool("sound", true);
        store->SetString("board", "in memory");
        store->SetAll({{"a", 1}, {"b", std::string("two")}});
        EXPECT_EQ(store->GetInt("score"), 12);
        EXPECT_TRUE(store->GetBool("sound"));
        EXPECT_EQ(store->GetString("board"), "in memory");
        EXPECT_EQ(store->GetString("b"), "two");
        EXPECT_EQ(store->GetInt("board"), 0);
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
    }
}

TEST_F(SqliteStoreRecovery, DamagedKeyFileOfAnEmptyStoreIsKeptAsideAndReplaced) {
    OpenStore().reset();
    WriteFileBytes(KeyPath(), "short");

    LogCapture log;
    auto store = OpenStore();
    EXPECT_TRUE(store->IsSaving());
    std::vector<std::string> aside = Aside(dir_.Path(), "prefs.key");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFileBytes(aside[0]), "short");
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(ReadFileBytes(KeyPath()).size(), 32u);
    store->SetString("board", "sealed under the second key");
    store.reset();
    EXPECT_EQ(OpenStore()->GetString("board"), "sealed under the second key");
}

}  // namespace
}  // namespace platform::testing
