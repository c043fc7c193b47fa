#pragma once

#include <string>
#include <string_view>
#include <vector>

// One value of a JSON text, as the game reads it: numbers are kept as floats.
struct JsonValue {
    enum class Kind : unsigned char { Null, Flag, Number, Text, List, Table };
    Kind kind = Kind::Null;
    bool flag = false;
    float number = 0;
    std::string text;
    std::vector<JsonValue> items;   // a list's entries, or a table's values
    std::vector<std::string> keys;  // a table's keys, beside its values

    [[nodiscard]] bool IsNumber() const { return kind == Kind::Number; }
    [[nodiscard]] const JsonValue* Member(std::string_view key) const {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (keys[i] == key) {
                return &items[i];
            }
        }
        return nullptr;
    }
};

// Reads `text` as one JSON value into `value`; false when it is not exactly one.
[[nodiscard]] bool ReadJson(std::string_view text, JsonValue& value);
