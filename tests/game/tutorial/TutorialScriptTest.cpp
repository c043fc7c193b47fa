// The tutorial script in the real scene: which moves each step allows, what a refused move
// sounds like, the completed flag, and restarts in the middle of the script.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/board/FieldBase.h"
#include "game/persistence/Progress.h"
#include "game/tutorial/Hint.h"
#include "game/tutorial/HintHand.h"
#include "game/tutorial/TurnRestriction.h"
#include "game/tutorial/Tutorial.h"
#include "platform/AudioSource.h"
#include "support/GameFixture.h"

namespace {

using Step = Tutorial::Step;

const std::string kFirstHint = "Tap on an empty tile\nto grow berries.";

class TutorialScriptTest : public GameFixture {
protected:
    // A fresh install: the first game is the tutorial.
    void SetUp() override {
        Build(3);
        PressButton("start");
    }

    // Makes the allowed moves of each step until the script stands at `step`.
    void PlayUntil(Step step) {
        const std::function<void()> moves[] = {
            [this] { Tap(2, 2); },   // OneCrop: plant the one tile
            [this] { Pull(1, 1); },  // OneHouseBuild: build a home
            [this] { Tap(1, 2); },   // ThreeCrop: a second crop
            [this] {                 // ThreeHarvest: ripen the first crop, pull it up
                Tap(1, 3);
                Pull(2, 2);
            },
            [this] { Pull(1, 1); },  // ThreeHouseUpgrade
        };
        for (const auto& move : moves) {
            if (Tutorial::CurrentStep() == step) {
                return;
            }
            move();
            Frame();  // the new tile reports on its first frame
        }
        ASSERT_EQ(Tutorial::CurrentStep(), step);
    }

    [[nodiscard]] int Refusals() const { return Manager().audioFieldNotUsable->PlayCount(); }
    [[nodiscard]] int Clicks() const { return Manager().audioFieldTap->PlayCount(); }
    [[nodiscard]] std::size_t AllowedCount() const {
        const TurnRestriction* moves = Manager().GetTurnRestriction();
        return moves != nullptr ? moves->Restrictions().size() : 0;
    }
    [[nodiscard]] const Hint& Box() const { return *parts.hint; }

    // The move must leave no trace: no turn, no sound, the same board, the same allowed moves.
    void ExpectIgnored(const std::function<void()>& move, const std::string& what) {
        const std::string board = Board();
        const int turns = Data().turns;
        const int refusals = Refusals();
        const int clicks = Clicks();
        const std::size_t allowed = AllowedCount();
        move();
        Frame();
        EXPECT_EQ(Board(), board) << what;
        EXPECT_EQ(Data().turns, turns) << what;
        EXPECT_EQ(Refusals(), refusals) << what << ": a move the tutorial forbids makes no sound";
        EXPECT_EQ(Clicks(), clicks) << what;
        EXPECT_EQ(AllowedCount(), allowed) << what;
    }

