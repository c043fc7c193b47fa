// Allowed moves on the real tiles of a loaded board.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/board/FieldBase.h"
#include "game/tutorial/TurnRestriction.h"
#include "game/tutorial/Tutorial.h"
#include "support/GameFixture.h"

namespace {

using Action = Restriction::ActionType;

// Column x = 0 is empty ground, (1, 0) a ripe crop, (1, 1) a home; the rest is empty ground.
const std::string kBoard = "55" + std::string("0000000000") + "1321000000" + std::string(30, '0');

class RestrictionTest : public GameFixture {
protected:
    void SetUp() override { LoadBoard(kBoard); }

    // Looks the tile up on each call, so after a conversion a() returns the tile that now stands
    // on (0, 0).
    FieldBase* a() const { return Field(0, 0); }
    FieldBase* b() const { return Field(0, 1); }
    FieldBase* c() const { return Field(0, 2); }
    FieldBase* crop() const { return Field(1, 0); }
    FieldBase* home() const { return Field(1, 1); }
};

// Each row builds a set of its own and asks about one move without doing it, so no row can use up
// an entry another row needs. An entry has to match both the tile and the gesture; Both covers Tap
// as well as Raise.
TEST_F(RestrictionTest, AMoveIsAllowedOnlyOnItsOwnTileWithAGestureItCovers) {
    struct Case {
        std::vector<Restriction> allowed;
        FieldBase* target;
        Action gesture;
        bool possible;
    };
    const Case cases[] = {
        {{}, a(), Action::Tap, true},  // an empty set allows everything
        {{}, home(), Action::Raise, true},
        {{{a(), Action::Raise, -1}}, a(), Action::Raise, true},
        {{{a(), Action::Raise, -1}}, a(), Action::Tap, false},
        {{{a(), Action::Raise, -1}}, b(), Action::Raise, false},  // same kind, other tile
        {{{a(), Action::Tap, -1}}, a(), Action::Raise, false},
        {{{a(), Action::Both, -1}}, a(), Action::Tap, true},
        {{{a(), Action::Both, -1}}, a(), Action::Raise, true},
        // The minimum is for the hand only; the move check ignores it.
        {{{crop(), Action::Raise, 9}}, crop(), Action::Raise, true},
        {{{b(), Action::Tap, -1}, {a(), Action::Tap, -1}}, a(), Action::Tap, true},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const TurnRestriction moves(cases[i].allowed, TurnRestriction::Completion::Any);
        // EXPECT lets the later rows run after a failure, and the index, counted from 0, names the
        // row: case 8 is the ripe crop with a minimum of 9.
        EXPECT_EQ(moves.IsTurnPossible(cases[i].target, cases[i].gesture), cases[i].possible)
            << "case " << i;
    }
}

TEST_F(RestrictionTest, DoingAMoveConsumesOnlyTheFirstMatchInListOrder) {
    // a() stands in the list twice, first and last. The tap fits both entries, so removing every
    // match would leave 2 entries where 3 are expected.
    TurnRestriction moves({{a(), Action::Tap, -1},
                           {b(), Action::Tap, -1},
                           {c(), Action::Tap, -1},
                           {a(), Action::Both, -1}},
                          TurnRestriction::Completion::All);
    moves.DoTurn(a(), Action::Tap);
    ASSERT_EQ(moves.Restrictions().size(), 3u);
    EXPECT_TRUE(moves.Restrictions()[0].field.Is(b()));
    EXPECT_TRUE(moves.Restrictions()[1].field.Is(c()));
    // The second match, of kind Both, is still there and allows the tap again.
    EXPECT_TRUE(moves.IsTurnPossible(a(), Action::Tap));
    // Only the Both entry covers a pull of a(), so this uses it up and leaves b() and c().
    moves.DoTurn(a(), Action::Raise);
    EXPECT_EQ(moves.Restrictions().size(), 2u);
    // Refused because two entries for other tiles remain; with an empty list every move would be
    // possible.
    EXPECT_FALSE(moves.IsTurnPossible(a(), Action::Raise));
    moves.DoTurn(home(), Action::Raise);  // no match: nothing happens
    EXPECT_EQ(moves.Restrictions().size(), 2u);
    EXPECT_EQ(moves.GetCompletion(), TurnRestriction::Completion::All);
}

TEST_F(RestrictionTest, AReplacedTileLeavesItsRestrictionMatchingNothing) {
    // This pointer is valid only until Frame() removes the tile; after that the test goes through
    // the restriction's field instead.
    FieldBase* old = a();
    const TurnRestriction moves({{old, Action::Both, -1}, {b(), Action::Tap, -1}},
                                TurnRestriction::Completion::Any);
    Manager().ConvertField(*old, FieldType::Crop, 0);
    FieldBase* replacement = a();
    // The old tile still exists here, so the new one cannot have been given its address.
    EXPECT_NE(replacement, old);
    EXPECT_FALSE(moves.IsTurnPossible(replacement, Action::Tap));
    Frame();  // the old tile is gone now
    EXPECT_FALSE(moves.Restrictions()[0].field);
    EXPECT_FALSE(moves.IsTurnPossible(replacement, Action::Raise));
    EXPECT_FALSE(moves.Restrictions()[1].ResemblesType(moves.Restrictions()[0]));
    EXPECT_TRUE(moves.IsTurnPossible(b(), Action::Tap));
}

// The relation has a direction: own must cover other's gesture, so Both resembles Raise but Raise
// does not resemble Both. The tile itself and the minimum play no part, as the rows with a()
// against c() and with -1 against 3 show.
TEST_F(RestrictionTest, ResemblingTypeMeansTheSameKindAndACoveredGesture) {
    struct Case {
        Restriction own;
        Restriction other;
        bool resembles;
    };
    const Case cases[] = {
        {{a(), Action::Tap, -1}, {c(), Action::Tap, -1}, true},
        {{a(), Action::Tap, -1}, {c(), Action::Raise, -1}, false},
        {{a(), Action::Both, -1}, {c(), Action::Raise, -1}, true},
        {{a(), Action::Raise, -1}, {c(), Action::Both, -1}, false},
        {{a(), Action::Raise, -1}, {crop(), Action::Raise, -1}, false},
        {{home(), Action::Raise, -1}, {home(), Action::Raise, 3}, true},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(cases[i].own.ResemblesType(cases[i].other), cases[i].resembles) << "case " << i;
    }
}

TEST_F(RestrictionTest, TheScriptPicksTilesOfTheInnerCellsOnly) {
    // The ripe crop and the home stand on the inner cells' edge: (1, 0) is a border cell.
    const std::vector<FieldBase*> found =
        Tutorial::GetFieldBases({FieldType::Human, FieldType::Crop});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], home());

    const std::vector<FieldBase*> empty = Tutorial::GetFieldBases({FieldType::Empty});
    // The inner cells are x and y from 1 to 3, nine in all; the home on (1, 1) leaves eight.
    ASSERT_EQ(empty.size(), 8u);
    // x outer, y inner: (1, 2), (1, 3), (2, 1), ...
    EXPECT_EQ(empty[0], Field(1, 2));
    EXPECT_EQ(empty[1], Field(1, 3));
    EXPECT_EQ(empty[2], Field(2, 1));
    EXPECT_EQ(empty[7], Field(3, 3));

    const auto taps = Tutorial::GetRestrictions(empty, Action::Tap, -1);
    const auto pulls = Tutorial::GetRestrictions(found, Action::Raise, 3);
    // The lists are joined in the order given: eight taps at 0 to 7, then the pull at 8.
    const auto all = Tutorial::CombineRestrictions({taps, pulls});
    ASSERT_EQ(all.size(), 9u);
    EXPECT_TRUE(all[0].field.Is(Field(1, 2)));
    EXPECT_EQ(all[0].actionType, Action::Tap);
    EXPECT_TRUE(all[8].field.Is(home()));
    EXPECT_EQ(all[8].actionType, Action::Raise);
    EXPECT_EQ(all[8].minimumCustomValue, 3);
}

}  // namespace
