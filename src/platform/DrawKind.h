#pragma once

#include <cstdint>

namespace platform {

// What a component draws, fixed when it is made: the scene keeps its drawers apart from the
// rest without asking every component what it is on every frame.
enum class DrawKind : std::uint8_t { None, Sprite, Text, Mesh, Particles };

}  // namespace platform
