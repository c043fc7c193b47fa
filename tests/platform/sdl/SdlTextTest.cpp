#ifdef BERRYKEEP_HAS_SDL

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/sdl/SdlTexts.h"

using namespace platform;

namespace {

const std::filesystem::path kSystemFonts = "/usr/share/fonts/truetype/dejavu";

// A rendered text's coverage, read back from SDL's software renderer: drawn white on black, each
// pixel's red is its alpha.
struct Ink {
    int width = 0;
    int height = 0;
    std::vector<int> alpha;

    [[nodiscard]] int At(int x, int y) const {
        return alpha[static_cast<std::size_t>(y) * width + x];
    }
    // The first and last column with ink in rows [top, bottom); {-1, -1} for none.
    [[nodiscard]] std::pair<int, int> Columns(int top, int bottom) const {
        int first = -1, last = -1;
        for (int y = top; y < bottom; ++y) {
            for (int x = 0; x < width; ++x) {
                if (At(x, y) > 64) {
                    first = first < 0 ? x : std::min(first, x);
                    last = std::max(last, x);
                }
            }
        }
        return {first, last};
    }
    // Where each run of inked columns has its centre of ink, left to right: one per glyph when
    // the glyphs stand apart.
    [[nodiscard]] std::vector<double> Runs() const {
        std::vector<double> centres;
        double mass = 0, moment = 0;
        for (int x = 0; x <= width; ++x) {
            double column = 0;
            for (int y = 0; x < width && y < height; ++y) {
                column += At(x, y);
            }
            if (column > 0) {
                mass += column;
                moment += column * x;
            } else if (mass > 0) {
                centres.push_back(moment / mass);
                mass = moment = 0;
            }
        }
        return centres;
    }
    [[nodiscard]] double Total() const {
        double sum = 0;
        for (int a : alpha) {
            sum += a;
        }
        return sum;
    }
    // The first row with ink; -1 for none.
    [[nodiscard]] int TopRow() const {
        for (int y = 0; y < height; ++y) {
            if (Columns(y, y + 1).first >= 0) {
                return y;
            }
        }
        return -1;
    }
};

class SdlTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        target_ = SDL_CreateRGBSurfaceWithFormat(0, 600, 300, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(target_);
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
        fonts_ = std::filesystem::temp_directory_path() /
                 ("berrykeep-fonts-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(fonts_);
        std::filesystem::create_directories(fonts_ / "none");
    }

    void TearDown() override {
        texts_.reset();  // its textures go before their renderer
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(target_);
        std::filesystem::remove_all(fonts_);
    }

    // With the system's DejaVu unless told otherwise; `none` is a folder without fonts.
    SdlTexts& Texts(const std::filesystem::path& folder = {},
                    const std::filesystem::path& system = kSystemFonts) {
        texts_.reset();
        texts_ = std::make_unique<SdlTexts>(renderer_, (folder.empty() ? None() : folder).string(),
                                            system.string());
        return *texts_;
    }
    [[nodiscard]] std::filesystem::path None() const { return fonts_ / "none"; }

    const SdlTexts::Rendered& Get(const std::string& text, float lineHeight,
                                  TextAlign align = TextAlign::Center, bool bold = true) {
        if (!texts_) {
            Texts();
        }
        const SdlTexts::Rendered* rendered = texts_->Get(text, lineHeight, bold, align);
        EXPECT_NE(rendered, nullptr) << text;
        static const SdlTexts::Rendered kNothing;
        return rendered != nullptr ? *rendered : kNothing;
    }

    Ink Read(const SdlTexts::Rendered& rendered) {
        Ink ink;
        ink.width = rendered.width;
        ink.height = rendered.height;
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        const SDL_Rect whole{0, 0, rendered.width, rendered.height};
        SDL_RenderCopy(renderer_, texts_->Texture("", rendered), nullptr, &whole);
        std::vector<Uint32> pixels(static_cast<std::size_t>(whole.w) * whole.h);
        EXPECT_EQ(SDL_RenderReadPixels(renderer_, &whole, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                                       whole.w * 4),
                  0);
        for (Uint32 p : pixels) {
            ink.alpha.push_back(static_cast<int>((p >> 16) & 0xFF));
        }
        return ink;
    }

    void WriteFont(const std::string& name, const std::string& bytes) {
        std::ofstream(fonts_ / name, std::ios::binary) << bytes;
    }
    static std::string SystemFontBytes(const std::string& name) {
        std::ifstream in(kSystemFonts / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    SDL_Surface* target_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::filesystem::path fonts_;
    std::unique_ptr<SdlTexts> texts_;
};

TEST_F(SdlTextTest, ABlockIsAsTallAsItsLinesAndAsWideAsTheWidestWithEachLineInItsBand) {
    const SdlTexts::Rendered& block = Get("Berry\nKeep", 30);
    EXPECT_EQ(block.lineHeight, 30);
    EXPECT_EQ(block.height, 60);
    EXPECT_EQ(block.width, Get("Berry", 30).width);
    EXPECT_LT(Get("Keep", 30).width, block.width);

    const Ink ink = Read(block);
    EXPECT_GE(ink.Columns(0, 30).first, 0);
    EXPECT_GE(ink.Columns(30, 60).first, 0);
    // Antialiased: solid stems and soft edges, not a hard mask.
    const int solid = static_cast<int>(std::count(ink.alpha.begin(), ink.alpha.end(), 255));
    const int soft = static_cast<int>(
        std::count_if(ink.alpha.begin(), ink.alpha.end(), [](int a) { return a > 20 && a < 235; }));
    EXPECT_GT(solid, 100);
    EXPECT_GT(soft, 50);
}

TEST_F(SdlTextTest, SizesAreRenderedInStepsWhoseLineSkipIsTheStep) {
    const struct {
        float asked;
        int lineHeight;
    } cases[] = {{29.6f, 30}, {2.0f, 4}, {32.4f, 32}, {45.0f, 44}, {46.0f, 48}, {80.0f, 80}};
    for (const auto& c : cases) {
        const SdlTexts::Rendered& rendered = Get("Hg\nHg", c.asked);
        EXPECT_EQ(rendered.lineHeight, c.lineHeight) << c.asked;
        EXPECT_EQ(rendered.height, 2 * c.lineHeight) << c.asked;
    }
    // The glyphs grow with the line: a capital is most of the line above its baseline.
    const Ink small = Read(Get("H", 30));
    const Ink large = Read(Get("H", 80));
    EXPECT_NEAR(
        static_cast<double>(large.height - large.TopRow()) / (small.height - small.TopRow()),
        80.0 / 30.0, 0.25);
}

TEST_F(SdlTextTest, EachLineSitsOnTheSideItsAlignmentSays) {
    const struct {
        TextAlign align;
        const char* name;
    } cases[] = {
        {TextAlign::Left, "left"}, {TextAlign::Center, "centre"}, {TextAlign::Right, "right"}};
    for (const auto& c : cases) {
        const SdlTexts::Rendered& rendered = Get("Hi\nBerry Keep", 40, c.align);
        const Ink ink = Read(rendered);
        const auto [shortLeft, shortRight] = ink.Columns(0, 40);
        const auto [longLeft, longRight] = ink.Columns(40, 80);
        ASSERT_GE(shortLeft, 0) << c.name;
        EXPECT_LE(longLeft, 4) << c.name;
        EXPECT_GE(longRight, rendered.width - 5) << c.name;
        switch (c.align) {
            case TextAlign::Left:
                EXPECT_LE(shortLeft, 4);
                EXPECT_LT(shortRight, rendered.width / 2);
                break;
            case TextAlign::Right:
                EXPECT_GE(shortRight, rendered.width - 5);
                EXPECT_GT(shortLeft, rendered.width / 2);
                break;
            case TextAlign::Center:
                EXPECT_NEAR((shortLeft + shortRight) / 2.0, rendered.width / 2.0, 2.5);
                break;
        }
    }
}

TEST_F(SdlTextTest, PairsAreKernedAndGlyphsKeepTheirFractionalPlaces) {
    // A and V tuck into each other; with no kerning the row is as wide as its letters apart.
    EXPECT_LT(Get("AVAVAVAV", 40).width, Get("AAAA", 40).width + Get("VVVV", 40).width - 10);
    // Tucked in, each keeps all of its ink: T's box never wipes out the foot of the L under it.
    const double joined = Read(Get("LT", 80)).Total();
    EXPECT_NEAR(joined, Read(Get("L", 80)).Total() + Read(Get("T", 80)).Total(), 0.01 * joined);

    // Stems of a row of l's are evenly spaced by the font's fractional advance; glyphs snapped to
    // whole pixels would be off by up to half a pixel.
    const int count = 12;
    const std::vector<double> centres = Read(Get(std::string(count, 'l'), 29)).Runs();
    ASSERT_EQ(centres.size(), static_cast<std::size_t>(count));
    const double advance = (centres.back() - centres.front()) / (count - 1);
    EXPECT_GT(std::abs(advance - std::round(advance)), 0.2)
        << "pick a size with a fractional advance";
    for (int i = 0; i < count; ++i) {
        EXPECT_NEAR(centres[i], centres.front() + i * advance, 0.2) << "stem " << i;
    }
}

TEST_F(SdlTextTest, Utf8IsDecodedAndWhatTheFontLacksIsItsMissingGlyph) {
    // Two bytes, one letter: as wide as its plain form, with its accent above it.
    EXPECT_EQ(Get("\xC3\xA9\xC3\xA9", 40).width, Get("ee", 40).width);
    EXPECT_LT(Read(Get("\xC3\xA9", 40)).TopRow(), Read(Get("e", 40)).TopRow() - 3);
    // Three and four bytes are one glyph each, not one a byte.
    EXPECT_EQ(Read(Get("\xE2\x82\xAC", 40)).Runs().size(), 1u);       // the euro sign
    const SdlTexts::Rendered& missing = Get("\xF4\x8F\xBF\xBD", 40);  // U+10FFFD
    const Ink box = Read(missing);
    EXPECT_EQ(box.Runs().size(), 1u);

    // Code points the font has no glyph for draw the same visible box.
    EXPECT_GT(*std::max_element(box.alpha.begin(), box.alpha.end()), 200);
    EXPECT_EQ(Get("\xF4\x8F\xBF\xBC", 40).width, missing.width);  // U+10FFFC

    // A broken sequence costs one replacement mark and never the letters after it.
    const std::string replaced =
        "a\xEF\xBF\xBD"
        "b";
    EXPECT_EQ(Get("a\xC3"
                  "b",
                  40)
                  .width,
              Get(replaced, 40).width);
    EXPECT_EQ(Get("a\xE2\x82"
                  "b",
                  40)
                  .width,
              Get("a\xEF\xBF\xBD\xEF\xBF\xBD"
                  "b",
                  40)
                  .width);
    EXPECT_EQ(Get("a\xC0\xAF"
                  "b",
                  40)
                  .width,  // an overlong '/'
              Get("a\xEF\xBF\xBD\xEF\xBF\xBD"
                  "b",
                  40)
                  .width);
}

TEST_F(SdlTextTest, ATextIsRenderedOnceAndLetGoOnlyOnceUndrawnTextsOutgrowTheirBudget) {
    SdlTexts& texts = Texts(None(), kSystemFonts);
    const SdlTexts::Rendered* first = texts.Get("score", 30, true, TextAlign::Center);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(texts.Get("score", 30.3f, true, TextAlign::Center), first);  // the same step
    EXPECT_EQ(texts.RenderCount(), 1);
    EXPECT_NE(texts.Get("score", 30, true, TextAlign::Left), first);
    EXPECT_NE(texts.Get("score", 30, false, TextAlign::Center), first);
    EXPECT_EQ(texts.RenderCount(), 3);
    EXPECT_EQ(texts.Get("", 30, true, TextAlign::Center), nullptr);
    EXPECT_EQ(texts.Get("\n", 30, true, TextAlign::Center), nullptr);  // no width: nothing to draw

    // Small texts undrawn for a long while stay: drawn again, they are not rendered again.
    auto frames = [&](int count) {
        for (int frame = 0; frame < count; ++frame) {
            ASSERT_NE(texts.Get("score", 30, true, TextAlign::Center), nullptr);
            texts.EndFrame();
        }
    };
    frames(200);
    ASSERT_NE(texts.Get("score", 30, true, TextAlign::Left), nullptr);
    EXPECT_EQ(texts.RenderCount(), 3);

    // Large ones, drawn a frame each, hold several times the budget: all stay while they were
    // drawn lately, then those drawn longest ago go until the rest fit.
    constexpr int kLarge = 10;
    std::size_t largePixels = 0;
    for (int i = 0; i < kLarge; ++i) {
        const SdlTexts::Rendered* large =
            texts.Get("large text " + std::to_string(i), 250, true, TextAlign::Center);
        ASSERT_NE(large, nullptr);
        largePixels += static_cast<std::size_t>(large->width) * large->height;
        texts.EndFrame();
    }
    ASSERT_GT(largePixels, 2 * SdlTexts::kLeastKeptTextPixels);
    const std::size_t cached = texts.CachedCount();
    for (int i = 0; i < kLarge; ++i) {
        ASSERT_NE(texts.Get("large text " + std::to_string(i), 250, true, TextAlign::Center),
                  nullptr);
    }
    EXPECT_EQ(texts.RenderCount(), 3 + kLarge);
    frames(150);
    EXPECT_LT(texts.CachedCount(), cached);
    EXPECT_EQ(texts.RenderCount(), 3 + kLarge);  // the one drawn every frame stays
    ASSERT_NE(texts.Get("large text 9", 250, true, TextAlign::Center), nullptr);
    EXPECT_EQ(texts.RenderCount(), 3 + kLarge);  // the last drawn fits
    ASSERT_NE(texts.Get("large text 0", 250, true, TextAlign::Center), nullptr);
    EXPECT_EQ(texts.RenderCount(), 4 + kLarge);  // the first went
    ASSERT_NE(texts.Get("score", 30, true, TextAlign::Left), nullptr);
    EXPECT_EQ(texts.RenderCount(), 5 + kLarge);  // and those drawn before it
}

TEST_F(SdlTextTest, EachWeightHasItsFaceAndTheBoldOneServesWithoutARegular) {
    const int regular = Get("Berry Keep", 40, TextAlign::Center, false).width;
    const int bold = Get("Berry Keep", 40, TextAlign::Center, true).width;
    EXPECT_LT(regular, bold - 10);

    WriteFont("DejaVuSans-Bold.ttf", SystemFontBytes("DejaVuSans-Bold.ttf"));
    Texts(fonts_, None());
    EXPECT_EQ(Get("Berry Keep", 40, TextAlign::Center, false).width, bold);
}

TEST_F(SdlTextTest, WithoutAReadableFontTextsAreNotDrawnAndThatIsSaidOnce) {
    const std::string truncated = SystemFontBytes("DejaVuSans-Bold.ttf").substr(0, 4096);
    const struct {
        const char* name;
        std::string bytes;  // empty: no font file at all
    } cases[] = {{"none", ""},
                 {"garbage", std::string(2000, '\x7F')},
                 {"truncated", truncated},
                 {"header only", truncated.substr(0, 12)}};
    for (const auto& c : cases) {
        std::filesystem::remove_all(fonts_ / "DejaVuSans-Bold.ttf");
        if (!c.bytes.empty()) {
            WriteFont("DejaVuSans-Bold.ttf", c.bytes);
        }
        LogCapture capture;
        SdlTexts& texts = Texts(fonts_, None());
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(texts.Get("Berry", 30, i % 2 == 0, TextAlign::Center), nullptr) << c.name;
        }
        int warnings = 0;
        for (const LogLine& line : capture.Lines()) {
            warnings += line.level == LogLevel::Warning &&
                        line.text.find("texts are not drawn") != std::string::npos;
        }
        EXPECT_EQ(warnings, 1) << c.name;
    }
}

}  // namespace

#endif  // BERRYKEEP_HAS_SDL
