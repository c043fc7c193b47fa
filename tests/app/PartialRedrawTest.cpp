#ifdef BERRYKEEP_HAS_SDL
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdl/SdlBackend.h"
#include "support/GameFixture.h"
#include "support/ScopedEnv.h"

namespace {

// The real game scene, played on the headless backend and drawn after every frame by the
// desktop backend in SDL's offscreen window, as the game draws it: only where something changed.
class PartialRedrawTest : public GameFixture {
protected:
    void SetUp() override {
        windowless_.emplace();
        sdl_ = std::make_unique<platform::SdlBackend>(BERRYKEEP_BUILD_ASSETS,
                                                      platform::SdlOptions{.windowless = true});
        ASSERT_TRUE(sdl_->IsOpen());
        afterFrame = [this] { check(); };
    }
    void TearDown() override {
        afterFrame = nullptr;
        scene.reset();
        sdl_.reset();
        windowless_.reset();
    }

    // Every drawn frame must equal the same frame drawn whole.
    void check() {
        sdl_->Draw(*scene);
        if (!sdl_->LastFrameChanged()) {
            return;
        }
        ++drawn_;
        const float share = sdl_->LastRedrawnShare();
        if (share >= 1) {
            return;
        }
        ++partial_;
        redrawnShares_ += share;
        const std::vector<std::uint8_t> partial = sdl_->FramePixels();
        sdl_->RedrawNextFrame();
        sdl_->Draw(*scene);
        const std::vector<std::uint8_t> whole = sdl_->FramePixels();
        ASSERT_EQ(partial.size(), whole.size());
        std::size_t differing = 0, first = 0;
        for (std::size_t i = 0; i < whole.size(); i += 4) {
            if (partial[i] != whole[i] || partial[i + 1] != whole[i + 1] ||
                partial[i + 2] != whole[i + 2]) {
                if (differing++ == 0) {
                    first = i / 4;
                }
            }
        }
        const int width = sdl_->PixelWidth();
        EXPECT_EQ(differing, 0u) << "frame " << scene->time.frameCount << ": " << differing
                                 << " pixels differ, the first at (" << first % width << ", "
                                 << first / width << "), " << share * 100 << " % redrawn";
    }

    std::unique_ptr<platform::SdlBackend> sdl_;
    int drawn_ = 0;
    int partial_ = 0;
    float redrawnShares_ = 0;

private:
    std::optional<WindowlessSdl> windowless_;
};

// A game played through its moves, the menu opened and closed and the board played on: the
// frames drawn in part (tiles changing, popups, particles, berries flying, panels sliding) are
// pixel for pixel the frames drawn whole.
TEST_F(PartialRedrawTest, APartlyRedrawnFrameIsTheWholeFrame) {
    StartDefaultGame();
    Frame(60);
    const std::pair<int, int> moves[] = {{2, 2}, {1, 1}, {3, 3}, {0, 4}, {4, 0}, {2, 0}};
    for (const auto& [x, y] : moves) {
        Tap(x, y);
        Frame(40);
    }
    Pull(2, 2);
    Frame(90);
    PressButton("menu");
    Frame(60);
    PressButton("menu");
    Frame(60);
    Pull(1, 1);
    Frame(120);
    EXPECT_GT(drawn_, 100);
    // Most frames change little of the screen.
    EXPECT_GT(partial_, drawn_ / 2);
    EXPECT_LT(redrawnShares_ / static_cast<float>(partial_), 0.3f);
}

}  // namespace
#endif
