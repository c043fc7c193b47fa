// The pointing hand of the real scene, handed allowed moves on the tiles of a loaded board.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/board/FieldBase.h"
#include "game/tutorial/HintHand.h"
#include "game/tutorial/TurnRestriction.h"
#include "platform/Random.h"
#include "platform/SceneObject.h"
#include "platform/SpriteDrawer.h"
#include "support/GameFixture.h"

namespace {

using Action = Restriction::ActionType;

// Column x = 0 is empty ground; (1, 0) a ripe crop, (1, 1) a home, (1, 2) a young crop.
const std::string kBoard = "55" + std::string("0000000000") + "1321110000" + std::string(30, '0');

class HintHandTest : public GameFixture {
protected:
    void SetUp() override { LoadBoard(kBoard); }

    HintHand& Hand() const { return *Manager().hintHand; }
    platform::SceneObject& Picture() const { return *Hand().hintHand; }
    platform::SceneObject& Highlight() const { return *Hand().hintFieldTop; }
    static platform::Vec3 TopOf(const FieldBase* field) {
        return field->fieldTop->gameObject().worldPosition();
    }

    // Hands the moves over so that the hand starts on the first of them: the start is drawn at
    // random, so a seed is chosen that draws 0.
    void HandOverStartingAtTheFirst(std::vector<Restriction> moves) {
        const int count = static_cast<int>(moves.size());
        for (std::uint64_t seed = 1;; ++seed) {
            platform::Random::Seed(seed);
            if (platform::Random::Range(0, count) == 0) {
                platform::Random::Seed(seed);
                break;
            }
        }
        Manager().SetTurnRestriction(
            std::make_shared<TurnRestriction>(std::move(moves), TurnRestriction::Completion::Any));
        ASSERT_EQ(Hand().CurrentIndex(), 0);
    }
};

TEST_F(HintHandTest, TheHandMovesOnEveryTwoSecondsAndStaysOnTheLastMove) {
    EXPECT_FALSE(Picture().activeSelf());
    // Two taps on empty ground count as one move to show; the young crop is not ready.
    HandOverStartingAtTheFirst({{Field(0, 0), Action::Tap, -1},
                                {Field(0, 1), Action::Tap, -1},
                                {Field(1, 2), Action::Raise, 3},
                                {Field(1, 0), Action::Raise, 3},
                                {Field(1, 1), Action::Raise, -1}});
    Frame();
    EXPECT_TRUE(Picture().activeSelf());
    EXPECT_EQ(Hand().PointedField(), Field(0, 0));
    Frame(100);
    EXPECT_EQ(Hand().PointedField(), Field(0, 0));
    Frame(40);  // 2 s passed
    EXPECT_EQ(Hand().PointedField(), Field(1, 0));
    Frame(120);
    EXPECT_EQ(Hand().PointedField(), Field(1, 1));
    EXPECT_EQ(Hand().CurrentIndex(), 2);
    // No wrapping round to the first move.
    for (int i = 0; i < 5; ++i) {
        Frame(120);
        EXPECT_EQ(Hand().PointedField(), Field(1, 1));
        EXPECT_EQ(Hand().CurrentIndex(), 2);
        EXPECT_LT(Hand().GestureTime(), 2.0f);
    }
}

TEST_F(HintHandTest, WhateverIndexItStartsWithItIsClampedIntoTheCleanList) {
    // Four taps on empty ground: the hand only ever shows the first one in list order.
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        platform::Random::Seed(seed);
        Manager().SetTurnRestriction(std::make_shared<TurnRestriction>(
            std::vector<Restriction>{{Field(0, 3), Action::Tap, -1},
                                     {Field(0, 1), Action::Tap, -1},
                                     {Field(0, 2), Action::Tap, -1},
                                     {Field(0, 0), Action::Tap, -1}},
            TurnRestriction::Completion::All));
        Frame();
        EXPECT_EQ(Hand().CurrentIndex(), 0) << "seed " << seed;
        EXPECT_EQ(Hand().PointedField(), Field(0, 3)) << "seed " << seed;
    }
}

