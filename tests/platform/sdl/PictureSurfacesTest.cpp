#ifdef BERRYKEEP_HAS_SDL

#include "platform/sdl/PictureSurfaces.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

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

    // Kept with its equal rows once, the same picture is a handful of rows, each as above, and
    // lays down and hides the same pixels.
    const SharedRows shared = ScaleToSharedRows(source.s, 8, 64);
    EXPECT_LE(shared.pixels.size(), 12u * 8u);
    const ConstPixelRows view = shared.View();
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 8; ++x) {
            ASSERT_EQ(view.Row(y)[x], tall.At(x, y)) << x << ", " << y;
        }
    }
    const PixelRect core = OpaqueCore(view);
    const PixelRect whole = OpaqueCore(RowsOf(tall.s));
    EXPECT_EQ(core.w * core.h, 8 * 64);
    EXPECT_TRUE(core.x == whole.x && core.y == whole.y && core.w == whole.w && core.h == whole.h);
    std::vector<std::uint32_t> frame(10 * 70, 0xFF00FF00u);
    BlendPicture({frame.data(), 10, 70, 10}, {0, 0, 10, 70}, view, 1, 3, {});
    for (int y = 0; y < 64; ++y) {
        ASSERT_EQ(frame[static_cast<std::size_t>(y + 3) * 10 + 1], tall.At(0, y)) << y;
    }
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
