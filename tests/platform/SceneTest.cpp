#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Backend.h"
#include "platform/BoxCollider.h"
#include "platform/Scene.h"
#include "platform/headless/HeadlessBackend.h"

using namespace platform;

namespace {

// Writes each hook it receives into a shared journal.
class Recorder : public Component {
public:
    Recorder(std::vector<std::string>& journal, std::string tag) : journal_(journal), tag_(tag) {}

    std::function<void(Recorder&)> onUpdate;
    std::function<void()> onStart;

protected:
    void Awake() override { log("awake"); }
    void Start() override {
        log("start");
        if (onStart) {
            onStart();
        }
    }
    void Update() override {
        log("update");
        if (onUpdate) {
            auto step = onUpdate;  // the step may clear itself
            step(*this);
        }
    }
    void LateUpdate() override { log("late"); }
    void OnPointerDown() override { log("down"); }
    void OnPointerUp() override { log("up"); }
    void OnDestroy() override { log("destroy"); }

private:
    void log(const char* what) { journal_.push_back(tag_ + ":" + what); }

    std::vector<std::string>& journal_;
    std::string tag_;
};

struct SceneFixture : ::testing::Test {
    std::vector<std::string> journal;  // outlives the scene, whose teardown still writes to it
    Scene scene;
    HeadlessBackend backend;

    void frame() { RunFrame(scene, backend); }
    Recorder& recorder(const std::string& tag, Vec3 at = {100, 100, 0}) {
        SceneObject& object = scene.CreateObject(tag);
        object.localPosition = at;
        object.AddComponent<BoxCollider>();
        return object.AddComponent<Recorder>(journal, tag);
    }
};

TEST_F(SceneFixture, PointerEventsComeBeforeStartsAndUpdatesAndReleaseGoesToThePressedObject) {
    recorder("a", {0, 0, 0});
    recorder("b", {3, 0, 0});
    journal.clear();

    backend.PointerDown(scene, {0, 0, 0});
    frame();
    backend.PointerUp(scene, {3, 0, 0});  // released over b, but the press began on a
    frame();

    const std::vector<std::string> expected{"a:down",   "a:start",  "b:start", "a:update",
                                            "b:update", "a:late",   "b:late",  "a:up",
                                            "a:update", "b:update", "a:late",  "b:late"};
    EXPECT_EQ(journal, expected);
}

TEST_F(SceneFixture, AComponentCreatedDuringAFrameStartsInTheNext) {
    Recorder& parent = recorder("p");
    parent.onUpdate = [&](Recorder& self) {
        self.onUpdate = nullptr;
        scene.CreateObject("child").AddComponent<Recorder>(journal, "c");
    };
    frame();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"p:awake", "p:start", "p:update", "c:awake", "p:late"}));
    journal.clear();
    frame();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"c:start", "p:update", "c:update", "p:late", "c:late"}));
}

using Journal = std::vector<std::string>;

TEST_F(SceneFixture, AComponentOnAHiddenObjectStartsOnceShownAndInItsPlaceByCreation) {
    Recorder& a = recorder("a");
    Recorder& hidden = recorder("h");
    hidden.gameObject().SetActive(false);
    scene.CreateObject("hc", &hidden.gameObject()).AddComponent<Recorder>(journal, "hc");
    SceneObject& hiddenParent = scene.CreateObject("q");
    hiddenParent.SetActive(false);
    Recorder& moved = scene.CreateObject("m", &hiddenParent).AddComponent<Recorder>(journal, "m");
    recorder("b");
    frame();
    frame();
    journal.clear();

    a.onUpdate = [&](Recorder& self) {
        self.onUpdate = nullptr;
        hidden.gameObject().SetActive(true);
        moved.gameObject().SetParent(nullptr);
        scene.CreateObject("n").AddComponent<Recorder>(journal, "n");
    };
    frame();
    EXPECT_EQ(journal, (Journal{"a:update", "n:awake", "b:update", "a:late", "b:late"}));
    journal.clear();
    frame();
    EXPECT_EQ(journal, (Journal{"h:start", "hc:start", "m:start", "n:start", "a:update", "h:update",
                                "hc:update", "m:update", "b:update", "n:update", "a:late", "h:late",
                                "hc:late", "m:late", "b:late", "n:late"}));

    // Hidden again and shown again: started once, and updated only while shown.
    journal.clear();
    hidden.gameObject().SetActive(false);
    frame();
    hidden.gameObject().SetActive(true);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "h:update"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "hc:update"), 0);
    frame();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "h:start"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "h:update"), 1);
}

