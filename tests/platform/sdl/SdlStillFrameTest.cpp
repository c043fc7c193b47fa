#ifdef BERRYKEEP_HAS_SDL
#include "SdlFixture.h"
#include "platform/SpriteDrawer.h"
#include "platform/TextLabel.h"

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace platform::testing {
namespace {

// A frame that would look exactly like the one on screen is not drawn again; any change is.
TEST_F(SdlBackendTest, AStillSceneIsDrawnOnceAndAChangeIsDrawnAtOnce) {
    SdlBackend& backend = Open({.windowless = true, .fixedStep = 1.0f / 60});
    Scene scene;
    SceneObject& object = scene.CreateObject("box");
    auto& sprite = object.AddComponent<SpriteDrawer>();
    sprite.sprite = {"white"};
    auto& label = scene.CreateObject("label").AddComponent<TextLabel>();
    label.text = "12";

    RunFrame(scene, backend);
    EXPECT_TRUE(backend.LastFrameChanged());
    RunFrame(scene, backend);
    EXPECT_FALSE(backend.LastFrameChanged());

    struct Change {
        const char* what;
        std::function<void()> make;
    };
    const Change changes[] = {
        {"moved", [&] { object.localPosition.x += 0.25f; }},
        {"recoloured", [&] { sprite.color.a = 0.5f; }},
        {"new text", [&] { label.text = "13"; }},
        {"hidden", [&] { object.SetActive(false); }},
    };
    for (const Change& change : changes) {
        change.make();
        RunFrame(scene, backend);
        EXPECT_TRUE(backend.LastFrameChanged()) << change.what;
        RunFrame(scene, backend);
        EXPECT_FALSE(backend.LastFrameChanged()) << change.what;
    }
    // A creep far below a pixel is no change.
    object.SetActive(true);
    RunFrame(scene, backend);
    object.localPosition.x += 1e-6f;
    RunFrame(scene, backend);
    EXPECT_FALSE(backend.LastFrameChanged());

    // A change draws only around itself; a renderer that lost its memory draws all again.
    object.localPosition.x += 0.5f;
    RunFrame(scene, backend);
    EXPECT_TRUE(backend.LastFrameChanged());
    EXPECT_LT(backend.LastRedrawnShare(), 0.5f);
    SDL_Event reset{};
    reset.type = SDL_RENDER_TARGETS_RESET;
    SDL_PushEvent(&reset);
    RunFrame(scene, backend);
    EXPECT_TRUE(backend.LastFrameChanged());
    EXPECT_EQ(backend.LastRedrawnShare(), 1.0f);
}

// A stall is held to a tenth of a second so that animations do not jump, but the frame after the
// loop slept until a delayed call was due covers the sleep: held to a tenth, a call 0.6 s away on
// a still screen came after six sleeps, two seconds late.
TEST_F(SdlBackendTest, TheFrameAfterASleepCoversItWhereAStallIsHeldToATenth) {
    SdlBackend& backend = Open({.windowless = true});
    Scene scene;
    (void)backend.BeginFrame(scene);  // takes every event there is, so the wait below sleeps
    backend.WaitForEvents(0.4);
    const float afterSleep = backend.BeginFrame(scene);
    EXPECT_GE(afterSleep, 0.39f);
    EXPECT_LE(afterSleep, 0.5f);

    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_LE(backend.BeginFrame(scene), 0.1f);
}

// A drawer that looks as it did on the frame on screen keeps how that frame drew it; everything
// that changes its pixels must be noticed. After each change below, one thing at a time, the
// frame drawn only where something changed is the frame drawn whole.
TEST_F(SdlBackendTest, WhatAFrameTakesOverFromTheOneBeforeIsDrawnAsTheWholeFrameDrawsIt) {
    SdlBackend& backend = Open({.windowless = true, .fixedStep = 1.0f / 60});
    Scene scene;
    auto sprite = [&](const char* name, Vec3 at, Vec2 size, Color color, SceneObject* parent) {
        SceneObject& object = scene.CreateObject(name, parent);
        object.localPosition = at;
        auto& drawer = object.AddComponent<SpriteDrawer>();
        drawer.sprite = {"halves"};
        drawer.size = size;
        drawer.color = color;
        return &drawer;
    };
    SpriteDrawer* box = sprite("box", {-2, 3, 2}, {1, 1}, {1, 1, 1, 1}, nullptr);
    // At the box's depth and over it by its sorting order, so that only the order decides
    // which of the two shows where they overlap.
    SpriteDrawer* over = sprite("over", {-1.8f, 3.2f, 2}, {1, 1}, {0.1f, 0.6f, 0.9f, 1}, nullptr);
    over->sortingOrder = 1;
    SpriteDrawer* holder =
        sprite("holder", {2, 3, 2}, {1.5f, 1.5f}, {0.4f, 0.8f, 0.4f, 1}, nullptr);
    SpriteDrawer* child =
        sprite("child", {0, -1, -0.5f}, {0.5f, 0.5f}, {1, 0.5f, 0.2f, 1}, &holder->gameObject());
    // Under a large opaque panel, which later slides away and back.
    SpriteDrawer* under = sprite("under", {0, -3, 2}, {1, 1}, {0.2f, 0.3f, 0.9f, 1}, nullptr);
    SpriteDrawer* panel = sprite("panel", {0, -3, 1}, {5, 4}, {0.9f, 0.9f, 0.7f, 1}, nullptr);
    panel->sprite = {"white"};
    auto& label = scene.CreateObject("label").AddComponent<TextLabel>();
    label.gameObject().localPosition = {0, 1, 1};
    label.text = "7 berries";
    // Drawers under inactive objects, shown later by an object above them or by a move.
    SceneObject& grand = scene.CreateObject("grand");
    SceneObject& hiddenParent = scene.CreateObject("hidden parent", &grand);
    hiddenParent.SetActive(false);
    sprite("sleeper", {3, -6, 1}, {1, 1}, {0.9f, 0.2f, 0.6f, 1}, &hiddenParent);
    SpriteDrawer* moved =
        sprite("moved", {-3, -6, 1}, {1, 1}, {0.3f, 0.2f, 0.6f, 1}, &hiddenParent);
    // Something far off that moves every frame, so that every frame is drawn in part while the
    // drawers above keep their looks.
    SpriteDrawer* mover = sprite("mover", {-3.5f, -7, 3}, {0.5f, 0.5f}, {0, 0, 0, 1}, nullptr);

    struct Change {
        const char* what;
        std::function<void()> make;
    };
    const Change changes[] = {
        {"nothing but the mover", [] {}},
        {"another picture", [&] { box->sprite = {"white"}; }},
        {"another size",
         [&] {
             box->size = {1.5f, 0.5f};
         }},
        {"turned", [&] { box->gameObject().localRotation = 30; }},
        {"see-through", [&] { box->color.a = 0.4f; }},
        {"invisible", [&] { box->color.a = 0; }},
        {"visible again", [&] { box->color.a = 1; }},
        {"drawn under the box by its order alone", [&] { over->sortingOrder = -1; }},
        {"the parent moved", [&] { holder->gameObject().localPosition.x -= 0.5f; }},
        {"the parent grew",
         [&] {
             holder->gameObject().localScale = {1.5f, 1.5f, 1};
         }},
        {"the parent hidden", [&] { holder->gameObject().SetActive(false); }},
        {"the parent shown", [&] { holder->gameObject().SetActive(true); }},
        {"the child nearer than the box", [&] { child->sortingOrder = 3; }},
        {"the panel slid away", [&] { panel->gameObject().localPosition.x = 9; }},
        {"the panel back", [&] { panel->gameObject().localPosition.x = 0; }},
        {"the panel see-through", [&] { panel->color.a = 0.5f; }},
        {"new text", [&] { label.text = "8 berries"; }},
        {"recoloured text",
         [&] {
             label.color = {0.8f, 0.1f, 0.1f, 1};
         }},
        {"larger text", [&] { label.fontSize = 0.8f; }},
        {"text moved", [&] { label.gameObject().localPosition.y = 2; }},
        {"a hidden drawer's grandparent hidden", [&] { grand.SetActive(false); }},
        {"its parent shown", [&] { hiddenParent.SetActive(true); }},
        {"its grandparent shown", [&] { grand.SetActive(true); }},
        {"its parent hidden", [&] { hiddenParent.SetActive(false); }},
        {"a drawer moved out from under it", [&] { moved->gameObject().SetParent(&grand); }},
        {"a drawer gone", [&] { scene.DestroyImmediate(box->gameObject()); }},
    };
    RunFrame(scene, backend);
    int partial = 0;
    auto expectDrawnAsWhole = [&](const std::string& what) {
        ASSERT_TRUE(backend.LastFrameChanged()) << what;
        if (backend.LastRedrawnShare() >= 1) {
            return;
        }
        ++partial;
        const std::vector<std::uint8_t> drawn = backend.FramePixels();
        backend.RedrawNextFrame();
        backend.Draw(scene);
        const std::vector<std::uint8_t> whole = backend.FramePixels();
        ASSERT_EQ(drawn.size(), whole.size());
        std::size_t differing = 0;
        for (std::size_t i = 0; i < whole.size(); ++i) {
            differing += drawn[i] != whole[i] ? 1 : 0;
        }
        EXPECT_EQ(differing, 0u) << what;
    };
    for (const Change& change : changes) {
        change.make();
        // The change, then frames in which only the mover changes.
        for (int frame = 0; frame < 3; ++frame) {
            mover->gameObject().localPosition.x += 0.25f;
            RunFrame(scene, backend);
            expectDrawnAsWhole(std::string(change.what) + ", frame " + std::to_string(frame));
        }
    }
    // A see-through picture growing through many sizes over the rest lets go of the pictures
    // no frame has drawn lately: not of those the drawers it grows over are drawn from, whose
    // plans each frame takes over.
    // Its rows differ, so each size of it is kept whole.
    WritePicture("stripes", 16, 16, [](int x, int y) { return Rgb{y * 16, x * 16, 128}; });
    SpriteDrawer* grower = sprite("grower", {0, 0, 0}, {6, 10}, {1, 1, 1, 0.5f}, nullptr);
    grower->sprite = {"stripes"};
    for (int frame = 0; frame < 40; ++frame) {
        grower->size = {grower->size.x + 0.05f, grower->size.y + 0.1f};
        RunFrame(scene, backend);
    }
    grower->size.x -= 0.2f;
    RunFrame(scene, backend);
    expectDrawnAsWhole("after a picture grew over the rest");
    (void)under;
    EXPECT_GT(partial, 50);
}

}  // namespace
}  // namespace platform::testing
#endif
