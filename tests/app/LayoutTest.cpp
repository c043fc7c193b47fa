// The scene's layout on a phone: what a played game shows never covers itself, texts and
// buttons are big enough for a phone held in one hand, and a finger anywhere in a cell takes
// that cell's tile.
#ifdef BERRYKEEP_HAS_SDL
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/TurnPhoneScreen.h"
#include "game/board/FieldBase.h"
#include "game/persistence/Progress.h"
#include "game/presentation/CropInfo.h"
#include "game/presentation/GainPopup.h"
#include "game/tutorial/Hint.h"
#include "game/tutorial/Tutorial.h"
#include "platform/BoxCollider.h"
#include "platform/DrawList.h"
#include "platform/ParticleEmitter.h"
#include "platform/SpriteDrawer.h"
#include "platform/TextLabel.h"
#include "support/DrawnBounds.h"
#include "support/GameFixture.h"

namespace {

using platform::Vec3;

std::string repeated(const std::string& cell, int count) {
    std::string cells;
    for (int i = 0; i < count; ++i) {
        cells += cell;
    }
    return cells;
}

class LayoutTest : public GameFixture {
protected:
    // The camera of a 360 x 640 CSS-pixel phone: one screen pixel is one CSS pixel.
    [[nodiscard]] platform::Camera phone() const {
        platform::Camera camera = scene->camera;
        camera.screenWidth = 360;
        camera.screenHeight = 640;
        return camera;
    }
    [[nodiscard]] float cssPerUnit() const {
        const platform::Camera camera = phone();
        return camera.View().width / (2 * camera.HalfWidth());
    }

    [[nodiscard]] ScreenRect group(std::initializer_list<const char*> names) const {
        ScreenRect rect;
        for (const char* name : names) {
            if (const platform::SceneObject* object = scene->FindObject(name)) {
                rect.Add(bounds.Of(*object, phone()));
            }
        }
        return rect;
    }

    // The cells that hold a tile, each as the square a finger may land in.
    [[nodiscard]] ScreenRect board() const {
        ScreenRect rect;
        if (Manager().ReadGameData() == nullptr || !Manager().GameStarted) {
            return rect;
        }
        const float half = (1 + FieldManager::FieldMargin) / 2;
        const platform::Camera camera = phone();
        for (int x = 0; x < 5; ++x) {
            for (int y = 0; y < 5; ++y) {
                if (Field(x, y) == nullptr) {
                    continue;
                }
                const Vec3 centre = parts.CellCentre(x, y);
                const Vec3 a = camera.WorldToScreen({centre.x - half, centre.y - half, 0});
                const Vec3 b = camera.WorldToScreen({centre.x + half, centre.y + half, 0});
                rect.Add({a.x, a.y, b.x, b.y});
            }
        }
        return rect;
    }

    // Everything that stands on the screen side by side in this moment, once the panels and
    // the hint box have come to rest.
    void expectApart(const std::string& moment) {
        ++checks;
        const std::vector<std::pair<std::string, ScreenRect>> shown = {
            {"score", group({"ScoreCaption", "InfoCurrentScore"})},
            {"turns", group({"TurnCaption", "InfoCurrentTurn"})},
            {"free turns", group({"NumberParent"})},
            {"hint box", group({"TextBox"})},
            {"berry counter", group({"CropInfo"})},
            {"skip button", group({"ButtonSkipTurn"})},
            {"reward button", group({"ButtonCommercial"})},
            {"restart button", group({"ButtonRestart"})},
            {"menu button", group({"ButtonMenu"})},
            {"menu panel", group({"MenuExpanding"})},
            {"board", board()},
        };
        for (std::size_t i = 0; i < shown.size(); ++i) {
            if (!shown[i].second.Empty()) {
                seen.insert(shown[i].first);
            }
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                // The open menu hides the board on purpose: play stops while it is open.
                if (shown[i].first == "menu panel" && shown[j].first == "board") {
                    continue;
                }
                EXPECT_FALSE(shown[i].second.Overlaps(shown[j].second))
                    << moment << ": the " << shown[i].first << " " << shown[i].second.Text()
                    << " covers the " << shown[j].first << " " << shown[j].second.Text();
            }
        }
        expectReadableAndReachable(moment);
    }

