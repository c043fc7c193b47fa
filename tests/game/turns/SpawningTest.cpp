// Monster sites and chests placed at the end of a turn, and the balance that weighs them.
#include <cmath>

#include "game/turns/TurnFixture.h"
#include "platform/Random.h"

namespace {

// Seeds whose first real draw over 0..100 is exactly 95, and the next number above it.
constexpr std::uint64_t kRollOf95 = 85101385;
constexpr std::uint64_t kRollJustAbove95 = 6673225;

class SpawningTest : public TurnFixture {
protected:
    [[nodiscard]] int Count(char kind, bool markedOnly = false) const {
        const std::string board = Board();
        int count = 0;
        for (std::size_t i = 2; i + 1 < board.size(); i += 2) {
            if (board[i] == kind && (!markedOnly || board[i + 1] != '0')) {
                ++count;
            }
        }
        return count;
    }
    [[nodiscard]] static float FirstRoll(std::uint64_t seed) {
        platform::Random::Seed(seed);
        return platform::Random::Range(0.0f, 100.0f);
    }
};

TEST_F(SpawningTest, ANewDefaultGameStartsAtMinus925) {
    StartDefaultGame();
    Manager().StartNewGame();
    ASSERT_EQ(Data().crops, 50);
    EXPECT_FLOAT_EQ(Manager().GetCurrentDifficulty(), -925.0f);
}

TEST_F(SpawningTest, EveryKindWeighsIntoTheBalance) {
    // Monster 3 (800), home 1 (-200), ripe crop (-40), young crop (-10), marker 2 (2), chest (0),
    // and 10 berries (-5).
    LoadPicture({"02 . . . .", "10 . . . .", "13 . . . .", "21 . . . .", "33 40 . . ."}, 10);
    EXPECT_FLOAT_EQ(Manager().GetCurrentDifficulty(), 547.0f);
}

TEST_F(SpawningTest, NoMonsterSiteDuringAFreeTurn) {
    LoadPicture({". . . . .", ". . . . .", ". . . . .", ". . . . .", "21 . . . ."}, 50, 1);
    Manager().AdvanceToNextTurn();
    EXPECT_EQ(Count('0', true), 0) << BoardPicture();
    EXPECT_EQ(Data().freeTurns, 0);

    // The free turn is used up; while the player holds the balance a site starts every turn.
    ASSERT_LE(Manager().GetCurrentDifficulty(), 0.0f);
    Manager().AdvanceToNextTurn();
    EXPECT_EQ(Count('0', true), 1) << BoardPicture();
}

TEST_F(SpawningTest, ABalanceOfExactlyZeroStartsASiteForSure) {
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        // A level-1 home (-200) against a strength-0 monster (200), out of each other's reach.
        LoadPicture({". . . . 30", ". . . . .", ". . . . .", ". . . . .", "21 . . . ."}, 0);
        ASSERT_FLOAT_EQ(Manager().GetCurrentDifficulty(), 0.0f);
        platform::Random::Seed(seed);
        Manager().AdvanceToNextTurn();
        EXPECT_EQ(Count('0', true), 1) << "seed " << seed << BoardPicture();
    }
}

TEST_F(SpawningTest, AMarkerBecomesAMonsterThreeTurnsAfterItAppears) {
    // The only free ground is the centre; everything else is young crops and one home.
    LoadPicture(
        {"10 10 10 10 10", "10 10 10 10 10", "10 10 . 10 10", "10 10 10 10 10", "21 10 10 10 10"});
    const char* expected[] = {"01", "02", "03", "30"};
    for (const char* cell : expected) {
        Manager().AdvanceToNextTurn();
        Frame();
        EXPECT_EQ(Board().substr(2 + 2 * (2 * 5 + 2), 2), cell) << BoardPicture();
    }
}

TEST_F(SpawningTest, AChestRollOfExactly95PlacesNoChest) {
    ASSERT_EQ(FirstRoll(kRollOf95), 95.0f);
    ASSERT_EQ(FirstRoll(kRollJustAbove95), std::nextafter(95.0f, 100.0f));
    // Free turns keep the monster spawner from drawing, so the chest roll is the turn's first draw.
    LoadPicture({". . . . .", ". . . . .", ". . . . .", ". . . . .", "21 . . . ."}, 50, 5);

    platform::Random::Seed(kRollOf95);
    Manager().AdvanceToNextTurn();
    EXPECT_EQ(Count('4'), 0) << BoardPicture();

    platform::Random::Seed(kRollJustAbove95);
    Manager().AdvanceToNextTurn();
    EXPECT_EQ(Count('4'), 1) << BoardPicture();
}

TEST_F(SpawningTest, NoChestWithoutFreeGround) {
    LoadPicture(
        {"01 01 01 01 01", "01 01 01 01 01", "01 01 01 01 01", "01 01 01 01 01", "21 01 01 01 01"},
        50, 5);
    platform::Random::Seed(kRollJustAbove95);
    Manager().AdvanceToNextTurn();
    EXPECT_EQ(Count('4'), 0) << BoardPicture();
    EXPECT_EQ(Count('0', true), 24);
}

}  // namespace
