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
        {"the same looks listed in another order",
         {still, {2, {200, 0, 10, 10}, false}, {3, {0, 500, 10, 10}, false}},
         {{3, {0, 500, 10, 10}, false}, still, {2, {200, 0, 10, 10}, false}},
         true,
         {}},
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
        {"places a little apart become one region",
         {{2, {0, 0, 50, 50}, false}},
         {{3, {4, 4, 50, 50}, false}},
         true,
         {{0, 0, 54, 54}}},
        {"places far apart that overlap are drawn as their union, not the box around them",
         {{2, {0, 0, 100, 100}, false, 1}},
         {{3, {50, 50, 100, 100}, false, 2}},
         true,
         {{0, 0, 100, 100}, {100, 50, 50, 50}, {50, 100, 100, 50}}},
        {"where one drawer was and where it is, overlapping, are one region",
         {{2, {0, 0, 50, 50}, false, 1}},
         {{3, {25, 25, 50, 50}, false, 1}},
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

// An emitter's particles as looks: a burst close together is one, bursts apart are one each,
// and a scaled particle makes its group one that is drawn whole.
TEST(RedrawRegionsTest, ParticlesCloseTogetherAreOneLookAndBurstsApartAreTwo) {
    std::vector<DrawnLook> looks;
    PieceGroups groups(looks, 1);
    for (int i = 0; i < 6; ++i) {
        groups.Add(static_cast<std::uint64_t>(i + 1), {100 + i * 3, 100 + i * 2, 12, 12}, false);
    }
    groups.Add(7, {400, 800, 12, 12}, false);
    groups.Add(8, {404, 806, 12, 12}, true);
    groups.Finish();
    ASSERT_EQ(looks.size(), 2u);
    EXPECT_EQ(looks[0].bounds, (PixelRect{100, 100, 27, 22}));
    EXPECT_FALSE(looks[0].whole);
    EXPECT_EQ(looks[1].bounds, (PixelRect{400, 800, 16, 18}));
    EXPECT_TRUE(looks[1].whole);

    // A particle that moved changes its group's look; the same particles give the same look.
    std::vector<DrawnLook> again;
    PieceGroups same(again, 1);
    same.Add(1, {100, 100, 12, 12}, false);
    same.Add(2, {103, 102, 12, 12}, false);
    same.Finish();
    std::vector<DrawnLook> moved;
    PieceGroups other(moved, 1);
    other.Add(1, {100, 100, 12, 12}, false);
    other.Add(9, {104, 102, 12, 12}, false);
    other.Finish();
    ASSERT_EQ(again.size(), 1u);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_NE(again[0].look, moved[0].look);
}

// Sets of changed drawers, each where it was and where it is, made the same way every run.
struct RegionSet {
    const char* what;
    int count, spread, size, wholeEvery;
    std::uint32_t seed;
    bool partly;
    long area;     // at most the area drawn again when every overlap joined into one box
    double slack;  // and at most this many times the area that changed (0: not asked)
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
        const auto drawer = static_cast<std::uint64_t>(i + 1);
        before.push_back({look, {x, y, w, h}, whole, drawer});
        now.push_back({look + 1000, {x + next(9) - 4, y + next(9) - 4, w, h}, whole, drawer});
    }
}

TEST(RedrawRegionsTest, ManyChangesMergeIntoFewRegionsCoveringEveryChange) {
    const RegionSet sets[] = {
        {"a tile and its neighbours changed", 6, 200, 100, 0, 1, true, 66937, 1.15},
        {"a burst of particles over a tile", 30, 120, 14, 0, 2, true, 14507, 2.1},
        // Half of them scaled, which are drawn whole or not at all.
        {"berries flying in a stream, turning", 24, 500, 20, 2, 3, true, 65052, 3.2},
        {"changes over all the board", 40, 540, 60, 0, 4, true, 200093, 1.6},
        // Too many and too far apart for few regions to hold them tightly, yet less than
        // drawing the whole view.
        {"small changes everywhere", 100, 900, 6, 0, 5, true, 311040, 0},
        {"scaled drawers among many changes", 60, 700, 40, 4, 6, true, 226106, 2.2},
    };
    for (const RegionSet& set : sets) {
        std::vector<DrawnLook> before, now;
        makeSet(set, before, now);
        std::vector<PixelRect> regions;
        ASSERT_EQ(PlanRedraw(before, now, kView, regions), set.partly) << set.what;
        if (!set.partly) {
            continue;
        }
        EXPECT_LE(regions.size(), 16u) << set.what;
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
        std::vector<bool> changed(static_cast<std::size_t>(kView.Area()), false);
        for (const std::vector<DrawnLook>* looks : {&before, &now}) {
            for (const DrawnLook& look : *looks) {
                const PixelRect seen = look.bounds.Intersection(kView);
                for (int y = seen.y; y < seen.Bottom(); ++y) {
                    for (int x = seen.x; x < seen.Right(); ++x) {
                        changed[static_cast<std::size_t>(y * kView.w + x)] = true;
                    }
                }
            }
        }
        long changedArea = 0;
        for (const bool c : changed) {
            changedArea += c ? 1 : 0;
        }
        EXPECT_LE(area, set.area) << set.what;
        EXPECT_TRUE(set.slack == 0 ||
                    static_cast<double>(area) <= set.slack * static_cast<double>(changedArea))
            << set.what << ": " << area << " pixels drawn again for " << changedArea;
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
