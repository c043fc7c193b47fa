#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

// The key-value preference store. A key never written reads as 0, false or "".
class PreferenceStore {
public:
    using Value = std::variant<int, bool, std::string>;
    using Entry = std::pair<std::string, Value>;

    PreferenceStore() = default;
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;
    virtual ~PreferenceStore() = default;

    virtual void Initialise() = 0;
    [[nodiscard]] virtual bool IsInitialised() const = 0;

    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetBool(std::string_view key, bool value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    [[nodiscard]] virtual int GetInt(std::string_view key) const = 0;
    [[nodiscard]] virtual bool GetBool(std::string_view key) const = 0;
    [[nodiscard]] virtual std::string GetString(std::string_view key) const = 0;
    // Whether a value is stored under key, readable or not: a damaged value is still there.
    [[nodiscard]] virtual bool Contains(std::string_view key) const = 0;

    // Writes all the values as one unit: afterwards either all of them or none are stored.
    virtual void SetAll(const std::vector<Entry>& entries) = 0;
};

// The store the game uses. Until the app hands one over, an in-memory store stands in.
class Preferences {
public:
    [[nodiscard]] static PreferenceStore& Current();
    // The caller keeps ownership and must keep the store alive while it is in use.
    static void Use(PreferenceStore* store);
};

}  // namespace platform
