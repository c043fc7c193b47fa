#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <random>

#include "platform/Log.h"
#include "platform/store/SqlitePreferenceStore.h"
#include "platform/store/StoreFixture.h"

namespace platform::testing {
namespace {

using Value = PreferenceStore::Value;

class SqliteStore : public StoreTest {};

// Reads the value back with the getter of its own kind.
Value ReadBack(const PreferenceStore& store, const std::string& key, const Value& like) {
    if (std::holds_alternative<int>(like)) {
        return store.GetInt(key);
    }
    if (std::holds_alternative<bool>(like)) {
        return store.GetBool(key);
    }
    return store.GetString(key);
}

TEST_F(SqliteStore, ValuesOfEveryKindSurviveReopening) {
    const std::vector<PreferenceStore::Entry> values = {
        {"zero", 0},
        {"best-score", 1234},
        {"negative", -1},
        {"largest", INT_MAX},
        {"smallest", INT_MIN},
        {"sound-on", true},
        {"tutorial-done", false},
        {"empty-text", std::string()},
        {"board", std::string("B.R.\nK..Y\n")},
        {"with-nul", std::string("a\0b", 3)},
        {"unicode name \xE2\x9C\x93", std::string("Stra\xC3\x9F"
                                                  "e")},
        {"", 7},
        {std::string("name\0with a NUL", 15), 8},
        {"long", std::string(200000, 'q')},
    };
    LogCapture log;
    {
        auto store = OpenStore();
        ASSERT_TRUE(store->IsSaving());
        for (const auto& [key, value] : values) {
            if (const int* n = std::get_if<int>(&value)) {
                store->SetInt(key, *n);
            } else if (const bool* b = std::get_if<bool>(&value)) {
                store->SetBool(key, *b);
            } else {
                store->SetString(key, std::get<std::string>(value));
            }
        }
        for (const auto& [key, value] : values) {
            EXPECT_TRUE(store->Contains(key)) << "key '" << key << "'";
            EXPECT_EQ(ReadBack(*store, key, value), value) << "key '" << key << "'";
        }
    }
    auto reopened = OpenStore();
    for (const auto& [key, value] : values) {
        EXPECT_EQ(ReadBack(*reopened, key, value), value) << "key '" << key << "'";
    }
    // The open store holds the database; a second connection looks once it is closed.
    reopened.reset();
    EXPECT_EQ(RawDatabase(DatabasePath()).Rows(), static_cast<int>(values.size()));
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
}

TEST_F(SqliteStore, KeysNeverWrittenReadDefaults) {
    LogCapture log;
    {
        auto store = OpenStore();
        EXPECT_EQ(store->GetInt("never"), 0);
        EXPECT_FALSE(store->GetBool("never"));
        EXPECT_EQ(store->GetString("never"), "");
        store->SetInt("other", 5);
    }
    auto reopened = OpenStore();
    EXPECT_EQ(reopened->GetInt("never"), 0);
    EXPECT_FALSE(reopened->GetBool("never"));
    EXPECT_EQ(reopened->GetString("never"), "");
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
}

TEST_F(SqliteStore, ReadingTheWrongKindGivesTheDefault) {
    {
        auto store = OpenStore();
        store->SetInt("number", 5);
        store->SetBool("flag", true);
        store->SetString("text", "12");
        // The last write decides the kind; the key keeps one row.
        store->SetInt("changed", 3);
        store->SetString("changed", "three");
    }
    LogCapture log;
    auto store = OpenStore();
    EXPECT_EQ(store->GetInt("number"), 5);
    EXPECT_FALSE(store->GetBool("number"));
    EXPECT_EQ(store->GetString("number"), "");
    EXPECT_TRUE(store->GetBool("flag"));
    EXPECT_EQ(store->GetInt("flag"), 0);
    EXPECT_EQ(store->GetString("flag"), "");
    EXPECT_EQ(store->GetString("text"), "12");
    EXPECT_EQ(store->GetInt("text"), 0);
    EXPECT_FALSE(store->GetBool("text"));
    EXPECT_EQ(store->GetString("changed"), "three");
    EXPECT_EQ(store->GetInt("changed"), 0);
    store.reset();
    EXPECT_EQ(RawDatabase(DatabasePath()).Rows(), 4);
    // A value of another kind is not damage.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(SqliteStore, SetAllThatFailsMidwayLeavesEveryOldValue) {
    OpenStore()->SetAll({{"alpha", 1}, {"beta", true}, {"gamma", std::string("old")}});
    {
        // Refuses one row partway through the batch, after earlier rows of the same batch were
        // written.
        RawDatabase raw(DatabasePath());
        raw.Exec(
            "CREATE TRIGGER refuse BEFORE INSERT ON preferences WHEN NEW.key = 'gamma' "
            "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END");
    }
    auto store = OpenStore();
    LogCapture log;
    store->SetAll({{"alpha", 2}, {"delta", 4}, {"gamma", std::string("new")}, {"beta", false}});
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    const std::string& line = log.Lines().front().text;
    EXPECT_NE(line.find("alpha, delta, gamma, beta"), std::string::npos) << line;
    EXPECT_NE(line.find("refused by the test"), std::string::npos) << line;

    auto expectOld = [](const PreferenceStore& s) {
        EXPECT_EQ(s.GetInt("alpha"), 1);
        EXPECT_TRUE(s.GetBool("beta"));
        EXPECT_EQ(s.GetString("gamma"), "old");
        EXPECT_EQ(s.GetInt("delta"), 0);
        EXPECT_FALSE(s.Contains("delta"));
    };
    expectOld(*store);
    store.reset();
    RawDatabase(DatabasePath()).Exec("DROP TRIGGER refuse");
    expectOld(*OpenStore());
}

// A child process saves numbered batches as fast as it can and is killed at a random moment. Every
// batch is all-or-nothing, so all keys must agree afterwards, and the value must be at least the
// last batch the child saw saved.
TEST_F(SqliteStore, SetAllSurvivesBeingKilledAtAnyMoment) {
    constexpr int kKeys = 12;
    std::vector<std::string> keys;
    for (int i = 0; i < kKeys; ++i) {
        keys.push_back("cell-" + std::to_string(i));
    }
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> pause(0, 40000);
    for (int round = 0; round < 8; ++round) {
        int channel[2];
        ASSERT_EQ(pipe(channel), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(channel[0]);
            Log::AddSink([](LogLevel, std::string_view) {});
            SqlitePreferenceStore store(dir_.Path());
            store.Initialise();
            for (int generation = store.GetInt(keys[0]) + 1;; ++generation) {
                std::vector<PreferenceStore::Entry> batch;
                for (const std::string& key : keys) {
                    batch.emplace_back(key, generation);
                }
                store.SetAll(batch);
                // Confirm only what reads back from the database.
                if (store.GetInt(keys[kKeys - 1]) != generation ||
                    write(channel[1], &generation, sizeof generation) != sizeof generation) {
                    _exit(1);
                }
            }
        }
        close(channel[1]);
        int confirmed = 0;
        bool started = read(channel[0], &confirmed, sizeof confirmed) == sizeof confirmed;
        usleep(static_cast<useconds_t>(pause(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        for (int seen = 0; read(channel[0], &seen, sizeof seen) == sizeof seen;) {
            confirmed = seen;
        }
        close(channel[0]);
        ASSERT_TRUE(started);
        ASSERT_TRUE(WIFSIGNALED(status));

        LogCapture log;
        auto store = OpenStore();
        int first = store->GetInt(keys[0]);
        for (const std::string& key : keys) {
            EXPECT_EQ(store->GetInt(key), first) << "round " << round << ", " << key;
        }
        EXPECT_GE(first, confirmed) << "round " << round;
        EXPECT_LE(first, confirmed + 1) << "round " << round;
        EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
    }
}

TEST_F(SqliteStore, ValuesSetBeforeInitialiseStayInMemoryWithOneWarning) {
    LogCapture log;
    SqlitePreferenceStore store(dir_.Path());
    store.SetInt("early", 3);
    store.SetBool("early-flag", true);
    EXPECT_EQ(store.GetInt("early"), 3);
    EXPECT_TRUE(store.GetBool("early-flag"));
    EXPECT_FALSE(store.IsInitialised());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_FALSE(std::filesystem::exists(DatabasePath()));
}

}  // namespace
}  // namespace platform::testing
