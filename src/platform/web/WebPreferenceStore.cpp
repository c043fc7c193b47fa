#include "platform/web/WebPreferenceStore.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <charconv>
#include <system_error>

#include "platform/Log.h"

namespace platform {
namespace {

// Results: 0 not usable; 1 usable; 2 usable for reading, but full. A full storage still holds
// the player's values, so it is read all the same.
// clang-format off
EM_JS(int, berrykeep_storage_open, (), {
    let storage;
    try {
        storage = window.localStorage;
        storage.getItem("berrykeep.probe");
    } catch (error) {
        console.warn("[Preferences] localStorage cannot be used: " + error);
        return 0;
    }
    try {
        const probe = "berrykeep.probe";
        storage.setItem(probe, "1");
        storage.removeItem(probe);
    } catch (error) {
        return 2;
    }
    return 1;
});
// clang-format on

// The stored text's length in UTF-8 bytes, or -1 when the key was never written.
// clang-format off
EM_JS(int, berrykeep_storage_length, (const char* key), {
    const value = window.localStorage.getItem(UTF8ToString(key));
    return value === null ? -1 : lengthBytesUTF8(value);
});
// clang-format on

// clang-format off
EM_JS(void, berrykeep_storage_copy, (const char* key, char* out, int size), {
    stringToUTF8(window.localStorage.getItem(UTF8ToString(key)) || "", out, size);
});

EM_JS(int, berrykeep_storage_set, (const char* key, const char* value), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return 1;
    } catch (error) {
        return 0;
    }
});
// clang-format on

// The journal (a JSON list of [key, text] pairs) is spread into the keys and taken away. Where the
// storage is full the keys go back to what they held, so no half of a saved game is ever read.
// A journal of any other shape (cut off, or not written by this store) is taken away unspread:
// the values stay as they were. Results: 1 nothing was left to do or all was stored; 0 rolled
// back; 2 a journal that could not be read was dropped.
// clang-format off
EM_JS(int, berrykeep_storage_spread, (), {
    const storage = window.localStorage;
    const journal = "berrykeep.pendingWrite";
    let pairs = null;
    try {
        const json = storage.getItem(journal);
        if (json === null) {
            return 1;
        }
        pairs = JSON.parse(json);
    } catch (error) {
        pairs = null;
    }
    const valid = Array.isArray(pairs) && pairs.every((pair) =>
        Array.isArray(pair) && pair.length === 2 && typeof pair[0] === "string" &&
        typeof pair[1] === "string" && pair[0] !== "" && !pair[0].startsWith("berrykeep.") &&
        /^[ibs]:/.test(pair[1]));
    if (!valid) {
        storage.removeItem(journal);
        return 2;
    }
    const before = pairs.map((pair) => [pair[0], storage.getItem(pair[0])]);
    try {
        for (const pair of pairs) {
            storage.setItem(pair[0], pair[1]);
        }
    } catch (error) {
        // Taking the journal and the new values away first frees the room the old values had.
        storage.removeItem(journal);
        for (const pair of before) {
            storage.removeItem(pair[0]);
        }
        for (const pair of before) {
            if (pair[1] !== null) {
                try {
                    storage.setItem(pair[0], pair[1]);
                } catch (ignored) {
                }
            }
        }
        return 0;
    }
    storage.removeItem(journal);
    return 1;
});
// clang-format on

constexpr const char* kJournal = "berrykeep.pendingWrite";

std::string jsonString(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            constexpr char hex[] = "0123456789abcdef";
            out += "\\u00";
            out += hex[byte >> 4];
            out += hex[byte & 0xF];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

}  // namespace

void WebPreferenceStore::Initialise() {
    initialised_ = true;
    const int opened = berrykeep_storage_open();
    available_ = opened != 0;
    if (available_) {
        // A save whose tab was closed before its journal was spread is finished first.
        if (berrykeep_storage_length(kJournal) >= 0 && spread()) {
            Log::Info("[Preferences] Finished a save that was cut off.");
        }
        Log::Info("[Preferences] Saving to the browser's localStorage.");
        if (opened == 2) {
            Log::Warning(
                "[Preferences] The browser's storage is full: what is saved is read as usual, "
                "but saves may fail until there is room.");
        }
    } else {
        Log::Warning(
            "[Preferences] The browser keeps no storage here: progress lasts until the "
            "page is closed.");
    }
}

std::string WebPreferenceStore::Encode(const Value& value) {
    if (const int* number = std::get_if<int>(&value)) {
        return "i:" + std::to_string(*number);
    }
    if (const bool* flag = std::get_if<bool>(&value)) {
        return *flag ? "b:1" : "b:0";
    }
    return "s:" + std::get<std::string>(value);
}

