#ifdef BERRYKEEP_HAS_SDL
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdl/SdlBackend.h"
#include "support/GameFixture.h"
#include "support/ScopedEnv.h"
#include "support/XvfbScreen.h"

// Mesa's drivers leave some memory behind when they are unloaded, and then nothing names them
// in the leak report: leaks are not looked for while the OpenGL window is open. The same game
// is played with them looked for on the software renderer.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define BERRYKEEP_LEAKS_CHECKED 1
#endif
#endif

namespace {

void setLeaksChecked(bool checked) {
#ifdef BERRYKEEP_LEAKS_CHECKED
    if (checked) {
        __lsan_enable();
    } else {
        __lsan_disable();
    }
#else
    (void)checked;
#endif
}

// The real game scene, played on the headless backend and drawn after every frame by the
// desktop backend, as the game draws it: only where something changed. Every frame drawn in
// part is then drawn again whole, and the two must look the same.
class PartialRedrawTest : public GameFixture {
protected:
    void TearDown() override {
        afterFrame = nullptr;
        scene.reset();
        sdl_.reset();
        environment_.clear();
        if (xvfb_ != nullptr) {
            xvfb_.reset();
            setLeaksChecked(true);
        }
    }

    // SDL's offscreen window and its software renderer, whose window surface keeps the frame
    // across a present; the frame is read from it.
    void OpenSoftware() {
        set("SDL_VIDEODRIVER", "offscreen");
        set("SDL_AUDIODRIVER", "dummy");
        open(platform::SdlOptions{.windowless = true});
        read_ = [this] { return sdl_->FramePixels(); };
    }

    // A real X11 window on a display of the test's own, drawn by SDL's OpenGL renderer (Mesa),
    // which keeps nothing across a present; the frame is read from the display, as shown.
    void OpenOpenGl() {
        OpenX11("opengl");
        // Linear filtering of scaled pictures may round a shade apart where a cut falls.
        tolerance_ = 2;
    }

    // The same window drawn by SDL's software renderer on the window's own pixels, which are
    // put on the display (X's shared memory, not through OpenGL) only where a frame changed:
    // what the display shows must still be the whole frame.
    void OpenX11Software() {
        set("SDL_FRAMEBUFFER_ACCELERATION", "0");
        OpenX11("software");
    }

    // A returning player's game: the top panel sliding in, taps and pulls with their popups,
    // particles and flying berries, the menu opened and closed, the board played on.
    void PlayAndCheck() {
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

private:
    void set(const char* name, const char* value) {
        environment_.push_back(std::make_unique<ScopedEnv>(name, value));
    }

    void open(platform::SdlOptions options) {
        sdl_ = std::make_unique<platform::SdlBackend>(BERRYKEEP_BUILD_ASSETS, options);
        ASSERT_TRUE(sdl_->IsOpen());
        afterFrame = [this] { check(); };
    }

    void OpenX11(const char* renderer) {
        setLeaksChecked(false);
        xvfb_ = std::make_unique<XvfbScreen>();
        ASSERT_FALSE(xvfb_->DisplayName().empty()) << xvfb_->Failure();
        set("DISPLAY", xvfb_->DisplayName().c_str());
        set("SDL_VIDEODRIVER", "x11");
        set("SDL_RENDER_DRIVER", renderer);
        set("SDL_AUDIODRIVER", "dummy");
        open(platform::SdlOptions{.vsync = false});
        ASSERT_EQ(sdl_->RendererName(), renderer);
        read_ = [this] {
            int width = 0, height = 0;
            std::vector<std::uint8_t> shown =
                XvfbScreen::WindowPixels(sdl_->Window(), width, height);
            EXPECT_EQ(width, sdl_->PixelWidth());
            EXPECT_EQ(height, sdl_->PixelHeight());
            return shown;
        };
    }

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
        const std::vector<std::uint8_t> partial = read_();
        sdl_->RedrawNextFrame();
        sdl_->Draw(*scene);
        const std::vector<std::uint8_t> whole = read_();
        ASSERT_EQ(partial.size(), whole.size());
        ASSERT_FALSE(whole.empty());
        std::size_t differing = 0, first = 0;
        int most = 0;
        for (std::size_t i = 0; i < whole.size(); i += 4) {
            int difference = 0;
            for (std::size_t c = 0; c < 3; ++c) {
                difference = std::max(difference, std::abs(partial[i + c] - whole[i + c]));
            }
            if (difference > tolerance_ && differing++ == 0) {
                first = i / 4;
            }
            most = std::max(most, difference);
        }
        const int width = sdl_->PixelWidth();
        EXPECT_EQ(differing, 0u) << "frame " << scene->time.frameCount << ": " << differing
                                 << " pixels differ by more than " << tolerance_ << " (at most "
                                 << most << "), the first at (" << first % width << ", "
                                 << first / width << "), " << share * 100 << " % redrawn";
    }

    std::unique_ptr<XvfbScreen> xvfb_;
    std::vector<std::unique_ptr<ScopedEnv>> environment_;
    std::unique_ptr<platform::SdlBackend> sdl_;
    std::function<std::vector<std::uint8_t>()> read_;
    int tolerance_ = 0;
    int drawn_ = 0;
    int partial_ = 0;
    float redrawnShares_ = 0;
};

TEST_F(PartialRedrawTest, OnTheSoftwareRendererAPartlyRedrawnFrameIsTheWholeFrame) {
    OpenSoftware();
    if (!HasFatalFailure()) {
        PlayAndCheck();
    }
}

TEST_F(PartialRedrawTest, OnX11TheSoftwareRendererShowsOnlyWhatChangedAndTheWholeFrameIsShown) {
    OpenX11Software();
    if (!HasFatalFailure()) {
        PlayAndCheck();
    }
}

TEST_F(PartialRedrawTest, OnOpenGlTheWindowShowsAPartlyRedrawnFrameAsTheWholeFrame) {
    OpenOpenGl();
    if (!HasFatalFailure()) {
        PlayAndCheck();
    }
}

}  // namespace
#endif
