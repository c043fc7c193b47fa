#pragma once

#ifdef BERRYKEEP_HAS_SDL

#include <SDL.h>
#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/Scene.h"
#include "platform/sdl/SdlBackend.h"
#include "support/ScopedEnv.h"

namespace platform::testing {

struct Rgb {
    int r, g, b;
};

inline Rgb FromBackend(SdlBackend::Rgb c) {
    return {c.r, c.g, c.b};
}

inline ::testing::AssertionResult Near(Rgb actual, Rgb expected, int tolerance = 3) {
    if (std::abs(actual.r - expected.r) <= tolerance &&
        std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "got (" << actual.r << ", " << actual.g << ", " << actual.b << "), wanted ("
           << expected.r << ", " << expected.g << ", " << expected.b << ")";
}

// A screenshot read back from its PNG file; pixels counted from the top left.
class Shot {
public:
    explicit Shot(const std::string& path) {
        int channels = 0;
        pixels_ = stbi_load(path.c_str(), &width_, &height_, &channels, 4);
    }
    ~Shot() { stbi_image_free(pixels_); }
    Shot(const Shot&) = delete;
    Shot& operator=(const Shot&) = delete;

    [[nodiscard]] bool Loaded() const { return pixels_ != nullptr; }
    [[nodiscard]] int Width() const { return width_; }
    [[nodiscard]] int Height() const { return height_; }
    [[nodiscard]] Rgb At(int x, int y) const {
        const stbi_uc* p = pixels_ + (static_cast<std::size_t>(y) * width_ + x) * 4;
        return {p[0], p[1], p[2]};
    }

private:
    stbi_uc* pixels_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

// Real frames on SDL's offscreen driver with the dummy audio driver, and an assets folder of
// small pictures made for the test.
class SdlBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        windowless_.emplace();
        assets_ = std::filesystem::temp_directory_path() /
                  ("berrykeep-sdl-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(assets_);
        std::filesystem::create_directories(assets_ / "sprites");
        std::filesystem::create_directories(assets_ / "sounds");
        WritePicture("white", 8, 8, [](int, int) { return Rgb{255, 255, 255}; });
        // Red on the left half, blue on the right: shows which way it was turned or flipped.
        WritePicture("halves", 16, 16, [](int x, int) {
            return x < 8 ? Rgb{255, 0, 0} : Rgb{0, 0, 255};
        });
    }

    void TearDown() override {
        backend_.reset();
        windowless_.reset();
        std::filesystem::remove_all(assets_);
    }

    SdlBackend& Open(SdlOptions options = {}) {
        backend_.reset();  // one backend at a time, as in the app
        backend_ = std::make_unique<SdlBackend>(assets_.string(), options);
        return *backend_;
    }

    // Runs one real frame and reads it back.
    std::unique_ptr<Shot> Frame(Scene& scene) {
        RunFrame(scene, *backend_);
        return Screenshot();
    }
    // One real frame `seconds` long, whatever the backend's step.
    std::unique_ptr<Shot> Frame(Scene& scene, float seconds) {
        (void)backend_->BeginFrame(scene);
        scene.RunFrame(seconds, [&] { backend_->Draw(scene); });
        return Screenshot();
    }

    std::unique_ptr<Shot> Screenshot() {
        const std::string path = (assets_ / "shot.png").string();
        EXPECT_TRUE(backend_->Screenshot(path));
        auto shot = std::make_unique<Shot>(path);
        EXPECT_TRUE(shot->Loaded());
        return shot;
    }

    template <class Paint>
    void WritePicture(const std::string& name, int width, int height, Paint paint) {
        std::vector<Uint8> pixels(static_cast<std::size_t>(width) * height * 4);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const Rgb c = paint(x, y);
                Uint8* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
                p[0] = static_cast<Uint8>(c.r);
                p[1] = static_cast<Uint8>(c.g);
                p[2] = static_cast<Uint8>(c.b);
                p[3] = 255;
            }
        }
        const std::string path = (assets_ / "sprites" / (name + ".png")).string();
        ASSERT_NE(stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4), 0);
    }

    // One of the game's own sounds (as the build made it) under another name.
    void CopySound(const std::string& name, const std::string& from) {
        std::filesystem::copy_file(
            std::filesystem::path(BERRYKEEP_BUILD_ASSETS) / "sounds" / (from + ".ogg"),
            assets_ / "sounds" / (name + ".ogg"),
            std::filesystem::copy_options::overwrite_existing);
    }

    std::filesystem::path assets_;
    std::unique_ptr<SdlBackend> backend_;

private:
    std::optional<WindowlessSdl> windowless_;
};

}  // namespace platform::testing

#endif  // BERRYKEEP_HAS_SDL
