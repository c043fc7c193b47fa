#ifdef BERRYKEEP_HAS_SDL
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/Tuning.h"
#include "game/persistence/Progress.h"
#include "platform/Camera.h"
#include "platform/Log.h"
#include "platform/sdl/SdlFixture.h"
#include "platform/store/SqlitePreferenceStore.h"
#include "support/PlayerData.h"
#include "support/ScopedEnv.h"
#include "support/ScriptRun.h"

namespace {

using platform::testing::Rgb;
using platform::testing::Shot;

// The desktop game drawn by SDL's offscreen driver, driven by a script; its screenshots are
// read back and sampled where the scene puts things.
class ScreenshotTest : public ::testing::Test {
protected:
    int play(const std::string& script, const std::string& dataDir) {
        const WindowlessSdl windowless;
        const std::string path = work.Path() + "/script.txt";
        std::ofstream(path) << script;
        const std::string command = std::string(BERRYKEEP_BINARY) + " --seed 4 --data-dir " +
                                    dataDir + " --script " + path + " > " + work.Path() +
                                    "/out.txt 2>&1";
        return WEXITSTATUS(std::system(command.c_str()));
    }

    // The pixel under a world point on the default 540 x 960 window, as the game's camera
    // maps it.
    Rgb at(const Shot& shot, float wx, float wy) const {
        platform::Camera camera;
        camera.orthographicSize = tuning.Number("camera/orthographicSize", 8);
        camera.aspect = tuning.Number("camera/aspect", 0.5625f);
        const platform::Vec3 position = tuning.Position("camera/position");
        camera.position = {position.x, position.y};
        const platform::Vec3 screen = camera.WorldToScreen({wx, wy, 0});
        return shot.At(static_cast<int>(std::lround(screen.x)),
                       static_cast<int>(std::lround(960 - screen.y)));
    }
    // A point on a board cell's top face, up and left of its centre, where the tutorial's hand
    // does not cover it.
    Rgb cell(const Shot& shot, int x, int y) const {
        return at(shot, 1.25f * x - 2.5f - 0.25f, 1.25f * y - 2.5f + boardY() + 0.2f);
    }
    float boardY() const { return tuning.Position("layout/board").y; }
    static int distance(Rgb a, Rgb b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }

    TempDir work;
    const Rgb background{250, 240, 222};
    const Tuning tuning = Tuning::Load(std::string(BERRYKEEP_SOURCE_ASSETS) + "/tuning.json");
};

TEST_F(ScreenshotTest, TheStartScreenAndTheFirstTutorialStep) {
    TempDir data;
    const std::string start = work.Path() + "/start.png";
    const std::string tutorial = work.Path() + "/tutorial.png";
    ASSERT_EQ(play("frames 30\nscreenshot " + start + "\nbutton start\nframes 60\nscreenshot " +
                       tutorial + "\n",
                   data.Path()),
              0);
    const Shot startShot(start);
    ASSERT_TRUE(startShot.Loaded());
    ASSERT_EQ(startShot.Width(), 540);
    // The start panel covers the board: no tile shows at the centre cell, and the title's dark
    // letters stand near the top.
    const Rgb panelAtCentre = cell(startShot, 2, 2);
    int darkTitlePixels = 0;
    for (int y = 100; y < 160; y += 4) {
        for (int x = 100; x < 440; x += 2) {
            const Rgb p = startShot.At(x, y);
            darkTitlePixels += p.r + p.g + p.b < 200 ? 1 : 0;
        }
    }
    EXPECT_GT(darkTitlePixels, 20);

    const Shot tutorialShot(tutorial);
    ASSERT_TRUE(tutorialShot.Loaded());
    // The tutorial's single tile stands at the centre; the cells around it are empty ground.
    EXPECT_GT(distance(cell(tutorialShot, 2, 2), background), 60);
    EXPECT_GT(distance(cell(tutorialShot, 2, 2), panelAtCentre), 60);
    EXPECT_LT(distance(cell(tutorialShot, 0, 0), background), 12);
    EXPECT_LT(distance(cell(tutorialShot, 4, 4), background), 12);
    // The hint box has flown in above the board with its dark text.
    int darkHintPixels = 0;
    for (int x = 120; x < 420; x += 2) {
        for (int y = 90; y < 170; y += 4) {
            const Rgb p = tutorialShot.At(x, y);
            darkHintPixels += p.r + p.g + p.b < 250 ? 1 : 0;
        }
    }
    EXPECT_GT(darkHintPixels, 40);
}

TEST_F(ScreenshotTest, AMidGameBoardAndTheExpandedMenu) {
    TempDir data;
    PreparePlayerPastTheTutorial(data.Path());
    const std::string board = work.Path() + "/board.png";
    const std::string menu = work.Path() + "/menu.png";
    ASSERT_EQ(play("button start\nframes 30\ntap 0 0\ntap 4 4\ntap 0 4\nframes 60\nscreenshot " +
                       board + "\nbutton menu\nframes 90\nscreenshot " + menu + "\n",
                   data.Path()),
              0);
    const Shot boardShot(board);
    ASSERT_TRUE(boardShot.Loaded());
    // Every cell of a default board holds a tile, and the tiles differ by what they are.
    for (int x = 0; x < 5; ++x) {
        for (int y = 0; y < 5; ++y) {
            EXPECT_GT(distance(cell(boardShot, x, y), background), 40) << x << "," << y;
        }
    }
    // The gap between two tiles shows the ground behind the board.
    EXPECT_LT(distance(at(boardShot, -1.875f, boardY() - 2.5f - 0.62f), background), 40);

    const Shot menuShot(menu);
    ASSERT_TRUE(menuShot.Loaded());
    // The expanded menu's panel covers the board.
    int covered = 0;
    for (int x = 0; x < 5; ++x) {
        covered += distance(cell(menuShot, x, 2), cell(boardShot, x, 2)) > 40 ? 1 : 0;
    }
    EXPECT_GE(covered, 4);
}

}  // namespace
#endif
