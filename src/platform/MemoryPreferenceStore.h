/*
 * Declares a preference store backed by a sorted map, which loses its values when it is destroyed.
 * Reads and writes work without Initialise, which only sets the flag that IsInitialised reports.
 */
#pragma once

#include <map>

#include "platform/PreferenceStore.h"

namespace platform {

// Keeps the values in memory only; for tests and for a game that cannot save.
class MemoryPreferenceStore final : public PreferenceStore {
public:
    void Initialise() override { initialised_ = true; }
    [[nodiscard]] bool IsInitialised() const override { return initialised_; }

    void SetInt(std::string_view key, int value) override;
    void SetBool(std::string_view key, bool value) override;
    void SetString(std::string_view key, std::string_view value) override;
    [[nodiscard]] int GetInt(std::string_view key) const override;
    [[nodiscard]] bool GetBool(std::string_view key) const override;
    [[nodiscard]] std::string GetString(std::string_view key) const override;
    [[nodiscard]] bool Contains(std::string_view key) const override;
    void SetAll(const std::vector<Entry>& entries) override;

    // Like Contains, true for a value of any type, even where a getter of another type would
    // return its default.
    [[nodiscard]] bool Has(std::string_view key) const { return Contains(key); }
    [[nodiscard]] std::size_t Size() const { return values_.size(); }

private:
    bool initialised_ = false;
    // std::less<> lets find and contains take a string_view without building a std::string.
    std::map<std::string, Value, std::less<>> values_;
};

}  // namespace platform