    // Texts at rest are at least 14 CSS pixels high and every button shown takes a finger of
    // 48 x 48 CSS pixels.
    void expectReadableAndReachable(const std::string& moment) {
        const float perUnit = cssPerUnit();
        const platform::Camera camera = phone();
        scene->ForEachComponent([&](const platform::Component& c) {
            const auto* label = dynamic_cast<const platform::TextLabel*>(&c);
            if (label == nullptr || !label->IsActiveAndEnabled() || label->text.empty() ||
                bounds.Of(label->gameObject(), camera).Empty()) {
                return;
            }
            const float scale = label->gameObject().worldScale().y;
            if (scale > 0.99f && scale < 1.01f) {
                EXPECT_GE(label->fontSize * scale * perUnit, 14.0f)
                    << moment << ": \"" << label->text << "\"";
            }
        });
        for (const auto& [name, handle] : parts.buttons) {
            const platform::SceneObject* object = handle.get();
            if (object == nullptr || bounds.Of(*object, camera).Empty()) {
                continue;
            }
            const auto* box = object->GetComponent<platform::BoxCollider>();
            ASSERT_NE(box, nullptr) << name;
            const Vec3 scale = object->worldScale();
            EXPECT_GE(box->size.x * scale.x * perUnit, 48.0f) << moment << ": " << name;
            EXPECT_GE(box->size.y * scale.y * perUnit, 48.0f) << moment << ": " << name;
        }
    }

    void settle() { Frame(90); }

    DrawnBounds bounds;
    std::set<std::string> seen;
    int checks = 0;
};

TEST_F(LayoutTest, NothingCoversAnythingInAnyScreenOfAPlayedGame) {
    ASSERT_TRUE(bounds.HasFont());
    Build(3);
    Frame(30);
    // The start panel hides everything behind it.
    expectReadableAndReachable("the start screen");
    PressButton("start");
    settle();

    // The tutorial's moves, each followed by its new hint.
    std::set<std::string> steps;
    auto step = [&](const std::string& move) {
        settle();
        const std::string name = Tutorial::StepName(Tutorial::CurrentStep());
        steps.insert(name);
        expectApart(move + " (tutorial step " + name + ")");
    };
    step("the first tutorial board");
    Tap(2, 2);
    step("planted");
    Pull(1, 1);
    step("a home built");
    Tap(1, 2);
    step("a second crop");
    Tap(1, 3);
    step("a crop ripe");
    Pull(2, 2);
    step("harvested");
    Pull(1, 1);
    step("the home upgraded");
    // Free play until the tutorial is over and its last hints have shown in the game's layout.
    for (int round = 0; round < 4 && Tutorial::CurrentStep() != Tutorial::Step::Completed;
         ++round) {
        for (int x = 0; x < 5; ++x) {
            for (int y = 0; y < 5 && !Data().isGameOver; ++y) {
                Tap(x, y);
                step("free play, tapped " + std::to_string(x) + "," + std::to_string(y));
            }
        }
    }
    // The last message comes and goes within a turn.
    for (const char* name :
         {"OneCrop", "OneHouseBuild", "ThreeCrop", "ThreeHarvest", "ThreeHouseUpgrade",
          "FiveMonsterAppeared", "FiveMonsterDefeated", "Completed"}) {
        EXPECT_TRUE(steps.count(name)) << "the tutorial was not played through: " << name;
    }

    // A new game, the menu opened over it, a turn with nothing to use, and a game lost.
    PressButton("restart");
    settle();
    expectApart("a new default game");
    PressButton("menu");
    settle();
    expectApart("the menu opened");
    PressButton("menu");
    settle();
    // A castle among monsters with no berries to spend: only the skip button is left.
    LoadBoard("55" + std::string("23") + repeated("30", 24), 0);
    settle();
    expectApart("no tile can be used");
    ASSERT_TRUE(parts.buttons.at("skip")->activeInHierarchy());
    LoadBoard("55" + repeated("00", 25));
    settle();
    expectApart("the game is over");

    for (const char* part :
         {"score", "turns", "free turns", "hint box", "berry counter", "skip button",
          "restart button", "menu button", "menu panel", "board"}) {
        EXPECT_TRUE(seen.count(part)) << "never shown: " << part;
    }
}

