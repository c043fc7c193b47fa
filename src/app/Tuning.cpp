/*
 * Holds the tuning data as one parsed JSON tree and answers typed lookups by path. Load passes a
 * file's text to FromText, which stores the parsed tree only if it is a JSON object; otherwise the
 * empty table stays. Each getter walks the tree through `find`, checks the node's kind and, on a
 * mismatch, logs a warning and returns a default, so callers need no error handling of their own.
 */
#include "app/Tuning.h"

#include <cstdio>
#include <utility>

#include "app/JsonValue.h"
#include "platform/Log.h"

struct Tuning::Data {
    // The root is a table from the start, so a Tuning without data needs no special case: its
    // lookups simply find nothing.
    JsonValue root = [] {
        JsonValue empty;
        empty.kind = JsonValue::Kind::Table;
        return empty;
    }();

    // Takes one key per round: `layout/hint` looks up `layout` in the root, then `hint` in that
    // table. A step through anything but a table ends the search with null.
    [[nodiscard]] const JsonValue* find(std::string_view path) const {
        const JsonValue* node = &root;
        std::size_t start = 0;
        // `<=` lets a path that is empty or ends in a slash look up one last empty key, instead of
        // returning the table reached so far.
        while (start <= path.size()) {
            const std::size_t slash = path.find('/', start);
            const std::string_view key = path.substr(
                start, slash == std::string_view::npos ? path.size() - start : slash - start);
            node = node->kind == JsonValue::Kind::Table ? node->Member(key) : nullptr;
            if (node == nullptr) {
                return nullptr;
            }
            if (slash == std::string_view::npos) {
                break;
            }
            start = slash + 1;
        }
        return node;
    }
};

namespace {

void missing(std::string_view path, const char* what) {
    platform::Log::Warning("[Tuning] " + std::string(path) + " is not " + what +
                           "; using the default.");
}

// A blank stands in for an entry of another kind, so the entries after it keep their index.
std::string textOrNothing(const JsonValue& entry) {
    return entry.kind == JsonValue::Kind::Text ? entry.text : std::string();
}

}  // namespace

// These live here because `unique_ptr` needs the complete Data to destroy it. A moved-from Tuning
// holds no Data, so assign to it before asking it for a value.
Tuning::Tuning() : data_(std::make_unique<Data>()) {}
Tuning::~Tuning() = default;
Tuning::Tuning(Tuning&&) noexcept = default;
Tuning& Tuning::operator=(Tuning&&) noexcept = default;

Tuning Tuning::Load(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        platform::Log::Error("[Tuning] Could not read " + path + "; using the defaults.");
        return Tuning();
    }
    // What cannot be read (a directory opens but reads nothing) is parsed as what was read.
    std::string text;
    char chunk[16384];
    for (std::size_t got = 0; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;) {
        text.append(chunk, got);
    }
    std::fclose(file);
    return FromText(text);
}

Tuning Tuning::FromText(std::string_view json) {
    Tuning tuning;
    JsonValue parsed;
    if (!ReadJson(json, parsed) || parsed.kind != JsonValue::Kind::Table) {
        platform::Log::Error("[Tuning] The tuning data is not a JSON object; using the defaults.");
        return tuning;
    }
    tuning.data_->root = std::move(parsed);
    return tuning;
}

float Tuning::Number(std::string_view path, float fallback) const {
    const JsonValue* node = data_->find(path);
    if (node == nullptr || !node->IsNumber()) {
        missing(path, "a number");
        return fallback;
    }
    return node->number;
}

bool Tuning::Flag(std::string_view path, bool fallback) const {
    const JsonValue* node = data_->find(path);
    if (node == nullptr || node->kind != JsonValue::Kind::Flag) {
        missing(path, "true or false");
        return fallback;
    }
    return node->flag;
}

std::string Tuning::Text(std::string_view path, std::string_view fallback) const {
    const JsonValue* node = data_->find(path);
    if (node == nullptr || node->kind != JsonValue::Kind::Text) {
        missing(path, "a text");
        return std::string(fallback);
    }
    return node->text;
}

std::vector<std::string> Tuning::Texts(std::string_view path) const {
    std::vector<std::string> texts;
    const JsonValue* node = data_->find(path);
    if (node == nullptr || node->kind != JsonValue::Kind::List) {
        missing(path, "a list of texts");
        return texts;
    }
    for (const JsonValue& entry : node->items) {
        texts.push_back(textOrNothing(entry));
    }
    return texts;
}

std::vector<std::vector<std::string>> Tuning::TextTable(std::string_view path) const {
    std::vector<std::vector<std::string>> table;
    const JsonValue* node = data_->find(path);
    if (node == nullptr || node->kind != JsonValue::Kind::List) {
        missing(path, "a table of texts");
        return table;
    }
    // A row that is not a list is kept as an empty row, so row numbers stay those of the file.
    for (const JsonValue& row : node->items) {
        std::vector<std::string> texts;
        if (row.kind == JsonValue::Kind::List) {
            for (const JsonValue& entry : row.items) {
                texts.push_back(textOrNothing(entry));
            }
        }
        table.push_back(std::move(texts));
    }
    return table;
}

platform::Vec3 Tuning::Position(std::string_view path, platform::Vec3 fallback) const {
    const JsonValue* node = data_->find(path);
    if (node == nullptr || node->kind != JsonValue::Kind::List || node->items.size() < 2 ||
        !node->items[0].IsNumber() || !node->items[1].IsNumber()) {
        missing(path, "a position");
        return fallback;
    }
    const std::vector<JsonValue>& xyz = node->items;
    // A missing or non-numeric z becomes 0, not the fallback's: [1, 2] with a fallback z of -9
    // gives (1, 2, 0).
    const float z = xyz.size() > 2 && xyz[2].IsNumber() ? xyz[2].number : 0.0f;
    return {xyz[0].number, xyz[1].number, z};
}

platform::Curve Tuning::CurveAt(std::string_view path) const {
    const JsonValue* node = data_->find(path);
    std::vector<platform::Keyframe> keys;
    if (node != nullptr && node->kind == JsonValue::Kind::List) {
        for (const JsonValue& key : node->items) {
            // `numbers` starts as the check for exactly four items, and the loop tests it first,
            // so no item is read past the end of a shorter key.
            bool numbers = key.kind == JsonValue::Kind::List && key.items.size() == 4;
            for (std::size_t i = 0; numbers && i < 4; ++i) {
                numbers = key.items[i].IsNumber();
            }
            if (!numbers) {
                // One bad key drops the whole curve, since the remaining keys would make a
                // different shape; the empty list then leads to the warning and the linear curve
                // below.
                keys.clear();
                break;
            }
            keys.push_back({key.items[0].number, key.items[1].number, key.items[2].number,
                            key.items[3].number});
        }
    }
    if (keys.empty()) {
        missing(path, "a curve of [time, value, inTangent, outTangent] keys");
        return platform::Curve::Linear();
    }
    return platform::Curve(std::move(keys));
}
