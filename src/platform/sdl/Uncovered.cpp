#include "platform/sdl/Uncovered.h"

namespace platform {
namespace {

constexpr std::size_t kMostParts = 32;

// `r` without `cover`, which overlaps it: the bands above and below, then the sides between.
void cut(const PixelRect& r, const PixelRect& cover, std::vector<PixelRect>& out) {
    const PixelRect middle = r.Intersection(cover);
    const PixelRect parts[] = {{r.x, r.y, r.w, middle.y - r.y},
                               {r.x, middle.Bottom(), r.w, r.Bottom() - middle.Bottom()},
                               {r.x, middle.y, middle.x - r.x, middle.h},
                               {middle.Right(), middle.y, r.Right() - middle.Right(), middle.h}};
    for (const PixelRect& part : parts) {
        if (!part.Empty()) {
            out.push_back(part);
        }
    }
}

}  // namespace

const std::vector<PixelRect>& Uncovered::Parts(const PixelRect& area, const PixelRect* coversBegin,
                                               const PixelRect* coversEnd) {
    parts_.clear();
    if (area.Empty()) {
        return parts_;
    }
    parts_.push_back(area);
    const int right = area.Right(), bottom = area.Bottom();
    for (const PixelRect* cover = coversBegin; cover != coversEnd && !parts_.empty(); ++cover) {
        // Most covers are elsewhere: the test that they are comes first, and costs little.
        if (cover->x >= right || cover->y >= bottom || cover->Right() <= area.x ||
            cover->Bottom() <= area.y || cover->Empty()) {
            continue;
        }
        next_.clear();
        for (const PixelRect& r : parts_) {
            if (r.Overlaps(*cover)) {
                cut(r, *cover, next_);
            } else {
                next_.push_back(r);
            }
        }
        if (next_.size() <= kMostParts) {
            parts_.swap(next_);
        }
    }
    return parts_;
}

}  // namespace platform
