#ifdef BERRYKEEP_HAS_SDL
#include "SdlFixture.h"
#include "platform/SpriteDrawer.h"
#include "platform/TextLabel.h"

#include <chrono>
#include <thread>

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

}  // namespace
}  // namespace platform::testing
#endif
