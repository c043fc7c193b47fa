#ifdef BERRYKEEP_HAS_SDL

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <vector>

#include "platform/Log.h"
#include "platform/MeshDrawer.h"
#include "platform/ParticleEmitter.h"
#include "platform/SpriteDrawer.h"
#include "platform/TextLabel.h"
#include "platform/sdl/PictureSurfaces.h"
#include "platform/sdl/SdlFixture.h"
#include "platform/sdl/SdlTexts.h"

using namespace platform;
using platform::testing::FromBackend;
using platform::testing::Near;
using platform::testing::Rgb;
using platform::testing::SdlBackendTest;

namespace {

SpriteDrawer& AddSprite(Scene& scene, const std::string& name, Vec3 position, Color color,
                        Vec2 size = {1, 1}) {
    SceneObject& object = scene.CreateObject(name);
    object.localPosition = position;
    auto& drawer = object.AddComponent<SpriteDrawer>();
    drawer.sprite = {"white"};
    drawer.color = color;
    drawer.size = size;
    return drawer;
}

// The default camera shows 9 by 16 world units; at 540 x 960 a unit is 60 pixels and the world's
// origin is the centre of the window.
constexpr int kUnit = 60;
constexpr int kCentreX = 270;
constexpr int kCentreY = 480;

const Rgb kRed{255, 0, 0};
const Rgb kBlue{0, 0, 255};

}  // namespace

TEST_F(SdlBackendTest, ASpriteLandsWhereTheCameraMapsItInItsTint) {
    SdlBackend& backend = Open();
    ASSERT_TRUE(backend.IsOpen());
    Scene scene;
    EXPECT_FALSE(backend.Screenshot((assets_ / "early.png").string()));  // nothing drawn yet

    AddSprite(scene, "dot", {2, 3, 0}, {0.2f, 0.6f, 0.4f, 1});
    auto shot = Frame(scene);
    ASSERT_EQ(shot->Width(), 540);
    ASSERT_EQ(shot->Height(), 960);
    // World y is up, the picture's rows go down.
    EXPECT_TRUE(Near(shot->At(kCentreX + 2 * kUnit, kCentreY - 3 * kUnit), {51, 153, 102}));
    EXPECT_TRUE(Near(shot->At(kCentreX + 2 * kUnit, kCentreY + 3 * kUnit),
                     FromBackend(SdlBackend::kBackground)));
    EXPECT_TRUE(Near(shot->At(40, 900), FromBackend(SdlBackend::kBackground)));
}

// A see-through tint mixes the picture with what lies under it, by its alpha.
TEST_F(SdlBackendTest, ATranslucentSpriteMixesWithWhatIsUnderIt) {
    Open();
    Scene scene;
    AddSprite(scene, "under", {0, 0, 1}, {0, 0, 1, 1}, {3, 3});
    AddSprite(scene, "over", {0, 0, 0}, {1, 0.5f, 0, 0.25f}, {2, 2});
    auto shot = Frame(scene);
    // A quarter of (255, 128, 0) over blue, and over the warm background beside the blue.
    EXPECT_TRUE(Near(shot->At(kCentreX, kCentreY), {64, 32, 191}));
    AddSprite(scene, "wide", {0, 4, 0}, {1, 0.5f, 0, 0.25f}, {2, 2});
    shot = Frame(scene);
    const Rgb paper = FromBackend(SdlBackend::kBackground);
    EXPECT_TRUE(Near(shot->At(kCentreX, kCentreY - 4 * kUnit),
                     {(paper.r * 3 + 255) / 4, (paper.g * 3 + 128) / 4, paper.b * 3 / 4}));
}

