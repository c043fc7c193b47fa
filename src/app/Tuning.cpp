#include "app/Tuning.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/Log.h"

struct Tuning::Data {
    nlohmann::json root = nlohmann::json::object();

    [[nodiscard]] const nlohmann::json* find(std::string_view path) const {
        const nlohmann::json* node = &root;
        std::size_t start = 0;
        while (start <= path.size()) {
            const std::size_t slash = path.find('/', start);
            const std::string key(path.substr(
                start, slash == std::string_view::npos ? path.size() - start : slash - start));
            if (!node->is_object() || !node->contains(key)) {
                return nullptr;
            }
            node = &(*node)[key];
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

}  // namespace

Tuning::Tuning() : data_(std::make_unique<Data>()) {}
Tuning::~Tuning() = default;
Tuning::Tuning(Tuning&&) noexcept = default;
Tuning& Tuning::operator=(Tuning&&) noexcept = default;

Tuning Tuning::Load(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        platform::Log::Error("[Tuning] Could not read " + path + "; using the defaults.");
        return Tuning();
    }
    std::stringstream text;
    text << in.rdbuf();
    return FromText(text.str());
}

Tuning Tuning::FromText(std::string_view json) {
    Tuning tuning;
    nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        platform::Log::Error("[Tuning] The tuning data is not a JSON object; using the defaults.");
        return tuning;
    }
    tuning.data_->root = std::move(parsed);
    return tuning;
}

float Tuning::Number(std::string_view path, float fallback) const {
    const nlohmann::json* node = data_->find(path);
    if (node == nullptr || !node->is_number()) {
        missing(path, "a number");
        return fallback;
    }
    return node->get<float>();
}

bool Tuning::Flag(std::string_view path, bool fallback) const {
    const nlohmann::json* node = data_->find(path);
    if (node == nullptr || !node->is_boolean()) {
        missing(path, "true or false");
        return fallback;
    }
    return node->get<bool>();
}

std::string Tuning::Text(std::string_view path, std::string_view fallback) const {
    const nlohmann::json* node = data_->find(path);
    if (node == nullptr || !node->is_string()) {
        missing(path, "a text");
        return std::string(fallback);
    }
    return node->get<std::string>();
}

std::vector<std::string> Tuning::Texts(std::string_view path) const {
    std::vector<std::string> texts;
    const nlohmann::json* node = data_->find(path);
    if (node == nullptr || !node->is_array()) {
        missing(path, "a list of texts");
        return texts;
    }
    for (const auto& entry : *node) {
        texts.push_back(entry.is_string() ? entry.get<std::string>() : std::string());
    }
    return texts;
}

std::vector<std::vector<std::string>> Tuning::TextTable(std::string_view path) const {
    std::vector<std::vector<std::string>> table;
    const nlohmann::json* node = data_->find(path);
    if (node == nullptr || !node->is_array()) {
        missing(path, "a table of texts");
        return table;
    }
    for (const auto& row : *node) {
        std::vector<std::string> texts;
        if (row.is_array()) {
            for (const auto& entry : row) {
                texts.push_back(entry.is_string() ? entry.get<std::string>() : std::string());
            }
        }
        table.push_back(std::move(texts));
    }
    return table;
}

platform::Vec3 Tuning::Position(std::string_view path, platform::Vec3 fallback) const {
    const nlohmann::json* node = data_->find(path);
    if (node == nullptr || !node->is_array() || node->size() < 2 || !(*node)[0].is_number() ||
        !(*node)[1].is_number()) {
        missing(path, "a position");
        return fallback;
    }
    const float z = node->size() > 2 && (*node)[2].is_number() ? (*node)[2].get<float>() : 0.0f;
    return {(*node)[0].get<float>(), (*node)[1].get<float>(), z};
}

platform::Curve Tuning::CurveAt(std::string_view path) const {
    const nlohmann::json* node = data_->find(path);
    std::vector<platform::Keyframe> keys;
    if (node != nullptr && node->is_array()) {
        for (const auto& key : *node) {
            if (!key.is_array() || key.size() != 4) {
                keys.clear();
                break;
            }
            bool numbers = true;
            for (const auto& v : key) {
                numbers = numbers && v.is_number();
            }
            if (!numbers) {
                keys.clear();
                break;
            }
            keys.push_back({key[0].get<float>(), key[1].get<float>(), key[2].get<float>(),
                            key[3].get<float>()});
        }
    }
    if (keys.empty()) {
        missing(path, "a curve of [time, value, inTangent, outTangent] keys");
        return platform::Curve::Linear();
    }
    return platform::Curve(std::move(keys));
}
