#pragma once

#include <string>

namespace platform {

// A picture, named as in assets/sprites; the backend loads it. An empty name is no sprite.
struct Sprite {
    std::string name;

    [[nodiscard]] bool IsSet() const { return !name.empty(); }
    friend bool operator==(const Sprite&, const Sprite&) = default;
};

}  // namespace platform
