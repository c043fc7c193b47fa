// One end of turn on a small board: damage is counted before it is applied, monsters eat ripe
// berries, crops pay out and grow, chests leave.
#include <ostream>
#include <string>
#include <vector>

#include "game/turns/TurnFixture.h"

namespace {

// One board before and after a single end of turn. The gains are differences, not totals.
struct RuleCase {
    const char* name;
    std::vector<std::string> in;
    std::vector<std::string> out;
    // Each home adds the level it had before any damage, and each monster that is hit adds its
    // strength before the hit plus one. Two level-1 homes hitting a strength-2 monster give 1 + 1
    // + 3 = 5.
    int scoreGain;
    // One berry for each ripe crop that is not eaten; an eaten one pays nothing.
    int berryGain;
    // Also true when monsters only eat a crop and no home is in reach; growth, harvest pay and
    // leaving chests do not count.
    bool hadFight;
};

void PrintTo(const RuleCase& rule, std::ostream* out) {
    *out << rule.name;
}

// An eaten crop turns into a monster whose strength is the sum of the bites minus one, capped at
// 3, where a bite is the eater's strength plus one. Strengths 0 and 1 bite 1 + 2 = 3 and leave
// strength 2; two of strength 3 bite 8, and the resulting 7 is cut to 3. Bites use the strength
// left after the homes have hit: the 33 reached by the level-2 home drops to 2, bites 3 and leaves
// a 32 beside it, while the diagonal crop, now out of range, survives and pays its berry.
const RuleCase kCases[] = {
    {"a home reached by three monsters loses exactly one level",
     {". . . . .", ". . 31 . .", ". 31 21 31 .", ". . . . .", ". . . . ."},
     {". . . . .", ". . 30 . .", ". 30 20 30 .", ". . . . .", ". . . . ."},
     1 + 3 * 2,
     0,
     true},
    {"a monster reached by two homes loses exactly one point",
     {". . . . .", ". . . . .", ". 21 32 21 .", ". . . . .", ". . . . ."},
     {". . . . .", ". . . . .", ". 20 31 20 .", ". . . . .", ". . . . ."},
     1 + 1 + 3,
     0,
     true},
    {"a strength-0 monster still hits the home in the turn it dies, and eats nothing",
     {". . . . .", ". . . . .", ". 21 30 13 .", ". . . . .", ". . . . ."},
     {". . . . .", ". . . . .", ". 20 . 13 .", ". . . . .", ". . . . ."},
     1 + 1,
     1,
     true},
    {"a ripe crop between a strength-0 and a strength-1 monster becomes strength 2",
     {". . . . 21", ". . . . .", ". 30 13 31 .", ". . . . .", ". . . . ."},
     {". . . . 21", ". . . . .", ". 30 32 31 .", ". . . . .", ". . . . ."},
     1,
     0,
     true},
    {"three strength-0 monsters eat a ripe crop into a strength-2 monster",
     {". . . . 21", ". . 30 . .", ". 30 13 30 .", ". . . . .", ". . . . ."},
     {". . . . 21", ". . 30 . .", ". 30 32 30 .", ". . . . .", ". . . . ."},
     1,
     0,
     true},
    {"two strength-3 monsters eat a crop into a monster cut down to the top strength",
     {". . . . 21", ". . . . .", ". 33 13 33 .", ". . . . .", ". . . . ."},
     {". . . . 21", ". . . . .", ". 33 33 33 .", ". . . . .", ". . . . ."},
     1,
     0,
     true},
    {"an unripe crop beside a monster is not eaten and grows",
     {". . . . 21", ". . . . .", ". 30 12 . .", ". . . . .", ". . . . ."},
     {". . . . 21", ". . . . .", ". 30 13 . .", ". . . . .", ". . . . ."},
     1,
     0,
     false},
    {"a strength-3 monster hits a home diagonally beside it, out of the home's reach",
     {". . . . .", ". . . . .", ". . 33 . .", ". 22 . . .", ". . . . ."},
     {". . . . .", ". . . . .", ". . 33 . .", ". 21 . . .", ". . . . ."},
     2,
     0,
     true},
    {"a hit strength-3 monster drops to 2 and eats only along its new, narrower range",
     {". . . . .", ". 13 . . .", ". 13 33 . .", ". . . . .", ". . 22 . ."},
     {". . . . .", ". 13 . . .", ". 32 32 . .", ". . . . .", ". . 22 . ."},
     2 + 4,
     1,
     true},
    {"a level-0 home reached by a monster becomes empty ground, and still fights",
     {". . . . 21", ". . . . .", ". 20 31 . .", ". . . . .", ". . . . ."},
     {". . . . 21", ". . . . .", ". . 30 . .", ". . . . .", ". . . . ."},
     1 + 2,
     0,
     true},
    {"a ripe crop out of every monster's reach pays one berry",
     {". . . . 21", ". . . . .", ". . 13 . .", ". . . . .", ". . . . ."},
     {". . . . 21", ". . . . .", ". . 13 . .", ". . . . .", ". . . . ."},
     1,
     1,
     false},
    {"an unopened chest leaves empty ground and pays nothing",
     {". . . . 21", ". . . . .", ". . 40 . .", ". . . . .", ". . . . ."},
     {". . . . 21", ". . . . .", ". . . . .", ". . . . .", ". . . . ."},
     1,
     0,
     false},
    {"a home scores its level, a damaged home nothing",
     {"23 . . . 20", ". . . . .", ". . . . .", ". . . . .", "22 . . . 21"},
     {"23 . . . 20", ". . . . .", ". . . . .", ". . . . .", "22 . . . 21"},
     3 + 2 + 1,
     0,
     false},
};

class TurnRulesTest : public TurnFixture, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(TurnRulesTest, OneEndOfTurn) {
    const RuleCase& rule = GetParam();
    LoadPicture(rule.in, 50);
    // Read after loading and before the turn, so that the checks see only what this turn added.
    const int score = Data().score;
    const int berries = Data().crops;

    // AdvanceToNextTurn would not do here: it can also place monster sites and chests, and the
    // exact board comparison below would then depend on random draws.
    const bool hadFight = ResolveTurn();

    // Compares all 25 cells, so a change to a field the rule should leave alone fails the case
    // too.
    EXPECT_EQ(Board(), Picture(rule.out)) << rule.name << BoardPicture();
    EXPECT_EQ(Data().score - score, rule.scoreGain) << rule.name;
    EXPECT_EQ(Data().crops - berries, rule.berryGain) << rule.name;
    EXPECT_EQ(hadFight, rule.hadFight) << rule.name;
}

INSTANTIATE_TEST_SUITE_P(Rules, TurnRulesTest, ::testing::ValuesIn(kCases));

}  // namespace