    // A cell beside a home of the default board that holds empty ground.
    [[nodiscard]] FieldBase* EmptyBesideAHome() const {
        FieldBase* found = nullptr;
        Data().fields.ForEach([&](FieldBase& field, int x, int y) {
            if (found != nullptr || field.fieldType() != FieldType::Human) {
                return;
            }
            for (auto [dx, dy] : {std::pair{-1, 0}, {0, 1}, {1, 0}, {0, -1}}) {
                FieldBase* next = Data().fields.Get(x + dx, y + dy);
                if (found == nullptr && next != nullptr && next->fieldType() == FieldType::Empty) {
                    found = next;
                }
            }
        });
        return found;
    }
};

TEST_F(TutorialScriptTest, EachStepIgnoresTheMovesItDoesNotAllowWithoutASound) {
    ASSERT_EQ(Tutorial::CurrentStep(), Step::OneCrop);
    ExpectIgnored([this] { Pull(2, 2); }, "OneCrop: pulling the one tile");
    ExpectIgnored([this] { Tap(0, 0); }, "OneCrop: a tap where no tile is");

    PlayUntil(Step::OneHouseBuild);
    ExpectIgnored([this] { Tap(2, 1); }, "OneHouseBuild: tapping empty ground");
    ExpectIgnored([this] { Pull(2, 2); }, "OneHouseBuild: pulling the crop");

    PlayUntil(Step::ThreeCrop);
    // With 10 berries the tile itself would refuse this pull with a sound; the tutorial is asked
    // first and ignores it.
    ExpectIgnored([this] { Pull(2, 1); }, "ThreeCrop: pulling empty ground");
    ExpectIgnored([this] { Pull(1, 1); }, "ThreeCrop: pulling the home");

    PlayUntil(Step::ThreeHarvest);
    ExpectIgnored([this] { Pull(1, 1); }, "ThreeHarvest: pulling the home");
    ExpectIgnored([this] { Tap(1, 1); }, "ThreeHarvest: tapping the home");

    PlayUntil(Step::ThreeHouseUpgrade);
    ExpectIgnored([this] { Tap(2, 1); }, "ThreeHouseUpgrade: tapping empty ground");
    ExpectIgnored([this] { Pull(1, 2); }, "ThreeHouseUpgrade: pulling a crop");
}

TEST_F(TutorialScriptTest, AnUnripeCropMayBePulledButRefusesItself) {
    PlayUntil(Step::ThreeHarvest);
    FieldBase* young = Field(1, 2);
    ASSERT_EQ(young->fieldType(), FieldType::Crop);
    ASSERT_LT(young->customValue, 3);
    // Six taps on empty ground, then the pulls of both crops, ripe or not.
    ASSERT_EQ(AllowedCount(), 8u);
    EXPECT_TRUE(
        Manager().GetTurnRestriction()->IsTurnPossible(young, Restriction::ActionType::Raise));

    const int refusals = Refusals();
    const int turns = Data().turns;
    Pull(1, 2);
    Frame();
    EXPECT_EQ(Refusals(), refusals + 1);
    EXPECT_EQ(Data().turns, turns);
    EXPECT_EQ(Field(1, 2), young);
    EXPECT_EQ(AllowedCount(), 8u);  // a refused move consumes nothing
    EXPECT_EQ(Tutorial::CurrentStep(), Step::ThreeHarvest);
}

TEST_F(TutorialScriptTest, ACropPlantedDuringTheHarvestStepMayBePulledOnceRipe) {
    PlayUntil(Step::ThreeHarvest);
    Tap(2, 1);
    // Three more turns ripen it.
    Tap(2, 3);
    Tap(3, 1);
    Tap(3, 2);
    Frame();
    FieldBase* late = Field(2, 1);
    ASSERT_EQ(late->fieldType(), FieldType::Crop);
    ASSERT_GE(late->customValue, 3);
    const int turns = Data().turns;
    Pull(2, 1);
    Frame();
    EXPECT_EQ(Field(2, 1)->fieldType(), FieldType::Empty);
    EXPECT_EQ(Data().turns, turns + 1);
    EXPECT_EQ(Tutorial::CurrentStep(), Step::ThreeHouseUpgrade);
}

TEST_F(TutorialScriptTest, TheUpgradeCompletesTheTutorialAndTheGameCanEndFromThatTurn) {
    PlayUntil(Step::ThreeHouseUpgrade);
    EXPECT_FALSE(Progress::GetCompletedTutorial());
    EXPECT_EQ(Data().crops, 15);

    Pull(1, 1);
    EXPECT_TRUE(Progress::GetCompletedTutorial());
    EXPECT_EQ(Tutorial::CurrentStep(), Step::FiveMonsterAppeared);
    EXPECT_EQ(Manager().GetTurnRestriction(), nullptr);
    EXPECT_EQ(Field(1, 1)->customValue, 2);
    for (int x = 0; x < 5; ++x) {
        for (int y = 0; y < 5; ++y) {
            EXPECT_NE(Field(x, y), nullptr) << x << "," << y;
        }
    }
    Frame();
    const auto* hand = Manager().hintHand.get();
    EXPECT_FALSE(hand->enabled);

    // Without its home the game ends at the next turn, as no tutorial game does.
    Manager().ConvertField(*Field(1, 1), FieldType::Empty, 0);
    Manager().AdvanceToNextTurn();
    EXPECT_TRUE(Data().isGameOver);
    EXPECT_TRUE(log.Contains("Game is over."));
}

TEST_F(TutorialScriptTest, EventsOfOtherStepsChangeNothing) {
    Frame(60);
    for (int s = static_cast<int>(Step::OneHouseBuild); s <= static_cast<int>(Step::Completed);
         ++s) {
        Tutorial::CompletedStep(static_cast<Step>(s));
    }
    // A home appearing while the script waits for a crop, reported by the home itself.
    Manager().ConvertField(*Field(2, 2), FieldType::Human, 1);
    Frame(2);
    EXPECT_EQ(Field(2, 2)->fieldType(), FieldType::Human);
    EXPECT_EQ(Tutorial::CurrentStep(), Step::OneCrop);
    EXPECT_EQ(Board(), "55" + std::string(24, 'X') + "21" + std::string(24, 'X'));
    EXPECT_EQ(Box().VisibleText(), kFirstHint);
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0);
}

