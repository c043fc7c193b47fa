#include "platform/store/SqlitePreferenceStore.h"

#include <sodium.h>

#include <utility>

#include "platform/Log.h"
#include "platform/store/DataDirectory.h"
#include "platform/store/PreferenceDatabase.h"
#include "platform/store/SealedValue.h"
#include "platform/store/SecretKey.h"

namespace platform {

SqlitePreferenceStore::SqlitePreferenceStore(std::string directory)
    : directory_(std::move(directory)) {}

SqlitePreferenceStore::~SqlitePreferenceStore() = default;

void SqlitePreferenceStore::Initialise() {
    if (initialised_) {
        return;
    }
    initialised_ = true;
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
    auto key = std::make_unique<SecretKey>();
    if (!key->LoadOrCreate(directory_ + "/" + kKeyName)) {
        return;
    }
    std::string path = directory_ + "/" + kDatabaseName;
    database_ = PreferenceDatabase::Open(path);
    if (database_ != nullptr) {
        key_ = std::move(key);
        Log::Info("[Preferences] Saving to " + path + ".");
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

void SqlitePreferenceStore::SetAll(const std::vector<Entry>& entries) {
    if (database_ == nullptr) {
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
    if (database_->Write(rows)) {
        // A fresh value deserves a fresh warning should it be damaged later.
        for (const auto& entry : entries) {
            reported_.erase(entry.first);
        }
    }
}

std::optional<PreferenceStore::Value> SqlitePreferenceStore::Read(std::string_view key) const {
    std::optional<SealedBytes> sealed = database_->Read(key);
    if (!sealed) {
        return std::nullopt;
    }
    std::optional<Value> value = OpenValue(*key_, key, *sealed);
    if (!value && reported_.insert(std::string(key)).second) {
        Log::Warning("[Preferences] Value of " + std::string(key) +
                     " could not be opened; using the default.");
    }
    return value;
}

template <class T>
T SqlitePreferenceStore::ReadAs(std::string_view key) const {
    std::optional<Value> value = Read(key);
    const T* typed = value ? std::get_if<T>(&*value) : nullptr;
    return typed != nullptr ? *typed : T{};
}

int SqlitePreferenceStore::GetInt(std::string_view key) const {
    return database_ != nullptr ? ReadAs<int>(key) : memory_.GetInt(key);
}

bool SqlitePreferenceStore::GetBool(std::string_view key) const {
    return database_ != nullptr ? ReadAs<bool>(key) : memory_.GetBool(key);
}

std::string SqlitePreferenceStore::GetString(std::string_view key) const {
    return database_ != nullptr ? ReadAs<std::string>(key) : memory_.GetString(key);
}

}  // namespace platform