// A Start that shows objects: a component created after it starts in the same frame, one
// created before it (whose place the starts have passed) in the next.
TEST_F(SceneFixture, AStartThatShowsObjectsStartsTheirComponentsAsTheirPlaceComes) {
    Recorder& early = recorder("early");
    early.gameObject().SetActive(false);
    Recorder& shower = recorder("s");
    shower.enabled = false;
    Recorder& later = recorder("later");
    later.gameObject().SetActive(false);
    frame();
    frame();
    journal.clear();

    shower.onStart = [&] {
        early.gameObject().SetActive(true);
        later.gameObject().SetActive(true);
    };
    shower.enabled = true;
    frame();
    EXPECT_EQ(journal, (Journal{"s:start", "later:start", "s:update", "later:update", "s:late",
                                "later:late"}));
    journal.clear();
    frame();
    EXPECT_EQ(journal, (Journal{"early:start", "early:update", "s:update", "later:update",
                                "early:late", "s:late", "later:late"}));
}

TEST_F(SceneFixture, EndOfFrameDestructionKeepsTheObjectReadableUntilThen) {
    Recorder& victim = recorder("v");
    Handle<Recorder> handle(victim);
    Handle<SceneObject> objectHandle(victim.gameObject());
    SceneObject& child = scene.CreateObject("child", &victim.gameObject());
    Handle<SceneObject> childHandle(child);

    Recorder& killer = recorder("k");
    bool readableAfterDestroy = false;
    killer.onUpdate = [&](Recorder& self) {
        self.onUpdate = nullptr;
        scene.Destroy(victim.gameObject());
        readableAfterDestroy = handle && objectHandle && handle->gameObject().name == "v";
    };
    frame();

    EXPECT_TRUE(readableAfterDestroy);
    EXPECT_FALSE(handle);
    EXPECT_FALSE(objectHandle);
    EXPECT_FALSE(childHandle);
    EXPECT_EQ(handle.get(), nullptr);
    EXPECT_EQ(scene.FindAll<Recorder>().size(), 1u);
    EXPECT_NE(std::find(journal.begin(), journal.end(), "v:destroy"), journal.end());
}

TEST_F(SceneFixture, ImmediateDestructionDuringUpdatesSkipsTheDestroyedComponent) {
    Recorder& first = recorder("first");
    Recorder& second = recorder("second");
    first.onUpdate = [&](Recorder&) { scene.DestroyImmediate(second.gameObject()); };
    journal.clear();
    frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"first:start", "second:start", "first:update",
                                                 "second:destroy", "first:late"}));
}

TEST_F(SceneFixture, DelayedCallsRunWhenDueAndNeverForADestroyedComponent) {
    Recorder& r = recorder("r");
    Recorder& gone = recorder("gone");
    std::vector<int> firedAt;
    r.Invoke([&] { firedAt.push_back(scene.time.frameCount); }, 0.3f);
    r.Invoke([&] { firedAt.push_back(-scene.time.frameCount); }, 0.0f);
    gone.Invoke([&] { firedAt.push_back(1000); }, 0.1f);
    scene.DestroyImmediate(gone.gameObject());

    for (int i = 0; i < 30; ++i) {
        frame();
    }
    // 0.3 s at 60 frames per second is due in frame 18; a call with no delay runs in the next
    // frame.
    EXPECT_EQ(firedAt, (std::vector<int>{-1, 18}));
}

TEST_F(SceneFixture, PickingTakesTheNearestOverlappingShapeThenTheNewest) {
    auto box = [&](const char* name, Vec3 at, Vec2 size) {
        SceneObject& o = scene.CreateObject(name);
        o.localPosition = at;
        o.AddComponent<BoxCollider>().size = size;
        return &o;
    };
    SceneObject* far = box("far", {0, 0, 0.4f}, {2, 2});
    SceneObject* near = box("near", {0.5f, 0, 0.1f}, {1, 1});
    SceneObject* sameDepthNewer = box("newer", {-0.5f, 0, 0.1f}, {1, 1});

    EXPECT_EQ(&scene.Pick({0.7f, 0, 0})->gameObject(), near);
    EXPECT_EQ(&scene.Pick({0.0f, 0, 0})->gameObject(), sameDepthNewer);  // both near ones touch 0
    EXPECT_EQ(&scene.Pick({0.0f, 0.9f, 0})->gameObject(), far);
    EXPECT_EQ(scene.Pick({5, 5, 0}), nullptr);
    far->SetActive(false);
    EXPECT_EQ(scene.Pick({0.0f, 0.9f, 0}), nullptr);
}

