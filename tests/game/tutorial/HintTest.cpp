// The hint box of the real scene, on the start screen where no script uses it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/tutorial/Hint.h"
#include "platform/AudioSource.h"
#include "platform/SceneObject.h"
#include "platform/TextLabel.h"
#include "support/GameFixture.h"

namespace {

using State = Hint::State;

class HintTest : public GameFixture {
protected:
    void SetUp() override { Build(); }

    Hint& Box() const { return *parts.hint; }
    platform::SceneObject& Moving() const { return *Box().textBox; }
    int Chimes() const { return Manager().AudioMenuExpanding->PlayCount(); }

    // Shows a message and waits until it is fully on screen.
    void ShowAndSettle(const std::string& message) {
        Box().Show(message);
        Frame(100);  // 0.5 s of waiting, 1 s of flight
        ASSERT_EQ(Box().CurrentState(), State::OnScreen);
    }
};

void expectNear(platform::Vec3 actual, platform::Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(HintTest, ANewMessageWaitsHalfASecondThenFliesIn) {
    EXPECT_EQ(Box().CurrentState(), State::Standby);
    EXPECT_FALSE(Moving().activeSelf());
    expectNear(Moving().localPosition, Box().flyInStart);

    Box().Show("Hello\nthere");
    Frame(29);
    EXPECT_EQ(Box().CurrentState(), State::Standby);
    EXPECT_EQ(Box().VisibleText(), "");
    EXPECT_EQ(Chimes(), 0);
    Frame(2);
    EXPECT_EQ(Box().CurrentState(), State::FlyIn);
    EXPECT_EQ(Box().VisibleText(), "Hello\nthere");
    EXPECT_EQ(Box().messageLabel->text, "Hello\nthere");
    EXPECT_EQ(Chimes(), 1);

    // The flight follows the board controller's bounce curve from the start to the place.
    Frame(30);
    EXPECT_TRUE(Moving().activeSelf());
    const float c = std::clamp(Manager().bounceCurve.Evaluate(Box().FlightProgress()), 0.0f, 1.0f);
    expectNear(Moving().localPosition, Box().flyInStart + (Box().onScreen - Box().flyInStart) * c);
    EXPECT_GT(Box().FlightProgress(), 0.4f);
    EXPECT_LT(Box().FlightProgress(), 0.6f);
    Frame(32);
    EXPECT_EQ(Box().CurrentState(), State::OnScreen);
    expectNear(Moving().localPosition, Box().onScreen);
}

TEST_F(HintTest, TheSameMessageIsRefusedWithAnErrorLineAlsoAfterItHasFlownOut) {
    ShowAndSettle("Once");
    log.Clear();
    Box().Show("Once");
    EXPECT_TRUE(log.Contains("A hint with the same message is already being displayed!"));
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 1);
    Frame(40);
    EXPECT_EQ(Box().CurrentState(), State::OnScreen);
    EXPECT_EQ(Chimes(), 1);  // no second fly-in was scheduled

    Box().Hide();
    Frame(32);
    EXPECT_EQ(Box().CurrentState(), State::Standby);
    EXPECT_FALSE(Moving().activeSelf());
    expectNear(Moving().localPosition, Box().flyOutEnd);
    // The label keeps the text after the flight out, so the same message is still refused.
    log.Clear();
    Box().Show("Once");
    EXPECT_TRUE(log.Contains("A hint with the same message is already being displayed!"));
    Frame(40);
    EXPECT_EQ(Box().CurrentState(), State::Standby);
}

TEST_F(HintTest, AnotherMessageSendsTheShownOneOutFirst) {
    ShowAndSettle("First");
    Box().Show("Second");
    EXPECT_EQ(Box().CurrentState(), State::FlyOut);
    EXPECT_EQ(Box().VisibleText(), "");
    Frame(15);
    const float c = std::clamp(Manager().smoothCurve.Evaluate(Box().FlightProgress()), 0.0f, 1.0f);
    expectNear(Moving().localPosition, Box().onScreen + (Box().flyOutEnd - Box().onScreen) * c);
    EXPECT_EQ(Box().messageLabel->text, "First");
    Frame(17);
    EXPECT_EQ(Box().VisibleText(), "Second");
    EXPECT_EQ(Chimes(), 2);
}

TEST_F(HintTest, HidingMidFlyInSendsTheBoxOutAndHidingAgainChangesNothing) {
    Box().Show("Going");
    Frame(31 + 30);
    ASSERT_EQ(Box().CurrentState(), State::FlyIn);
    Box().Hide();
    EXPECT_EQ(Box().CurrentState(), State::FlyOut);
    EXPECT_EQ(Box().FlightProgress(), 0.0f);
    EXPECT_EQ(Box().VisibleText(), "");
    Frame(10);
    const float progress = Box().FlightProgress();
    Box().Hide();  // in flight out: no restart
    EXPECT_EQ(Box().CurrentState(), State::FlyOut);
    EXPECT_EQ(Box().FlightProgress(), progress);
    Frame(22);
    EXPECT_EQ(Box().CurrentState(), State::Standby);
    EXPECT_FALSE(Moving().activeSelf());
    Box().Hide();  // hidden already
    Frame();
    EXPECT_EQ(Box().CurrentState(), State::Standby);
    EXPECT_FALSE(Moving().activeSelf());
}

TEST_F(HintTest, TwoMessagesWithinHalfASecondShowOnlyTheSecondAndChimeTwice) {
    Box().Show("Early");
    Frame(12);
    Box().Show("Late");
    Frame(20);  // the first delayed call has run, with the latest message
    EXPECT_EQ(Box().CurrentState(), State::FlyIn);
    EXPECT_EQ(Box().VisibleText(), "Late");
    EXPECT_EQ(Chimes(), 1);
    Frame(12);  // the second one restarts the flight
    EXPECT_EQ(Chimes(), 2);
    EXPECT_EQ(Box().VisibleText(), "Late");
    EXPECT_LT(Box().FlightProgress(), 0.05f);
}

}  // namespace
