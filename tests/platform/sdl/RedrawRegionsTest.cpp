#ifdef BERRYKEEP_HAS_SDL
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace platform
#endif
