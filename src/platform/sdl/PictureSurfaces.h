#pragma once

#include <cstdint>
#include <memory>
#include <new>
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
// so the PNG beside it serves. Its pixels are the file's, read-only: it is freed with
// FreePicture.
[[nodiscard]] SDL_Surface* ReadPredecoded(const std::string& path);
// Frees any surface of these, a pre-decoded one with its file's pages.
void FreePicture(SDL_Surface* surface);

[[nodiscard]] bool IsFullyTransparent(SDL_Surface* surface);

// Leaves the words it makes unset: rows are written whole before they are read, and memory
// never written costs nothing.
template <class T>
struct Unset : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = Unset<U>;
    };
    Unset() = default;
    template <class U>
    Unset(const Unset<U>&) noexcept {}  // NOLINT: as std::allocator converts
    template <class U>
    void construct(U* at) noexcept {
        ::new (static_cast<void*>(at)) U;
    }
};

// A picture whose equal rows are kept once: a panel stretched behind a whole screen is mostly
// copies of a few rows.
struct SharedRows {
    std::vector<std::uint32_t, Unset<std::uint32_t>>
        pixels;                         // the distinct rows, one after another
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

// A picture stretched smoothly to a size, its equal rows kept once, each row made only when it
// is first asked for: of a panel stretched behind the whole screen, mostly outside the view,
// only what shows is ever made. A source that stays has its distinct rows stretched across as
// rows that need them are made; otherwise they are stretched across at once, so the source may
// go.
class StretchedPicture {
public:
    StretchedPicture() = default;
    // Premultiplied, the rows are made with their colour multiplied by their alpha. A source
    // that stays as long as this picture may be read where it is.
    StretchedPicture(ConstPixelRows source, int width, int height, bool premultiplied,
                     bool sourceStays = false);
    // The rows as they are drawn; a row holds its pixels once Make has covered it.
    [[nodiscard]] ConstPixelRows View() const { return rows_.View(); }
    // The words its rows take when all are made.
    [[nodiscard]] long Words() const { return static_cast<long>(rows_.pixels.size()); }
    // Makes those of the rows from `first` to before `end` not made yet.
    void Make(int first, int end);
    // OpaqueCore of the picture, found without making any row.
    [[nodiscard]] PixelRect OpaqueCore() const;
    // A rectangle that holds every pixel of it that is not wholly clear, found without making
    // any row; empty when none is.
    [[nodiscard]] PixelRect DrawnBounds() const;
    // Every row made.
    [[nodiscard]] SharedRows Whole() &&;

private:
    // How a kept row is made: `weight` (of 256) of the way from one stretched row to another.
    struct Kept {
        int upper, lower;
        std::uint32_t weight;
    };
    // Where a pixel across the width samples its source row (as the rows do down the height).
    struct Sample {
        int first, next;
        std::uint32_t weight;
    };
    // Distinct row `i` stretched across, made now if it was not.
    const std::uint32_t* across(std::size_t i) const;
    // The opaque run through the middle of distinct row `row` stretched across, found from its
    // source row without stretching it.
    void runFromSource(std::size_t row, int& left, int& right) const;
    // Pixel `x` of distinct row `i` stretched across, as that row has it, without making it.
    [[nodiscard]] std::uint32_t acrossPixel(std::size_t i, int x) const;

    SharedRows rows_;
    std::vector<Sample> taps_;
    // Each distinct source row stretched across, where it is once made (null before).
    mutable std::vector<std::uint32_t, Unset<std::uint32_t>> across_;
    mutable std::vector<const std::uint32_t*> acrossRows_;
    std::vector<const std::uint32_t*> sourceRows_;  // each distinct source row, while it stays
    int sourceWidth_ = 0;
    std::vector<Kept> kept_;
    std::vector<bool> made_;
    std::size_t unmade_ = 0;  // once none, a picture drawn on every frame looks at no row
    bool premultiplied_ = false;
};
// Halved first where it shrinks far, as ScaleSmoothly does.
[[nodiscard]] StretchedPicture StretchSmoothly(SDL_Surface* source, int width, int height,
                                               bool premultiplied, bool sourceStays = false);

// The picture turned clockwise on the screen by `degrees` about its centre, sampled between its
// pixels (weighted by their alpha, so no dark fringe creeps in) onto a canvas that holds it all;
// its pixels premultiplied or straight.
[[nodiscard]] SDL_Surface* TurnedSurface(SDL_Surface* source, float degrees, bool premultiplied);
// The same from pixels already premultiplied.
[[nodiscard]] SDL_Surface* TurnedSurface(ConstPixelRows source, float degrees, bool premultiplied);

// The smallest rectangle that holds every pixel that is not wholly clear; empty when none is.
[[nodiscard]] PixelRect DrawnBounds(ConstPixelRows picture);

// The largest band of fully opaque rows around the middle, each opaque across the same
// columns: what can be copied without blending and hides what lies under it.
[[nodiscard]] PixelRect OpaqueCore(ConstPixelRows picture);

}  // namespace platform
