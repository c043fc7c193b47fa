#include "platform/sdl/RedrawRegions.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace platform {
namespace {

// Beyond this share of the view, one whole redraw costs less than many pieces of one.
constexpr long kWholeShareNumerator = 3;
constexpr long kWholeShareDenominator = 5;
// A few regions at most: each one costs a pass over every drawer.
constexpr std::size_t kMostRegions = 8;

std::vector<std::size_t> byLook(const std::vector<DrawnLook>& looks) {
    std::vector<std::size_t> order(looks.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return looks[a].look < looks[b].look; });
    return order;
}

// Pixels a merge would redraw that neither region needed.
long waste(const PixelRect& a, const PixelRect& b) {
    return a.Union(b).Area() - a.Area() - b.Area() + a.Intersection(b).Area();
}

// The regions so far. Each new one takes in every region it overlaps or could join at no cost.
// Up to a limit of many they are kept apart; past it the new one joins the region that wastes
// least with it, so each place added costs one pass over a bounded number of regions. At the
// end the two whose union wastes least become one until few are left.
class Regions {
public:
    explicit Regions(std::vector<PixelRect>& regions) : regions_(regions) {}

    void Add(PixelRect r) {
        for (std::size_t i = 0; i < regions_.size();) {
            if (regions_[i].Overlaps(r) || waste(regions_[i], r) <= 0) {
                r = r.Union(regions_[i]);
                takeOut(i);
                i = 0;  // the larger region may reach ones passed before
            } else {
                ++i;
            }
        }
        regions_.push_back(r);
        reduceTo(kMostKept);
    }

    void Finish() { reduceTo(kMostRegions); }

private:
    // Regions kept apart while places are added: many more than are drawn in the end, so the
    // choice of which to join is made with most of them in view.
    static constexpr std::size_t kMostKept = 32;

    void reduceTo(std::size_t most) {
        while (regions_.size() > most) {
            std::size_t bestI = 0, bestJ = 1;
            long best = waste(regions_[0], regions_[1]);
            for (std::size_t i = 0; i < regions_.size(); ++i) {
                for (std::size_t j = i + 1; j < regions_.size(); ++j) {
                    if (const long w = waste(regions_[i], regions_[j]); w < best) {
                        best = w;
                        bestI = i;
                        bestJ = j;
                    }
                }
            }
            const PixelRect joined = regions_[bestI].Union(regions_[bestJ]);
            takeOut(bestJ);  // the later first, so the earlier keeps its place
            takeOut(bestI);
            regions_.push_back(joined);
        }
    }

    void takeOut(std::size_t i) {
        regions_[i] = regions_.back();
        regions_.pop_back();
    }

    std::vector<PixelRect>& regions_;
};

}  // namespace

PixelRect PixelsTouched(float x, float y, float width, float height, float degrees) {
    float halfW = width / 2, halfH = height / 2;
    if (std::fmod(degrees, 180.0f) != 0) {
        const float radians = degrees * 3.14159265358979f / 180.0f;
        const float c = std::fabs(std::cos(radians)), s = std::fabs(std::sin(radians));
        const float w = halfW * c + halfH * s, h = halfW * s + halfH * c;
        halfW = w;
        halfH = h;
    }
    // Turned pictures are resampled onto a box of their own, which can stand a pixel further out.
    const int spare = std::fmod(degrees, 360.0f) == 0 ? 1 : 2;
    const float cx = x + width / 2, cy = y + height / 2;
    const int left = static_cast<int>(std::floor(cx - halfW)) - spare;
    const int top = static_cast<int>(std::floor(cy - halfH)) - spare;
    const int right = static_cast<int>(std::ceil(cx + halfW)) + spare;
    const int bottom = static_cast<int>(std::ceil(cy + halfH)) + spare;
    return {left, top, right - left, bottom - top};
}

bool PlanRedraw(const std::vector<DrawnLook>& before, const std::vector<DrawnLook>& now,
                const PixelRect& view, std::vector<PixelRect>& regions) {
    regions.clear();
    Regions merged(regions);
    auto add = [&](const PixelRect& bounds) {
        const PixelRect seen = bounds.Intersection(view);
        if (!seen.Empty()) {
            merged.Add(seen);
        }
    };
    // Looks found in both frames are unchanged drawers; the rest changed, came or went.
    const std::vector<std::size_t> old = byLook(before), fresh = byLook(now);
    std::size_t i = 0, j = 0;
    while (i < old.size() || j < fresh.size()) {
        if (j == fresh.size() || (i < old.size() && before[old[i]].look < now[fresh[j]].look)) {
            add(before[old[i++]].bounds);
        } else if (i == old.size() || now[fresh[j]].look < before[old[i]].look) {
            add(now[fresh[j++]].bounds);
        } else {
            ++i;
            ++j;
        }
    }
    // A whole drawer a region touches joins it, until no region cuts through one. A pass that
    // changes anything makes a region larger or joins two, which can happen only so often.
    for (bool grew = true; grew;) {
        merged.Finish();
        grew = false;
        for (const DrawnLook& drawer : now) {
            if (!drawer.whole) {
                continue;
            }
            const PixelRect seen = drawer.bounds.Intersection(view);
            for (const PixelRect& region : regions) {
                if (region.Overlaps(seen) && !region.Contains(seen)) {
                    merged.Add(seen);
                    grew = true;
                    break;
                }
            }
        }
    }
    long area = 0;
    for (const PixelRect& region : regions) {
        area += region.Area();
    }
    if (area * kWholeShareDenominator > view.Area() * kWholeShareNumerator) {
        regions.clear();
        return false;
    }
    return true;
}

}  // namespace platform