TEST_F(SceneFixture, ChildTransformsFollowTheirParent) {
    SceneObject& parent = scene.CreateObject("parent");
    parent.localPosition = {1, 2, 0};
    parent.localScale = {2, 2, 1};
    SceneObject& child = scene.CreateObject("child", &parent);
    child.localPosition = {1, 0, 0.5f};
    EXPECT_EQ(child.worldPosition(), (Vec3{3, 2, 0.5f}));
    parent.localRotation = 90;
    const Vec3 rotated = child.worldPosition();
    EXPECT_NEAR(rotated.x, 1, 1e-5);
    EXPECT_NEAR(rotated.y, 4, 1e-5);
    child.SetWorldPosition({0, 0, 0});
    const Vec3 back = child.worldPosition();
    EXPECT_NEAR(back.x, 0, 1e-5);
    EXPECT_NEAR(back.y, 0, 1e-5);
    EXPECT_EQ(parent.Find("child"), &child);
}

// Drawing takes an object's place from its parent's, worked out once a frame: it is where the
// transforms put it, through turned and stretched parents, and it follows a move by the next
// frame's number.
TEST_F(SceneFixture, ThePlaceDrawingSeesIsTheWorldTransformsAndFollowsTheNextFrame) {
    SceneObject& top = scene.CreateObject("top");
    top.localPosition = {1, -2, 3};
    top.localScale = {2, 0.5f, 1.5f};
    top.localRotation = 30;
    SceneObject& middle = scene.CreateObject("middle", &top);
    middle.localPosition = {0.5f, 1, -1};
    middle.localScale = {-1, 3, 2};
    middle.localRotation = -75;
    SceneObject& leaf = scene.CreateObject("leaf", &middle);
    leaf.localPosition = {-0.25f, 0.75f, 0.5f};
    leaf.localScale = {1.5f, 1.5f, 1};
    leaf.localRotation = 10;
    auto expectPlaced = [](const SceneObject& object, const SceneObject::Placed& placed) {
        const Vec3 at = object.worldPosition(), scale = object.worldScale();
        EXPECT_NEAR(placed.position.x, at.x, 1e-4) << object.name;
        EXPECT_NEAR(placed.position.y, at.y, 1e-4) << object.name;
        EXPECT_NEAR(placed.position.z, at.z, 1e-4) << object.name;
        EXPECT_NEAR(placed.scale.x, scale.x, 1e-4) << object.name;
        EXPECT_NEAR(placed.scale.y, scale.y, 1e-4) << object.name;
        EXPECT_NEAR(placed.rotation, object.worldRotation(), 1e-4) << object.name;
        // A point of the object's own lands where the transforms take it.
        const Vec3 local{0.7f, -1.3f, 0};
        const Vec3 world = object.TransformPoint(local);
        EXPECT_NEAR(placed.xx * local.x + placed.xy * local.y + placed.position.x, world.x, 1e-4)
            << object.name;
        EXPECT_NEAR(placed.yx * local.x + placed.yy * local.y + placed.position.y, world.y, 1e-4)
            << object.name;
    };
    // The leaf first, so its parents are worked out on its way up.
    for (const SceneObject* object : {&leaf, &middle, &top}) {
        expectPlaced(*object, object->PlacedFor(1));
    }
    const Vec3 before = leaf.PlacedFor(1).position;
    top.localPosition.x += 2;
    middle.localRotation = 45;
    EXPECT_EQ(leaf.PlacedFor(1).position, before);  // the same frame: nothing moved in it
    EXPECT_NE(leaf.PlacedFor(2).position, before);
    for (const SceneObject* object : {&leaf, &middle, &top}) {
        expectPlaced(*object, object->PlacedFor(2));
    }
    // A place is worked out again only when something it comes from changed: each change
    // below, however far up or however it is made, is followed on the next frame.
    SceneObject& other = scene.CreateObject("other");
    other.localPosition = {-3, 4, 0};
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"the top stretched", [&] { top.localScale.y = 2; }},
        {"the top turned back to none", [&] { top.localRotation = 0; }},
        {"the middle's depth", [&] { middle.localPosition.z = 4; }},
        {"the leaf under another parent, its own transform kept", [&] { leaf.SetParent(&other); }},
        {"that parent moved", [&] { other.localPosition.y = -1; }},
        {"the leaf back under the middle", [&] { leaf.SetParent(&middle); }},
        {"the leaf made a root", [&] { leaf.SetParent(nullptr); }},
        {"set to what it was", [&] { leaf.localScale = leaf.localScale; }},
    };
    std::uint64_t frame = 2;
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        (void)leaf.PlacedFor(frame);  // worked out before the change
        change();
        ++frame;
        for (const SceneObject* object : {&leaf, &middle, &top, &other}) {
            expectPlaced(*object, object->PlacedFor(frame));
        }
    }
}

