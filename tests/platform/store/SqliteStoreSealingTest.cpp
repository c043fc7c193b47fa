#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "platform/Log.h"
#include "platform/store/SqlitePreferenceStore.h"
#include "platform/store/StoreFixture.h"

namespace platform::testing {
namespace {

class SqliteStoreSealing : public StoreTest {};

std::string Warning(const std::string& key) {
    return "[Preferences] Value of " + key + " could not be opened; using the default.";
}

struct Damage {
    const char* name;
    std::function<std::string(std::string)> apply;
};

std::string FlipAt(std::string bytes, std::size_t at) {
    if (at >= bytes.size()) {
        ADD_FAILURE() << "no byte " << at << " in a value of " << bytes.size();
        return bytes;
    }
    bytes[at] = static_cast<char>(bytes[at] ^ 0x01);
    return bytes;
}

TEST_F(SqliteStoreSealing, DamagedValueReadsAsDefaultWithOneWarning) {
    const std::vector<Damage> damages = {
        {"flipped nonce", [](std::string b) { return FlipAt(std::move(b), 0); }},
        {"flipped kind", [](std::string b) { return FlipAt(std::move(b), 24); }},
        {"flipped text", [](std::string b) { return FlipAt(std::move(b), 30); }},
        {"flipped tag", [](std::string b) { return FlipAt(b, b.size() - 1); }},
        {"cut by one", [](std::string b) { return b.substr(0, b.size() - 1); }},
        {"cut short", [](std::string b) { return b.substr(0, 20); }},
        {"emptied", [](const std::string&) { return std::string(); }},
        {"grown", [](std::string b) { return b + 'x'; }},
    };
    auto store = OpenStore();
    // A value that still opens, so that the store is not kept aside as sealed under another key.
    store->SetInt("best", 12);
    for (std::size_t i = 0; i < damages.size(); ++i) {
        SCOPED_TRACE(damages[i].name);
        std::string key = "board-" + std::to_string(i);
        store->SetString(key, "R1C1 berry, R2C4 keep");
        store.reset();
        {
            RawDatabase raw(DatabasePath());
            raw.SetBlob(key, damages[i].apply(raw.Blob(key)));
        }
        store = OpenStore();
        LogCapture log;
        EXPECT_EQ(store->GetString(key), "");
        EXPECT_EQ(store->GetString(key), "");
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
        EXPECT_EQ(log.Lines()[0].text, Warning(key));
        // Saving again mends it.
        store->SetString(key, "mended");
        EXPECT_EQ(store->GetString(key), "mended");
        EXPECT_EQ(log.Lines().size(), 1u);
    }
}

TEST_F(SqliteStoreSealing, ValueCopiedFromAnotherKeyIsRefused) {
    auto store = OpenStore();
    store->SetString("alpha", "first");
    store->SetString("beta", "second");
    store->SetInt("count", 5);
    store.reset();
    {
        RawDatabase raw(DatabasePath());
        raw.SetBlob("beta", raw.Blob("alpha"));
        raw.SetBlob("count", raw.Blob("alpha"));
    }
    store = OpenStore();
    LogCapture log;
    EXPECT_EQ(store->GetString("beta"), "");
    EXPECT_EQ(store->GetInt("count"), 0);
    EXPECT_EQ(store->GetString("count"), "");
    EXPECT_EQ(store->GetString("alpha"), "first");
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(log.Contains(Warning("beta")));
    EXPECT_TRUE(log.Contains(Warning("count")));
}

TEST_F(SqliteStoreSealing, ValueSealedByAnotherInstallIsRefused) {
    TempDirectory other;
    auto theirs = OpenStoreAt(other.Path());
    theirs->SetString("board", "theirs");
    auto ours = OpenStore();
    ours->SetString("board", "ours");
    ours->SetInt("best", 12);
    ours.reset();
    RawDatabase(DatabasePath())
        .SetBlob("board", RawDatabase(other.Path() + "/prefs.db").Blob("board"));

    ours = OpenStore();
    LogCapture log;
    EXPECT_EQ(ours->GetString("board"), "");
    EXPECT_EQ(ours->GetInt("best"), 12);
    EXPECT_TRUE(log.Contains(Warning("board")));
}

// Values are kept sealed between reads and opened at each: every read must find the same bytes,
// and reading must write nothing back.
TEST_F(SqliteStoreSealing, EveryReadOpensTheSameSealedBytesAndLeavesThemAsSaved) {
    const std::string board = "R1C1 berry, R2C4 keep";
    OpenStore()->SetAll({{"board", board}, {"best", 12}, {"sound", true}});
    const std::string saved = RawDatabase(DatabasePath()).Blob("board");

    LogCapture log;
    auto store = OpenStore();
    for (int read = 0; read < 3; ++read) {
        SCOPED_TRACE(read);
        EXPECT_EQ(store->GetString("board"), board);
        EXPECT_EQ(store->GetInt("best"), 12);
        EXPECT_TRUE(store->GetBool("sound"));
    }
    store->SetInt("best", 13);
    EXPECT_EQ(store->GetString("board"), board);
    EXPECT_EQ(store->GetInt("best"), 13);
    store.reset();
    EXPECT_EQ(RawDatabase(DatabasePath()).Blob("board"), saved);
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
}

std::string Hex(const std::string& bytes, const char* digits) {
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 0xF];
    }
    return out;
}

