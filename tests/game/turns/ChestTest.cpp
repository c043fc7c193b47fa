// A chest's bonus, chosen when it appears, paid when it is pulled up, and its flight.
#include <cmath>

#include "game/presentation/ResultLabel.h"
#include "game/turns/ChestAnimator.h"
#include "game/turns/FieldChest.h"
#include "game/turns/TurnFixture.h"
#include "platform/AudioSource.h"
#include "platform/ParticleEmitter.h"
#include "platform/SpriteDrawer.h"
#include "platform/TextLabel.h"

namespace {

using Bonus = FieldChest::Bonus;

// The largest float below a positive edge, to show that a threshold itself belongs to the upper
// band: 0.75 gives free turns and below(0.75f) berries.
float below(float edge) {
    return std::nextafter(edge, 0.0f);
}

// The texts of the result lines rising over the board.
std::vector<std::string> resultLines(platform::Scene& scene) {
    // A label without text gives an empty string and still counts, so comparing the whole list
    // also catches an extra line.
    std::vector<std::string> lines;
    for (const ResultLabel* label : scene.FindAll<ResultLabel>()) {
        lines.push_back(label->text ? label->text->text : "");
    }
    return lines;
}

TEST(ChestBonusTest, TheRollChoosesTheFirstThresholdItReaches) {
    // Each band is tested at its highest and its lowest value. A roll of 0.5 misses 0.75 and 0.55
    // and stops at 0.45, extra score.
    const struct {
        float roll;
        Bonus bonus;
    } cases[] = {
        {1.0f, Bonus::FreeTurns},           {0.75f, Bonus::FreeTurns},
        {below(0.75f), Bonus::Berries},     {0.55f, Bonus::Berries},
        {below(0.55f), Bonus::ExtraScore},  {0.45f, Bonus::ExtraScore},
        {below(0.45f), Bonus::FieldHuman},  {0.3f, Bonus::FieldHuman},
        {below(0.3f), Bonus::FieldMonster}, {0.2f, Bonus::FieldMonster},
        {below(0.2f), Bonus::HumanAttack},  {0.0f, Bonus::HumanAttack},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FieldChest::DetermineBonus(c.roll), c.bonus) << c.roll;
    }
}

