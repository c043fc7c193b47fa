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

// Overlapping regions become one, and the cheapest merges are made until few are left.
void merge(std::vector<PixelRect>& regions) {
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < regions.size() && !merged; ++i) {
            for (std::size_t j = i + 1; j < regions.size() && !merged; ++j) {
                if (regions[i].Overlaps(regions[j]) || waste(regions[i], regions[j]) <= 0) {
                    regions[i] = regions[i].Union(regions[j]);
                    regions.erase(regions.begin() + static_cast<long>(j));
                    merged = true;
                }
            }
        }
    }
    while (regions.size() > kMostRegions) {
        std::size_t bestI = 0, bestJ = 1;
        long best = waste(regions[0], regions[1]);
        for (std::size_t i = 0; i < regions.size(); ++i) {
            for (std::size_t j = i + 1; j < regions.size(); ++j) {
                if (const long w = waste(regions[i], regions[j]); w < best) {
                    best = w;
                    bestI = i;
                    bestJ = j;
                }
            }
        }
        regions[bestI] = regions[bestI].Union(regions[bestJ]);
        regions.erase(regions.begin() + static_cast<long>(bestJ));
    }
}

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
    auto add = [&](const PixelRect& bounds) {
        const PixelRect seen = bounds.Intersection(view);
        if (!seen.Empty()) {
            regions.push_back(seen);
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
    // A whole drawer a region touches joins it, until no region cuts through one.
    for (bool grew = true; grew;) {
        merge(regions);
        grew = false;
        for (PixelRect& region : regions) {
            for (const DrawnLook& drawer : now) {
                if (drawer.whole && region.Overlaps(drawer.bounds)) {
                    const PixelRect seen = drawer.bounds.Intersection(view);
                    if (!region.Contains(seen)) {
                        region = region.Union(seen);
                        grew = true;
                    }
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