TEST_F(SceneFixture, TemplatesWireTheirObjectsBeforeAwake) {
    int seenValue = -1;
    struct Wired : Component {
        int value = 0;
        int* seen = nullptr;
        void Awake() override { *seen = value; }
    };
    scene.RegisterTemplate({"thing", [&](Scene& s) -> SceneObject& {
                                SceneObject& o = s.CreateObject("thing");
                                auto& w = o.AddComponent<Wired>();
                                w.seen = &seenValue;
                                w.value = 7;
                                return o;
                            }});
    ASSERT_NE(scene.FindTemplate("thing"), nullptr);
    EXPECT_EQ(scene.FindTemplate("nothing"), nullptr);
    scene.Instantiate(*scene.FindTemplate("thing"));
    EXPECT_EQ(seenValue, 7);
}

TEST(InputFeedTest, AQuickTapBetweenTwoFramesIsStillAPressThenARelease) {
    InputFeed feed;
    Input input;
    feed.PointerDown({10, 10, 0});
    feed.PointerUp({10, 10, 0});
    feed.BeginFrame(input);
    EXPECT_TRUE(input.pointerPressed);
    EXPECT_FALSE(input.pointerReleased);
    EXPECT_TRUE(input.pointerHeld);
    EXPECT_FALSE(feed.Settled());  // a sleeping loop must run the frame with the release
    feed.BeginFrame(input);
    EXPECT_FALSE(input.pointerPressed);
    EXPECT_TRUE(input.pointerReleased);
    EXPECT_FALSE(input.pointerHeld);
    feed.BeginFrame(input);
    EXPECT_FALSE(input.pointerPressed || input.pointerReleased || input.pointerHeld);
    EXPECT_TRUE(feed.Settled());
}

TEST(InputFeedTest, APressIsSeenWhereItHappenedAndAMoveInTheSameFrameInTheNext) {
    InputFeed feed;
    Input input;
    feed.PointerDown({10, 10, 0});
    feed.PointerMove({10, 90, 0});
    feed.BeginFrame(input);
    EXPECT_TRUE(input.pointerPressed);
    EXPECT_EQ(input.pointerPosition.y, 10);
    EXPECT_FALSE(feed.Settled());
    feed.BeginFrame(input);
    EXPECT_FALSE(input.pointerPressed);
    EXPECT_EQ(input.pointerPosition.y, 90);
    EXPECT_TRUE(feed.Settled());
}

TEST(CameraTest, ScreenAndWorldMapBothWaysThroughALetterBox) {
    Camera camera;
    camera.screenWidth = 1080;  // wider than 9:16: bars left and right
    camera.screenHeight = 960;
    const Vec3 centre = camera.ScreenToWorld({540, 480, 0});
    EXPECT_NEAR(centre.x, 0, 1e-5);
    EXPECT_NEAR(centre.y, 0, 1e-5);
    const Vec3 top = camera.ScreenToWorld({540, 960, 0});
    EXPECT_NEAR(top.y, camera.orthographicSize, 1e-4);
    const Vec3 round = camera.ScreenToWorld(camera.WorldToScreen({1.25f, -2.5f, 0}));
    EXPECT_NEAR(round.x, 1.25f, 1e-4);
    EXPECT_NEAR(round.y, -2.5f, 1e-4);
}

}  // namespace

namespace {

TEST_F(SceneFixture, TheNextDelayedCallIsKnownSoALoopCanSleepUntilIt) {
    Recorder& r = recorder("r");
    EXPECT_GT(scene.NextDelayedCallIn(), 1000.0);
    r.Invoke([] {}, 0.5f);
    r.Invoke([] {}, 0.2f);
    EXPECT_NEAR(scene.NextDelayedCallIn(), 0.2, 1e-6);
    frame();
    EXPECT_NEAR(scene.NextDelayedCallIn(), 0.2 - 1.0 / 60, 1e-5);
}

}  // namespace
