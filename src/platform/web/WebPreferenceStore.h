#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/MemoryPreferenceStore.h"
#include "platform/PreferenceStore.h"

namespace platform {

// The preference store of the browser build: the browser's localStorage under the game's own
// keys, each value a typed text ("i:42", "b:1", "s:..."), so that a value of the wrong kind
// reads as the default instead of being misread. A saved game (SetAll) is one write of a
// journal item, short enough for a page that is being closed; FinishSave spreads it into the
// keys later (a tab closed before that is finished at the next start), and a full storage is
// rolled back, so no half of a saved game is ever read. Where the browser keeps no storage at
// all (storage turned off), the values live in memory until the page closes.
class WebPreferenceStore final : public PreferenceStore {
public:
    void Initialise() override;
    [[nodiscard]] bool IsInitialised() const override { return initialised_; }

    void SetInt(std::string_view key, int value) override;
    void SetBool(std::string_view key, bool value) override;
    void SetString(std::string_view key, std::string_view value) override;
    [[nodiscard]] int GetInt(std::string_view key) const override;
    [[nodiscard]] bool GetBool(std::string_view key) const override;
    [[nodiscard]] std::string GetString(std::string_view key) const override;
    [[nodiscard]] bool Contains(std::string_view key) const override;
    void SetAll(const std::vector<Entry>& entries) override;
    // Spreads the last saved game's journal into its keys; cheap when there is none.
    void FinishSave();

    // The stored text of a value, as it is kept in localStorage.
    [[nodiscard]] static std::string Encode(const Value& value);

private:
    void write(std::string_view key, const Value& value);
    // The stored text under `key` with its kind's prefix taken off; none when the key was never
    // written or holds a value of another kind.
    [[nodiscard]] std::optional<std::string> read(std::string_view key, char kind) const;
    [[nodiscard]] static std::optional<std::string> checkKind(std::string_view key,
                                                              std::string_view text, char kind);
    // Whether the journal was spread (or there was none).
    bool spread();
    // Notes whether a save reached the storage, and says so when that changes.
    void saved(bool stored);

    bool initialised_ = false;
    bool available_ = false;
    bool saveFailing_ = false;
    // The values of the journal not yet spread into their keys, as stored.
    std::vector<std::pair<std::string, std::string>> pending_;
    MemoryPreferenceStore memory_;  // only while localStorage cannot be used
};

}  // namespace platform