// However many berries a long game hoards, their number stands beside the berry on the counter's
// plate, at a size a phone still reads (the readable check), and does not run over the icon.
TEST_F(LayoutTest, TheBerryCounterKeepsAnyNumberBesideItsIconOnItsPlate) {
    ASSERT_TRUE(bounds.HasFont());
    StartDefaultGame();
    const CropInfo& counter = *parts.cropInfo;
    const platform::Camera camera = phone();
    for (const int berries : {7, 999, 1234, 12345, 999999}) {
        // A home and empty ground: a planting turn refreshes the counter and pays nothing.
        LoadBoard("55" + std::string("21") + repeated("00", 24), berries);
        Tap(2, 2);
        // Counting a long way up eases over a few seconds.
        Frame(300);
        ASSERT_EQ(counter.ShownNumber(), berries);
        const std::string what = std::to_string(berries) + " berries";
        const ScreenRect number = bounds.Of(counter.content->gameObject(), camera);
        const ScreenRect icon = bounds.Of(counter.icon->gameObject(), camera);
        const platform::SceneObject* plate = counter.gameObject().Find("Plate");
        ASSERT_NE(plate, nullptr);
        ASSERT_FALSE(number.Empty()) << what;
        EXPECT_FALSE(number.Overlaps(icon))
            << what << ": the number " << number.Text() << " runs over the icon " << icon.Text();
        EXPECT_TRUE(number.Inside(bounds.Of(*plate, camera)))
            << what << ": the number " << number.Text() << " leaves its plate";
        expectReadableAndReachable(what);
    }
}

// In the open menu each statistic's caption reads as its own bar's: nearer to it than to the
// bar above, which it does not touch; the switches below stay clear of the last bar.
TEST_F(LayoutTest, EachStatisticCaptionSitsWithItsOwnBar) {
    ASSERT_TRUE(bounds.HasFont());
    StartDefaultGame();
    PressButton("menu");
    settle();
    const platform::Camera camera = phone();
    auto part = [&](const char* row, const char* child) {
        const platform::SceneObject* object = scene->FindObject(row);
        const platform::SceneObject* found = object != nullptr ? object->Find(child) : nullptr;
        return found != nullptr ? bounds.Of(*found, camera) : ScreenRect{};
    };
    const char* const rows[] = {"Bar_score", "Bar_turns", "Bar_monstersHit", "Bar_castlesBuilt",
                                "Bar_chestsOpened"};
    for (std::size_t i = 1; i < std::size(rows); ++i) {
        const ScreenRect caption = part(rows[i], "Caption");
        const ScreenRect own = part(rows[i], "Back");
        const ScreenRect above = part(rows[i - 1], "Back");
        ASSERT_FALSE(caption.Empty() || own.Empty() || above.Empty()) << rows[i];
        // Screen y grows upwards here.
        const float toOwn = caption.bottom - own.top;
        const float toAbove = above.bottom - caption.top;
        EXPECT_GT(toAbove, 0) << rows[i] << ": the caption touches the bar above";
        EXPECT_GT(toAbove, toOwn) << rows[i] << ": the caption is " << toOwn
                                  << " px above its bar and " << toAbove
                                  << " px below the one above";
    }
    const ScreenRect last = part("Bar_chestsOpened", "Back");
    for (const char* name : {"ToggleMusic", "ToggleSound"}) {
        const ScreenRect toggle = group({name});
        EXPECT_LT(toggle.top, last.bottom) << name << " " << toggle.Text() << " meets the last bar";
    }
}

