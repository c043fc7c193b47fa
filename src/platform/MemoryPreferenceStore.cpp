/*
 * Holds the game's current preference store and implements the in-memory one that stands in for
 * it. Values live in one map of variants, so each key has a single type at a time, that of its
 * last write. A getter asking for another type gets the same default as for a missing key.
 */
#include "platform/MemoryPreferenceStore.h"

namespace platform {
namespace {

PreferenceStore* current = nullptr;

}  // namespace

PreferenceStore& Preferences::Current() {
    // Lives until the program ends; values written here are not carried over when Use installs
    // another store.
    static MemoryPreferenceStore fallback;
    return current != nullptr ? *current : fallback;
}

// Null brings the fallback back, with whatever it held before.
void Preferences::Use(PreferenceStore* store) {
    current = store;
}

void MemoryPreferenceStore::SetInt(std::string_view key, int value) {
    values_.insert_or_assign(std::string(key), Value(value));
}

void MemoryPreferenceStore::SetBool(std::string_view key, bool value) {
    values_.insert_or_assign(std::string(key), Value(value));
}

void MemoryPreferenceStore::SetString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), Value(std::string(value)));
}

int MemoryPreferenceStore::GetInt(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) {
        return 0;
    }
    // No conversion takes place: a stored true reads as 0 here.
    if (const int* v = std::get_if<int>(&it->second)) {
        return *v;
    }
    return 0;
}

bool MemoryPreferenceStore::GetBool(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) {
        return false;
    }
    if (const bool* v = std::get_if<bool>(&it->second)) {
        return *v;
    }
    return false;
}

std::string MemoryPreferenceStore::GetString(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) {
        return {};
    }
    if (const std::string* v = std::get_if<std::string>(&it->second)) {
        return *v;
    }
    return {};
}

void MemoryPreferenceStore::SetAll(const std::vector<Entry>& entries) {
    // Entries are applied in order, so the last of two with the same key wins.
    for (const auto& [key, value] : entries) {
        values_.insert_or_assign(key, value);
    }
}

bool MemoryPreferenceStore::Contains(std::string_view key) const {
    return values_.contains(key);
}

}  // namespace platform