TEST_F(SdlBackendTest, FarThingsAreDrawnFirstThenLowerOrdersThenOlderOnes) {
    Open();
    Scene scene;
    struct Case {
        float firstZ;
        int firstOrder;
        float secondZ;
        int secondOrder;
        bool firstOnTop;
    };
    const Case cases[] = {
        {-1, 0, 1, 0, true},   // nearer, though created first
        {1, 0, -1, 0, false},  // farther
        {0, 5, 0, 0, true},    // same depth, higher order
        {0, 0, 0, 0, false},   // all equal: the newer one covers
    };
    // Each pair overlaps at its own place on one row.
    float x = -3;
    for (const Case& c : cases) {
        AddSprite(scene, "first", {x, 0, c.firstZ}, {1, 0, 0, 1}).sortingOrder = c.firstOrder;
        AddSprite(scene, "second", {x, 0, c.secondZ}, {0, 0, 1, 1}).sortingOrder = c.secondOrder;
        x += 2;
    }
    auto shot = Frame(scene);
    x = -3;
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(shot->At(kCentreX + static_cast<int>(x * kUnit), kCentreY),
                         c.firstOnTop ? kRed : kBlue))
            << "pair at x = " << x;
        x += 2;
    }
}

TEST_F(SdlBackendTest, TurnsAndFlipsFollowTheWorld) {
    Open();
    struct Case {
        float rotation;
        Vec3 scale;
        Vec2 redTowards;  // where the picture's red left half ends up, in world directions
    };
    const Case cases[] = {
        {0, {1, 1, 1}, {-1, 0}},
        {90, {1, 1, 1}, {0, -1}},  // counter-clockwise: the left side goes down
        {-90, {1, 1, 1}, {0, 1}},
        {0, {-1, 1, 1}, {1, 0}},
        {90, {-1, 1, 1}, {0, 1}},  // flipped first, then turned
        {180, {1, -1, 1}, {1, 0}},
    };
    for (const Case& c : cases) {
        Scene scene;
        SpriteDrawer& drawer = AddSprite(scene, "halves", {}, {1, 1, 1, 1}, {2, 2});
        drawer.sprite = {"halves"};
        drawer.gameObject().localRotation = c.rotation;
        drawer.gameObject().localScale = c.scale;
        auto shot = Frame(scene);
        const int dx = static_cast<int>(c.redTowards.x * 30);
        const int dy = static_cast<int>(-c.redTowards.y * 30);
        EXPECT_TRUE(Near(shot->At(kCentreX + dx, kCentreY + dy), kRed, 12))
            << "rotation " << c.rotation << ", scale " << c.scale.x << ", " << c.scale.y;
        EXPECT_TRUE(Near(shot->At(kCentreX - dx, kCentreY - dy), kBlue, 12))
            << "rotation " << c.rotation << ", scale " << c.scale.x << ", " << c.scale.y;
    }
}

// One particle of the given picture and size that stays where it was emitted, at a random turn.
ParticleEmitter& stillParticle(Scene& scene, const char* sprite, float size) {
    auto& emitter = scene.CreateObject("emitter").AddComponent<ParticleEmitter>();
    emitter.sprite = {sprite};
    emitter.minSpeed = emitter.maxSpeed = 0;
    emitter.minSize = emitter.maxSize = size;
    emitter.minLifetime = emitter.maxLifetime = 10;
    emitter.gravity = 0;
    emitter.Emit(1);
    return emitter;
}

// Particles are copied from pictures made at their size and turn; the turn goes the world's way.
TEST_F(SdlBackendTest, AParticleIsDrawnTurnedAsTheWorldTurnsIt) {
    Open({.windowless = true, .fixedStep = 1.0f / 60});
    for (int attempt = 0; attempt < 6; ++attempt) {
        Scene scene;
        ParticleEmitter& emitter = stillParticle(scene, "halves", 2);
        auto shot = Frame(scene);
        ASSERT_EQ(emitter.Particles().size(), 1u);
        // The red left half, turned counter-clockwise with the particle (y up in the world).
        const float radians = emitter.Particles()[0].rotation * 3.14159265f / 180.0f;
        const int dx = static_cast<int>(std::lround(-std::cos(radians) * 30));
        const int dy = static_cast<int>(std::lround(std::sin(radians) * 30));
        EXPECT_TRUE(Near(shot->At(kCentreX + dx, kCentreY + dy), kRed, 40))
            << "rotation " << emitter.Particles()[0].rotation;
        EXPECT_TRUE(Near(shot->At(kCentreX - dx, kCentreY - dy), kBlue, 40))
            << "rotation " << emitter.Particles()[0].rotation;
    }
}