TEST_F(LayoutTest, AFingerAnywhereInACellTakesThatCellsTile) {
    StartDefaultGame();
    Frame(30);
    // Just inside each corner of the cell's square, over the gap between the faces.
    const float reach = (1 + FieldManager::FieldMargin) / 2 - 0.01f;
    for (int x = 0; x < 5; ++x) {
        for (int y = 0; y < 5; ++y) {
            const Vec3 centre = parts.CellCentre(x, y);
            for (const Vec3 corner : {Vec3{-reach, -reach, 0}, Vec3{reach, -reach, 0},
                                      Vec3{-reach, reach, 0}, Vec3{reach, reach, 0}}) {
                const platform::BoxCollider* hit =
                    scene->Pick({centre.x + corner.x, centre.y + corner.y, 0});
                ASSERT_NE(hit, nullptr) << x << "," << y;
                EXPECT_EQ(&hit->gameObject(), &Field(x, y)->gameObject()) << x << "," << y;
            }
        }
    }
    // A tap on a corner acts on that tile: the ground there is planted.
    const int turns = Data().turns;
    const Vec3 corner = parts.CellCentre(3, 3) + Vec3{reach, -reach, 0};
    backend.PointerDown(*scene, corner);
    Frame();
    backend.PointerUp(*scene, corner);
    Frame();
    EXPECT_EQ(Field(3, 3)->fieldType(), FieldType::Crop);
    EXPECT_EQ(Data().turns, turns + 1);
    // While the new crop pops in, a little bigger than its cell for a moment, the cell above
    // still takes a finger at its lower corner.
    const Vec3 above = parts.CellCentre(3, 4) + Vec3{reach, -reach, 0};
    for (int frame = 0; frame < 15; ++frame) {
        const platform::BoxCollider* hit = scene->Pick(above);
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(&hit->gameObject(), &Field(3, 4)->gameObject()) << "frame " << frame;
        Frame();
    }
}

TEST_F(LayoutTest, GainsAndEffectsDrawUnderTheOpenMenu) {
    StartDefaultGame();
    PressButton("menu");
    Frame(60);
    const Vec3 middle = parts.CellCentre(2, 2);
    Manager().CreateGainPopup(middle, 5, {1, 0, 0, 1});
    Manager().CreateCropTransporter(5, middle, {0, -6.3f, 0});
    Frame(30);
    std::vector<platform::DrawItem> items;
    platform::GatherDrawItems(*scene, items);
    const platform::SceneObject* panel = scene->FindObject("MenuExpanding");
    ASSERT_NE(panel, nullptr);
    auto under = [](const platform::SceneObject* object, const std::string& name) {
        for (; object != nullptr; object = object->parent()) {
            if (object->name == name) {
                return true;
            }
        }
        return false;
    };
    std::size_t firstOfPanel = items.size();
    std::size_t lastEffect = 0;
    int effects = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const platform::SceneObject* object = &items[i].component->gameObject();
        if (under(object, "MenuExpanding")) {
            firstOfPanel = std::min(firstOfPanel, i);
        } else if (under(object, "GainPopup") || under(object, "CropTransporter")) {
            lastEffect = i;
            ++effects;
        }
    }
    ASSERT_GT(effects, 1);
    EXPECT_LT(lastEffect, firstOfPanel) << "a gain is drawn over the menu";
}

TEST_F(LayoutTest, SmokeFromTheBoardDrawsUnderTheFreeTurns) {
    StartDefaultGame();
    Frame(30);
    ASSERT_TRUE(scene->FindObject("NumberParent")->activeInHierarchy());
    // A puff from a monster on the top row, right under the free turns.
    platform::ParticleEmitter& smoke = *Manager().monsterParticles;
    smoke.gameObject().SetWorldPosition(parts.CellCentre(2, 4));
    smoke.Emit(20);
    Frame(10);
    std::vector<platform::DrawItem> items;
    platform::GatherDrawItems(*scene, items);
    std::size_t smokeAt = items.size();
    std::size_t firstOfFreeTurns = items.size();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const platform::SceneObject* object = &items[i].component->gameObject();
        if (items[i].component == &smoke) {
            smokeAt = i;
        } else if (object->parent() != nullptr && object->parent()->name == "NumberParent") {
            firstOfFreeTurns = std::min(firstOfFreeTurns, i);
        }
    }
    ASSERT_LT(smokeAt, items.size()) << "no smoke drawn";
    ASSERT_LT(firstOfFreeTurns, items.size());
    EXPECT_LT(smokeAt, firstOfFreeTurns);
}

