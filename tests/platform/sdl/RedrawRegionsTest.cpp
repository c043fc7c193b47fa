#ifdef BERRYKEEP_HAS_SDL
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/sdl/RedrawRegions.h"

namespace platform {
namespace {

const PixelRect kView{0, 0, 540, 960};

struct Case {
    const char* what;
    std::vector<DrawnLook> before;
    std::vector<DrawnLook> now;
    bool partly;                    // drawn again in part, not whole
    std::vector<PixelRect> expect;  // the regions, when in part
};

TEST(RedrawRegionsTest, OnlyWhatCameWentOrChangedIsDrawnAgain) {
    const DrawnLook still{1, {0, 0, 100, 100}, false};
    const DrawnLook turning{7, {300, 300, 50, 50}, true};  // scaled or turned: drawn all at once
    const Case cases[] = {
        {"nothing changed", {still}, {still}, true, {}},
        {"a drawer moved: where it was and where it is",
         {still, {2, {200, 0, 10, 10}, false}},
         {still, {3, {200, 500, 10, 10}, false}},
         true,
         {{200, 0, 10, 10}, {200, 500, 10, 10}}},
        {"one came, one went",
         {still, {2, {10, 700, 20, 20}, false}},
         {still, {4, {400, 800, 30, 30}, false}},
         true,
         {{10, 700, 20, 20}, {400, 800, 30, 30}}},
        {"overlapping places become one region",
         {{2, {0, 0, 50, 50}, false}},
         {{3, {25, 25, 50, 50}, false}},
         true,
         {{0, 0, 75, 75}}},
        {"a region touching a whole drawer takes all of it",
         {turning, {2, {340, 340, 10, 10}, false}},
         {turning},
         true,
         {{300, 300, 50, 50}}},
        {"a whole drawer is never cut, even by a region it only just reaches",
         {turning, {2, {340, 340, 10, 10}, false}},
         {turning, {5, {345, 345, 30, 30}, false}},
         true,
         {{300, 300, 75, 75}}},
        {"outside the view counts for nothing",
         {still, {2, {600, 0, 50, 50}, false}},
         {still},
         true,
         {}},
        {"most of the view changed: drawn whole",
         {{2, {0, 0, 540, 700}, false}},
         {{3, {0, 0, 540, 700}, false}},
         false,
         {}},
    };
    for (const Case& c : cases) {
        std::vector<PixelRect> regions;
        EXPECT_EQ(PlanRedraw(c.before, c.now, kView, regions), c.partly) << c.what;
        if (!c.partly) {
            EXPECT_TRUE(regions.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(regions.size(), c.expect.size()) << c.what;
        for (const PixelRect& want : c.expect) {
            bool found = false;
            for (const PixelRect& got : regions) {
                found = found || got == want;
            }
            EXPECT_TRUE(found) << c.what << ": no region " << want.x << "," << want.y << " "
                               << want.w << "x" << want.h;
        }
    }
}

// Sets of changed drawers, each where it was and where it is, made the same way every run.
struct RegionSet {
    const char* what;
    int count, spread, size, wholeEvery;
    std::uint32_t seed;
    bool partly;
    long area;  // the area the frame draws again, as merging gave it before it was made linear
};

void makeSet(const RegionSet& set, std::vector<DrawnLook>& before, std::vector<DrawnLook>& now) {
    std::uint32_t state = set.seed * 2654435761u + 1;
    auto next = [&](int below) {
        state = state * 1664525u + 1013904223u;
        return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(below));
    };
    for (int i = 0; i < set.count; ++i) {
        const int w = set.size / 2 + next(set.size), h = set.size / 2 + next(set.size);
        const int x = 20 + next(set.spread < 500 ? set.spread : 500), y = 20 + next(set.spread);
        const bool whole = set.wholeEvery > 0 && i % set.wholeEvery == 0;
        const auto look = static_cast<std::uint64_t>(i + 1);
        before.push_back({look, {x, y, w, h}, whole});
        now.push_back({look + 1000, {x + next(9) - 4, y + next(9) - 4, w, h}, whole});
    }
}

TEST(RedrawRegionsTest, ManyChangesMergeIntoFewRegionsCoveringEveryChange) {
    const RegionSet sets[] = {
        {"a tile and its neighbours changed", 6, 200, 100, 0, 1, true, 66937},
        {"a burst of particles over a tile", 30, 120, 14, 0, 2, true, 14507},
        {"berries flying in a stream, turning", 24, 500, 20, 2, 3, true, 65052},
        {"changes over all the board", 40, 540, 60, 0, 4, true, 200093},
        {"small changes everywhere: cheaper drawn whole", 100, 900, 6, 0, 5, false, 0},
        {"scaled drawers among many changes", 60, 700, 40, 4, 6, true, 226106},
    };
    for (const RegionSet& set : sets) {
        std::vector<DrawnLook> before, now;
        makeSet(set, before, now);
        std::vector<PixelRect> regions;
        ASSERT_EQ(PlanRedraw(before, now, kView, regions), set.partly) << set.what;
        if (!set.partly) {
            continue;
        }
        EXPECT_LE(regions.size(), 8u) << set.what;
        long area = 0;
        std::vector<bool> drawn(static_cast<std::size_t>(kView.Area()), false);
        for (const PixelRect& r : regions) {
            area += r.Area();
            for (int y = r.y; y < r.Bottom(); ++y) {
                for (int x = r.x; x < r.Right(); ++x) {
                    drawn[static_cast<std::size_t>(y * kView.w + x)] = true;
                }
            }
        }
        EXPECT_EQ(area, set.area) << set.what;
        // Every place a drawer left or took is drawn again, and a scaled one all of it.
        for (const std::vector<DrawnLook>* looks : {&before, &now}) {
            for (const DrawnLook& look : *looks) {
                const PixelRect seen = look.bounds.Intersection(kView);
                bool covered = true;
                for (int y = seen.y; y < seen.Bottom() && covered; ++y) {
                    for (int x = seen.x; x < seen.Right() && covered; ++x) {
                        covered = drawn[static_cast<std::size_t>(y * kView.w + x)];
                    }
                }
                EXPECT_TRUE(covered) << set.what << ": a change at " << seen.x << "," << seen.y
                                     << " is not drawn again";
            }
        }
    }
}

}  // namespace
}  // namespace platform
#endif
