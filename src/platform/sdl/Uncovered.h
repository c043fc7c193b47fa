#pragma once

#include <vector>

#include "platform/sdl/PixelRect.h"

namespace platform {

// The parts of an area outside every one of some rectangles, as rectangles that do not
// overlap: what is under an opaque picture need not be drawn. A cover that would cut the area
// into more than a few dozen parts is passed over, and what it covers is drawn after all.
class Uncovered {
public:
    // Valid until the next call.
    const std::vector<PixelRect>& Parts(const PixelRect& area, const PixelRect* coversBegin,
                                        const PixelRect* coversEnd);

private:
    std::vector<PixelRect> parts_, next_;
};

}  // namespace platform
