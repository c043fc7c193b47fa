/*
 * Tests how a component meant to exist once is found or made through Instance(). One placed in the
 * scene is adopted, extra ones are destroyed, and when there is none a new object is built, from a
 * named template if the type gives one. Each test gets its own scene and log from the fixture, but
 * the component types are shared, so an instance found in one test must not turn up in the next.
 */
#include <gtest/gtest.h>

#include "game/presentation/SingletonComponent.h"
#include "platform/Log.h"
#include "platform/Scene.h"

using namespace platform;

namespace {

class Lonely : public SingletonComponent<Lonely> {};

// Its creation code reaches for its own instance while the lock is held.
class SelfReaching : public SingletonComponent<SelfReaching> {
public:
    SelfReaching* seenDuringAwake = nullptr;

protected:
    // Runs inside the Instance() call that creates this component, so the nested lookup must
    // return the half-made object and not start a second creation.
    void Awake() override { seenDuringAwake = &Instance(); }
};

class FromTemplate : public SingletonComponent<FromTemplate> {
public:
    static constexpr const char* SingletonTemplate = "TemplateHolder";
};

struct SingletonFixture : ::testing::Test {
    Scene scene;
    LogCapture log;
};

TEST_F(SingletonFixture, AdoptsThePlacedComponentSilentlyAndKeepsIt) {
    Lonely& placed = scene.CreateObject("placed").AddComponent<Lonely>();
    EXPECT_EQ(&Lonely::Instance(), &placed);
    EXPECT_EQ(&Lonely::Instance(), &placed);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SingletonFixture, DuplicatesAreDestroyedAtOnceWithOneWarningAndTheSurvivorIsFoundAgain) {
    Lonely& first = scene.CreateObject("first").AddComponent<Lonely>();
    SceneObject& second = scene.CreateObject("second");
    second.AddComponent<Lonely>();
    Handle<SceneObject> secondHandle(second);

    EXPECT_EQ(&Lonely::Instance(), &first);
    // No frame has run since the search, so the whole second object, not just its component, is
    // gone within the Instance() call.
    EXPECT_FALSE(secondHandle);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
    EXPECT_EQ(log.Lines()[0].text,
              "Multiple instances of singleton (anonymous namespace)::Lonely found; destroying all "
              "but the first.");

    log.Clear();
    EXPECT_EQ(&Lonely::Instance(), &first);  // found by a new search, silently
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(scene.FindAll<Lonely>().size(), 1u);
}

TEST_F(SingletonFixture, BuildsABareInstanceWhenNoneIsPlacedAndAgainAfterItIsDestroyed) {
    Lonely& built = Lonely::Instance();
    EXPECT_EQ(built.gameObject().name, "(anonymous namespace)::Lonely");
    EXPECT_TRUE(log.Contains("Creating instance of singleton: (anonymous namespace)::Lonely"));

    scene.DestroyImmediate(built.gameObject());
    log.Clear();
    // The old reference is dead by now, so the result is compared with a scene search, not with
    // the old address.
    Lonely& rebuilt = Lonely::Instance();
    EXPECT_EQ(scene.FindAll<Lonely>().size(), 1u);
    EXPECT_EQ(&rebuilt, scene.FindFirst<Lonely>());
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(SingletonFixture, CreationCodeThatReachesForItsOwnInstanceGetsTheNewComponent) {
    SelfReaching& built = SelfReaching::Instance();
    EXPECT_EQ(built.seenDuringAwake, &built);
    EXPECT_EQ(scene.FindAll<SelfReaching>().size(), 1u);
}

TEST_F(SingletonFixture, TemplatePathReportsAMissingTemplateAndCompletesOneWithoutTheComponent) {
    FromTemplate& bare = FromTemplate::Instance();
    EXPECT_TRUE(
        log.Contains("Could not find prefab TemplateHolder for singleton of type "
                     "(anonymous namespace)::FromTemplate."));
    // Left in place, this instance would be found by the next call and the template never used.
    scene.DestroyImmediate(bare.gameObject());

    // The template makes an object with no component and another name, so both the component and
    // the name TemplateHolder checked below are put on afterwards.
    scene.RegisterTemplate(
        {"TemplateHolder", [](Scene& s) -> SceneObject& { return s.CreateObject("unnamed"); }});
    log.Clear();
    FromTemplate& completed = FromTemplate::Instance();
    EXPECT_EQ(completed.gameObject().name, "TemplateHolder");
    EXPECT_TRUE(
        log.Contains("There wasn't a component of type \"(anonymous namespace)::FromTemplate\" "
                     "inside prefab \"TemplateHolder\"; creating one now."));
}

}  // namespace
