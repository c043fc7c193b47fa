#include <gtest/gtest.h>

#include "game/board/FieldBase.h"
#include "game/persistence/Progress.h"
#include "platform/AudioSource.h"
#include "platform/TextLabel.h"
#include "support/GameFixture.h"

namespace {

// Ground everywhere, a home of level 1 at (0, 0), 20 berries.
const std::string kBoard =
    "55"
    "21" +
    std::string(48, '0');

class GestureTest : public GameFixture {
protected:
    void SetUp() override {
        StartDefaultGame();
        LoadBoard(kBoard, 20);
        refusals = Manager().audioFieldNotUsable->PlayCount();
    }

    // Press at the cell's centre, move by (dx, dy) in steps, release there.
    void Drag(int x, int y, float dx, float dy, float* heldHeight = nullptr) {
        const platform::Vec3 at = parts.CellCentre(x, y);
        backend.PointerDown(*scene, at);
        Frame();
        for (int i = 1; i <= 4; ++i) {
            backend.PointerMove(*scene, {at.x + dx * i / 4, at.y + dy * i / 4, 0});
            Frame();
        }
        if (heldHeight != nullptr) {
            *heldHeight = Field(x, y)->CurrentHeight();
        }
        backend.PointerUp(*scene, {at.x + dx, at.y + dy, 0});
        Frame();
    }

    [[nodiscard]] std::string Cell(int x, int y) const {
        return Board().substr(2 + 2 * (x * 5 + y), 2);
    }
    [[nodiscard]] int Refusals() const {
        return Manager().audioFieldNotUsable->PlayCount() - refusals;
    }

    int refusals = 0;
};

TEST_F(GestureTest, AReleaseUpToZeroPointNineAboveThePressIsATapAndBeyondItAPull) {
    struct Case {
        float lift;
        const char* becomes;  // the cell (2, 2) after the gesture
        float heldHeight;     // the tile's height just before the release
    };
    const Case cases[] = {
        {0.5f, "10", 0.25f},  // a tap plants
        // Just under 0.9 is still a tap, which then ends above the tile's area and so does
        // nothing; just over it is a pull. (0.9 itself is not exact in floating point.)
        {0.899f, "00", 0.649f},
        {0.901f, "21", 0.651f},
        {1.0f, "21", 0.75f},  // a pull builds a home
        {1.6f, "21", 1.0f},   // the held tile stops at height 1
    };
    for (const Case& c : cases) {
        LoadBoard(kBoard, 20);
        float held = -1;
        Drag(2, 2, 0, c.lift, &held);
        EXPECT_EQ(Cell(2, 2), c.becomes) << "lift " << c.lift;
        EXPECT_NEAR(held, c.heldHeight, 1e-4) << "lift " << c.lift;
    }
}

TEST_F(GestureTest, APullCountsWhereverThePointerIsReleased) {
    Drag(2, 2, 2.5f, 1.2f);  // ends over another tile
    EXPECT_EQ(Cell(2, 2), "21");
    EXPECT_EQ(Cell(4, 2), "00");
}

// A slow phone can deliver a finger's press and most of its pull before the next frame: the
// press still counts where the finger went down, so the quick pull pulls the pressed tile
// instead of tapping the one the finger had reached.
TEST_F(GestureTest, APullThatMovesBeforeTheFirstFrameStillPullsThePressedTile) {
    const platform::Vec3 at = parts.CellCentre(2, 2);
    const platform::Vec3 above{at.x, at.y + 1.2f, 0};  // over (2, 3)
    backend.PointerDown(*scene, at);
    backend.PointerMove(*scene, above);
    Frame();
    Frame();
    backend.PointerUp(*scene, above);
    Frame();
    EXPECT_EQ(Cell(2, 2), "21");
    EXPECT_EQ(Cell(2, 3), "00");
    EXPECT_EQ(Refusals(), 0);
}

TEST_F(GestureTest, ATapReleasedOverAnotherTileOrAPressOffTheBoardDoesNothingSilently) {
    const int turns = Data().turns;
    Drag(2, 2, 1.25f, 0);   // sideways onto (3, 2)
    Drag(2, 2, 0, -1.25f);  // downwards onto (2, 1)
    const platform::Vec3 outside{6.5f, 0, 0};
    backend.PointerDown(*scene, outside);
    Frame();
    backend.PointerUp(*scene, outside);
    Frame();
    EXPECT_EQ(Board(), GameData::FieldsToString(GameData::StringToFields(kBoard)));
    EXPECT_EQ(Data().turns, turns);
    EXPECT_EQ(Refusals(), 0);
}

TEST_F(GestureTest, ARefusedActionPlaysTheRefusalAndEndsNoTurn) {
    LoadBoard(kBoard, 14);  // one berry short of a home
    const int turns = Data().turns;
    Pull(3, 3);
    EXPECT_EQ(Cell(3, 3), "00");
    EXPECT_EQ(Data().turns, turns);
    EXPECT_EQ(Refusals(), 1);
    // A sideways drag that ends back on the pressed tile is a tap after all.
    Drag(3, 3, 0.3f, 0);
    EXPECT_EQ(Cell(3, 3), "10");
    EXPECT_EQ(Data().turns, turns + 1);
}

TEST_F(GestureTest, TheTurnCycleCountsTheTurnSavesTheGameAndPlaysTheClick) {
    const int clicks = Manager().audioFieldTap->PlayCount();
    const int turns = Data().turns;
    store.SetString(Progress::string_continueGameState, "");
    Tap(1, 1);
    EXPECT_EQ(Data().turns, turns + 1);
    EXPECT_EQ(Manager().audioFieldTap->PlayCount(), clicks + 1);
    // Every turn saves the game as it stands after the turn.
    EXPECT_EQ(store.GetString(Progress::string_continueGameState), Board());
    EXPECT_EQ(store.GetInt(Progress::string_continueTurns), turns + 1);
    EXPECT_EQ(parts.turnLabel->text, std::to_string(turns + 1));
}

}  // namespace
