#include "platform/store/PreferenceDatabase.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "platform/Log.h"
#include "platform/store/DataDirectory.h"
#include "platform/store/MoveAside.h"

namespace platform {
namespace {

// Marks the file as ours in its header ("BKPF"), next to the layout's version.
constexpr int kApplicationId = 0x424B5046;
constexpr int kSchemaVersion = 1;

// Files SQLite keeps beside the database; they belong to it and move aside with it, so a fresh
// database never picks up a stale journal.
const std::vector<std::string> kCompanions = {"-wal", "-shm", "-journal"};

enum class Fault {
    None,
    Damaged,      // the file is not a usable preference database: move it aside
    Unavailable,  // the file may be fine but cannot be used now (no room, no rights, locked)
};

struct Check {
    Fault fault = Fault::None;
    std::string reason;
};

// Something other than a regular file where the database or its journal belongs: a directory, a
// FIFO, or a link, which is never followed.
bool AnyOddFile(const std::string& path) {
    for (const std::string& suffix : {std::string(), std::string("-wal"), std::string("-shm")}) {
        struct stat info {};
        if (lstat((path + suffix).c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
            return true;
        }
    }
    return false;
}

Fault Classify(int code, const std::string& path) {
    switch (code & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return Fault::Damaged;
        case SQLITE_CANTOPEN:
            // An odd file in the way is damage; a missing file that cannot be made is a fault of
            // the directory.
            return AnyOddFile(path) ? Fault::Damaged : Fault::Unavailable;
        default:
            return Fault::Unavailable;
    }
}

// A full disk or a failed write: a checkpoint may make the room a retry needs.
bool RoomFault(int code) {
    return (code & 0xff) == SQLITE_FULL || (code & 0xff) == SQLITE_IOERR;
}

// Runs one statement, putting the first column of its first row into text. SQLITE_OK or the
// code of the failure.
int Query(sqlite3* db, const std::string& sql, std::string* text = nullptr) {
    sqlite::Statement statement = sqlite::Prepare(db, sql.c_str());
    if (!statement) {
        return sqlite3_extended_errcode(db);
    }
    int rc = sqlite3_step(statement.get());
    if (rc == SQLITE_ROW) {
        if (text != nullptr) {
            const unsigned char* column = sqlite3_column_text(statement.get(), 0);
            *text = column != nullptr ? reinterpret_cast<const char*>(column) : "";
        }
        return SQLITE_OK;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool HasPreferenceTable(sqlite3* db) {
    sqlite::Statement info = sqlite::Prepare(db, "PRAGMA table_info(preferences)");
    if (!info) {
        return false;
    }
    // Columns: cid, name, type, notnull, default, pk.
    std::vector<std::string> seen;
    while (sqlite3_step(info.get()) == SQLITE_ROW) {
        const unsigned char* name = sqlite3_column_text(info.get(), 1);
        const unsigned char* type = sqlite3_column_text(info.get(), 2);
        seen.push_back(std::string(name != nullptr ? reinterpret_cast<const char*>(name) : "") +
                       " " + (type != nullptr ? reinterpret_cast<const char*>(type) : "") + " " +
                       std::to_string(sqlite3_column_int(info.get(), 5)));
    }
    return seen == std::vector<std::string>{"key TEXT 1", "value BLOB 0"};
}

std::string CreateSchemaSql() {
    return "BEGIN IMMEDIATE;"
           "CREATE TABLE IF NOT EXISTS preferences ("
           "key TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL) WITHOUT ROWID;"
           "PRAGMA application_id = " +
           std::to_string(kApplicationId) +
           ";PRAGMA user_version = " + std::to_string(kSchemaVersion) + ";COMMIT;";
}

Check Failure(sqlite3* db, int code, const std::string& path) {
    return {Classify(code, path), sqlite::ErrorText(db)};
}

Check CheckDatabase(sqlite3* db, const std::string& path) {
    sqlite3_extended_result_codes(db, 1);
    // Another copy of the game may be writing; wait a little rather than give up at once.
    sqlite3_busy_timeout(db, 5000);
    // Only one copy of the game saves here (the directory's lock keeps the others out), so this
    // connection holds the database for the whole run. The write-ahead log's index then lives in
    // our own memory instead of a shared -shm file that every start made, sized and mapped; it is
    // rebuilt from the log itself at each open, so a log left by a killed game is still read
    // back. It must be set before the first read opens the log.
    int rc = Query(db, "PRAGMA locking_mode = EXCLUSIVE");
    // Every commit reaches the disk before the call returns.
    rc = rc != SQLITE_OK ? rc : Query(db, "PRAGMA synchronous = FULL");
    // The full check, not the quick one: it also finds rows out of key order, in which a
    // lookup misses a value that is there and a save reports success but reads back nothing.
    std::string verdict;
    if (rc == SQLITE_OK) {
        rc = Query(db, "PRAGMA integrity_check", &verdict);
    }
    if (rc != SQLITE_OK) {
        return Failure(db, rc, path);
    }
    if (verdict != "ok") {
        // The report spans lines; a log line should not.
        std::replace(verdict.begin(), verdict.end(), '\n', ' ');
        return {Fault::Damaged, "integrity_check: " + verdict};
    }

    std::string id;
    std::string version;
    std::string objects;
    rc = Query(db, "PRAGMA application_id", &id);
    rc = rc != SQLITE_OK ? rc : Query(db, "PRAGMA user_version", &version);
    rc = rc != SQLITE_OK ? rc : Query(db, "SELECT count(*) FROM sqlite_master", &objects);
    if (rc != SQLITE_OK) {
        return Failure(db, rc, path);
    }
    bool fresh = id == "0" && version == "0" && objects == "0";
    bool ours = id == std::to_string(kApplicationId) && version == std::to_string(kSchemaVersion) &&
                HasPreferenceTable(db);
    if (!fresh && !ours) {
        return {Fault::Damaged, "it holds data of another kind"};
    }

    // The write-ahead log survives SIGKILL at any moment: a commit is appended to the log and
    // counts only once its frames, checksums and commit mark are all in place, so a write cut off
    // midway is ignored on the next open and the last whole commit stands. With synchronous=FULL
    // each commit is synced before it returns, at one sync per commit where a rollback journal
    // needs several. The database file itself changes only in checkpoints, which are safe to
    // repeat.
    std::string mode;
    rc = Query(db, "PRAGMA journal_mode = WAL", &mode);
    if (rc != SQLITE_OK) {
        return Failure(db, rc, path);
    }
    if (mode != "wal") {
        // The rollback journal SQLite falls back to is just as safe, only slower.
        Log::Warning("[Preferences] The database " + path + " keeps a " + mode +
                     " journal; the write-ahead log is not available there.");
    }
    if (fresh) {
        rc = sqlite3_exec(db, CreateSchemaSql().c_str(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            Check failed = Failure(db, rc, path);
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return failed;
        }
    }
    return {};
}

}  // namespace

std::unique_ptr<PreferenceDatabase> PreferenceDatabase::Open(const std::string& path) {
    // A second round only after moving a damaged file aside.
    for (int round = 0;; ++round) {
        sqlite3* raw = nullptr;
        // No link is followed, for the database or its journal.
        int rc = sqlite3_open_v2(path.c_str(), &raw,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                                 nullptr);
        sqlite::Connection db(raw);
        Check check;
        if (rc != SQLITE_OK) {
            check = {Classify(rc, path),
                     raw != nullptr ? sqlite::ErrorText(raw) : sqlite3_errstr(rc)};
        } else {
            check = CheckDatabase(raw, path);
        }
        if (check.fault == Fault::None) {
            auto opened = std::make_unique<PreferenceDatabase>(std::move(db));
            if (opened->Ready()) {
                return opened;
            }
            check = {Fault::Unavailable, sqlite::ErrorText(raw)};
            db = std::move(opened->db_);
        }
        if (raw != nullptr) {
            // Closing must not write into a file that is about to be kept for inspection.
            sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        }
        db.reset();

        if (check.fault == Fault::Unavailable || round > 0) {
            Log::Error("[Preferences] Cannot use the database " + path + " (" + check.reason +
                       "); the game will run without saving.");
            return nullptr;
        }
        std::optional<std::string> aside = MoveAside(path, kCompanions);
        if (!aside) {
            Log::Error("[Preferences] The database " + path + " could not be used (" +
                       check.reason + ") nor moved aside (" + SystemErrorText(errno) +
                       "); the game will run without saving.");
            return nullptr;
        }
        Log::Error("[Preferences] The database " + path + " could not be used (" + check.reason +
                   "); it was kept as " + *aside + " and a fresh one was started.");
    }
}

PreferenceDatabase::PreferenceDatabase(sqlite::Connection db)
    : db_(std::move(db)),
      select_(sqlite::Prepare(db_.get(), "SELECT value FROM preferences WHERE key = ?1")),
      upsert_(sqlite::Prepare(db_.get(),
                              "INSERT INTO preferences (key, value) VALUES (?1, ?2) "
                              "ON CONFLICT (key) DO UPDATE SET value = excluded.value")) {}

std::optional<SealedBytes> PreferenceDatabase::Read(std::string_view key) const {
    sqlite3_stmt* select = select_.get();
    sqlite::StatementUse use(select);
    // An empty view may carry no pointer at all, which SQLite would bind as NULL.
    sqlite3_bind_text(select, 1, key.empty() ? "" : key.data(), static_cast<int>(key.size()),
                      SQLITE_STATIC);
    int rc = sqlite3_step(select);
    if (rc == SQLITE_ROW) {
        const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(select, 0));
        int size = sqlite3_column_bytes(select, 0);
        return bytes != nullptr ? SealedBytes(bytes, bytes + size) : SealedBytes();
    }
    if (rc != SQLITE_DONE) {
        Log::Error("[Preferences] Cannot read " + std::string(key) + " (" +
                   sqlite::ErrorText(db_.get()) + "); using the default.");
    }
    return std::nullopt;
}

std::optional<std::vector<PreferenceDatabase::Row>> PreferenceDatabase::ReadAll() const {
    std::vector<Row> rows;
    sqlite::Statement all = sqlite::Prepare(db_.get(), "SELECT key, value FROM preferences");
    if (!all) {
        return std::nullopt;
    }
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(all.get())) == SQLITE_ROW) {
        const auto* key =
            static_cast<const char*>(static_cast<const void*>(sqlite3_column_text(all.get(), 0)));
        // Lengths from SQLite, so that a name holding a NUL byte comes back whole.
        std::size_t keySize = static_cast<std::size_t>(sqlite3_column_bytes(all.get(), 0));
        const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(all.get(), 1));
        int size = sqlite3_column_bytes(all.get(), 1);
        rows.emplace_back(key != nullptr ? std::string(key, keySize) : std::string(),
                          bytes != nullptr ? SealedBytes(bytes, bytes + size) : SealedBytes());
    }
    if (rc != SQLITE_DONE) {
        return std::nullopt;
    }
    return rows;
}

void PreferenceDatabase::KeepFilesAsTheyAre() {
    sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

bool PreferenceDatabase::Exec(const char* sql, std::string& failure) {
    if (sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        failure = sqlite::ErrorText(db_.get());
        return false;
    }
    return true;
}

bool PreferenceDatabase::WriteOnce(const std::vector<Row>& rows, std::string& failure) {
    // IMMEDIATE takes the write lock up front, so a busy database fails before anything is
    // written rather than at the commit.
    bool saved = Exec("BEGIN IMMEDIATE", failure);
    for (std::size_t i = 0; saved && i < rows.size(); ++i) {
        sqlite3_stmt* upsert = upsert_.get();
        sqlite::StatementUse use(upsert);
        const auto& [key, sealed] = rows[i];
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_blob(upsert, 2, sealed.data(), static_cast<int>(sealed.size()), SQLITE_STATIC);
        if (sqlite3_step(upsert) != SQLITE_DONE) {
            failure = sqlite::ErrorText(db_.get());
            saved = false;
        }
    }
    // Each row is read back before the commit: a damaged tree can take a write and then not find
    // it, and a save that cannot be read is no save.
    for (std::size_t i = 0; saved && i < rows.size(); ++i) {
        std::optional<SealedBytes> back = Read(rows[i].first);
        if (!back || *back != rows[i].second) {
            failure = "the value of " + rows[i].first + " did not read back as written";
            saved = false;
        }
    }
    saved = saved && Exec("COMMIT", failure);
    if (!saved && sqlite3_get_autocommit(db_.get()) == 0) {
        sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
    return saved;
}

std::optional<std::string> PreferenceDatabase::Write(const std::vector<Row>& rows) {
    if (rows.empty()) {
        return std::nullopt;
    }
    std::string failure;
    if (WriteOnce(rows, failure)) {
        return std::nullopt;
    }
    if (RoomFault(sqlite3_extended_errcode(db_.get()))) {
        // The write-ahead log may have no room to grow: copying it into the database and
        // emptying it frees that room, and the retry starts the log from its beginning.
        sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        std::string again;
        if (WriteOnce(rows, again)) {
            return std::nullopt;
        }
    }
    return failure;
}

}  // namespace platform
