#ifdef BERRYKEEP_HAS_SDL
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/sdl/SoftBlend.h"

namespace platform {
namespace {

// A picture of every alpha and colour, premultiplied.
std::vector<std::uint32_t> picture(int width, int height) {
    std::vector<std::uint32_t> straight(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < straight.size(); ++i) {
        const auto v = static_cast<std::uint32_t>(i * 37u);
        straight[i] = (v % 256) << 24 | (v * 7 % 256) << 16 | (v * 13 % 256) << 8 | (v * 29 % 256);
    }
    std::vector<std::uint32_t> out(straight.size());
    Premultiply(straight.data(), out.data(), static_cast<int>(straight.size()));
    return out;
}

// Every colour at every alpha, in every channel and at every place in a run of pixels (the
// runs go four at a time, then one by one), premultiplies to its rounded product, the alpha as
// it was.
TEST(SoftBlendTest, PremultiplyingRoundsEveryChannelTimesItsAlpha) {
    std::vector<std::uint32_t> straight;
    for (std::uint32_t a = 0; a < 256; ++a) {
        for (std::uint32_t c = 0; c < 256; ++c) {
            straight.push_back(a << 24 | c << 16 | (255 - c) << 8 | (c * 7 % 256));
        }
    }
    auto expected = [](std::uint32_t p) {
        const std::uint32_t a = p >> 24;
        auto times = [a](std::uint32_t c) { return (c * a + 127) / 255; };
        return a << 24 | times((p >> 16) & 0xFF) << 16 | times((p >> 8) & 0xFF) << 8 |
               times(p & 0xFF);
    };
    for (const int skip : {0, 1, 2, 3}) {
        const int count = static_cast<int>(straight.size()) - skip - 2;
        std::vector<std::uint32_t> out(straight.size(), 0xDEADBEEFu);
        Premultiply(straight.data() + skip, out.data() + skip, count);
        for (int i = 0; i < static_cast<int>(out.size()); ++i) {
            const std::uint32_t want = i >= skip && i < skip + count
                                           ? expected(straight[static_cast<std::size_t>(i)])
                                           : 0xDEADBEEFu;
            ASSERT_EQ(out[static_cast<std::size_t>(i)], want) << "pixel " << i << ", from " << skip;
        }
    }
    // In place, as pictures are made.
    std::vector<std::uint32_t> same = straight;
    Premultiply(same.data(), same.data(), static_cast<int>(same.size()));
    for (std::size_t i = 0; i < same.size(); ++i) {
        ASSERT_EQ(same[i], expected(straight[i])) << "pixel " << i;
    }
}

std::vector<std::uint32_t> paper(int width, int height) {
    return std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, 0xFFFAF0DEu);
}

// A tile-like picture: solid in the middle, soft at its edges.
std::vector<std::uint32_t> solidPicture(int width, int height) {
    std::vector<std::uint32_t> pic = picture(width, height);
    for (int y = 2; y + 2 < height; ++y) {
        for (int x = 3; x + 3 < width; ++x) {
            pic[static_cast<std::size_t>(y * width + x)] |= 0xFF000000u;
        }
    }
    return pic;
}

// A pixel comes out the same however a clip cuts the rows (many at a time or one by one), over
// soft and solid pictures, and whether the solid middle is known (and copied) or not.
TEST(SoftBlendTest, AClipChangesNoPixelItLetsThrough) {
    constexpr int kW = 40, kH = 12;
    const PixelRect middle{3, 2, kW - 7 - 6, kH - 3 - 4};  // solidPicture's solid part
    for (const std::vector<std::uint32_t>& pic :
         {picture(kW - 7, kH - 3), solidPicture(kW - 7, kH - 3)})
        for (const Tint8 tint : {Tint8{}, Tint8{200, 90, 30, 170}}) {
            std::vector<std::uint32_t> whole = paper(kW, kH);
            BlendPicture({whole.data(), kW, kH, kW}, {0, 0, kW, kH},
                         {pic.data(), kW - 7, kH - 3, kW - 7}, 3, 1, tint);
            std::vector<std::uint32_t> strips = paper(kW, kH);
            std::vector<std::uint32_t> copied = paper(kW, kH);
            const bool solid = pic == solidPicture(kW - 7, kH - 3);
            for (int x = 0; x < kW; x += 3) {
                BlendPicture({strips.data(), kW, kH, kW}, {x, 0, 3, kH},
                             {pic.data(), kW - 7, kH - 3, kW - 7}, 3, 1, tint);
                BlendPicture({copied.data(), kW, kH, kW}, {x, 0, 3, kH},
                             {pic.data(), kW - 7, kH - 3, kW - 7}, 3, 1, tint,
                             solid ? middle : PixelRect{});
            }
            EXPECT_EQ(whole, strips) << "tint alpha " << tint.a;
            EXPECT_EQ(whole, copied) << "tint alpha " << tint.a;
        }
}

TEST(SoftBlendTest, APictureGoesOverThePaperByItsAlphaAndTint) {
    const std::uint32_t straight[] = {0xFF102030u, 0x80FF8000u, 0x00FFFFFFu};
    std::uint32_t pic[3];
    Premultiply(straight, pic, 3);
    std::vector<std::uint32_t> frame = paper(3, 1);
    BlendPicture({frame.data(), 3, 1, 3}, {0, 0, 3, 1}, {pic, 3, 1, 3}, 0, 0, {});
    EXPECT_EQ(frame[0], 0xFF102030u);  // opaque: the picture
    EXPECT_EQ(frame[1], 0xFFFDB86Fu);  // half: between
    EXPECT_EQ(frame[2], 0xFFFAF0DEu);  // clear: the paper
    frame = paper(3, 1);
    BlendPicture({frame.data(), 3, 1, 3}, {0, 0, 3, 1}, {pic, 3, 1, 3}, 0, 0, {255, 0, 0, 255});
    EXPECT_EQ(frame[0], 0xFF100000u);  // only its red is let through
}

}  // namespace
}  // namespace platform
#endif
