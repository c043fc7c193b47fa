#pragma once

#include <cstdint>
#include <vector>

#include "platform/sdl/PixelRect.h"

namespace platform {

// One drawer as a frame showed it: everything that decides its pixels mixed into `look`, and
// where those pixels went. A `whole` drawer is scaled or turned as it is drawn, so it is drawn
// again all at once or not at all: cut at a region's edge its pixels could land one off.
struct DrawnLook {
    std::uint64_t look = 0;
    PixelRect bounds;
    bool whole = false;
    // Which drawer (or group of its pieces) it is: where a drawer was and where it is are
    // drawn again as one place when they lie together.
    std::uint64_t drawer = 0;
};

// Many small pieces of one drawer (an emitter's particles) as the looks of a few groups: each
// piece joins the group before it while that group's box stays mostly made of its pieces, so a
// burst is one look until it has spread apart, and telling frames apart stays cheap.
class PieceGroups {
public:
    // `drawer` tells this drawer's groups from every other drawer's.
    PieceGroups(std::vector<DrawnLook>& looks, std::uint64_t drawer)
        : looks_(looks), drawer_(drawer) {}
    void Add(std::uint64_t look, const PixelRect& bounds, bool whole);
    void Finish();

private:
    std::vector<DrawnLook>& looks_;
    std::uint64_t drawer_;
    std::uint64_t groups_ = 0;
    DrawnLook group_;
    long piecesArea_ = 0;
    bool open_ = false;
};

// Where the frame must be drawn again to go from `before` to `now` (both far to near): around
// every drawer that appeared, went or changed, where it was and where it is. Drawers that kept
// their look keep their order, so drawing everything that touches these regions, clipped to
// them, gives the same pixels as drawing the whole frame. False when drawing the whole view is
// as cheap; `regions` then holds nothing.
[[nodiscard]] bool PlanRedraw(const std::vector<DrawnLook>& before,
                              const std::vector<DrawnLook>& now, const PixelRect& view,
                              std::vector<PixelRect>& regions);

}  // namespace platform
