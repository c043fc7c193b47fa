/*
 * Covers the reward for watching an advert, the berry counter and the free turns, all of which act
 * on the shared game data. The reward button has a meter that charges turn by turn up to 20; a
 * finished advert turns the charge into berries, and a refused purchase tints the counter and
 * hints at the button. The main fixture installs an advert service, starts a game and loads a
 * board with 20 berries. The two smaller fixtures start from the plain start screen, one to show
 * the game with no advert service and one for the tutorial.
 */
#include <gtest/gtest.h>

#include "game/persistence/Progress.h"
#include "game/presentation/CropInfo.h"
#include "game/presentation/CropTransporter.h"
#include "game/presentation/FieldButtonCommercial.h"
#include "game/presentation/FreeTurns.h"
#include "platform/MeshDrawer.h"
#include "platform/ParticleEmitter.h"
#include "platform/SceneObject.h"
#include "platform/SpriteDrawer.h"
#include "platform/TextLabel.h"
#include "support/GameFixture.h"

namespace {

const std::string kOneHome =
    "55"
    "21" +
    std::string(48, '0');

class RewardAndCountersTest : public GameFixture {
protected:
    void SetUp() override {
        // Comes before the game is started, so that the reward button finds a service when the
        // game is built.
        UseAdvertService();
        StartDefaultGame();
        LoadBoard(kOneHome, 20);
    }