TEST(ChestBonusTest, TheStrengthSetsTheSizeAtInclusiveThresholds) {
    // Column i of every amounts row belongs to strengths[i]: strength 0.8 gives 40 berries, and
    // the float just below it 30.
    const float strengths[] = {1.0f, 0.9f,        below(0.9f), 0.8f,         below(0.8f),
                               0.5f, below(0.5f), 0.25f,       below(0.25f), 0.0f};
    const struct {
        Bonus bonus;
        int amounts[10];
    } cases[] = {
        {Bonus::FreeTurns, {5, 5, 4, 4, 3, 3, 2, 2, 1, 1}},
        {Bonus::Berries, {50, 50, 40, 40, 30, 30, 20, 20, 10, 10}},
        {Bonus::ExtraScore, {250, 250, 100, 100, 75, 75, 50, 50, 25, 25}},
        {Bonus::FieldMonster, {3, 3, 2, 2, 1, 1, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(FieldChest::BonusAmount(c.bonus, strengths[i]), c.amounts[i])
                << static_cast<int>(c.bonus) << " at " << strengths[i];
        }
    }
}

// One bonus and the state expected after the pull that opens the chest and the turn end that
// follows. freeTurnsAfter and scoreGain include the effects of that turn end, not the bonus alone.
struct OpenedChest {
    const char* name;
    Bonus bonus;
    float strength;
    const char* cellAfter;
    int freeTurnsAfter;  // from 2 before, one used up by the turn
    int berryGain;
    int scoreGain;  // the home at the corner scores 1 as well
    bool flies;
    const char* label;  // what the line rising from the chest says
};

// Found by GoogleTest when it prints the parameter, so a failing case shows its name and not the
// raw bytes of the struct.
void PrintTo(const OpenedChest& c, std::ostream* out) {
    *out << c.name;
}

// At strength 0.9 the free turns are rolled as 5, but 2 + 5 is cut to the cap of 5, so 3 are added
// and the turn's end leaves 4. A chest that turns into a home or a monster does not fly, and the
// new home adds nothing to the score in the same turn.
const OpenedChest kOpened[] = {
    {"two free turns", Bonus::FreeTurns, 0.25f, "00", 2 + 2 - 1, 0, 1, true, "+2 free turns"},
    // The label says what was added under the cap, not what was rolled.
    {"free turns never above five", Bonus::FreeTurns, 0.9f, "00", 5 - 1, 0, 1, true,
     "+3 free turns"},
    {"forty berries", Bonus::Berries, 0.8f, "00", 1, 40, 1, true, "+40 berries"},
    {"seventy-five points", Bonus::ExtraScore, 0.5f, "00", 1, 0, 1 + 75, true, "+75 score"},
    {"a home of level 1", Bonus::FieldHuman, 0.95f, "21", 1, 0, 1, false, "home"},
    {"a strength-0 monster below 0.5", Bonus::FieldMonster, 0.49f, "30", 1, 0, 1, false,
     "monster!"},
    {"a strength-3 monster", Bonus::FieldMonster, 0.9f, "33", 1, 0, 1, false, "monster!"},
};

class OpenedChestTest : public TurnFixture, public ::testing::WithParamInterface<OpenedChest> {};

TEST_P(OpenedChestTest, PullingItUpPaysTheBonus) {
    const OpenedChest& c = GetParam();
    // The first string is the top row, y = 4, so the home stands at (4, 4) and the chest, 40, at
    // (2, 2).
    LoadPicture({". . . . 21", ". . . . .", ". . 40 . .", ". . . . .", ". . . . ."}, 20, 2);
    auto* chest = dynamic_cast<FieldChest*>(Field(2, 2));
    ASSERT_NE(chest, nullptr);
    // These replace the bonus chosen when the chest appeared, so each case opens a known one.
    chest->bonus = c.bonus;
    chest->bonusStrength = c.strength;
    const int used = Manager().AudioChestUse->PlayCount();
    const int deleted = Manager().AudioChestDelete->PlayCount();

    Pull(2, 2);

    EXPECT_EQ(Data().turns, 2) << "the pull ends the turn";
    // The board text has two leading characters and then two per cell, column by column: (2, 2) is
    // cell 2 * 5 + 2 = 12, at offset 26.
    EXPECT_EQ(Board().substr(2 + 2 * 12, 2), c.cellAfter) << BoardPicture();
    EXPECT_EQ(Data().freeTurns, c.freeTurnsAfter);
    EXPECT_EQ(Data().crops - 20, c.berryGain);
    EXPECT_EQ(Data().score, c.scoreGain);
    EXPECT_EQ(Data().chestLooted, 1);
    EXPECT_EQ(Manager().AudioChestUse->PlayCount() - used, c.flies ? 1 : 0);
    EXPECT_EQ(Manager().AudioChestDelete->PlayCount(), deleted);
    EXPECT_EQ(scene->FindAll<ChestAnimator>().size(), c.flies ? 1u : 0u);
    EXPECT_EQ(resultLines(*scene), std::vector<std::string>{c.label});
}

INSTANTIATE_TEST_SUITE_P(Bonuses, OpenedChestTest, ::testing::ValuesIn(kOpened));

class ChestTest : public TurnFixture {};

TEST_F(ChestTest, TheAttackHitsEachMonsterAroundOnceAndBurstsOverEveryNeighbour) {
    // A corner chest has three neighbours: two monsters and a young crop.
    LoadPicture({". . . . 21", ". . . . .", ". . . . .", "31 30 . . .", "40 10 . . ."}, 20, 2);
    auto* chest = dynamic_cast<FieldChest*>(Field(0, 0));
    ASSERT_NE(chest, nullptr);
    chest->bonus = Bonus::HumanAttack;
    const int fired = Manager().humanParticles->EmittedCount();

    Pull(0, 0);

    // The monster 31 drops to 30 and the 30 is removed, which leaves ground; the crop is spared
    // and grows from 10 to 11 at the turn's end.
    EXPECT_EQ(Board(),
              Picture({". . . . 21", ". . . . .", ". . . . .", "30 . . . .", ". 11 . . ."}))
        << BoardPicture();
    EXPECT_EQ(Data().damagedMonster, 2);
    EXPECT_EQ(Data().score, 1 + 2 + 1);
    EXPECT_EQ(resultLines(*scene), std::vector<std::string>{"attack!"});
    // Three bursts over the neighbours and one over each monster hit, 10 to 19 each.
    const int particles = Manager().humanParticles->EmittedCount() - fired;
    EXPECT_GE(particles, 5 * 10);
    EXPECT_LE(particles, 5 * 19);
}

TEST_F(ChestTest, AnOpenedChestFliesOpensHalfwayAndIsGone) {
    LoadPicture({". . . . 21", ". . . . .", ". . 40 . .", ". . . . .", ". . . . ."}, 20, 2);
    auto* chest = dynamic_cast<FieldChest*>(Field(2, 2));
    chest->bonus = Bonus::Berries;
    const platform::Vec3 start = chest->chestAnimator->gameObject().worldPosition();

    Pull(2, 2);

    const auto flying = scene->FindAll<ChestAnimator>();
    ASSERT_EQ(flying.size(), 1u);
    ChestAnimator& flight = *flying.front();
    EXPECT_EQ(flight.gameObject().parent(), nullptr) << "it leaves the board with the tile";
    EXPECT_NEAR(flight.gameObject().worldPosition().x, start.x, 1e-5);
    EXPECT_TRUE(flight.AnimationStarted());
    Frame(3);  // the tile it stood on is destroyed, the flight goes on
    ASSERT_EQ(scene->FindAll<ChestAnimator>().size(), 1u);
    EXPECT_FALSE(flight.ChestOpen());

    // At the default 3 s flight and 60 frames a second, halfway is frame 90.
    while (flight.Progress() < 0.5f) {
        Frame();
    }
    EXPECT_TRUE(flight.ChestOpen());
    EXPECT_EQ(flight.chestSprite->sprite.name, "chest_open");
    EXPECT_GT(flight.chestSprite->gameObject().localPosition.y, 0.5f);

    // From halfway about 90 of the 180 frames are left, so 100 more are enough; flight must not be
    // used after this, as its object is destroyed.
    Frame(100);
    EXPECT_TRUE(scene->FindAll<ChestAnimator>().empty());
}

TEST_F(ChestTest, TappingAChestIsRefused) {
    LoadPicture({". . . . 21", ". . . . .", ". . 40 . .", ". . . . .", ". . . . ."}, 20, 2);
    const int refused = Manager().audioFieldNotUsable->PlayCount();
    // A chest opens by a pull; a tap gives the refusal sound and ends no turn.
    Tap(2, 2);
    EXPECT_EQ(Data().turns, 1);
    EXPECT_EQ(Manager().audioFieldNotUsable->PlayCount(), refused + 1);
    EXPECT_EQ(Data().chestLooted, 0);
}

}  // namespace
