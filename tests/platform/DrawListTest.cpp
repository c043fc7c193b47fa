/*
 * Checks the scene's draw order against a second one, built by asking every component for its type
 * and sorting the result. The fixture's frame() compares the two while the frame draws, so a test
 * only has to change the scene and look at the names drawn. Changes can be made from a component's
 * Update, in the middle of a frame. One test drives a DrawList without a scene, and the last one
 * makes the same comparison while the game is played.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/DrawList.h"
#include "platform/MeshDrawer.h"
#include "platform/ParticleEmitter.h"
#include "platform/Scene.h"
#include "platform/SpriteDrawer.h"
#include "platform/TextLabel.h"
#include "support/GameFixture.h"

using namespace platform;

namespace {

// What the scene should draw, found the slow way: every live component asked what it is, the
// drawers sorted far first, then by sorting order, then in creation order.
std::vector<const Component*> expectedOrder(const Scene& scene) {
    struct Found {
        const Component* component;
        float depth;
        int order;
        std::size_t sequence;
    };
    std::vector<Found> found;
    std::size_t sequence = 0;
    scene.ForEachComponent([&](const Component& c) {
        ++sequence;
        if (!c.IsActiveAndEnabled()) {
            return;
        }
        const float depth = c.gameObject().worldPosition().z;
        if (const auto* sprite = dynamic_cast<const SpriteDrawer*>(&c)) {
            found.push_back({&c, depth, sprite->sortingOrder, sequence});
        } else if (const auto* text = dynamic_cast<const TextLabel*>(&c)) {
            found.push_back({&c, depth, text->sortingOrder, sequence});
        } else if (const auto* mesh = dynamic_cast<const MeshDrawer*>(&c)) {
            found.push_back({&c, depth, mesh->sortingOrder, sequence});
        } else if (const auto* emitter = dynamic_cast<const ParticleEmitter*>(&c)) {
            // An emitter counts as a drawer only while it has live particles, so it can enter and
            // leave the order without being created or destroyed.
            if (!emitter->Particles().empty()) {
                found.push_back({&c, depth, emitter->sortingOrder, sequence});
            }
        }
    });
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        if (a.depth != b.depth) {
            return a.depth > b.depth;
        }
        // std::sort does not keep equal elements in their order, so the sequence has to settle
        // ties. For example, depth 5 comes before depth 1, and at depth 0 order 0 comes before
        // order 2.
        return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    });
    std::vector<const Component*> order;
    for (const Found& f : found) {
        order.push_back(f.component);
    }
    return order;
}

std::vector<const Component*> drawnOrder(const Scene& scene) {
    std::vector<const Component*> order;
    for (const DrawItem& item : scene.DrawOrder()) {
        order.push_back(item.component);
    }
    return order;
}

// Runs a step in the middle of the frame, among the other components' updates.
class Step : public Component {
public:
    std::function<void()> step;

protected:
    void Update() override {
        // Still empty in the zero-length frame that lets the component start, and calling an empty
        // std::function throws.
        if (step) {
            step();
        }
    }
};

struct DrawListTest : ::testing::Test {
    Scene scene;
    std::vector<std::string> drawnNames;

    // Runs one frame and compares the two orders while it draws. A midFrame step runs once, from
    // the Update of a temporary component: a frame of zero length lets it start, the real frame of
    // 1/60 s calls the step, and then its object is removed.
    void frame(const std::function<void()>& midFrame = {}) {
        Step* step = nullptr;
        if (midFrame) {
            SceneObject& host = scene.CreateObject("step");
            step = &host.AddComponent<Step>();
            scene.RunFrame(0.0f);  // the step starts in the frame after it was made
            step->step = midFrame;
        }
        // The callback runs after the updates and before objects marked by Destroy are removed,
        // which is why a destroyed drawer is still seen in this frame.
        scene.RunFrame(1.0f / 60.0f, [&] {
            drawnNames.clear();
            for (const DrawItem& item : scene.DrawOrder()) {
                drawnNames.push_back(item.component->gameObject().name);
            }
            EXPECT_EQ(drawnOrder(scene), expectedOrder(scene));
        });
        if (step != nullptr) {
            scene.DestroyImmediate(step->gameObject());
        }
    }
    SpriteDrawer& sprite(const std::string& name, float z, int order = 0) {
        SceneObject& object = scene.CreateObject(name);
        object.localPosition = {0, 0, z};
        auto& drawer = object.AddComponent<SpriteDrawer>();
        drawer.sortingOrder = order;
        return drawer;
    }
};

using Names = std::vector<std::string>;

TEST_F(DrawListTest, FollowsObjectsMadeHiddenReorderedAndDestroyedInTheFrame) {
    SpriteDrawer& back = sprite("back", 5);
    SpriteDrawer& middle = sprite("middle", 1);
    sprite("front", 0);
    scene.CreateObject("no drawer");
    frame();
    EXPECT_EQ(drawnNames, (Names{"back", "middle", "front"}));

    // Made and hidden during the frame: drawn as the frame left them.
    frame([&] {
        sprite("new", 3);
        back.gameObject().SetActive(false);
    });
    EXPECT_EQ(drawnNames, (Names{"new", "middle", "front"}));

    // Shown again, and moved in depth and in order.
    frame([&] {
        back.gameObject().SetActive(true);
        // A larger z is farther away and is drawn earlier, so -1 puts this sprite last instead of
        // first.
        back.gameObject().localPosition.z = -1;
        middle.sortingOrder = 2;
        // Now level with front at depth 0, where sorting order 2 puts it after front's 0.
        middle.gameObject().localPosition.z = 0;
    });
    EXPECT_EQ(drawnNames, (Names{"new", "front", "middle", "back"}));

    // Destroyed at the end of the frame: still drawn in it, gone from the next.
    frame([&] { scene.Destroy(middle.gameObject()); });
    EXPECT_EQ(drawnNames, (Names{"new", "front", "middle", "back"}));
    frame();
    EXPECT_EQ(drawnNames, (Names{"new", "front", "back"}));

    // Destroyed at once, with a drawer child; a component of its own destroyed at the end.
    SceneObject& parent = sprite("parent", 2).gameObject();
    scene.CreateObject("child", &parent).AddComponent<TextLabel>();
    frame([&] {
        scene.DestroyImmediate(parent);
        // Only the drawer goes, not its object, and only at the end of the frame, so back is still
        // among the names checked next.
        scene.Destroy(back);
    });
    EXPECT_EQ(drawnNames, (Names{"new", "front", "back"}));
    frame();
    EXPECT_EQ(drawnNames, (Names{"new", "front"}));
    EXPECT_EQ(scene.DrawerCount(), 2u);
}

TEST_F(DrawListTest, AgreesWithEveryComponentAskedThroughManyRandomChanges) {
    // A fixed seed repeats the same changes on each run with the same standard library;
    // std::uniform_int_distribution may give other numbers with another one.
    std::mt19937 random(7);
    auto pick = [&](int below) { return std::uniform_int_distribution<int>(0, below - 1)(random); };
    // Handles instead of pointers, because an object can also die together with its parent.
    std::vector<Handle<SceneObject>> objects;
    auto anyObject = [&]() -> SceneObject* {
        // pick(0) would ask for the range 0 to -1, which the distribution does not allow. A handle
        // whose object has died gives null too, so the changes below check the result.
        return objects.empty()
                   ? nullptr
                   : objects[static_cast<std::size_t>(pick(static_cast<int>(objects.size())))]
                         .get();
    };
    auto make = [&] {
        SceneObject& object = scene.CreateObject("o", pick(3) == 0 ? anyObject() : nullptr);
        // Only four depths for dozens of objects, so ties are common and the sorting order and
        // creation order come into play.
        object.localPosition.z = static_cast<float>(pick(4));
        object.localScale.z = pick(5) == 0 ? 2.0f : 1.0f;
        switch (pick(5)) {
            case 0:
                object.AddComponent<SpriteDrawer>().sortingOrder = pick(3);
                break;
            case 1:
                object.AddComponent<TextLabel>().sortingOrder = pick(3);
                break;
            case 2:
                object.AddComponent<MeshDrawer>();
                break;
            case 3:
                object.AddComponent<ParticleEmitter>().Emit(pick(2));
                break;
            default:
                break;  // an object that draws nothing
        }
        objects.emplace_back(&object);
    };
    for (int i = 0; i < 40; ++i) {
        make();
    }
    for (int f = 0; f < 150; ++f) {
        frame([&] {
            // 150 frames with six tries each make up to 900 changes, and frame() compares the
            // orders after each six.
            for (int change = 0; change < 6; ++change) {
                SceneObject* object = anyObject();
                switch (pick(8)) {
                    case 0:
                        make();
                        break;
                    case 1:
                        if (object != nullptr) {
                            object->SetActive(!object->activeSelf());
                        }
                        break;
                    case 2:
                        if (object != nullptr) {
                            object->localPosition.z = static_cast<float>(pick(4));
                        }
                        break;
                    case 3:
                        if (object != nullptr && !object->components().empty()) {
                            Component& c = *object->components().front();
                            c.enabled = !c.enabled;
                            if (auto* sprite = dynamic_cast<SpriteDrawer*>(&c)) {
                                sprite->sortingOrder = pick(3);
                            }
                        }
                        break;
                    case 4:
                        if (object != nullptr) {
                            // The object lives on until the end of the frame, so a later change in
                            // this loop may still pick it.
                            scene.Destroy(*object);
                        }
                        break;
                    case 5:
                        if (object != nullptr && pick(4) == 0) {
                            scene.DestroyImmediate(*object);
                        }
                        break;
                    case 6:
                        // Only a leaf under a root, so no object becomes its own ancestor.
                        if (SceneObject* to = anyObject();
                            object != nullptr && object->children().empty() && to != nullptr &&
                            to != object && to->parent() == nullptr) {
                            object->SetParent(pick(2) == 0 ? nullptr : to);
                        }
                        break;
                    default:
                        if (object != nullptr) {
                            if (auto* emitter = object->GetComponent<ParticleEmitter>()) {
                                emitter->Emit(2);
                            }
                        }
                        break;
                }
            }
            // Drops the handles of objects already gone. Those marked by Destroy in this frame are
            // still alive here, so their handles are dropped in a later frame.
            std::erase_if(objects, [](const Handle<SceneObject>& h) { return !h; });
        });
    }
}

// Nothing may draw for a long time (the simulator, a script), and the drawers that come and go
// meanwhile must not pile up in the list, nor leave the ones that stay where the list lost them.
TEST(DrawListUndrawnTest, HoldsNoPlacesOfLongGoneDrawersAndStillFindsTheRest) {
    // These drawers belong to no scene object, so the test only adds, removes and counts them and
    // does not ask for an order.
    DrawList list;
    std::vector<std::unique_ptr<SpriteDrawer>> staying;
    for (int i = 0; i < 3; ++i) {
        staying.push_back(std::make_unique<SpriteDrawer>());
        list.Add(*staying.back());
    }
    std::size_t mostHeld = 0;
    for (int i = 0; i < 5000; ++i) {
        auto passing = std::make_unique<SpriteDrawer>();
        list.Add(*passing);
        if (i % 3 == 0) {
            auto another = std::make_unique<SpriteDrawer>();
            list.Add(*another);
            list.Remove(*another);
        }
        // The passing drawer is freed at the end of each round, so it must leave the list first;
        // the next one may get the same address.
        list.Remove(*passing);
        if (i == 2500) {
            list.Remove(*staying[1]);
        }
        // Measured after the removals, when at most the three staying drawers are in the list, so
        // anything above that is places not yet given up.
        mostHeld = std::max(mostHeld, list.Held());
    }
    // 5000 passing drawers and 1667 extra ones go through the list, so keeping all their places
    // would hold more than 6600.
    EXPECT_LT(mostHeld, 200u);
    EXPECT_EQ(list.Size(), 2u);
    list.Remove(*staying[0]);
    list.Remove(*staying[2]);
    EXPECT_EQ(list.Size(), 0u);
}

TEST_F(DrawListTest, AFirstDrawAfterManyUndrawnFramesHasTheDrawersThatStayed) {
    sprite("back", 5);
    SpriteDrawer& middle = sprite("middle", 1);
    sprite("front", 0);
    for (int f = 0; f < 300; ++f) {
        for (int i = 0; i < 4; ++i) {
            // Four drawers a frame are marked here and a fifth is removed before the frame runs,
            // which makes 1500 over the loop.
            scene.Destroy(sprite("passing", static_cast<float>(i)).gameObject());
        }
        scene.DestroyImmediate(sprite("gone at once", 2).gameObject());
        if (f == 150) {
            scene.Destroy(middle.gameObject());
        }
        // No draw callback is given, so this loop does not ask for the draw order; frame() below
        // is the first to do so.
        scene.RunFrame(1.0f / 60.0f);
    }
    frame();
    EXPECT_EQ(drawnNames, (Names{"back", "front"}));
    EXPECT_EQ(scene.DrawerCount(), 2u);
}

// The game's own scene, played: its drawers in the order every component asked would give.
class GameDrawListTest : public GameFixture {};

TEST_F(GameDrawListTest, TheGameScenesDrawOrderIsTheOneEveryComponentGives) {
    Build();
    StartDefaultGame();
    afterFrame = [&] { EXPECT_EQ(drawnOrder(*scene), expectedOrder(*scene)); };
    // Taps go along y = 0 for x from 0 to 4 and then to (0, 1); pulls stay on y = 1 with x = 2, 3,
    // 4, 0, 1, 2.
    for (int move = 0; move < 6; ++move) {
        Tap(move % 5, move / 5);
        Frame(20);
        Pull((move + 2) % 5, 1);
        Frame(20);
    }
    PressButton("menu");
    Frame(40);
}

}  // namespace
