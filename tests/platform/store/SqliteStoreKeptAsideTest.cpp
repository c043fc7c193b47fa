#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "platform/Log.h"
#include "platform/store/SqlitePreferenceStore.h"
#include "platform/store/StoreFixture.h"

namespace platform::testing {
namespace {

namespace fs = std::filesystem;

class SqliteStoreKeptAside : public StoreTest {};

// What a player with a few finished games keeps.
void SaveRecords(PreferenceStore& store) {
    store.SetInt("BEST_SCORE", 1234);
    store.SetInt("BEST_TURNS", 321);
    store.SetInt("STAT_SCORE", 90000);
    store.SetBool("TUT_COMPLETEDTUTORIAL", true);
    store.SetString("CONTINUE_GAMESTATE", "55202122");
}

void ExpectRecords(const PreferenceStore& store) {
    EXPECT_EQ(store.GetInt("BEST_SCORE"), 1234);
    EXPECT_EQ(store.GetInt("BEST_TURNS"), 321);
    EXPECT_EQ(store.GetInt("STAT_SCORE"), 90000);
    EXPECT_TRUE(store.GetBool("TUT_COMPLETEDTUTORIAL"));
    EXPECT_EQ(store.GetString("CONTINUE_GAMESTATE"), "55202122");
}

std::vector<std::string> KeptFolders(const std::string& directory) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(directory)) {
        if (entry.path().filename().string().starts_with("kept-")) {
            found.push_back(entry.path().string());
        }
    }
    return found;
}

std::string ErrorLine(const LogCapture& log) {
    for (const LogLine& line : log.Lines()) {
        if (line.level == LogLevel::Error) {
            return line.text;
        }
    }
    return {};
}

unsigned Mode(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & 0777;
}

struct Loss {
    const char* name;
    // Damages the store in directory; other is a second install's directory.
    std::function<void(const std::string& directory, const std::string& other)> apply;
    bool keyKept;      // a key file is there to keep
    bool recoverable;  // the database still holds the values
};

// A store the key cannot open is never written over: it is kept whole, a fresh store starts, and
// putting the right key back beside the kept database gives every value again.
TEST_F(SqliteStoreKeptAside, AStoreTheKeyCannotOpenIsKeptWholeAndNeverWrittenOver) {
    const std::vector<Loss> losses = {
        {"key deleted",
         [](const std::string& d, const std::string&) { fs::remove(d + "/prefs.key"); }, false,
         true},
        {"one bit of the key flipped",
         [](const std::string& d, const std::string&) {
             std::string key = ReadFileBytes(d + "/prefs.key");
             key[7] = static_cast<char>(key[7] ^ 0x10);
             WriteFileBytes(d + "/prefs.key", key);
         },
         true, true},
        {"another install's key",
         [](const std::string& d, const std::string& other) {
             WriteFileBytes(d + "/prefs.key", ReadFileBytes(other + "/prefs.key"));
         },
         true, true},
        {"key cut short",
         [](const std::string& d, const std::string&) {
             WriteFileBytes(d + "/prefs.key", ReadFileBytes(d + "/prefs.key").substr(0, 16));
         },
         true, true},
        {"key replaced by a FIFO",
         [](const std::string& d, const std::string&) {
             fs::remove(d + "/prefs.key");
             ASSERT_EQ(mkfifo((d + "/prefs.key").c_str(), 0600), 0);
         },
         true, true},
        {"key replaced by a link to the right key",
         [](const std::string& d, const std::string& other) {
             fs::rename(d + "/prefs.key", other + "/right.key");
             fs::create_symlink(other + "/right.key", d + "/prefs.key");
         },
         true, true},
        {"database emptied",
         [](const std::string& d, const std::string&) { WriteFileBytes(d + "/prefs.db", ""); },
         true, false},
    };
    for (const Loss& loss : losses) {
        SCOPED_TRACE(loss.name);
        TempDirectory dir;
        TempDirectory other;
        OpenStoreAt(other.Path()).reset();
        {
            auto store = OpenStoreAt(dir.Path());
            SaveRecords(*store);
        }
        const std::string key = ReadFileBytes(dir.Path() + "/prefs.key");
        const std::string database = ReadFileBytes(dir.Path() + "/prefs.db");
        loss.apply(dir.Path(), other.Path());

        LogCapture log;
        // A start that waits on a FIFO would never come back.
        alarm(20);
        auto store = OpenStoreAt(dir.Path());
        alarm(0);
        ASSERT_TRUE(store->IsSaving());
        std::vector<std::string> kept = KeptFolders(dir.Path());
        ASSERT_EQ(kept.size(), 1u);
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        const std::string line = ErrorLine(log);
        EXPECT_NE(line.find(dir.Path() + "/prefs.db "), std::string::npos) << line;
        EXPECT_NE(line.find("kept whole in " + kept[0]), std::string::npos) << line;
        EXPECT_EQ(Mode(kept[0]), 0700u);
        EXPECT_EQ(Mode(kept[0] + "/prefs.db"), 0600u);
        EXPECT_EQ(fs::exists(fs::symlink_status(kept[0] + "/prefs.key")), loss.keyKept);
        if (loss.recoverable) {
            EXPECT_EQ(ReadFileBytes(kept[0] + "/prefs.db"), database);
        }

        // The fresh store starts empty and saves; the kept one is untouched by that.
        EXPECT_FALSE(store->Contains("BEST_SCORE"));
        store->SetInt("BEST_SCORE", 5);
        EXPECT_EQ(store->GetInt("BEST_SCORE"), 5);
        store.reset();
        if (!loss.recoverable) {
            continue;
        }
        for (const char* name : {"prefs.db", "prefs.db-wal", "prefs.db-shm", "prefs.key"}) {
            fs::remove(dir.Path() + "/" + name);
        }
        fs::copy_file(kept[0] + "/prefs.db", dir.Path() + "/prefs.db");
        WriteFileBytes(dir.Path() + "/prefs.key", key);
        ASSERT_EQ(chmod((dir.Path() + "/prefs.key").c_str(), 0600), 0);
        log.Clear();
        ExpectRecords(*OpenStoreAt(dir.Path()));
        EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0);
    }
}

