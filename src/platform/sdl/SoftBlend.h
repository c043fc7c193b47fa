#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/sdl/PixelRect.h"

namespace platform {

// Pixels as 0xAARRGGBB words, `pitch` words from one row to the next.
struct PixelRows {
    std::uint32_t* pixels = nullptr;
    int width = 0, height = 0, pitch = 0;
};
// With `offsets`, row y starts `offsets[y]` words into `pixels` instead, so that equal rows can
// be kept once.
struct ConstPixelRows {
    const std::uint32_t* pixels = nullptr;
    int width = 0, height = 0, pitch = 0;
    const std::int32_t* offsets = nullptr;

    [[nodiscard]] const std::uint32_t* Row(int y) const {
        return pixels + (offsets != nullptr ? offsets[y] : static_cast<std::ptrdiff_t>(y) * pitch);
    }
};

// A tint as 0..255 per channel; white and opaque leaves the picture as it is.
struct Tint8 {
    std::uint32_t r = 255, g = 255, b = 255, a = 255;
};

// Lays a picture of premultiplied alpha over the frame with its top left at (x, y), tinted,
// touching nothing outside `clip`. The software renderer's own blending costs several times
// more per pixel, and it is most of what drawing a frame costs. `solid`, in the picture's
// pixels, is a part known to be wholly opaque.
void BlendPicture(PixelRows frame, const PixelRect& clip, ConstPixelRows picture, int x, int y,
                  Tint8 tint, const PixelRect& solid = {});

// Fills the rectangle (within the frame) with one pixel value, four pixels to a store.
void FillPixels(PixelRows frame, const PixelRect& area, std::uint32_t pixel);

// The picture's straight-alpha 0xAARRGGBB pixels with their colour multiplied by their alpha.
void Premultiply(const std::uint32_t* from, std::uint32_t* to, int count);

}  // namespace platform