// A large turning particle is turned from its upright picture at that size, every row of which
// is made for it, though the upright one is never drawn.
TEST_F(SdlBackendTest, ALargeTurnedParticleIsTurnedFromItsWholeUprightPicture) {
    WritePicture("rows", 16, 16, [](int, int y) { return Rgb{0, y * 16, 255}; });
    Open({.windowless = true, .fixedStep = 1.0f / 60});
    for (int attempt = 0; attempt < 4; ++attempt) {
        Scene scene;
        ParticleEmitter& emitter = stillParticle(scene, "rows", 8);
        auto shot = Frame(scene);
        ASSERT_EQ(emitter.Particles().size(), 1u);
        for (const int d : {-60, 0, 60}) {
            const Rgb at = shot->At(kCentreX + d, kCentreY + d);
            EXPECT_TRUE(at.r < 20 && at.b > 235) << "rotation " << emitter.Particles()[0].rotation;
        }
    }
}

// A particle copied from its turned picture is drawn again only when its pixels change: one
// that falls within its pixel, or whose tint changes by less than a step of a byte, is not; one
// that reaches the next pixel, turns a step, changes its tint or goes behind what is under it
// is, and the frame is the whole frame.
TEST_F(SdlBackendTest, AParticleIsDrawnAgainOnlyWhenItsPixelsChange) {
    SdlBackend& backend = Open();
    Scene scene;
    AddSprite(scene, "under", {0.3f, 0, 0.1f}, {0.3f, 0.6f, 0.2f, 1}, {2, 2});
    // Its centre 0.4 px above the middle of a pixel: a third of a pixel down leaves it laid
    // on the same pixels whether its turned picture is an odd or an even number high.
    SceneObject& object = scene.CreateObject("emitter");
    object.localPosition = {0, 0.4f / kUnit, 0};
    auto& emitter = object.AddComponent<ParticleEmitter>();
    emitter.sprite = {"halves"};
    emitter.minSpeed = emitter.maxSpeed = 0;
    emitter.minSize = emitter.maxSize = 0.5f;
    emitter.minLifetime = emitter.maxLifetime = 1e6f;
    emitter.gravity = 0;
    emitter.Emit(1);
    (void)Frame(scene, 0);
    ASSERT_EQ(emitter.Particles().size(), 1u);
    const float spin = std::fabs(emitter.Particles()[0].spin);
    ASSERT_GT(spin, 1.0f);
    // A frame `seconds` long in which it falls `pixels` on the screen, by a gravity that
    // leaves it falling no further in the frames run no time after.
    auto fall = [&](float seconds, float pixels) {
        if (seconds > 0) {
            const float speed = -pixels / kUnit / seconds;  // the world's y is up
            emitter.gravity = (speed - emitter.Particles()[0].velocity.y) / seconds;
        }
        return Frame(scene, seconds);
    };
    const float instant = 1e-5f;  // too short to turn or fade it by a step
    const struct {
        const char* change;
        std::function<void()> apply;
        float seconds, pixels;
        bool drawn;
    } cases[] = {
        {"a third of a pixel down", [] {}, instant, 1.0f / 3, false},
        {"a whole pixel down", [] {}, instant, 1, true},
        {"a turn step", [] {}, 360.0f / 64 / spin, 0, true},
        // A square turned a quarter lies on the same pixels, in other colours.
        {"a quarter turn", [] {}, 90 / spin, 0, true},
        {"a tint less than a byte off", [&] { emitter.color.r = 0.9995f; }, 0, 0, false},
        {"a tint a byte off", [&] { emitter.color.r = 0.99f; }, 0, 0, true},
        {"behind what was under it", [&] { object.localPosition.z = 0.2f; }, 0, 0, true},
    };
    auto pixels = [](const platform::testing::Shot& shot) {
        std::vector<int> all;
        for (int y = 0; y < shot.Height(); ++y) {
            for (int x = 0; x < shot.Width(); ++x) {
                const Rgb p = shot.At(x, y);
                all.push_back(p.r << 16 | p.g << 8 | p.b);
            }
        }
        return all;
    };
    for (const auto& c : cases) {
        c.apply();
        const auto shot = fall(c.seconds, c.pixels);
        EXPECT_EQ(backend.LastRedrawnShare() > 0, c.drawn) << c.change;
        backend.RedrawNextFrame();
        EXPECT_TRUE(pixels(*shot) == pixels(*Frame(scene, 0)))
            << c.change << ": the frame drawn in part is not the whole frame";
    }
}