TEST_F(TutorialScriptTest, ARestartWhileTheFirstHintShowsKeepsItAndStartsTheScriptAgain) {
    Frame(100);  // 0.5 s of waiting, 1 s of flight
    ASSERT_EQ(Box().CurrentState(), Hint::State::OnScreen);
    log.Clear();
    Manager().StartNewGame();
    EXPECT_TRUE(log.Contains("[FieldManager] Starting tutorial game."));
    EXPECT_TRUE(log.Contains("A hint with the same message is already being displayed!"));
    Frame(60);
    EXPECT_EQ(Box().CurrentState(), Hint::State::OnScreen);
    EXPECT_EQ(Box().VisibleText(), kFirstHint);
    EXPECT_EQ(Tutorial::CurrentStep(), Step::OneCrop);
    // The one move allowed is on the new board's tile.
    ASSERT_EQ(AllowedCount(), 1u);
    EXPECT_TRUE(Manager().GetTurnRestriction()->Restrictions()[0].field.Is(Field(2, 2)));
    Tap(2, 2);
    Frame();
    EXPECT_EQ(Tutorial::CurrentStep(), Step::OneHouseBuild);
}

TEST_F(TutorialScriptTest, ARestartBeforeTheUpgradeBuildsAFreshTutorialGame) {
    PlayUntil(Step::ThreeHarvest);
    Frame(90);
    ASSERT_EQ(Box().VisibleText(), "Pull up the ripe\nberries to harvest them.");
    Manager().StartNewGame();
    Frame(2);
    EXPECT_EQ(Tutorial::CurrentStep(), Step::OneCrop);
    EXPECT_EQ(Board(), "55" + std::string(24, 'X') + "00" + std::string(24, 'X'));
    EXPECT_EQ(Data().crops, 25);
    EXPECT_TRUE(Data().isTutorial);
    ASSERT_EQ(AllowedCount(), 1u);
    // The harvest hint flies out and the first one comes back.
    EXPECT_EQ(Box().CurrentState(), Hint::State::FlyOut);
    Frame(90);
    EXPECT_EQ(Box().VisibleText(), kFirstHint);
}

TEST_F(TutorialScriptTest, ARestartAfterTheUpgradeLeavesTheRestOfTheScriptToTheDefaultGame) {
    PlayUntil(Step::ThreeHouseUpgrade);
    Pull(1, 1);
    Frame(90);
    Manager().StartNewGame();
    Frame();
    EXPECT_TRUE(log.Contains("[FieldManager] Starting default empty game."));
    EXPECT_FALSE(Data().isTutorial);
    EXPECT_EQ(Tutorial::CurrentStep(), Step::FiveMonsterAppeared);

    // The first monster of this game still shows the tutorial's hint about it.
    FieldBase* site = EmptyBesideAHome();
    ASSERT_NE(site, nullptr);
    const int siteX = site->x;
    const int siteY = site->y;
    Manager().ConvertField(*site, FieldType::Monster, 0);
    Frame(90);
    EXPECT_EQ(Tutorial::CurrentStep(), Step::FiveMonsterDefeated);
    EXPECT_EQ(Box().VisibleText(), "Every home has a\ngolden attack range!");

    // The home beside it beats it in one turn.
    Manager().AdvanceToNextTurn();
    EXPECT_EQ(Field(siteX, siteY)->fieldType(), FieldType::Empty);
    const Step afterDefeat = Tutorial::CurrentStep();
    EXPECT_TRUE(afterDefeat == Step::FinalMessage || afterDefeat == Step::Completed);
    // The next tile created anywhere ends the script.
    Manager().ConvertField(*Field(siteX, siteY), FieldType::Empty, 0);
    EXPECT_EQ(Tutorial::CurrentStep(), Step::Completed);
    Frame(90);
    EXPECT_EQ(Box().VisibleText(), "Awesome. Now stay alive\nas long as possible.");
    // From now on every new tile sends the last hint away.
    Manager().ConvertField(*Field(siteX, siteY), FieldType::Empty, 0);
    EXPECT_EQ(Box().CurrentState(), Hint::State::FlyOut);
    EXPECT_EQ(Box().VisibleText(), "");
    EXPECT_EQ(Tutorial::CurrentStep(), Step::Completed);
}

}  // namespace
