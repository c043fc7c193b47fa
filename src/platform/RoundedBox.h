#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// A white square with anti-aliased round corners, as straight-alpha RGBA rows: bars and particles
// without a picture are drawn with it. An outlined box has a grey rim, so that a placeholder for
// a missing picture stays visible in any tint.
[[nodiscard]] std::vector<std::uint8_t> RoundedBoxPixels(int size, float cornerRadius,
                                                         bool outlined);

}  // namespace platform
