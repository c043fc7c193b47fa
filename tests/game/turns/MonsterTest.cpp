// A monster between turns: which neighbours it points at, the damage preview, the idle frames.
#include <array>

#include "game/turns/FieldMonster.h"
#include "game/turns/TurnFixture.h"
#include "game/turns/TurnManager.h"
#include "platform/SpriteDrawer.h"

namespace {

// arrows is compared index by index with the monster's markerArrows, so both must keep the same
// direction order.
struct Pointing {
    const char* name;
    std::vector<std::string> board;  // the monster stands at (2, 2)
    std::array<bool, 4> arrows;      // left, up, right, down
};

// googletest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of Pointing; failures then show the case name instead of raw bytes.
void PrintTo(const Pointing& c, std::ostream* out) {
    *out << c.name;
}

// A crop is a target only at value 3: 13 draws an arrow, 12 does not. In the second case even the
// 13 on the right draws none, because the home on the left will remove the strength-0 monster
// first.
const Pointing kPointing[] = {
    {"a surviving monster points at a home above it",
     {". . . . .", ". . 21 . .", ". . 31 . .", ". . . . .", ". . . . ."},
     {false, true, false, false}},
    {"a strength-0 monster that a home reaches points nowhere",
     {". . . . .", ". . . . .", ". 21 30 13 .", ". . . . .", ". . . . ."},
     {false, false, false, false}},
    {"a ripe crop to the right and one below",
     {". . . . 21", ". . . . .", ". . 30 13 .", ". . 13 . .", ". . . . ."},
     {false, false, true, true}},
    {"an unripe crop is no target",
     {". . . . 21", ". . . . .", ". 12 30 . .", ". . . . .", ". . . . ."},
     {false, false, false, false}},
    {"a strength-3 monster does not point at a diagonal home",
     {". . . . .", ". . . . .", ". . 33 . .", ". 21 . . .", ". . . . ."},
     {false, false, false, false}},
};

class PointingTest : public TurnFixture, public ::testing::WithParamInterface<Pointing> {};

TEST_P(PointingTest, ArrowsAndReadiness) {
    const Pointing& c = GetParam();
    LoadPicture(c.board);
    auto* monster = dynamic_cast<FieldMonster*>(Field(2, 2));
    ASSERT_NE(monster, nullptr);
    // Fatal on purpose: the loop below indexes four arrows without a further check.
    ASSERT_EQ(monster->markerArrows.size(), 4u);
    bool any = false;
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(monster->markerArrows[i]->activeSelf(), c.arrows[i]) << c.name << " arrow " << i;
        any = any || c.arrows[i];
    }
    // Starts as the opposite of the expected answer, so the final check passes only if the call
    // really writes the flag. With one arrow expected it starts false and must come back true.
    bool monsterReady = !any;
    TurnManager::Instance().CallPrepareNewTurn(&Data(), monsterReady);
    EXPECT_EQ(monsterReady, any) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Monsters, PointingTest, ::testing::ValuesIn(kPointing));

class MonsterTest : public TurnFixture {
protected:
    [[nodiscard]] std::string TopSprite(int x, int y) const {
        return Field(x, y)->fieldTop->sprite.name;
    }
    // The phase must lie below alternatingDurationFrames, otherwise the loop never ends. If the
    // phase is already current, no frame runs.
    void FrameUntilPhase(int phase) {
        while (scene->time.frameCount % FieldMonster::alternatingDurationFrames != phase) {
            Frame();
        }
    }
};

TEST_F(MonsterTest, ThePreviewCountsOnlyTheMonstersThatWillSurvive) {
    // The strength-0 monster at (1, 2) is in the home's reach and will be gone; the strength-1
    // monster at (3, 2) will bite the ripe crop with 2.
    LoadPicture({". . . . .", ". . . . .", "21 30 13 31 .", ". . . . .", ". . . . ."});
    EXPECT_EQ(Field(1, 2)->damageByHuman, 1);
    // The strength-1 monster bites with 1 + 1 = 2; counting the doomed strength-0 one as well
    // would give 3.
    EXPECT_EQ(Field(2, 2)->damageByMonster, 2);
    // Being doomed only spares the crop: the strength-0 monster still hits the home with 0 + 1 =
    // 1.
    EXPECT_EQ(Field(0, 2)->damageByMonster, 1);
    EXPECT_EQ(Field(3, 2)->damageByHuman, 0);
}

TEST_F(MonsterTest, LowerStrengthsIdleBetweenTwoFramesEveryHalfCycle) {
    LoadPicture({". . . . 21", ". . . . .", ". . 31 . .", ". . . . .", ". . . . ."});
    FrameUntilPhase(30);
    EXPECT_EQ(TopSprite(2, 2), "monster_1_1");
    FrameUntilPhase(90);
    EXPECT_EQ(TopSprite(2, 2), "monster_1_0");
    // Phase 5 comes before 90, so this runs on into the next cycle and checks that the first half
    // shows the same frame again.
    FrameUntilPhase(5);
    EXPECT_EQ(TopSprite(2, 2), "monster_1_1");
}

TEST_F(MonsterTest, TheTopStrengthBlinksBrieflyFromItsFirstFrame) {
    LoadPicture({". . . . 21", ". . . . .", ". . . . .", ". . . . .", ". . . . ."});
    // A new monster's blink timer starts at 0: its first animated frame begins a blink.
    auto& data = Data();
    FieldBase* ground = Field(2, 2);
    Manager().ConvertField(*ground, FieldType::Monster, 3);
    // Fetched anew from the grid, since ground refers to the field as it was before the
    // conversion.
    auto* monster = dynamic_cast<FieldMonster*>(data.fields.Get(2, 2));
    ASSERT_NE(monster, nullptr);
    Frame();
    EXPECT_TRUE(monster->IsBlinking());
    // The timer is random, hence bounds; the lower one allows for one frame of 1/60 s already
    // taken off.
    EXPECT_GE(monster->BlinkTimer(), 0.1f - 1.0f / 60);
    EXPECT_LE(monster->BlinkTimer(), 0.2f);
    EXPECT_EQ(TopSprite(2, 2), "monster_3_1");
    // The blink ends within 0.2 s and the next one waits 3 to 6 s.
    Frame(13);
    // 13 frames are about 0.217 s, just past the longest blink of 0.2 s. The lower bound below
    // gives up the same 13 frames, because the blink may have ended early among them.
    EXPECT_FALSE(monster->IsBlinking());
    EXPECT_EQ(TopSprite(2, 2), "monster_3_0");
    EXPECT_GE(monster->BlinkTimer(), 3.0f - 13.0f / 60);
    EXPECT_LE(monster->BlinkTimer(), 6.0f);
}

}  // namespace