TEST_F(SdlBackendTest, AnotherAspectIsLetterBoxedAndNothingDrawsIntoTheBars) {
    SdlOptions options;
    options.width = 800;
    options.height = 800;
    SdlBackend& backend = Open(options);
    Scene scene;
    // A 9:16 view in a square window is 450 pixels wide, 50 pixels a unit.
    AddSprite(scene, "centre", {0, 0, 0}, {0, 0, 1, 1});
    AddSprite(scene, "beyond", {5.5f, 0, 0}, {1, 0, 0, 1});  // outside the view's 4.5 units
    auto shot = Frame(scene);
    EXPECT_EQ(scene.camera.screenWidth, 800);
    EXPECT_EQ(scene.camera.screenHeight, 800);
    EXPECT_EQ(backend.PixelWidth(), 800);
    EXPECT_TRUE(Near(shot->At(400, 400), kBlue));
    EXPECT_TRUE(Near(shot->At(20, 400), FromBackend(SdlBackend::kLetterBox)));
    EXPECT_TRUE(Near(shot->At(400 + 275, 400), FromBackend(SdlBackend::kLetterBox)));
    EXPECT_TRUE(Near(shot->At(200, 400), FromBackend(SdlBackend::kBackground)));
}

TEST_F(SdlBackendTest, TextIsDrawnInItsColourOnTheSideItsAlignmentSays) {
    Open();
    Scene scene;
    auto addLabel = [&](Vec3 position, TextAlign align) {
        SceneObject& object = scene.CreateObject("label");
        object.localPosition = position;
        auto& label = object.AddComponent<TextLabel>();
        label.text = "Berry\nKeep";
        label.fontSize = 1;
        label.color = {0.1f, 0.2f, 0.7f, 1};
        label.align = align;
    };
    addLabel({0, 4, 0}, TextAlign::Left);
    addLabel({0, -4, 0}, TextAlign::Right);
    auto shot = Frame(scene);

    // Counts the pixels near the label's colour in a band of rows, left and right of centre.
    auto inked = [&](int top, int bottom, bool right) {
        int count = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = right ? kCentreX + 1 : 0; x < (right ? 540 : kCentreX - 1); ++x) {
                const Rgb c = shot->At(x, y);
                count += std::abs(c.r - 26) + std::abs(c.g - 51) + std::abs(c.b - 178) < 90;
            }
        }
        return count;
    };
    const int leftTop = kCentreY - 4 * kUnit - kUnit;  // two lines of one unit about y = 4
    EXPECT_GT(inked(leftTop, leftTop + 2 * kUnit, true), 200);
    EXPECT_EQ(inked(leftTop, leftTop + 2 * kUnit, false), 0);
    const int rightTop = kCentreY + 4 * kUnit - kUnit;
    EXPECT_GT(inked(rightTop, rightTop + 2 * kUnit, false), 200);
    EXPECT_EQ(inked(rightTop, rightTop + 2 * kUnit, true), 0);
    EXPECT_EQ(inked(kCentreY - kUnit, kCentreY + kUnit, false), 0);
}

