// The desktop game in windows of several shapes, drawn by SDL's offscreen driver: the portrait
// game stands whole in the middle of any window, and the rest of the window is the same paper.
// With BERRYKEEP_SHOTS=DIR the frames are also written there as PNG files to look at.
#ifdef BERRYKEEP_HAS_SDL
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdl/SdlBackend.h"
#include "support/DrawnBounds.h"
#include "support/GameFixture.h"
#include "support/ScopedEnv.h"

namespace {

struct WindowShape {
    int width;
    int height;
};

class WindowShapesTest : public GameFixture, public ::testing::WithParamInterface<WindowShape> {
protected:
    void SetUp() override {
        windowless_.emplace();
        sdl_ = std::make_unique<platform::SdlBackend>(
            BERRYKEEP_BUILD_ASSETS, platform::SdlOptions{.width = GetParam().width,
                                                         .height = GetParam().height,
                                                         .resizable = false,
                                                         .windowless = true});
        ASSERT_TRUE(sdl_->IsOpen());
    }
    void TearDown() override {
        scene.reset();
        sdl_.reset();
        windowless_.reset();
    }

    [[nodiscard]] platform::Camera window() const {
        platform::Camera camera = scene->camera;
        camera.screenWidth = static_cast<float>(sdl_->PixelWidth());
        camera.screenHeight = static_cast<float>(sdl_->PixelHeight());
        return camera;
    }

    // Draws the scene as it stands and checks that what it shows is whole on the screen.
    void expectWhole(const std::string& moment) {
        sdl_->RedrawNextFrame();
        sdl_->Draw(*scene);
        const platform::Camera camera = window();
        const platform::Camera::Viewport v = camera.View();
        const ScreenRect view{v.x, v.y, v.x + v.width, v.y + v.height};
        EXPECT_TRUE(view.Inside({0, 0, camera.screenWidth, camera.screenHeight}));
        for (const char* name :
             {"ScoreCaption", "InfoCurrentScore", "TurnCaption", "InfoCurrentTurn", "NumberParent",
              "TextBox", "CropInfo", "ButtonSkipTurn", "ButtonCommercial", "ButtonRestart",
              "ButtonMenu", "MenuExpanding", "FieldManager"}) {
            const platform::SceneObject* object = scene->FindObject(name);
            ASSERT_NE(object, nullptr) << name;
            const ScreenRect drawn = bounds.Whole(*object, camera);
            if (!drawn.Empty() && drawn.Overlaps(view)) {
                EXPECT_TRUE(drawn.Inside(view)) << moment << ": " << name << " " << drawn.Text()
                                                << " is cut off by the view " << view.Text();
            }
        }
        // Beside the view (and above and below it) the window is the background, all of it.
        const std::vector<std::uint8_t> pixels = sdl_->FramePixels();
        const int width = sdl_->PixelWidth();
        const int height = sdl_->PixelHeight();
        ASSERT_EQ(pixels.size(), static_cast<std::size_t>(width) * height * 4);
        const auto bg = platform::SdlBackend::kBackground;
        int off = 0;
        for (int y = 0; y < height; y += 3) {
            for (int x = 0; x < width; x += 3) {
                const float fromBottom = static_cast<float>(height - 1 - y) + 0.5f;
                if (x + 0.5f >= view.left - 1 && x + 0.5f <= view.right + 1 &&
                    fromBottom >= view.bottom - 1 && fromBottom <= view.top + 1) {
                    continue;
                }
                const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
                off += p[0] != bg.r || p[1] != bg.g || p[2] != bg.b ? 1 : 0;
            }
        }
        EXPECT_EQ(off, 0) << moment << ": pixels beside the view are not the background";
        // Nor does the view show where it ends: just inside each of its edges that stands in the
        // window, what is drawn there (the start screen's paper too) is the background.
        auto at = [&](int x, int y) {
            const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
            return std::abs(p[0] - bg.r) + std::abs(p[1] - bg.g) + std::abs(p[2] - bg.b);
        };
        int seam = 0;
        const int left = static_cast<int>(view.left) + 2;
        const int right = static_cast<int>(view.right) - 3;
        if (view.left >= 4 && view.right <= width - 4) {
            for (int y = 0; y < height; y += 5) {
                seam += (at(left, y) > 3 ? 1 : 0) + (at(right, y) > 3 ? 1 : 0);
            }
        }
        const int top = height - static_cast<int>(view.top) + 2;
        const int bottom = height - static_cast<int>(view.bottom) - 3;
        if (view.bottom >= 4 && view.top <= height - 4) {
            for (int x = 0; x < width; x += 5) {
                seam += (at(x, top) > 3 ? 1 : 0) + (at(x, bottom) > 3 ? 1 : 0);
            }
        }
        EXPECT_EQ(seam, 0) << moment << ": the view's edge shows against the window beside it";
        if (const char* dir = std::getenv("BERRYKEEP_SHOTS")) {
            const std::string file = std::string(dir) + "/" + std::to_string(width) + "x" +
                                     std::to_string(height) + "-" + moment + ".png";
            EXPECT_TRUE(sdl_->Screenshot(file));
        }
    }

    std::unique_ptr<platform::SdlBackend> sdl_;
    DrawnBounds bounds;

private:
    std::optional<WindowlessSdl> windowless_;
};

TEST_P(WindowShapesTest, ThePortraitGameStandsWholeInTheMiddleOfTheWindow) {
    ASSERT_TRUE(bounds.HasFont());
    // A returning player's start screen, then a new game from it.
    BuildReturningPlayer();
    scene->camera.screenWidth = static_cast<float>(sdl_->PixelWidth());
    scene->camera.screenHeight = static_cast<float>(sdl_->PixelHeight());
    Frame(30);
    expectWhole("start");
    StartDefaultGame();
    // The scene runs on the headless backend: it sees the window's size as the desktop's would.
    scene->camera.screenWidth = static_cast<float>(sdl_->PixelWidth());
    scene->camera.screenHeight = static_cast<float>(sdl_->PixelHeight());
    Frame(60);
    expectWhole("new-game");
    Tap(0, 0);
    Tap(4, 4);
    Manager().ShowHint("Awesome. Now stay alive\nas long as possible.");
    Frame(120);
    expectWhole("game");
    PressButton("menu");
    Frame(90);
    expectWhole("menu");
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowShapesTest,
                         ::testing::Values(WindowShape{540, 960}, WindowShape{768, 1024},
                                           WindowShape{1600, 900}, WindowShape{390, 844}),
                         [](const ::testing::TestParamInfo<WindowShape>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
#endif