void WebPreferenceStore::write(std::string_view key, const Value& value) {
    if (!available_) {
        memory_.SetAll({{std::string(key), value}});
        return;
    }
    FinishSave();  // the journal must not overwrite this value later
    const std::string name(key);
    saved(berrykeep_storage_set(name.c_str(), Encode(value).c_str()) != 0);
}

void WebPreferenceStore::saved(bool stored) {
    // Said once, not at every save while the storage stays full; the first save that works
    // says so.
    if (!stored && !saveFailing_) {
        Log::Warning(
            "[Preferences] Could not save: the browser's storage is full; the last save is kept "
            "whole. Later saves are tried as usual.");
    } else if (stored && saveFailing_) {
        Log::Info("[Preferences] Saving works again; the values are saved.");
    }
    saveFailing_ = !stored;
}

std::optional<std::string> WebPreferenceStore::read(std::string_view key, char kind) const {
    for (const auto& [pendingKey, text] : pending_) {
        if (pendingKey == key) {
            return checkKind(key, text, kind);
        }
    }
    const std::string name(key);
    const int length = berrykeep_storage_length(name.c_str());
    if (length < 0) {
        return std::nullopt;
    }
    std::string stored(static_cast<std::size_t>(length) + 1, '\0');
    berrykeep_storage_copy(name.c_str(), stored.data(), length + 1);
    stored.resize(static_cast<std::size_t>(length));
    return checkKind(key, stored, kind);
}

std::optional<std::string> WebPreferenceStore::checkKind(std::string_view key,
                                                         std::string_view text, char kind) {
    if (text.size() < 2 || text[0] != kind || text[1] != ':') {
        Log::Warning("[Preferences] " + std::string(key) +
                     " holds a value of another kind; reading the default.");
        return std::nullopt;
    }
    return std::string(text.substr(2));
}

void WebPreferenceStore::SetInt(std::string_view key, int value) {
    write(key, value);
}

void WebPreferenceStore::SetBool(std::string_view key, bool value) {
    write(key, value);
}

void WebPreferenceStore::SetString(std::string_view key, std::string_view value) {
    write(key, std::string(value));
}

int WebPreferenceStore::GetInt(std::string_view key) const {
    if (!available_) {
        return memory_.GetInt(key);
    }
    const std::optional<std::string> text = read(key, 'i');
    if (!text) {
        return 0;
    }
    int value = 0;
    const char* end = text->data() + text->size();
    const auto [stop, error] = std::from_chars(text->data(), end, value);
    if (error != std::errc() || stop != end) {
        Log::Warning("[Preferences] " + std::string(key) + " is not a whole number; reading 0.");
        return 0;
    }
    return value;
}

bool WebPreferenceStore::GetBool(std::string_view key) const {
    if (!available_) {
        return memory_.GetBool(key);
    }
    const std::optional<std::string> text = read(key, 'b');
    return text && *text == "1";
}

std::string WebPreferenceStore::GetString(std::string_view key) const {
    if (!available_) {
        return memory_.GetString(key);
    }
    return read(key, 's').value_or(std::string());
}

bool WebPreferenceStore::Contains(std::string_view key) const {
    if (!available_) {
        return memory_.Contains(key);
    }
    for (const auto& pending : pending_) {
        if (pending.first == key) {
            return true;
        }
    }
    return berrykeep_storage_length(std::string(key).c_str()) >= 0;
}

void WebPreferenceStore::SetAll(const std::vector<Entry>& entries) {
    if (!available_) {
        memory_.SetAll(entries);
        return;
    }
    // This runs while the page is being hidden or closed, when the browser allows little time:
    // the values go into storage in one write, the journal, and are spread into their keys at
    // the next frame or the next start. Until then they are read from here.
    std::vector<std::pair<std::string, std::string>> merged = pending_;
    for (const Entry& entry : entries) {
        auto same = std::find_if(merged.begin(), merged.end(),
                                 [&](const auto& pending) { return pending.first == entry.first; });
        if (same == merged.end()) {
            merged.emplace_back(entry.first, Encode(entry.second));
        } else {
            same->second = Encode(entry.second);
        }
    }
    std::string json = "[";
    for (const auto& [key, text] : merged) {
        if (json.size() > 1) {
            json += ',';
        }
        json += "[" + jsonString(key) + "," + jsonString(text) + "]";
    }
    json += "]";
    const bool stored = berrykeep_storage_set(kJournal, json.c_str()) != 0;
    saved(stored);
    if (stored) {
        pending_ = std::move(merged);
    }
}

void WebPreferenceStore::FinishSave() {
    if (!pending_.empty()) {
        pending_.clear();
        spread();
    }
}

bool WebPreferenceStore::spread() {
    switch (berrykeep_storage_spread()) {
        case 0:
            saved(false);
            return false;
        case 2:
            Log::Warning(
                "[Preferences] A cut-off save could not be read and was dropped; the saved values "
                "are as they were before it.");
            return false;
        default:
            return true;
    }
}

}  // namespace platform
