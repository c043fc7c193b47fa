#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// A picture's number, the same for its name everywhere in the program: the backends keep
// their pictures by it, in arrays. Zero is no picture.
using PictureId = std::uint32_t;

// The number of a picture's name, given out the first time the name is seen; 0 for "".
[[nodiscard]] PictureId PictureIdOf(std::string_view name);
// The name a picture's number stands for; "" for one never given out.
[[nodiscard]] const std::string& PictureName(PictureId id);
// How many numbers were given out: every id is below this.
[[nodiscard]] PictureId PictureIdCount();

// A picture, named as in assets/sprites; the backend loads it. An empty name is no sprite.
// The name is set once, as the sprite is made, so its number always goes with it.
struct Sprite {
    Sprite() = default;
    Sprite(std::string pictureName) : name(std::move(pictureName)), id(PictureIdOf(name)) {}
    Sprite(const char* pictureName) : Sprite(std::string(pictureName)) {}

    std::string name;
    PictureId id = 0;

    [[nodiscard]] bool IsSet() const { return id != 0; }
    friend bool operator==(const Sprite& a, const Sprite& b) { return a.id == b.id; }
};

}  // namespace platform
