#ifdef BERRYKEEP_HAS_SDL

#include "platform/sdl/PictureSurfaces.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>

namespace platform {
namespace {

struct Surface {
    SDL_Surface* s;
    explicit Surface(SDL_Surface* surface) : s(surface) {}
    Surface(int width, int height)
        : s(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)) {}
    ~Surface() { SDL_FreeSurface(s); }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    std::uint32_t& At(int x, int y) const {
        return reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x];
    }
};

int Red(std::uint32_t pixel) {
    return static_cast<int>((pixel >> 16) & 0xFF);
}

// A picture stretched tall keeps its equal rows exactly and blends only where rows differ,
// evenly; stretched across, the same holds along each row.
TEST(PictureSurfacesTest, AStretchKeepsEqualRowsAndBlendsBetweenOthersEvenly) {
    Surface source(4, 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Four red rows, then four black ones; the last column is white throughout.
            source.At(x, y) = x == 3 ? 0xFFFFFFFFu : y < 4 ? 0xFFFF0000u : 0xFF000000u;
        }
    }
    Surface tall(ScaleSmoothly(source.s, 8, 64));
    ASSERT_NE(tall.s, nullptr);
    for (int y = 0; y < 64; ++y) {
        // Wholly inside a band the rows are the band's; across the edge red falls, step by step.
        const int red = Red(tall.At(0, y));
        if (y < 28) {
            EXPECT_EQ(tall.At(0, y), 0xFFFF0000u) << y;
        } else if (y >= 36) {
            EXPECT_EQ(tall.At(0, y), 0xFF000000u) << y;
        } else {
            EXPECT_LE(red, Red(tall.At(0, y - 1))) << y;
        }
        EXPECT_EQ(tall.At(7, y), 0xFFFFFFFFu) << y;
        EXPECT_EQ(tall.At(0, y) >> 24, 0xFFu) << y;
    }
    EXPECT_NEAR(Red(tall.At(0, 31)) + Red(tall.At(0, 32)), 255, 2);  // even about the middle
}

// Shrunk far, neighbouring pixels are averaged rather than some of them dropped.
TEST(PictureSurfacesTest, AFarShrinkAveragesAChequerboard) {
    Surface source(64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            source.At(x, y) = (x + y) % 2 == 0 ? 0xFFFFFFFFu : 0xFF000000u;
        }
    }
    Surface small(ScaleSmoothly(source.s, 5, 5));
    ASSERT_NE(small.s, nullptr);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 5; ++x) {
            EXPECT_NEAR(Red(small.At(x, y)), 128, 2) << x << ", " << y;
        }
    }
}

}  // namespace
}  // namespace platform

#endif  // BERRYKEEP_HAS_SDL