// A sprite copied from a picture made at its size is drawn again only when its pixels change:
// one that creeps within its pixel, or changes its tint by less than a step of a byte, is not;
// one that reaches the next pixel, or changes its tint, is, and the frame is the whole frame.
TEST_F(SdlBackendTest, ASpriteIsDrawnAgainOnlyWhenItsPixelsChange) {
    SdlBackend& backend = Open();
    Scene scene;
    AddSprite(scene, "under", {0.5f, 0, 0.1f}, {0.3f, 0.6f, 0.2f, 1}, {2, 2});
    SpriteDrawer& sprite = AddSprite(scene, "sprite", {0, 0, 0}, {1, 1, 1, 1}, {1, 1});
    sprite.sprite = {"halves"};
    SceneObject& object = sprite.gameObject();
    Frame(scene);
    const float pixel = 1.0f / kUnit;
    const struct {
        const char* change;
        std::function<void()> apply;
        bool drawn;
    } cases[] = {
        {"a third of a pixel right", [&] { object.localPosition.x = 0.3f * pixel; }, false},
        {"a whole pixel right", [&] { object.localPosition.x = 1.0f * pixel; }, true},
        {"a fifth of a pixel down", [&] { object.localPosition.y = -0.2f * pixel; }, false},
        {"a tint less than a byte off", [&] { sprite.color.r = 0.9995f; }, false},
        {"a tint a byte off", [&] { sprite.color.r = 0.99f; }, true},
        {"half see-through", [&] { sprite.color.a = 0.5f; }, true},
        {"behind what was under it", [&] { object.localPosition.z = 0.2f; }, true},
    };
    for (const auto& c : cases) {
        c.apply();
        auto shot = Frame(scene);
        EXPECT_EQ(backend.LastRedrawnShare() > 0, c.drawn) << c.change;
        std::vector<int> partly, whole;
        for (int y = 0; y < shot->Height(); ++y) {
            for (int x = 0; x < shot->Width(); ++x) {
                const Rgb p = shot->At(x, y);
                partly.push_back(p.r << 16 | p.g << 8 | p.b);
            }
        }
        backend.RedrawNextFrame();
        auto redrawn = Frame(scene);
        for (int y = 0; y < redrawn->Height(); ++y) {
            for (int x = 0; x < redrawn->Width(); ++x) {
                const Rgb p = redrawn->At(x, y);
                whole.push_back(p.r << 16 | p.g << 8 | p.b);
            }
        }
        EXPECT_EQ(partly, whole) << c.change;
    }
}

TEST_F(SdlBackendTest, ABarFillsFromTheLeftWithItsChargeLighterBeyond) {
    Open();
    Scene scene;
    SceneObject& object = scene.CreateObject("bar");
    auto& bar = object.AddComponent<MeshDrawer>();
    bar.material = "bar";
    bar.size = {4, 1};  // 240 pixels wide, from x = 150
    bar.SetColor({0.8f, 0.2f, 0.2f, 1});
    bar.SetFloat("_LerpFill", 0.25f);
    bar.SetFloat("_LerpCharge", 0.75f);
    auto shot = Frame(scene);
    EXPECT_TRUE(Near(shot->At(150 + 30, kCentreY), {204, 51, 51}));
    EXPECT_TRUE(Near(shot->At(150 + 120, kCentreY), {230, 153, 153}));
    EXPECT_TRUE(Near(shot->At(150 + 216, kCentreY), FromBackend(SdlBackend::kBackground)));
}

// What a large opaque picture covers is neither read nor drawn until it shows, and a text there
// or outside the view is not rendered.
TEST_F(SdlBackendTest, WhatALargeOpaquePictureHidesIsNotReadUntilItShows) {
    SdlBackend& backend = Open({.windowless = true, .fixedStep = 1.0f / 60});
    Scene scene;
    LogCapture capture;
    auto countWarnings = [&] {
        int warnings = 0;
        for (const LogLine& line : capture.Lines()) {
            warnings += line.text.find("hidden-picture") != std::string::npos ? 1 : 0;
        }
        return warnings;
    };
    AddSprite(scene, "under", {1, 1, 1}, {0, 0.5f, 0, 1}).sprite = {"hidden-picture"};
    for (const float x : {-1.0f, 20.0f}) {
        auto& label = scene.CreateObject("label").AddComponent<TextLabel>();
        label.text = "under the cover";
        label.gameObject().localPosition = {x, -1, 1};
    }
    SpriteDrawer& cover = AddSprite(scene, "cover", {0, 0, 0}, {0, 0, 1, 1}, {8, 8});
    auto shot = Frame(scene);
    EXPECT_TRUE(Near(shot->At(kCentreX + kUnit, kCentreY - kUnit), kBlue));
    EXPECT_EQ(countWarnings(), 0);
    EXPECT_EQ(backend.Texts()->RenderCount(), 0);
    // A see-through cover hides nothing.
    cover.color.a = 0.5f;
    Frame(scene);
    EXPECT_EQ(countWarnings(), 1);
    cover.color.a = 1;
    Frame(scene);
    cover.gameObject().localPosition.x = 9;
    shot = Frame(scene);
    EXPECT_TRUE(Near(shot->At(kCentreX + kUnit, kCentreY - kUnit), {0, 128, 0}));
    EXPECT_EQ(backend.Texts()->RenderCount(), 1);  // the one outside the view never is
}