TEST_F(HintHandTest, ATapComesDownOntoTheTileAndAPullRisesFromIt) {
    HandOverStartingAtTheFirst({{Field(0, 0), Action::Tap, -1}});
    struct Sample {
        int frames;  // since the gesture began
        bool highlighted;
    };
    // The highlight shows while the tap presses: from 0.5 s to 1 s.
    int at = 0;
    for (const Sample s : {Sample{15, false}, {45, true}, {58, true}, {75, false}, {110, false}}) {
        Frame(s.frames - at);
        at = s.frames;
        const platform::Vec3 p = TopOf(Field(0, 0));
        const float c = std::clamp(Hand().tapCurve.Evaluate(Hand().GestureTime()), 0.0f, 1.0f);
        EXPECT_NEAR(Picture().worldPosition().x, p.x, 1e-4f);
        EXPECT_NEAR(Picture().worldPosition().y, p.y + Hand().tapHeight * (1 - c), 1e-4f);
        EXPECT_EQ(Highlight().activeSelf(), s.highlighted) << "frame " << s.frames;
        EXPECT_NEAR(Highlight().worldPosition().x, p.x, 1e-4f);
        EXPECT_NEAR(Highlight().worldPosition().y, p.y, 1e-4f);
    }
    // Down on the tile at the press, tapHeight above it at the start.
    const float pressed = std::clamp(Hand().tapCurve.Evaluate(0.75f), 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(pressed, 1.0f);

    // A pull: from the tile top up to raiseHeight above it; the highlight from 0.25 s on.
    const float handZ = Picture().worldPosition().z;
    HandOverStartingAtTheFirst({{Field(1, 1), Action::Raise, -1}});
    at = 0;
    for (const Sample s : {Sample{6, false}, {30, true}, {100, true}}) {
        Frame(s.frames - at);
        at = s.frames;
        const platform::Vec3 p = TopOf(Field(1, 1));
        const float c = std::clamp(Hand().raiseCurve.Evaluate(Hand().GestureTime()), 0.0f, 1.0f);
        EXPECT_NEAR(Picture().worldPosition().y, p.y + Hand().raiseHeight * c, 1e-4f);
        EXPECT_NEAR(Picture().worldPosition().z, handZ, 1e-4f);
        EXPECT_EQ(Highlight().activeSelf(), s.highlighted) << "frame " << s.frames;
    }
    EXPECT_GT(Picture().worldPosition().y, TopOf(Field(1, 1)).y + 1.0f);
}

TEST_F(HintHandTest, ACropIsPointedAtOnlyOnceItIsRipe) {
    // The tutorial's harvest step: a tap on empty ground, then the pull of a crop not yet ripe.
    Manager().SetTurnRestriction(std::make_shared<TurnRestriction>(
        std::vector<Restriction>{{Field(0, 0), Action::Tap, -1}, {Field(1, 2), Action::Raise, 3}},
        TurnRestriction::Completion::All));
    Frame(300);
    EXPECT_EQ(Hand().PointedField(), Field(0, 0));
    Field(1, 2)->customValue = 3;
    Frame(125);  // the next 2-s change comes within this
    EXPECT_EQ(Hand().PointedField(), Field(1, 2));
    Frame(300);
    EXPECT_EQ(Hand().PointedField(), Field(1, 2));
}

TEST_F(HintHandTest, TheHandGoesAwayWhenNoMoveIsLeftToShow) {
    auto moves = std::make_shared<TurnRestriction>(
        std::vector<Restriction>{{Field(0, 0), Action::Tap, -1}}, TurnRestriction::Completion::Any);
    Manager().SetTurnRestriction(moves);
    Frame(50);
    ASSERT_TRUE(Picture().activeSelf());
    // The board controller consumes the move from the very set the hand holds.
    moves->DoTurn(Field(0, 0), Action::Tap);
    Frame();
    EXPECT_FALSE(Picture().activeSelf());
    EXPECT_FALSE(Highlight().activeSelf());
    EXPECT_FALSE(Hand().enabled);

    // The only move's tile is replaced: nothing left to show.
    Manager().SetTurnRestriction(
        std::make_shared<TurnRestriction>(std::vector<Restriction>{{Field(0, 1), Action::Tap, -1}},
                                          TurnRestriction::Completion::Any));
    Frame(50);
    ASSERT_TRUE(Picture().activeSelf());
    Manager().ConvertField(*Field(0, 1), FieldType::Crop, 0);
    Frame(2);
    EXPECT_FALSE(Picture().activeSelf());
    EXPECT_FALSE(Hand().enabled);

    // Handing over no set hides it at once.
    Manager().SetTurnRestriction(
        std::make_shared<TurnRestriction>(std::vector<Restriction>{{Field(0, 2), Action::Tap, -1}},
                                          TurnRestriction::Completion::Any));
    Frame(50);
    Manager().SetTurnRestriction(nullptr);
    EXPECT_FALSE(Picture().activeSelf());
    EXPECT_FALSE(Highlight().activeSelf());
    EXPECT_FALSE(Hand().enabled);
}

}  // namespace
