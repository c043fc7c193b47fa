#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/store/SealedValue.h"
#include "platform/store/SqliteHandle.h"

namespace platform {

// The SQLite file that holds one sealed row per key.
class PreferenceDatabase {
public:
    using Row = std::pair<std::string, SealedBytes>;

    // Opens the database at path, creating it when missing. A file that is no database, fails its
    // check or holds other tables is moved aside and a fresh one started in its place. Nothing,
    // after an error line, when no database can be used there.
    [[nodiscard]] static std::unique_ptr<PreferenceDatabase> Open(const std::string& path);

    // Takes a connection that has been checked; Open is the way in.
    explicit PreferenceDatabase(sqlite::Connection db);

    // The sealed bytes saved under key; nothing when there are none, or when reading failed
    // (logged).
    [[nodiscard]] std::optional<SealedBytes> Read(std::string_view key) const;

    // Every row, in no particular order; nothing when reading them failed.
    [[nodiscard]] std::optional<std::vector<Row>> ReadAll() const;

    // Saves every row in one committed transaction, each read back before the commit: afterwards
    // all of them are saved or none. When the disk is full, the write-ahead log is checkpointed
    // and the save tried once more. Nothing when saved, else why not.
    [[nodiscard]] std::optional<std::string> Write(const std::vector<Row>& rows);

    // Closing will leave the files as they are (no checkpoint), for a database kept aside.
    void KeepFilesAsTheyAre();

private:
    [[nodiscard]] bool Ready() const { return select_ && upsert_; }
    [[nodiscard]] bool Exec(const char* sql, std::string& failure);
    [[nodiscard]] bool WriteOnce(const std::vector<Row>& rows, std::string& failure);

    sqlite::Connection db_;
    sqlite::Statement select_;
    sqlite::Statement upsert_;
};

}  // namespace platform
