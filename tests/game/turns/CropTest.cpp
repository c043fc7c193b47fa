// A crop from planting to harvest.
#include "game/turns/TurnFixture.h"

namespace {

class CropTest : public TurnFixture {
protected:
    // The cell at (2, 2) is number 2 * 5 + 2 = 12, after two leading characters, so it starts at
    // offset 26.
    [[nodiscard]] std::string Centre() const { return Board().substr(2 + 2 * 12, 2); }
};

TEST_F(CropTest, GrowsOneStagePerTurnAndYieldsFromTheFifthTurnEnd) {
    LoadPicture({". . . . 21", ". . . . .", ". . . . .", ". . . . .", ". . . . ."}, 0, 5);
    Tap(2, 2);  // turn N
    EXPECT_EQ(Centre(), "10");

    // The crop turns ripe at the end of turn N+3 but pays nothing then; its first berry comes one
    // turn end later, at N+4.
    const struct {
        const char* cell;
        int berries;
    } after[] = {{"11", 0}, {"12", 0}, {"13", 0}, {"13", 1}, {"13", 2}};
    for (int i = 0; i < 5; ++i) {
        if (i == 1) {
            // Not ripe yet at turn N+2: the pull is refused and ends no turn.
            const int turns = Data().turns;
            Pull(2, 2);
            EXPECT_EQ(Data().turns, turns);
        }
        ResolveTurn();
        EXPECT_EQ(Centre(), after[i].cell) << "end of turn N+" << i + 1;
        EXPECT_EQ(Data().crops, after[i].berries) << "end of turn N+" << i + 1;
    }
}

TEST_F(CropTest, HarvestingGivesFiveAndNoYieldThatTurn) {
    LoadPicture({". . . . 21", ". . . . .", ". . 13 . .", ". . . . .", ". . . . ."}, 0, 5);
    // Called directly, without a pull's turn end, so the five berries show before ResolveTurn();
    // the tile is ground by then and yields nothing.
    ASSERT_TRUE(Field(2, 2)->ActionRaise());
    EXPECT_EQ(Centre(), "00");
    EXPECT_EQ(Data().crops, 5);
    ResolveTurn();
    EXPECT_EQ(Data().crops, 5);
    EXPECT_EQ(Centre(), "00");
}

}  // namespace
