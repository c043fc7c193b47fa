#pragma once

#include <algorithm>

namespace platform {

// A rectangle of whole pixels on the frame, y down.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;

    [[nodiscard]] bool Empty() const { return w <= 0 || h <= 0; }
    [[nodiscard]] long Area() const { return Empty() ? 0 : static_cast<long>(w) * h; }
    [[nodiscard]] int Right() const { return x + w; }
    [[nodiscard]] int Bottom() const { return y + h; }
    [[nodiscard]] bool Overlaps(const PixelRect& o) const {
        return !Empty() && !o.Empty() && x < o.Right() && o.x < Right() && y < o.Bottom() &&
               o.y < Bottom();
    }
    [[nodiscard]] bool Contains(const PixelRect& o) const {
        return o.Empty() ||
               (!Empty() && x <= o.x && y <= o.y && o.Right() <= Right() && o.Bottom() <= Bottom());
    }
    [[nodiscard]] PixelRect Intersection(const PixelRect& o) const {
        const int left = std::max(x, o.x), top = std::max(y, o.y);
        const int right = std::min(Right(), o.Right()), bottom = std::min(Bottom(), o.Bottom());
        return right > left && bottom > top ? PixelRect{left, top, right - left, bottom - top}
                                            : PixelRect{};
    }
    [[nodiscard]] PixelRect Union(const PixelRect& o) const {
        if (Empty()) {
            return o;
        }
        if (o.Empty()) {
            return *this;
        }
        const int left = std::min(x, o.x), top = std::min(y, o.y);
        return {left, top, std::max(Right(), o.Right()) - left,
                std::max(Bottom(), o.Bottom()) - top};
    }
    bool operator==(const PixelRect&) const = default;
};

// The whole pixels a rectangle (top left at x, y; turned by `degrees` about its centre) can
// touch, with a pixel to spare for rounding and smoothing at its edges.
[[nodiscard]] PixelRect PixelsTouched(float x, float y, float width, float height,
                                      float degrees = 0);

}  // namespace platform
