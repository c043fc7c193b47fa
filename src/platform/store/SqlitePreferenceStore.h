#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/Log.h"
#include "platform/MemoryPreferenceStore.h"
#include "platform/PreferenceStore.h"
#include "platform/store/DirectoryLock.h"
#include "platform/store/SealedValue.h"

namespace platform {

class PreferenceDatabase;
class SecretKey;

// Saves preferences on disk: one SQLite database in the data directory, one row per key, each
// value sealed under the install's own key. When the directory or database cannot be used the
// store says so in the log and keeps values in memory only, so play goes on without saving.
// A store whose values the key does not open is kept aside whole, never written over. One copy
// of the game at a time holds the directory's lock file.
class SqlitePreferenceStore final : public PreferenceStore {
public:
    static constexpr const char* kDatabaseName = "prefs.db";
    static constexpr const char* kKeyName = "prefs.key";
    static constexpr const char* kLockName = "prefs.lock";

    enum class Claim { Held, InUse, Unavailable };

    // Nothing is touched on disk until ClaimDirectory or Initialise.
    explicit SqlitePreferenceStore(std::string directory);
    ~SqlitePreferenceStore() override;

    // Takes the data directory's lock for as long as the store lives, making the directory when
    // missing; logs nothing. InUse when another running copy of the game holds it; Unavailable
    // when it cannot be taken for another reason (Initialise then says why).
    [[nodiscard]] Claim ClaimDirectory();
    // The process holding the lock after InUse; 0 when unknown.
    [[nodiscard]] long LockHolder() const { return lock_.Holder(); }

    // Claims the directory, opens the key file and database, creating what is missing. Runs once.
    void Initialise() override;
    // Initialises on a thread of its own while the caller goes on (the window opens), for a run
    // sure to use this store. Whatever uses the store first waits for it there and only then
    // logs what the opening found, so the log reads as if Initialise had run at that moment.
    void InitialiseAhead();
    [[nodiscard]] bool IsInitialised() const override;
    // Whether values reach the disk: false before Initialise and when it could not open them.
    [[nodiscard]] bool IsSaving() const;
    // Whether the last save failed; a store that is not saving counts as not failing.
    [[nodiscard]] bool LastSaveFailed() const;
    [[nodiscard]] const std::string& Directory() const { return directory_; }

    void SetInt(std::string_view key, int value) override;
    void SetBool(std::string_view key, bool value) override;
    void SetString(std::string_view key, std::string_view value) override;
    [[nodiscard]] int GetInt(std::string_view key) const override;
    [[nodiscard]] bool GetBool(std::string_view key) const override;
    [[nodiscard]] std::string GetString(std::string_view key) const override;
    [[nodiscard]] bool Contains(std::string_view key) const override;
    void SetAll(const std::vector<Entry>& entries) override;

private:
    [[nodiscard]] std::optional<Value> Read(std::string_view key) const;
    [[nodiscard]] bool Saved(std::string_view key) const;
    template <class T>
    [[nodiscard]] T ReadAs(std::string_view key) const;
    void Open();
    void OpenFiles();
    // Waits for an opening ahead, then logs what it found.
    void Settle() const;
    [[nodiscard]] std::string Path(const char* name) const { return directory_ + "/" + name; }

    std::string directory_;
    bool initialised_ = false;
    bool warnedUnsaved_ = false;
    bool saveFailing_ = false;
    DirectoryLock lock_;
    std::unique_ptr<SecretKey> key_;
    std::unique_ptr<PreferenceDatabase> database_;
    // What the database holds, read whole at the opening and kept as sealed as on disk. Only
    // this copy of the game writes there (it holds the lock), so the rows change only through
    // SetAll, which updates them once the write is committed. Unset when they could not be read
    // then: each read asks the database instead.
    std::optional<std::map<std::string, SealedBytes, std::less<>>> saved_;
    // Answers instead of the database when there is none.
    MemoryPreferenceStore memory_;
    // Keys whose damaged value was already reported, so a read every frame warns only once.
    mutable std::set<std::string, std::less<>> reported_;
    // The opening under way ahead, and the lines it logged.
    mutable std::thread opening_;
    mutable std::vector<LogLine> openingLog_;
};

}  // namespace platform