// What an opaque picture covers is neither filled nor drawn, and everything around it is: the
// frame is the one drawn with the cover a shade see-through, which hides nothing, but for that
// shade where the cover is. Pictures overlap the cover from every side, and a see-through one
// lies over the cover's edge.
TEST_F(SdlBackendTest, WhatAnOpaquePictureCoversIsSkippedAndNothingAroundIt) {
    SdlBackend& backend = Open({.windowless = true, .fixedStep = 1.0f / 60});
    Scene scene;
    AddSprite(scene, "wide", {0, 0, 3}, {0.9f, 0.2f, 0.1f, 1}, {6, 1}).sprite = {"halves"};
    AddSprite(scene, "tall", {0.5f, 0.5f, 3}, {0.1f, 0.8f, 0.3f, 1}, {1, 5}).sprite = {"halves"};
    AddSprite(scene, "corner", {-1.3f, 1.2f, 2}, {0.2f, 0.3f, 0.9f, 1}, {1.5f, 1.5f});
    AddSprite(scene, "mist", {1.4f, -0.6f, 0.5f}, {1, 1, 1, 0.5f}, {1.3f, 1.1f});
    SpriteDrawer& cover = AddSprite(scene, "cover", {0, 0, 1}, {0.95f, 0.9f, 0.2f, 1}, {3, 2.5f});
    RunFrame(scene, backend);
    const std::vector<std::uint8_t> covered = backend.FramePixels();
    cover.color.a = 0.99f;
    backend.RedrawNextFrame();
    RunFrame(scene, backend);
    const std::vector<std::uint8_t> seeThrough = backend.FramePixels();
    ASSERT_EQ(covered.size(), seeThrough.size());
    ASSERT_FALSE(covered.empty());
    const int width = backend.PixelWidth();
    // Only where the cover is (to a pixel beyond its smoothed edges) may the two differ.
    const int left = kCentreX - 3 * kUnit / 2 - 2, right = kCentreX + 3 * kUnit / 2 + 2;
    const int top = kCentreY - 5 * kUnit / 4 - 2, bottom = kCentreY + 5 * kUnit / 4 + 2;
    int worstUnder = 0, worstAround = 0;
    for (std::size_t i = 0; i < covered.size(); i += 4) {
        const int x = static_cast<int>(i / 4) % width, y = static_cast<int>(i / 4) / width;
        int difference = 0;
        for (std::size_t c = 0; c < 3; ++c) {
            difference = std::max(difference, std::abs(covered[i + c] - seeThrough[i + c]));
        }
        int& worst = x >= left && x < right && y >= top && y < bottom ? worstUnder : worstAround;
        worst = std::max(worst, difference);
    }
    EXPECT_LE(worstUnder, 4);
    EXPECT_EQ(worstAround, 0);
}

