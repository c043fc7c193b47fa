// Homes: building and upgrading them by a pull, and the range overlay they draw.
#include <array>

#include "game/turns/HumanArea.h"
#include "game/turns/TurnFixture.h"
#include "platform/AudioSource.h"

namespace {

class HomeTest : public TurnFixture {
protected:
    // Cells are stored column by column, two characters each, after two leading characters: (1, 1)
    // is number 6 and starts at offset 14.
    [[nodiscard]] std::string Cell(int x, int y) const {
        return Board().substr(static_cast<std::size_t>(2 + 2 * (x * 5 + y)), 2);
    }
    [[nodiscard]] int Refusals() const { return Manager().audioFieldNotUsable->PlayCount(); }
};

TEST_F(HomeTest, UpgradingToACastleCostsFifteenBerriesAndCountsTheCastle) {
    LoadPicture({". . . . .", ". . . . .", ". . 22 . .", ". . . . .", ". . . . ."}, 15, 5);
    Pull(2, 2);
    EXPECT_EQ(Cell(2, 2), "23");
    EXPECT_EQ(Data().crops, 0);
    EXPECT_EQ(Data().score, 15 + 3) << "the price, then the castle's own score";
    EXPECT_EQ(Data().castleBuilt, 1);
    EXPECT_TRUE(log.Contains("BAR: CastleBuilt++"));
}

TEST_F(HomeTest, RefusedUpgradesEndNoTurn) {
    // One berry short on a home that could be upgraded, then plenty of berries on a home with no
    // level above it, so each reason for refusal is tested alone.
    const struct {
        const char* name;
        const char* home;
        int berries;
    } cases[] = {{"fourteen berries", "21", 14}, {"a castle is the top level", "23", 50}};
    for (const auto& c : cases) {
        LoadPicture({". . . . .", ". . . . .", std::string(". . ") + c.home + " . .", ". . . . .",
                     ". . . . ."},
                    c.berries, 5);
        // Read after LoadPicture(), so each case counts just its own refusal.
        const int refused = Refusals();
        Pull(2, 2);
        EXPECT_EQ(Cell(2, 2), c.home) << c.name;
        EXPECT_EQ(Data().turns, 1) << c.name;
        EXPECT_EQ(Data().crops, c.berries) << c.name;
        EXPECT_EQ(Refusals(), refused + 1) << c.name;
    }
}

TEST_F(HomeTest, BuildingOnGroundNeedsFifteenBerries) {
    LoadPicture({". . . . 21", ". . . . .", ". . . . .", ". . . . .", ". . . . ."}, 14, 5);
    Pull(2, 2);
    EXPECT_EQ(Cell(2, 2), "00");
    EXPECT_EQ(Data().turns, 1);

    // The refused pull ended no turn and left the ground as it was, so the same board serves again
    // once the berries reach the price.
    Data().crops = 15;
    Pull(2, 2);
    EXPECT_EQ(Cell(2, 2), "21");
    EXPECT_EQ(Data().crops, 0);
    EXPECT_EQ(Data().score, 15 + 1 + 1) << "the price, then both homes score";
}

TEST_F(HomeTest, PlantingIsFreeButAMarkedTileRefusesBothGestures) {
    LoadPicture({". . . . 21", ". . . . .", ". . 01 . .", ". . . . .", ". . . . ."}, 0, 5);
    const int refused = Refusals();
    Tap(2, 2);
    Pull(2, 2);
    EXPECT_EQ(Refusals(), refused + 2);
    EXPECT_EQ(Data().turns, 1);

    Tap(1, 1);
    EXPECT_EQ(Cell(1, 1), "10") << "planted, and grown to stage 0 by the end of the turn";
    EXPECT_EQ(Data().score, 1) << "planting scores nothing; the home scores 1";
    EXPECT_EQ(Data().crops, 0);
}

// A board and the overlay entries expected in its cells, x running from the left and y from the
// bottom. Uncovered cells and a home's own cell show entry 0.
struct Overlay {
    const char* name;
    std::vector<std::string> board;
    std::vector<std::array<int, 3>> shown;  // x, y, entry
    bool onlyListed = false;                // otherwise every other cell shows entry 0
};

void PrintTo(const Overlay& c, std::ostream* out) {
    *out << c.name;
}

// The entry depends on which sides of a cell join the next one. Along the castle's left arm the
// far cell (0, 2) gets 3, the middle (1, 2) gets 9 and (2, 2), next to the castle, gets 1, while
// (4, 2), alone between the castle and the board's edge, gets 15 like a level-1 home's neighbour.
// In the last board the arms of two castles meet at (0, 0) as a corner, 6, and cross at (2, 2),
// 16.
const Overlay kOverlays[] = {
    {"a level-1 home covers its four neighbours, each on its own",
     {". . . . .", ". . . . .", ". . 21 . .", ". . . . .", ". . . . ."},
     {{1, 2, 15}, {2, 3, 15}, {3, 2, 15}, {2, 1, 15}}},
    {"a level-2 home joins the cells of each arm",
     {". . . . .", ". . . . .", ". . 22 . .", ". . . . .", ". . . . ."},
     {{1, 2, 1}, {0, 2, 3}, {2, 3, 2}, {2, 4, 4}, {3, 2, 3}, {4, 2, 1}, {2, 1, 4}, {2, 0, 2}}},
    {"a castle's arm runs through its neighbour's cell",
     {". . . . .", ". . . . .", ". . . 23 .", ". . . . .", ". . . . ."},
     {{0, 2, 3}, {1, 2, 9}, {2, 2, 1}, {4, 2, 15}, {3, 3, 2}, {3, 4, 4}, {3, 1, 4}, {3, 0, 2}}},
    {"a cell covered from all four sides has its own shape, not the left-and-right one",
     {". . . . .", ". . . . .", "23 . . . .", ". . . . .", ". . 23 . ."},
     {{2, 2, 16}, {1, 2, 3}, {2, 1, 2}, {2, 3, 4}, {3, 2, 1}, {0, 0, 6}, {1, 0, 1}, {0, 1, 4}},
     true},
};

class OverlayTest : public TurnFixture, public ::testing::WithParamInterface<Overlay> {};

TEST_P(OverlayTest, EachCellShowsOneEntry) {
    const Overlay& c = GetParam();
    LoadPicture(c.board);
    // Cells not listed stay 0 here, and the second loop then checks that they show nothing. With
    // onlyListed that loop is skipped, as the crossing board also covers cells it does not list,
    // such as (0, 4).
    int expected[5][5] = {};
    for (const auto& cell : c.shown) {
        expected[cell[0]][cell[1]] = cell[2];
        EXPECT_EQ(OverlayEntry(cell[0], cell[1]), cell[2])
            << c.name << " at " << cell[0] << "," << cell[1];
    }
    for (int x = 0; x < 5 && !c.onlyListed; ++x) {
        for (int y = 0; y < 5; ++y) {
            EXPECT_EQ(OverlayEntry(x, y), expected[x][y]) << c.name << " at " << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Homes, OverlayTest, ::testing::ValuesIn(kOverlays));

TEST(HumanAreaTest, ComparingFlagLists) {
    const std::vector<bool> a{true, false, true, false};
    const std::vector<bool> same{true, false, true, false};
    const std::vector<bool> other{true, false, false, false};
    const std::vector<bool> shorter{true, false, true};
    const std::vector<bool> none;
    EXPECT_TRUE(HumanArea::IsCopyTo(&a, &same));
    EXPECT_FALSE(HumanArea::IsCopyTo(&a, &other));
    EXPECT_FALSE(HumanArea::IsCopyTo(&a, &shorter));
    // A null on one side is not a copy of a real list, while an empty list does equal itself.
    EXPECT_FALSE(HumanArea::IsCopyTo(&a, nullptr));
    EXPECT_FALSE(HumanArea::IsCopyTo(nullptr, &a));
    EXPECT_TRUE(HumanArea::IsCopyTo(&none, &none));
    // A covered cell whose flags are not four long matches no shape.
    EXPECT_EQ(HumanArea::ChooseEntry(1, shorter), 0);
    // A cell that is not covered shows entry 0 even with four flags given.
    EXPECT_EQ(HumanArea::ChooseEntry(0, a), 0);
}

}  // namespace
