#ifdef BERRYKEEP_HAS_SDL

#include "platform/sdl/PictureSurfaces.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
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

// The canvas pixel (x, y) of a picture turned by `degrees`, worked out the plain way: its centre
// taken back through the turn, the four pixels around it weighted by how near they are and by
// their alpha, in floating point; premultiplied.
std::uint32_t turnedByHand(const Surface& source, int canvasWidth, int canvasHeight, float degrees,
                           int x, int y) {
    const double radians = degrees * 3.14159265358979 / 180.0;
    const double c = std::cos(radians), s = std::sin(radians);
    const int w = source.s->w, h = source.s->h;
    const double dx = x + 0.5 - canvasWidth / 2.0, dy = y + 0.5 - canvasHeight / 2.0;
    const double u = dx * c + dy * s + w / 2.0 - 0.5, v = -dx * s + dy * c + h / 2.0 - 0.5;
    const int x0 = static_cast<int>(std::floor(u)), y0 = static_cast<int>(std::floor(v));
    double sum[4] = {};  // alpha, then red, green and blue times alpha
    for (int i = 0; i < 4; ++i) {
        const int tx = x0 + i % 2, ty = y0 + i / 2;
        if (tx < 0 || ty < 0 || tx >= w || ty >= h) {
            continue;
        }
        const double weight =
            (i % 2 == 1 ? u - x0 : 1 - (u - x0)) * (i / 2 == 1 ? v - y0 : 1 - (v - y0));
        const std::uint32_t p = source.At(tx, ty);
        const double alpha = weight * static_cast<double>(p >> 24);
        sum[0] += alpha;
        for (int k = 1; k < 4; ++k) {
            sum[k] += alpha * static_cast<double>((p >> (24 - 8 * k)) & 0xFF) / 255.0;
        }
    }
    std::uint32_t out = 0;
    for (int k = 0; k < 4; ++k) {
        out |= static_cast<std::uint32_t>(std::lround(std::clamp(sum[k], 0.0, 255.0)))
               << (24 - 8 * k);
    }
    return out;
}

// A turned picture, premultiplied as the frame takes it or straight as a texture does, is the
// picture sampled through the turn, within a step of rounding: whole steps of a quarter turn and
// angles between, over soft edges and colour under clear pixels that must not bleed in.
TEST(PictureSurfacesTest, ATurnedPictureIsThePictureSampledThroughTheTurn) {
    Surface source(13, 9);
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 13; ++x) {
            const std::uint32_t alpha = x == 0 || y == 0 ? 0 : (x * 40 + y * 25) % 256;
            source.At(x, y) = alpha << 24 | ((x * 53) % 256) << 16 | ((y * 97) % 256) << 8 | 0x40u;
        }
    }
    for (const float degrees : {0.0f, 90.0f, 180.0f, 33.75f, -61.875f, 354.375f}) {
        Surface turned(TurnedSurface(source.s, degrees, true));
        Surface straight(TurnedSurface(source.s, degrees, false));
        ASSERT_NE(turned.s, nullptr);
        ASSERT_NE(straight.s, nullptr);
        ASSERT_EQ(turned.s->w, straight.s->w);
        int worst = 0;
        for (int y = 0; y < turned.s->h; ++y) {
            for (int x = 0; x < turned.s->w; ++x) {
                const std::uint32_t expected =
                    turnedByHand(source, turned.s->w, turned.s->h, degrees, x, y);
                const std::uint32_t got = turned.At(x, y);
                std::uint32_t again = 0;
                Premultiply(&straight.At(x, y), &again, 1);
                for (int shift = 0; shift < 32; shift += 8) {
                    const int want = static_cast<int>((expected >> shift) & 0xFF);
                    worst =
                        std::max({worst, std::abs(static_cast<int>((got >> shift) & 0xFF) - want),
                                  std::abs(static_cast<int>((again >> shift) & 0xFF) - want)});
                }
            }
        }
        EXPECT_LE(worst, 2) << degrees << " degrees";
    }
}

// A picture whose rows are made as they are drawn makes each exactly as the whole stretch does,
// premultiplied, and finds the same opaque core without making any: stretched tall and wide,
// kept at its size, and shrunk far.
TEST(PictureSurfacesTest, RowsMadeAsTheyAreDrawnAreTheWholeStretchsRows) {
    // See-through at the rim, half so inside it, opaque in the middle, each row its own.
    Surface source(24, 24);
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 24; ++x) {
            const int rim = std::min(std::min(x, y), std::min(23 - x, 23 - y));
            const std::uint32_t alpha = rim < 2 ? 0 : rim < 4 ? 128 : 255;
            source.At(x, y) = alpha << 24 | static_cast<std::uint32_t>(y * 10) << 16 |
                              static_cast<std::uint32_t>(x * 10) << 8 | 100u;
        }
    }
    struct Size {
        int width, height;
    };
    for (const Size size :
         {Size{72, 400}, Size{200, 30}, Size{24, 24}, Size{24, 90}, Size{17, 40}, Size{5, 7}}) {
        for (const bool sourceStays : {false, true}) {
            SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height) +
                         (sourceStays ? ", read where it is" : ""));
            SharedRows whole = ScaleToSharedRows(source.s, size.width, size.height);
            Premultiply(whole.pixels.data(), whole.pixels.data(),
                        static_cast<int>(whole.pixels.size()));
            const ConstPixelRows expected = whole.View();
            StretchedPicture lazy =
                StretchSmoothly(source.s, size.width, size.height, true, sourceStays);
            EXPECT_EQ(lazy.Words(), static_cast<long>(whole.pixels.size()));
            const PixelRect core = lazy.OpaqueCore();
            const PixelRect madeCore = OpaqueCore(expected);
            EXPECT_TRUE(core.x == madeCore.x && core.y == madeCore.y && core.w == madeCore.w &&
                        core.h == madeCore.h);
            EXPECT_GT(core.w * core.h, 0);
            // What holds pixels, found from the rows it is made of, holds every pixel of the
            // whole stretch that is not clear, and leaves out its clear rim.
            const PixelRect drawn = lazy.DrawnBounds();
            EXPECT_TRUE(drawn.Contains(DrawnBounds(expected)));
            if (size.width >= 24 && size.height >= 24) {
                EXPECT_LT(drawn.Area(), static_cast<long>(size.width) * size.height);
            }
            // A band in the middle first, as a view cut through it draws, then the rest around it.
            const int first = size.height / 3, end = size.height / 2 + 1;
            auto same = [&](int from, int to) {
                for (int y = from; y < to; ++y) {
                    for (int x = 0; x < size.width; ++x) {
                        ASSERT_EQ(lazy.View().Row(y)[x], expected.Row(y)[x]) << x << ", " << y;
                    }
                }
            };
            lazy.Make(first, end);
            same(first, end);
            lazy.Make(-5, size.height + 5);
            same(0, size.height);
        }
    }
}

}  // namespace
}  // namespace platform

#endif  // BERRYKEEP_HAS_SDL