// The build's pre-decoded pixels are read before the PNG; a damaged file is said and the PNG
// serves instead.
TEST_F(SdlBackendTest, PreDecodedPixelsComeFirstAndADamagedFileFallsBackToThePng) {
    // `missing` pixels short of its size, or as many over it when below zero.
    auto writePix = [&](const std::string& name, std::uint32_t argb, int width, int height,
                        int missing) {
        std::ofstream out(assets_ / "sprites" / (name + ".pix"), std::ios::binary);
        auto word = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        out.write("BKPX", 4);
        word(static_cast<std::uint32_t>(width));
        word(static_cast<std::uint32_t>(height));
        for (int i = 0; i < width * height - missing; ++i) {
            word(argb);
        }
    };
    WritePicture("red", 8, 8, [](int, int) { return kRed; });
    WritePicture("cut", 8, 8, [](int, int) { return kRed; });
    WritePicture("long", 8, 8, [](int, int) { return kRed; });
    writePix("red", 0xFF0000FFu, 8, 8, 0);    // blue, pre-decoded
    writePix("cut", 0xFF0000FFu, 8, 8, 5);    // five pixels short
    writePix("long", 0xFF0000FFu, 8, 8, -3);  // three pixels over
    Open();
    Scene scene;
    LogCapture capture;
    AddSprite(scene, "pre-decoded", {-2, 0, 0}, {1, 1, 1, 1}).sprite = {"red"};
    AddSprite(scene, "damaged", {2, 0, 0}, {1, 1, 1, 1}).sprite = {"cut"};
    AddSprite(scene, "too long", {0, 2, 0}, {1, 1, 1, 1}).sprite = {"long"};
    auto shot = Frame(scene);
    EXPECT_TRUE(Near(shot->At(kCentreX - 2 * kUnit, kCentreY), kBlue));
    EXPECT_TRUE(Near(shot->At(kCentreX + 2 * kUnit, kCentreY), kRed));
    EXPECT_TRUE(Near(shot->At(kCentreX, kCentreY - 2 * kUnit), kRed));
    for (const char* name : {"cut.pix is damaged", "long.pix is damaged"}) {
        int warnings = 0;
        for (const LogLine& line : capture.Lines()) {
            warnings += line.text.find(name) != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(warnings, 1) << name;
    }
}

// A picture stretched far beyond the window (the start screen's panel) is drawn with only the
// rows that show made: the frame is, pixel for pixel, the whole stretched picture laid on the
// paper, and so it stays where moving it shows rows not made before.
TEST_F(SdlBackendTest, APictureLargerThanTheWindowDrawsAsTheWholeStretchWouldAsItMoves) {
    // See-through at the rim, half so inside it, every row its own.
    {
        std::ofstream out(assets_ / "sprites" / "panel.pix", std::ios::binary);
        auto word = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        out.write("BKPX", 4);
        word(32);
        word(32);
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const int rim = std::min(std::min(x, y), std::min(31 - x, 31 - y));
                const std::uint32_t alpha = rim < 2 ? 0 : rim < 4 ? 128 : 255;
                word(alpha << 24 | static_cast<std::uint32_t>(y * 8) << 16 |
                     static_cast<std::uint32_t>(x * 8) << 8 | 90u);
            }
        }
    }
    Open();
    Scene scene;
    SpriteDrawer& panel = AddSprite(scene, "panel", {0, 0, 0}, {1, 1, 1, 1}, {12, 20});
    panel.sprite = {"panel"};
    // The reference: the picture stretched whole, premultiplied, laid on the paper.
    SDL_Surface* source = ReadPredecoded((assets_ / "sprites" / "panel.pix").string());
    ASSERT_NE(source, nullptr);
    SharedRows whole = ScaleToSharedRows(source, 12 * kUnit, 20 * kUnit);
    FreePicture(source);
    Premultiply(whole.pixels.data(), whole.pixels.data(), static_cast<int>(whole.pixels.size()));
    const SdlBackend::Rgb paper = SdlBackend::kBackground;
    auto expectLaidAt = [&](int top) {
        std::vector<std::uint32_t> frame(540 * 960, 0xFF000000u | std::uint32_t{paper.r} << 16 |
                                                        std::uint32_t{paper.g} << 8 | paper.b);
        BlendPicture({frame.data(), 540, 960, 540}, {0, 0, 540, 960}, whole.View(),
                     kCentreX - 6 * kUnit, top, {});
        auto shot = Frame(scene);
        int wrong = 0;
        for (int y = 0; y < 960; ++y) {
            for (int x = 0; x < 540; ++x) {
                const std::uint32_t want = frame[static_cast<std::size_t>(y) * 540 + x];
                const Rgb got = shot->At(x, y);
                wrong += got.r != static_cast<int>((want >> 16) & 0xFF) ||
                                 got.g != static_cast<int>((want >> 8) & 0xFF) ||
                                 got.b != static_cast<int>(want & 0xFF)
                             ? 1
                             : 0;
            }
        }
        EXPECT_EQ(wrong, 0) << "with its top at " << top;
    };
    expectLaidAt(kCentreY - 10 * kUnit);
    panel.gameObject().localPosition.y = 2;  // its bottom rows come into the view
    expectLaidAt(kCentreY - 12 * kUnit);
    panel.gameObject().localPosition.y = -3;  // and its top ones
    expectLaidAt(kCentreY - 7 * kUnit);
}

