#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Curve.h"
#include "platform/Math.h"

// The designer's values (curves, sprite and sound names, positions, durations), read from
// assets/tuning.json. A missing or malformed value logs a warning and falls back to a default.
class Tuning {
public:
    Tuning();
    ~Tuning();
    Tuning(Tuning&&) noexcept;
    Tuning& operator=(Tuning&&) noexcept;

    // Reads the file; on failure logs an error and keeps the defaults of the code.
    [[nodiscard]] static Tuning Load(const std::string& path);
    [[nodiscard]] static Tuning FromText(std::string_view json);

    // Paths are '/'-separated keys, for example "layout/berryCounter".
    [[nodiscard]] float Number(std::string_view path, float fallback) const;
    [[nodiscard]] bool Flag(std::string_view path, bool fallback) const;
    [[nodiscard]] std::string Text(std::string_view path, std::string_view fallback = {}) const;
    [[nodiscard]] std::vector<std::string> Texts(std::string_view path) const;
    [[nodiscard]] std::vector<std::vector<std::string>> TextTable(std::string_view path) const;
    [[nodiscard]] platform::Vec3 Position(std::string_view path,
                                          platform::Vec3 fallback = {}) const;
    [[nodiscard]] platform::Curve CurveAt(std::string_view path) const;

private:
    struct Data;
    std::unique_ptr<Data> data_;
};
