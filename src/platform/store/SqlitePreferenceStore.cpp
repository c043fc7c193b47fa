/*
 * Keeps preferences sealed in a SQLite database, and in memory only when the directory, lock, key
 * or database cannot be used. Opening is started once, on the calling thread or ahead of time on a
 * background one; the getters and setters wait for it through Settle before touching shared state.
 * A save is sealed, committed to the database and only then copied into saved_, a map of
 * still-sealed bytes. Reads unseal from that map, or from the database when the map could not be
 * filled. A null database_ is what sends calls to memory_ instead.
 */
#include "platform/store/SqlitePreferenceStore.h"

#include <sodium.h>
#include <sys/stat.h>

#include <cerrno>

#include <utility>

#include "platform/Log.h"
#include "platform/store/DataDirectory.h"
#include "platform/store/MoveAside.h"
#include "platform/store/PreferenceDatabase.h"
#include "platform/store/SealedValue.h"
#include "platform/store/SecretKey.h"

namespace platform {

SqlitePreferenceStore::SqlitePreferenceStore(std::string directory)
    : directory_(std::move(directory)) {}

// Destroying a thread that is still joinable would end the program, and the lines it held back
// would be lost.
SqlitePreferenceStore::~SqlitePreferenceStore() {
    Settle();
}

// May be called ahead of Open, which calls it again: a lock already held is reported as such and
// not taken twice.
SqlitePreferenceStore::Claim SqlitePreferenceStore::ClaimDirectory() {
    if (lock_.IsHeld()) {
        return Claim::Held;
    }
    if (!MakeDataDirectory(directory_, true)) {
        return Claim::Unavailable;
    }
    switch (lock_.Acquire(Path(kLockName))) {
        case DirectoryLock::Outcome::Held:
            return Claim::Held;
        case DirectoryLock::Outcome::InUse:
            return Claim::InUse;
        case DirectoryLock::Outcome::Failed:
            break;
    }
    return Claim::Unavailable;
}

// Settling first means that opening has finished when this returns, even if InitialiseAhead began
// it.
void SqlitePreferenceStore::Initialise() {
    Settle();
    if (initialised_) {
        return;
    }
    // Set before the attempt, so an open that fails is not tried again by a later call.
    initialised_ = true;
    Open();
}

void SqlitePreferenceStore::InitialiseAhead() {
    if (initialised_) {
        return;
    }
    // Set on the calling thread before the other one starts. A second call then returns early
    // instead of assigning over a running thread, which would end the program.
    initialised_ = true;
    opening_ = std::thread([this] {
        LogHold hold;
        Open();
        openingLog_ = hold.Take();
    });
}

// The join makes everything the opening thread wrote visible to the caller, which is why the
// members need no lock of their own. The held lines are written here, on the calling thread. Later
// calls find nothing to join and return at once.
void SqlitePreferenceStore::Settle() const {
    if (!opening_.joinable()) {
        return;
    }
    opening_.join();
    for (const LogLine& line : openingLog_) {
        Log::Write(line.level, line.text);
    }
    openingLog_.clear();
}

// True after a failed open as well; IsSaving tells whether values reach the disk.
bool SqlitePreferenceStore::IsInitialised() const {
    Settle();
    return initialised_;
}

bool SqlitePreferenceStore::IsSaving() const {
    Settle();
    return database_ != nullptr;
}

bool SqlitePreferenceStore::LastSaveFailed() const {
    Settle();
    return saveFailing_;
}

// Memory is made ready first because each early return below leaves database_ null, and from then
// on memory_ serves the calls. The directory lock is taken before the key or database file is
// touched.
void SqlitePreferenceStore::Open() {
    memory_.Initialise();
    if (sodium_init() < 0) {
        Log::Error(
            "[Preferences] The cipher library could not start; the game will run without "
            "saving.");
        return;
    }
    if (!MakeDataDirectory(directory_)) {
        return;
    }
    switch (ClaimDirectory()) {
        case Claim::Held:
            break;
        case Claim::InUse:
            Log::Error("[Preferences] Another copy of the game" +
                       (lock_.Holder() > 0 ? " (process " + std::to_string(lock_.Holder()) + ")"
                                           : std::string()) +
                       " is using " + directory_ +
                       "; this one will run without saving, so that neither overwrites the other.");
            return;
        case Claim::Unavailable:
            Log::Error("[Preferences] Cannot use the lock file " + Path(kLockName) + " (" +
                       lock_.Failure() + "); the game will run without saving.");
            return;
    }
    OpenFiles();
    if (database_ != nullptr) {
        Log::Info("[Preferences] Saving to " + Path(kDatabaseName) + ".");
    }
}

namespace {

// A database file of no bytes whose journal holds nothing either: what was saved there is gone.
bool IsEmptyFile(const std::string& path) {
    // A journal with bytes in it may hold committed rows not yet copied into the main file, so
    // such a database does not count as empty. lstat keeps a link from being judged by its target.
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size != 0) {
        return false;
    }
    struct stat wal {};
    return lstat((path + "-wal").c_str(), &wal) != 0 || wal.st_size == 0;
}

// One value that opens proves the key is the right one. Others that do not are damaged singly, and
// Read reports them by name.
bool AnyOpens(const SecretKey& key, const std::vector<PreferenceDatabase::Row>& rows) {
    for (const auto& [name, sealed] : rows) {
        if (OpenValue(key, name, sealed)) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Brings the database and its key together. It ends either with both database_ and key_ set or
// with database_ null.
void SqlitePreferenceStore::OpenFiles() {
    const std::string databasePath = Path(kDatabaseName);
    const std::string keyPath = Path(kKeyName);
    auto key = std::make_unique<SecretKey>();
    SecretKey::Outcome keyState = key->Load(keyPath);
    // The key may be good but unreadable just now, so nothing is moved or replaced.
    if (keyState == SecretKey::Outcome::Failed) {
        return;
    }
    // A database emptied with its key still there is a loss to report, not a first start (which
    // makes the database before the key).
    const bool emptied = IsEmptyFile(databasePath) && keyState != SecretKey::Outcome::Missing;
    // The emptiness test has to come before this, since opening can create the file or put content
    // in it.
    database_ = PreferenceDatabase::Open(databasePath);
    if (database_ == nullptr) {
        return;
    }

    // Values that the key cannot open are never written over: a new key would seal every later
    // save so that the right key, put back, opens nothing. The whole store is kept aside instead.
    std::string why;
    std::optional<std::vector<PreferenceDatabase::Row>> rows;
    if (emptied) {
        why = "the database file is empty";
    } else if (rows = database_->ReadAll(); rows && !rows->empty()) {
        if (keyState == SecretKey::Outcome::Missing) {
            why = "the key file " + keyPath + " is missing";
        } else if (keyState == SecretKey::Outcome::Damaged) {
            why = "the key file " + keyPath + " is damaged";
        } else if (!AnyOpens(*key, *rows)) {
            why = "none of them opens with the key file " + keyPath;
        }
    }
    if (!why.empty()) {
        // The order matters: closing normally checkpoints the journal into the database and
        // deletes it, so that is switched off first, and the files are moved only once the
        // connection is closed.
        database_->KeepFilesAsTheyAre();
        database_.reset();
        // These go together because a journal belongs to its own database; one left behind would
        // sit beside the fresh file of the same name. The key goes too, as the rows may still need
        // it.
        std::optional<std::string> folder =
            KeepAside(directory_, {kDatabaseName, std::string(kDatabaseName) + "-wal",
                                   std::string(kDatabaseName) + "-shm",
                                   std::string(kDatabaseName) + "-journal", kKeyName});
        if (!folder) {
            Log::Error("[Preferences] The saved values in " + databasePath + " cannot be read (" +
                       why + ") and could not be kept aside (" + SystemErrorText(errno) +
                       "); the game will run without saving.");
            return;
        }
        Log::Error("[Preferences] The saved values in " + databasePath + " cannot be read (" + why +
                   "); the database, its journal and the key file were kept whole in " + *folder +
                   ", and a fresh store was started.");
        database_ = PreferenceDatabase::Open(databasePath);
        if (database_ == nullptr) {
            return;
        }
        // The old rows were read from the database just moved away. Dropping them makes the code
        // below read the fresh one, and the Missing state makes it create a key.
        rows.reset();
        keyState = SecretKey::Outcome::Missing;
    }
    if (keyState == SecretKey::Outcome::Damaged) {
        // Nothing is sealed under it: only the key itself is replaced.
        std::optional<std::string> aside = MoveAside(keyPath);
        if (!aside) {
            Log::Error("[Preferences] Cannot move aside the key file " + keyPath + " (" +
                       SystemErrorText(errno) + "); the game will run without saving.");
            database_.reset();
            return;
        }
        Log::Error("[Preferences] The key file " + keyPath + " was damaged; it was kept as " +
                   *aside + " and a new key was made.");
        keyState = SecretKey::Outcome::Missing;
    }
    // Create refuses to overwrite, so the path must be free by now: the key was never there, or
    // was moved aside above. Without a key the database is given up too, as nothing could be
    // sealed.
    if (keyState == SecretKey::Outcome::Missing && !key->Create(keyPath)) {
        database_.reset();
        return;
    }
    // From here a non-null database_ means key_ is set, which SetAll and Read rely on without
    // checking.
    key_ = std::move(key);
    if (!rows) {
        rows = database_->ReadAll();
    }
    // An empty table still gives a map, just an empty one. If reading failed, saved_ stays unset
    // and lookups ask the database key by key.
    if (rows) {
        saved_.emplace();
        for (auto& [name, sealed] : *rows) {
            saved_->insert_or_assign(std::move(name), std::move(sealed));
        }
    }
}

void SqlitePreferenceStore::SetInt(std::string_view key, int value) {
    SetAll({{std::string(key), Value(value)}});
}

void SqlitePreferenceStore::SetBool(std::string_view key, bool value) {
    SetAll({{std::string(key), Value(value)}});
}

void SqlitePreferenceStore::SetString(std::string_view key, std::string_view value) {
    SetAll({{std::string(key), Value(std::string(value))}});
}

// Saves the batch as a whole; the single setters pass through here with one entry. A failed save
// changes neither the database nor saved_, so reads go on giving the earlier values.
void SqlitePreferenceStore::SetAll(const std::vector<Entry>& entries) {
    Settle();
    if (database_ == nullptr) {
        // Warned once, and only before initialisation: after a failed open the reason is already
        // in the log. Opening does not carry values over from memory_ to the database.
        if (!initialised_ && !warnedUnsaved_) {
            warnedUnsaved_ = true;
            Log::Warning(
                "[Preferences] A value was set before the store was initialised; it is "
                "kept in memory only.");
        }
        memory_.SetAll(entries);
        return;
    }
    std::vector<PreferenceDatabase::Row> rows;
    rows.reserve(entries.size());
    for (const auto& [name, value] : entries) {
        rows.emplace_back(name, SealValue(*key_, name, value));
    }
    std::optional<std::string> failure = database_->Write(rows);
    if (!failure) {
        // Only now: a write that failed left the disk, and so these, as they were.
        if (saved_) {
            // This moves the names out of rows, so the code after it takes them from entries.
            for (auto& [name, sealed] : rows) {
                saved_->insert_or_assign(std::move(name), std::move(sealed));
            }
        }
        // A fresh value deserves a fresh warning should it be damaged later.
        for (const auto& entry : entries) {
            reported_.erase(entry.first);
        }
        if (saveFailing_) {
            saveFailing_ = false;
            Log::Info("[Preferences] Saving works again; the values are saved.");
        }
        return;
    }
    // Said once, not at every save of a run on a full disk; the first save that works says so.
    if (!saveFailing_) {
        std::string names;
        for (const auto& entry : entries) {
            names += (names.empty() ? "" : ", ") + entry.first;
        }
        Log::Error("[Preferences] Could not save " + names + " (" + *failure + "); " +
                   (entries.size() == 1 ? "the saved value is" : "the saved values are") +
                   " unchanged. Later saves are tried as usual.");
    }
    saveFailing_ = true;
}

bool SqlitePreferenceStore::Contains(std::string_view key) const {
    Settle();
    return database_ != nullptr ? Saved(key) : memory_.Contains(key);
}

// Tells only that a sealed row exists, not that it opens: a damaged value counts as present while
// its getter returns the default.
bool SqlitePreferenceStore::Saved(std::string_view key) const {
    return saved_ ? saved_->find(key) != saved_->end() : database_->Read(key).has_value();
}

std::optional<PreferenceStore::Value> SqlitePreferenceStore::Read(std::string_view key) const {
    // Declared out here because sealed may point into it until the value is opened; with the map
    // in use, sealed points at the map's own bytes and nothing is copied.
    std::optional<SealedBytes> asked;
    const SealedBytes* sealed = nullptr;
    if (saved_) {
        auto found = saved_->find(key);
        sealed = found != saved_->end() ? &found->second : nullptr;
    } else if ((asked = database_->Read(key))) {
        sealed = &*asked;
    }
    if (sealed == nullptr) {
        return std::nullopt;
    }
    // Opened at each read, so the value is held in the clear no longer than the caller keeps it.
    std::optional<Value> value = OpenValue(*key_, key, *sealed);
    // insert reports true only the first time, so a damaged value read over and over is logged
    // once, until a successful save clears the name.
    if (!value && reported_.insert(std::string(key)).second) {
        Log::Warning("[Preferences] Value of " + std::string(key) +
                     " could not be opened; using the default.");
    }
    return value;
}

// A missing value, one that does not open and one of another kind all give T{}: 0, false or an
// empty string. Text "7" read as an int gives 0, as kinds are not converted.
template <class T>
T SqlitePreferenceStore::ReadAs(std::string_view key) const {
    std::optional<Value> value = Read(key);
    const T* typed = value ? std::get_if<T>(&*value) : nullptr;
    return typed != nullptr ? *typed : T{};
}

// Settle has to come before the test, since the opening thread may still be setting database_.
int SqlitePreferenceStore::GetInt(std::string_view key) const {
    Settle();
    return database_ != nullptr ? ReadAs<int>(key) : memory_.GetInt(key);
}

bool SqlitePreferenceStore::GetBool(std::string_view key) const {
    Settle();
    return database_ != nullptr ? ReadAs<bool>(key) : memory_.GetBool(key);
}

std::string SqlitePreferenceStore::GetString(std::string_view key) const {
    Settle();
    return database_ != nullptr ? ReadAs<std::string>(key) : memory_.GetString(key);
}

}  // namespace platform