TEST_F(LayoutTest, APhoneHeldSidewaysWaitsBehindTheTurnYourPhoneScreen) {
    StartDefaultGame();
    Tap(0, 0);
    Frame(30);
    TurnPhoneScreen turnPhone(*scene, tuning);
    const float portrait = scene->camera.aspect;
    EXPECT_FALSE(turnPhone.Update(false));
    EXPECT_FALSE(scene->FindObject("TurnPhone")->activeSelf());

    scene->camera.screenWidth = 640;
    scene->camera.screenHeight = 360;
    // The turn saved the game already; a save older than it shows whether the pause saves.
    store.SetInt(Progress::string_continueTurns, 0);
    ASSERT_NE(store.GetInt(Progress::string_continueTurns), Data().turns);
    ASSERT_TRUE(turnPhone.Update(true));
    // Paused as when the app is left, so the game is saved.
    EXPECT_EQ(store.GetInt(Progress::string_continueTurns), Data().turns);
    // The screen is the whole screen, and its message stands whole inside it.
    const platform::Camera& camera = scene->camera;
    const ScreenRect whole = bounds.Of(*scene->FindObject("TurnPhone"), camera);
    EXPECT_EQ(whole.left, 0);
    EXPECT_EQ(whole.bottom, 0);
    EXPECT_EQ(whole.right, 640);
    EXPECT_EQ(whole.top, 360);
    const platform::SceneObject* message = scene->FindObject("TurnPhone")->Find("Message");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->GetComponent<platform::TextLabel>()->text, "turn your phone");
    const ScreenRect text = bounds.Of(*message, camera);
    EXPECT_GT(text.left, 0);
    EXPECT_LT(text.right, 640);
    EXPECT_GT(text.Width(), 100);

    scene->camera.screenWidth = 360;
    scene->camera.screenHeight = 640;
    EXPECT_FALSE(turnPhone.Update(false));
    EXPECT_FALSE(scene->FindObject("TurnPhone")->activeSelf());
    EXPECT_EQ(scene->camera.aspect, portrait);
}

// A window of another shape leaves bands beside or below the portrait game, where the panels
// that are not shown wait with their buttons: a finger there must reach none of them.
TEST_F(LayoutTest, AFingerBesideTheGameReachesNoHiddenButton) {
    struct Window {
        float width, height;
        const char* button;  // hidden in the tutorial's layout, its place inside the window
    };
    for (const Window window :
         {Window{1280, 500, "start"}, Window{200, 1200, "restart"}, Window{200, 1200, "music"}}) {
        SCOPED_TRACE(std::string(window.button) + " in " + std::to_string(int(window.width)) + "x" +
                     std::to_string(int(window.height)));
        // The tutorial is never completed here, so each start is its first game.
        scene.reset();
        log.Clear();
        Build();
        scene->camera.screenWidth = window.width;
        scene->camera.screenHeight = window.height;
        Frame();
        PressButton("start");
        Frame(60);
        Tap(2, 2);
        Frame(60);
        ASSERT_TRUE(Data().isTutorial);
        const std::string board = Board();
        const bool music = Progress::GetMusic();

        const Vec3 hidden = parts.buttons.at(window.button)->worldPosition();
        const Vec3 screen = scene->camera.WorldToScreen(hidden);
        ASSERT_GT(screen.x, 0);
        ASSERT_LT(screen.x, window.width);
        ASSERT_GT(screen.y, 0);
        ASSERT_LT(screen.y, window.height);
        ASSERT_FALSE(scene->camera.Shows(hidden));
        backend.PointerDown(*scene, hidden);
        Frame();
        backend.PointerUp(*scene, hidden);
        Frame(60);
        EXPECT_EQ(Board(), board);
        EXPECT_TRUE(Data().isTutorial);
        EXPECT_EQ(Progress::GetMusic(), music);
        EXPECT_FALSE(log.Contains("GET CONTINUE"));
    }
}

}  // namespace
#endif
