#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sdl/PixelRect.h"
#include "platform/sdl/SoftBlend.h"

struct SDL_Surface;

namespace platform {

// Work on pictures held as SDL surfaces of 0xAARRGGBB words with straight alpha. Every surface
// returned is the caller's to free; none is returned when SDL could not make one.

// A picture written pre-decoded by the build ("BKPX", width, height, then 0xAARRGGBB words,
// all little-endian); none when there is no such file. A damaged one is said and passed over,
// so the PNG beside it serves.
[[nodiscard]] SDL_Surface* ReadPredecoded(const std::string& path);

[[nodiscard]] bool IsFullyTransparent(SDL_Surface* surface);

// A picture whose equal rows are kept once: a panel stretched behind a whole screen is mostly
// copies of a few rows.
struct SharedRows {
    std::vector<std::uint32_t> pixels;  // the distinct rows, one after another
    std::vector<std::int32_t> offsets;  // where each row starts in them
    int width = 0, height = 0;

    [[nodiscard]] ConstPixelRows View() const {
        return {pixels.data(), width, height, width, offsets.data()};
    }
};

[[nodiscard]] ConstPixelRows RowsOf(const SDL_Surface* surface);

// Halves with a linear filter until close, then stretches to the size: no aliasing on the way
// down.
[[nodiscard]] SDL_Surface* ScaleSmoothly(SDL_Surface* source, int width, int height);
// The same, with the rows that come out equal kept once; no rows when it could not be made.
[[nodiscard]] SharedRows ScaleToSharedRows(SDL_Surface* source, int width, int height);

// The picture turned clockwise on the screen by `degrees` about its centre, sampled between its
// pixels (weighted by their alpha, so no dark fringe creeps in) onto a canvas that holds it all;
// its pixels premultiplied or straight.
[[nodiscard]] SDL_Surface* TurnedSurface(SDL_Surface* source, float degrees, bool premultiplied);
// The same from pixels already premultiplied.
[[nodiscard]] SDL_Surface* TurnedSurface(ConstPixelRows source, float degrees, bool premultiplied);

// The largest band of fully opaque rows around the middle, each opaque across the same
// columns: what can be copied without blending and hides what lies under it.
[[nodiscard]] PixelRect OpaqueCore(ConstPixelRows picture);

}  // namespace platform
