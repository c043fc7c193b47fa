#ifdef BERRYKEEP_HAS_SDL
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/sdl/SdlBackend.h"
#include "support/GameFixture.h"
#include "support/ScopedEnv.h"

namespace {

const std::string kTable = std::string(BERRYKEEP_SOURCE_ASSETS) + "/sprites/predecoded-sizes.txt";

// The sizes the desktop build pre-decodes pictures at, by name.
std::map<std::string, std::pair<int, int>> readTable() {
    std::map<std::string, std::pair<int, int>> table;
    std::ifstream in(kTable);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string name;
        int width = 0, height = 0;
        if (line.empty() || line[0] == '#' || !(words >> name >> width >> height)) {
            continue;
        }
        table[name] = {width, height};
    }
    return table;
}

std::pair<int, int> pngSize(const std::string& name) {
    int width = 0, height = 0, channels = 0;
    const std::string png = std::string(BERRYKEEP_BUILD_ASSETS) + "/sprites/" + name + ".png";
    if (stbi_info(png.c_str(), &width, &height, &channels) == 0) {
        return {0, 0};
    }
    return {width, height};
}

// Every sprite with the smallest size of its own shape that covers what was made of it; 0 0
// for one never made.
void writeTable(const std::map<std::string, std::pair<int, int>, std::less<>>& made) {
    std::ofstream out(kTable);
    out << "# NAME WIDTH HEIGHT: the size the desktop build pre-decodes a picture at, the\n"
           "# smallest that covers every size the default 540 x 960 window draws it at (larger\n"
           "# than its PNG only when drawn so in its own shape); 0 0 for one that window never\n"
           "# drew, which is read from its PNG when it is. Written by\n"
           "# BERRYKEEP_WRITE_PREDECODED_SIZES=1 build/tests/berrykeep_tests\n"
           "#     --gtest_filter='PredecodedSizes*'\n";
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(BERRYKEEP_BUILD_ASSETS) / "sprites")) {
        if (entry.path().extension() == ".png") {
            names.push_back(entry.path().stem().string());
        }
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const auto [width, height] = pngSize(name);
        const auto it = made.find(name);
        if (it == made.end() || width == 0 || height == 0) {
            out << name << " 0 0\n";
            continue;
        }
        const auto [drawnWidth, drawnHeight] = it->second;
        double zoom = std::max(static_cast<double>(drawnWidth) / width,
                               static_cast<double>(drawnHeight) / height);
        // Drawn larger in its own shape (the start screen's berry), it is rendered at that size
        // and so drawn sharper than scaled up from the PNG; stretched out of shape (a panel
        // behind the whole screen) it stays at the PNG's size, which is all a stretch shows.
        const double shape = static_cast<double>(drawnWidth) * height / (drawnHeight * width);
        if (zoom > 1 && std::fabs(shape - 1) > 0.05) {
            zoom = 1;
        }
        out << name << ' ' << static_cast<int>(std::ceil(width * zoom)) << ' '
            << static_cast<int>(std::ceil(height * zoom)) << '\n';
    }
}

// The real game drawn in the default window, as the desktop draws it: the start screen, a
// default game played on, the menu, a board of every kind of tile and the game lost. Every
// picture made must fit in its pre-decoded copy, or the start reads PNGs it need not.
// BERRYKEEP_WRITE_PREDECODED_SIZES=1 writes the table from what this run made instead.
class PredecodedSizesTest : public GameFixture {
protected:
    void SetUp() override {
        driver_.emplace_back(std::make_unique<ScopedEnv>("SDL_VIDEODRIVER", "offscreen"));
        driver_.emplace_back(std::make_unique<ScopedEnv>("SDL_AUDIODRIVER", "dummy"));
        sdl_ = std::make_unique<platform::SdlBackend>(BERRYKEEP_BUILD_ASSETS,
                                                      platform::SdlOptions{.windowless = true});
        ASSERT_TRUE(sdl_->IsOpen());
        afterFrame = [this] { sdl_->Draw(*scene); };
    }
    void TearDown() override {
        afterFrame = nullptr;
        scene.reset();
        sdl_.reset();
        driver_.clear();
    }

    std::vector<std::unique_ptr<ScopedEnv>> driver_;
    std::unique_ptr<platform::SdlBackend> sdl_;
};

TEST_F(PredecodedSizesTest, EveryPictureTheDefaultWindowDrawsFitsItsPredecodedCopy) {
    Build();
    Frame(90);
    StartDefaultGame();
    Frame(60);
    for (int i = 0; i < 25; ++i) {
        Tap(i % 5, (i * 2) % 5);
        Frame(30);
    }
    Pull(2, 2);
    Frame(60);
    PressButton("menu");
    Frame(60);
    PressButton("menu");
    Frame(60);
    // Crops, homes, monsters and chests of every level on one board, then a turn on it.
    const std::string kinds[] = {"10", "11", "12", "13", "21", "22", "23", "24", "30",
                                 "31", "32", "33", "40", "41", "00", "01", "02", "03"};
    std::string board = "55";
    for (int i = 0; i < 25; ++i) {
        board += kinds[static_cast<std::size_t>(i) % std::size(kinds)];
    }
    LoadBoard(board, 200);
    Frame(60);
    Tap(4, 4);
    Frame(120);
    // The game lost: only monsters left.
    std::string lost = "55";
    for (int i = 0; i < 25; ++i) {
        lost += i == 0 ? "31" : "30";
    }
    LoadBoard(lost, 0);
    Frame(30);
    Tap(1, 1);
    Frame(240);

    const auto& made = sdl_->Textures()->LargestMade();
    ASSERT_GT(made.size(), 20u);
    if (std::getenv("BERRYKEEP_WRITE_PREDECODED_SIZES") != nullptr) {
        writeTable(made);
        return;
    }
    const auto table = readTable();
    ASSERT_FALSE(table.empty()) << kTable;
    for (const auto& [name, size] : made) {
        const auto it = table.find(name);
        const std::pair<int, int> png = pngSize(name);
        if (it == table.end() || it->second == png) {
            continue;  // pre-decoded at its PNG's size
        }
        EXPECT_TRUE(size.first <= it->second.first && size.second <= it->second.second)
            << name << " is drawn at " << size.first << " x " << size.second
            << " in the default window, larger than its pre-decoded " << it->second.first << " x "
            << it->second.second << " (" << kTable << ")";
    }
}

}  // namespace
#endif