    FieldButtonCommercial& reward() { return *Manager().buttonCommercial; }
    CropInfo& counter() { return *Manager().cropInfo; }
    FreeTurns& freeTurns() { return *Manager().freeTurns; }
    std::string counterText() { return counter().content->text; }
};

// The grant is 10 berries plus 90 times the charge's share of 20, so even an empty meter pays 10.
// Halving the charge drops the remainder: 15 becomes 7.
TEST_F(RewardAndCountersTest, AFinishedAdvertGrantsBerriesByChargeAndHalvesIt) {
    struct Case {
        int charge;
        int berries;
        int chargeAfter;
    };
    // 10 + 90 x 0.75 = 77.5, truncated.
    for (const Case c : {Case{20, 100, 10}, Case{15, 77, 7}, Case{10, 55, 5}, Case{0, 10, 0}}) {
        SCOPED_TRACE(c.charge);
        // Needed in each round, since the grant switches the button off.
        reward().Activate();
        Data().commercialTurns = c.charge;
        const int crops = Data().crops;
        // These two flags stand for a running advert. The grant comes on the first frame that
        // finds startedAd set and PlayingAd cleared, and it clears startedAd so that the next
        // frame grants nothing.
        reward().startedAd = true;
        reward().PlayingAd = true;
        Frame(3);
        EXPECT_EQ(Data().crops, crops) << "nothing while the advert plays";
        // Transporters of earlier rounds may still be in the scene, so only the increase is
        // checked.
        const auto transporters = scene->FindAll<CropTransporter>().size();
        reward().PlayingAd = false;
        Frame();
        EXPECT_EQ(Data().crops, crops + c.berries);
        EXPECT_EQ(counter().targetNumber, static_cast<float>(crops + c.berries));
        EXPECT_EQ(Data().commercialTurns, c.chargeAfter);
        EXPECT_FALSE(reward().IsActivated());
        EXPECT_FALSE(reward().startedAd);
        EXPECT_EQ(scene->FindAll<CropTransporter>().size(), transporters + 1);
        Frame();
        EXPECT_EQ(Data().crops, crops + c.berries) << "granted once";
    }
}

TEST_F(RewardAndCountersTest, TheMeterChargesByTurnUpToTheFullAndShowsItsChargeOnBothLooks) {
    // One short of full: the first increment reaches 20 and the second must not go past it.
    Data().commercialTurns = 19;
    reward().IncrementTurn();
    reward().IncrementTurn();
    EXPECT_EQ(Data().commercialTurns, 20);
    EXPECT_TRUE(reward().IsActivated());
    EXPECT_TRUE(reward().UIRenderer->gameObject().activeSelf());
    EXPECT_FALSE(reward().UIRendererDeactivated->gameObject().activeSelf());
    // 5 of 20 is a load of 0.25. Both looks are updated, also the one that is hidden at the
    // moment.
    Data().commercialTurns = 5;
    Frame();
    EXPECT_FLOAT_EQ(reward().UIRenderer->GetFloat("_Load"), 0.25f);
    EXPECT_FLOAT_EQ(reward().UIRendererDeactivated->GetFloat("_Load"), 0.25f);
    // A new game starts at half charge with the button off.
    reward().Reset(123);
    EXPECT_EQ(Data().commercialTurns, 10);
    EXPECT_FALSE(reward().IsActivated());
    EXPECT_TRUE(reward().UIRendererDeactivated->gameObject().activeSelf());
}

TEST_F(RewardAndCountersTest, ARefusedPurchaseFlashesTheCounterAndHintsAtTheReward) {
    Data().commercialTurns = 20;
    platform::ParticleEmitter& particles = *reward().berryParticles;
    // HasCrop is more than a question: asking for 21 with 20 berries in hand also starts the tint
    // and the hint.
    EXPECT_FALSE(Manager().HasCrop(21));
    EXPECT_EQ(counter().ColorLerp(), 1);
    EXPECT_EQ(counter().icon->color, counter().wrongColor);
    EXPECT_EQ(counter().content->color, counter().wrongColor);
    EXPECT_FLOAT_EQ(reward().BerryParticleCount(), 3);
    Frame();
    // Full charge: fifteen particles a second at first.
    EXPECT_NEAR(particles.rateOverTime, 15, 0.1f);

    // A second refusal while the hint runs does not start it over, but the tint does.
    Frame(14);
    const float left = reward().BerryParticleCount();
    EXPECT_NEAR(counter().ColorLerp(), 0.5f, 0.01f);
    EXPECT_FALSE(Manager().HasCrop(21));
    EXPECT_EQ(reward().BerryParticleCount(), left);
    EXPECT_EQ(counter().ColorLerp(), 1);

    Frame(31);
    EXPECT_EQ(counter().ColorLerp(), 0);
    EXPECT_EQ(counter().icon->color, counter().defaultColor);
    Frame(60 * 3);
    EXPECT_LE(particles.rateOverTime, 0);
    // Exactly as many berries as are held is enough; only 21 was refused.
    EXPECT_TRUE(Manager().HasCrop(20));

    // At no charge there is no hint.
    Data().commercialTurns = 0;
    EXPECT_FALSE(Manager().HasCrop(21));
    EXPECT_EQ(reward().BerryParticleCount(), 0);
}

TEST_F(RewardAndCountersTest, TheCounterCountsUpAWholeBerryAFrameAndEasesDown) {
    // Lets the counter arrive at 20 first, so that the way down has a known start.
    Frame(120);
    ASSERT_EQ(counter().ShownNumber(), 20);
    counter().SetTargetNumber(3);
    int previous = 20;
    bool sawThree = false;
    for (int i = 0; i < 180; ++i) {
        Frame();
        const int shown = counter().ShownNumber();
        EXPECT_LE(shown, previous);
        EXPECT_GE(shown, 3) << "it approaches from above";
        // Remembers that 3 was reached; the limits above would also pass for a counter that
        // stopped short at 4.
        sawThree = sawThree || shown == 3;
        previous = shown;
    }
    EXPECT_TRUE(sawThree);
    EXPECT_EQ(counterText(), "3");

    counter().SetTargetNumber(10);
    std::vector<int> shown;
    for (int i = 0; i < 8; ++i) {
        Frame();
        shown.push_back(counter().ShownNumber());
    }
    // One more each frame from 3 takes seven frames to 10; the eighth shows that it does not run
    // over.
    EXPECT_EQ(shown, (std::vector<int>{4, 5, 6, 7, 8, 9, 10, 10}));
    EXPECT_EQ(counterText(), "10");
}

TEST_F(RewardAndCountersTest, FreeTurnsStayWithinNoneAndFive) {
    Data().freeTurns = 4;
    // Start and restart may have emitted particles already, so the burst is measured as a
    // difference.
    const int bursts = freeTurns().focusParticles->EmittedCount();
    // 4 + 3 would be 7 and is cut to 5; below, 5 - 10 is held at 0 in the same way. A further turn
    // at 0 takes nothing off, and the number is hidden.
    freeTurns().AddFreeTurns(3);
    EXPECT_EQ(Data().freeTurns, 5);
    EXPECT_EQ(freeTurns().number->text, "5");
    EXPECT_TRUE(freeTurns().numberParent->activeSelf());
    const int burst = freeTurns().focusParticles->EmittedCount() - bursts;
    EXPECT_GE(burst, 15);
    EXPECT_LE(burst, 29);

    freeTurns().AddFreeTurns(-10);
    EXPECT_EQ(Data().freeTurns, 0);
    freeTurns().AdvanceTurn();
    EXPECT_EQ(Data().freeTurns, 0);
    EXPECT_FALSE(freeTurns().numberParent->activeSelf());

    Data().freeTurns = 2;
    freeTurns().AdvanceTurn();
    EXPECT_EQ(Data().freeTurns, 1);
    EXPECT_EQ(freeTurns().number->text, "1");
}

TEST_F(RewardAndCountersTest, ADefaultGameCountsItsFreeTurnsDownTurnByTurn) {
    PressButton("restart");
    EXPECT_EQ(Data().freeTurns, 5);
    EXPECT_TRUE(freeTurns().numberParent->activeSelf());
    Tap(0, 0);
    EXPECT_EQ(Data().freeTurns, 4);
    EXPECT_EQ(freeTurns().number->text, "4");
}

// Installs no advert service and starts no game, so the test begins on the start screen after
// Build.
class NoAdvertServiceTest : public GameFixture {};

// As shipped there is no advert service: nothing shows the button or points at it, but its meter
// charges and is saved as ever, so an advert can be added without a change of the saved game.
TEST_F(NoAdvertServiceTest, TheRewardButtonIsNeitherShownNorHintedAtButItsMeterStillCharges) {
    Build();
    Frame();
    FieldButtonCommercial& reward = *Manager().buttonCommercial;
    EXPECT_FALSE(reward.gameObject().activeInHierarchy()) << "on the start screen";
    PressButton("start");
    EXPECT_FALSE(reward.gameObject().activeInHierarchy()) << "on the tutorial's first frame";
    EXPECT_EQ(Data().commercialTurns, 10);
    Tap(2, 2);
    EXPECT_EQ(Data().commercialTurns, 11);
    // Being activated is the button's own state and says nothing about being seen: the meter
    // switches it on while its object stays inactive.
    EXPECT_TRUE(reward.IsActivated());
    EXPECT_FALSE(reward.gameObject().activeInHierarchy());

    // A refused purchase still flashes the counter.
    Data().commercialTurns = 20;
    EXPECT_FALSE(Manager().HasCrop(100));
    EXPECT_EQ(Manager().cropInfo->ColorLerp(), 1);
    Frame(30);
    // The charge is full, which with a service would start the hint at 3. Without one the refusal
    // must leave it at zero and emit nothing.
    EXPECT_EQ(reward.BerryParticleCount(), 0);
    EXPECT_EQ(reward.berryParticles->EmittedCount(), 0);

    // Pausing saves the game, and the charge has to be part of it.
    scene->NotifyPause(true);
    EXPECT_EQ(store.GetInt(Progress::string_continueCommercialTurns), 20);
}

class TutorialCountersTest : public GameFixture {};

TEST_F(TutorialCountersTest, TheFreeTurnsStayHiddenInTheTutorialAndTheRewardStartsAtHalf) {
    Build();
    Frame();
    PressButton("start");
    // The checks below hold for the tutorial alone, so the test stops if a normal game was
    // started.
    ASSERT_TRUE(Data().isTutorial);
    FreeTurns& free = *Manager().freeTurns;
    EXPECT_EQ(Data().freeTurns, 0);
    EXPECT_FALSE(free.numberParent->activeSelf());
    // Adding turns is what normally brings the number up; in the tutorial it must stay hidden even
    // then.
    free.AddFreeTurns(2);
    EXPECT_FALSE(free.numberParent->activeSelf());
    EXPECT_EQ(Data().commercialTurns, 10);
    // The counter shows the tutorial's berries.
    Frame(60);
    EXPECT_EQ(Manager().cropInfo->ShownNumber(), 25);
}

}  // namespace