TEST_F(SqliteStoreSealing, KeyFileIsOwnerOnlyAndNeverLogged) {
    LogCapture log;
    auto store = OpenStore();
    store->SetString("board", "kept");
    struct stat info {};
    ASSERT_EQ(stat(KeyPath().c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    const std::string key = ReadFileBytes(KeyPath());
    ASSERT_EQ(key.size(), 32u);

    // The same key serves the next run, and a key made too open is narrowed again.
    store.reset();
    ASSERT_EQ(chmod(KeyPath().c_str(), 0644), 0);
    store = OpenStore();
    EXPECT_EQ(store->GetString("board"), "kept");
    ASSERT_EQ(stat(KeyPath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_EQ(ReadFileBytes(KeyPath()), key);
    store->SetInt("best", 12);
    store.reset();
    {
        RawDatabase raw(DatabasePath());
        raw.SetBlob("board", FlipAt(raw.Blob("board"), 40));
    }
    store = OpenStore();
    EXPECT_EQ(store->GetString("board"), "");

    TempDirectory other;
    ASSERT_TRUE(OpenStoreAt(other.Path())->IsSaving());
    EXPECT_NE(ReadFileBytes(other.Path() + "/prefs.key"), key);

    ASSERT_GE(log.Lines().size(), 3u);
    for (const LogLine& line : log.Lines()) {
        EXPECT_EQ(line.text.find(key), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(Hex(key, "0123456789abcdef")), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(Hex(key, "0123456789ABCDEF")), std::string::npos) << line.text;
    }
}

// Every file the database keeps in the directory, journal included.
std::string AllDatabaseBytes(const std::string& directory) {
    std::string all;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        if (entry.path().filename().string().starts_with("prefs.db")) {
            all += ReadFileBytes(entry.path());
        }
    }
    return all;
}

TEST_F(SqliteStoreSealing, SavedTextNeverAppearsInTheClear) {
    const std::string board = "QZX-BERRYKEEP-BOARD-7731-ZZQ";
    auto store = OpenStore();
    store->SetString("board-position-key", board);
    store->SetAll({{"board-copy-key", board}, {"score-key", 424242}});

    std::string open = AllDatabaseBytes(dir_.Path());
    store.reset();
    std::string closed = AllDatabaseBytes(dir_.Path());
    for (const std::string& bytes : {open, closed}) {
        // Names are stored plainly, so finding them shows the right bytes were searched.
        EXPECT_NE(bytes.find("board-position-key"), std::string::npos);
        EXPECT_EQ(bytes.find(board), std::string::npos);
        EXPECT_EQ(bytes.find("QZX-BERRYKEEP"), std::string::npos);
    }
}

}  // namespace
}  // namespace platform::testing