TEST_F(SqliteStoreKeptAside, ALinkInPlaceOfTheDatabaseOrItsJournalIsNeverFollowed) {
    TempDirectory elsewhere;
    const std::string target = elsewhere.Path() + "/target";
    struct Link {
        const char* name;
        const char* file;
        bool targetExists;
    };
    for (const Link& link : {Link{"database to a missing file", "prefs.db", false},
                             Link{"database to another store", "prefs.db", true},
                             Link{"journal to a missing file", "prefs.db-wal", false}}) {
        SCOPED_TRACE(link.name);
        TempDirectory dir;
        fs::remove(target);
        if (link.targetExists) {
            auto theirs = OpenStoreAt(elsewhere.Path());
            theirs->SetInt("BEST_SCORE", 77);
            theirs.reset();
            fs::rename(elsewhere.Path() + "/prefs.db", target);
        }
        const std::string before = ReadFileBytes(target);
        if (std::string(link.file) != "prefs.db") {
            OpenStoreAt(dir.Path())->SetInt("BEST_SCORE", 9);
        }
        fs::create_symlink(target, dir.Path() + "/" + link.file);

        LogCapture log;
        auto store = OpenStoreAt(dir.Path());
        ASSERT_TRUE(store->IsSaving());
        store->SetAll({{"BEST_SCORE", 1}, {"CONTINUE_GAMESTATE", std::string(3000, 'x')}});
        EXPECT_EQ(store->GetInt("BEST_SCORE"), 1);
        store.reset();
        EXPECT_EQ(fs::exists(target), link.targetExists);
        EXPECT_EQ(ReadFileBytes(target), before);
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_FALSE(fs::is_symlink(dir.Path() + "/" + link.file));
    }
}

// Swaps two keys of the same length where they are written in the database file, so that the
// rows are no longer in key order: the quick check passes, the full one does not.
void PutRowsOutOfOrder(const std::string& path) {
    std::string bytes = ReadFileBytes(path);
    const std::size_t score = bytes.find("BEST_SCORE");
    const std::size_t turns = bytes.find("BEST_TURNS");
    ASSERT_NE(score, std::string::npos);
    ASSERT_NE(turns, std::string::npos);
    bytes.replace(score, 10, "BEST_TURNS");
    bytes.replace(turns, 10, "BEST_SCORE");
    WriteFileBytes(path, bytes);
}

std::string Pragma(const std::string& path, const std::string& pragma) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, ("PRAGMA " + pragma).c_str(), -1, &statement, nullptr);
    std::string verdict;
    if (sqlite3_step(statement) == SQLITE_ROW) {
        verdict = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    sqlite3_finalize(statement);
    sqlite3_close_v2(db);
    return verdict;
}

TEST_F(SqliteStoreKeptAside, ADatabaseOutOfKeyOrderIsNotTrusted) {
    {
        auto store = OpenStore();
        for (int i = 0; i < 20; ++i) {
            store->SetInt("STAT_" + std::to_string(i), i);
        }
        store->SetInt("BEST_SCORE", 1234);
        store->SetInt("BEST_TURNS", 321);
    }
    PutRowsOutOfOrder(DatabasePath());
    ASSERT_EQ(Pragma(DatabasePath(), "quick_check"), "ok");
    ASSERT_NE(Pragma(DatabasePath(), "integrity_check"), "ok");

    LogCapture log;
    auto store = OpenStore();
    ASSERT_TRUE(store->IsSaving());
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_NE(ErrorLine(log).find("integrity_check"), std::string::npos) << ErrorLine(log);
    store->SetInt("BEST_SCORE", 7);
    EXPECT_EQ(store->GetInt("BEST_SCORE"), 7);
    store.reset();
    EXPECT_EQ(OpenStore()->GetInt("BEST_SCORE"), 7);
}

}  // namespace
}  // namespace platform::testing