// A picture growing across the screen passes through far more sizes than are kept (each made
// once, about 20 million pixels in all against a budget of a dozen screens): the oldest go as
// it grows, none in use is let go or mistaken for another, and the first size, made again,
// draws the very frame it drew.
TEST_F(SdlBackendTest, APictureGrowingThroughMoreSizesThanAreKeptDrawsEachRight) {
    WritePicture("ramp", 32, 32, [](int x, int y) {
        return Rgb{y * 8, x * 8, 90};  // every row its own, so no two are kept once
    });
    SdlBackend& backend = Open();
    Scene scene;
    SpriteDrawer& ramp = AddSprite(scene, "ramp", {0, 0, 0}, {1, 1, 1, 1});
    ramp.sprite = {"ramp"};
    auto first = Frame(scene);
    const Rgb middle = first->At(kCentreX, kCentreY);
    EXPECT_TRUE(Near(middle, Rgb{124, 124, 90}, 8));
    for (int quarter = 5; quarter <= 64; ++quarter) {
        const float size = static_cast<float>(quarter) / 4;
        ramp.size = {size, size};
        if (quarter % 8 != 0) {
            RunFrame(scene, backend);
            continue;
        }
        auto shot = Frame(scene);
        EXPECT_TRUE(Near(shot->At(kCentreX, kCentreY), middle, 8)) << size;
        // Its top left corner where the picture's top left is drawn (within the view).
        const int top = kCentreY - static_cast<int>(size * kUnit / 2);
        if (top >= 0) {
            EXPECT_TRUE(Near(shot->At(kCentreX, top + 1), Rgb{0, 124, 90}, 16)) << size;
        }
    }
    ramp.size = {1, 1};
    auto again = Frame(scene);
    int differing = 0;
    for (int y = 0; y < 960; ++y) {
        for (int x = 0; x < 540; ++x) {
            differing += Near(again->At(x, y), first->At(x, y), 0) ? 0 : 1;
        }
    }
    EXPECT_EQ(differing, 0);
}

// A pre-decoded copy smaller than the PNG serves only where the picture is drawn no larger than
// it; drawn larger, or turned by the renderer, the picture comes from the PNG, never scaled up
// from the copy.
TEST_F(SdlBackendTest, ASmallerPreDecodedCopyServesOnlyWhatItCoversAndThePngTheRest) {
    WritePicture("two", 64, 64, [](int, int) { return kRed; });
    {
        std::ofstream out(assets_ / "sprites" / "two.pix", std::ios::binary);
        auto word = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        out.write("BKPX", 4);
        word(30);
        word(30);
        for (int i = 0; i < 30 * 30; ++i) {
            word(0xFF0000FFu);  // blue
        }
    }
    Open();
    Scene scene;
    AddSprite(scene, "covered", {-3, 0, 0}, {1, 1, 1, 1}, {0.5f, 0.5f}).sprite = {"two"};
    AddSprite(scene, "larger", {0, 0, 0}, {1, 1, 1, 1}, {1, 1}).sprite = {"two"};
    auto& turned = AddSprite(scene, "turned", {3, 0, 0}, {1, 1, 1, 1}, {0.5f, 0.5f});
    turned.sprite = {"two"};
    turned.gameObject().localRotation = 30;
    auto shot = Frame(scene);
    EXPECT_TRUE(Near(shot->At(kCentreX - 3 * kUnit, kCentreY), kBlue));
    EXPECT_TRUE(Near(shot->At(kCentreX, kCentreY), kRed));
    EXPECT_TRUE(Near(shot->At(kCentreX + 3 * kUnit, kCentreY), kRed));
}

TEST_F(SdlBackendTest, AMissingPictureIsABoxInTheTintWithOneWarning) {
    Open();
    Scene scene;
    LogCapture capture;
    AddSprite(scene, "ghost", {}, {0, 0.5f, 0, 1}).sprite = {"not-drawn-yet"};
    Frame(scene);
    auto shot = Frame(scene);
    EXPECT_TRUE(Near(shot->At(kCentreX, kCentreY), {0, 128, 0}));
    int warnings = 0;
    for (const LogLine& line : capture.Lines()) {
        if (line.level == LogLevel::Warning &&
            line.text.find("not-drawn-yet") != std::string::npos) {
            ++warnings;
        }
    }
    EXPECT_EQ(warnings, 1);
}

#endif  // BERRYKEEP_HAS_SDL
