/*
 * Gives the field manager the recipes for board tiles and their helper objects. The tuning is read
 * once, at registration; a recipe is a name and a function holding copies of the tuned values it
 * needs, so it can run after registration has returned. The tile recipes share one path: a root
 * with a pick area, the block's parts, then the tile component, which receives those parts before
 * the recipe adds what its kind needs.
 */
#include "app/SceneBuilding.h"
#include "app/Tuning.h"
#include "game/board/FieldManager.h"
#include "game/presentation/CropTransporter.h"
#include "game/presentation/GainPopup.h"
#include "game/turns/ChestAnimator.h"
#include "game/turns/FieldChest.h"
#include "game/turns/FieldCrop.h"
#include "game/turns/FieldEmpty.h"
#include "game/turns/FieldHuman.h"
#include "game/turns/FieldMonster.h"
#include "game/turns/HumanArea.h"
#include "platform/BoxCollider.h"
#include "platform/Scene.h"
#include "platform/SpriteDrawer.h"

using platform::Scene;
using platform::SceneObject;
using platform::Sprite;
using platform::SpriteDrawer;

namespace {

// Keeps the order and length of the names, so a sprite's index is that of its name in the tuning.
std::vector<Sprite> sprites(const std::vector<std::string>& names) {
    std::vector<Sprite> list;
    for (const auto& name : names) {
        list.push_back({name});
    }
    return list;
}

// A tile: its collision shape and tile component on the root, the block as children.
template <class Kind>
Kind& tileRoot(Scene& scene, const TileLook& look, const std::string& name,
               const Sprite& firstSprite) {
    SceneObject& root = scene.CreateObject(name);
    auto& box = root.AddComponent<platform::BoxCollider>();
    // The pick area is the whole cell, gap included, so a finger that lands between two faces
    // still takes the tile whose cell it is in; neighbouring cells' areas meet without overlap.
    constexpr float cell = 1 + FieldManager::FieldMargin;
    box.size = {cell, cell};
    // FieldBase runs this root's scale through the popup curve; the pick area must still cover the
    // whole cell meanwhile, or gaps would open between neighbours.
    box.followsScale = false;
    // The block comes before the component because SetParts needs its three parts, and the chest
    // and monster recipes use `fieldTop` as soon as this function returns.
    Block block = BuildBlock(root, look, firstSprite);
    auto& field = root.AddComponent<Kind>();
    field.SetParts(*block.top, *block.stretch, *block.bottom);
    return field;
}

// A list missing from the tuning arrives here empty, and indexing it would be out of bounds; the
// tile then starts with a default sprite.
Sprite first(const std::vector<Sprite>& list) {
    return list.empty() ? Sprite() : list[0];
}

}  // namespace

void RegisterTileTemplates(FieldManager& manager, const Tuning& tuning) {
    const TileLook look(tuning);

    const auto empty = sprites(tuning.Texts("tiles/empty"));
    manager.fieldEmpty = {"Empty", [look, empty](Scene& s) -> SceneObject& {
                              auto& field = tileRoot<FieldEmpty>(s, look, "Empty", first(empty));
                              field.texStates = empty;
                              return field.gameObject();
                          }};

    const auto crop = sprites(tuning.Texts("tiles/crop"));
    manager.fieldCrop = {"Crop", [look, crop](Scene& s) -> SceneObject& {
                             auto& field = tileRoot<FieldCrop>(s, look, "Crop", first(crop));
                             field.texStates = crop;
                             return field.gameObject();
                         }};

    const auto human = sprites(tuning.Texts("tiles/human"));
    manager.fieldHuman = {"Human", [look, human](Scene& s) -> SceneObject& {
                              auto& field = tileRoot<FieldHuman>(s, look, "Human", first(human));
                              field.texStates = human;
                              return field.gameObject();
                          }};

    std::vector<TexState> monster;
    // One row of the table becomes one TexState with that row's frames. TextTable returns a
    // malformed row as an empty one, so later rows keep their index.
    for (const auto& frames : tuning.TextTable("tiles/monster")) {
        monster.push_back({sprites(frames)});
    }
    const auto arrows = sprites(tuning.Texts("tiles/arrows"));
    manager.fieldMonster = {
        "Monster", [look, monster, arrows](Scene& s) -> SceneObject& {
            auto& field = tileRoot<FieldMonster>(s, look, "Monster", Sprite());
            field.texStates = monster;
            SceneObject& top = field.fieldTop->gameObject();
            // Each arrow stands out in the gap towards its neighbour, beside
            // the monster's face rather than over it.
            constexpr platform::Vec2 kOut[] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};
            const float out = look.size * 0.3f;
            for (std::size_t i = 0; i < arrows.size(); ++i) {
                // The order left, up, right, down ties an arrow's index to its direction, here and
                // in `markerArrows`. A fifth or later sprite has no direction and is put in the
                // middle, which also keeps the index inside `kOut`.
                const platform::Vec2 d = i < 4 ? kOut[i] : platform::Vec2{};
                SpriteDrawer& arrow = SpriteChild(top, "Arrow" + std::to_string(i), arrows[i],
                                                  {d.x * out, d.y * out, -0.02f}, {1, 1});
                arrow.sortingOrder = 2;
                arrow.gameObject().SetActive(false);
                field.markerArrows.emplace_back(&arrow.gameObject());
            }
            return field.gameObject();
        }};

    // These are read here and not in the function below, so a missing value is warned about once
    // and not again for each chest created.
    const Sprite closed{tuning.Text("tiles/chestClosed", "chest_closed")};
    const Sprite opened{tuning.Text("tiles/chestOpened", "chest_open")};
    const float flyHeight = tuning.Number("tiles/chestFlyHeight", 1.0f);
    const float flyDuration = tuning.Number("tiles/chestFlyDuration", 3.0f);
    const platform::Curve flightCurve = tuning.CurveAt("tiles/chestFlightCurve");
    manager.fieldChest = {"Chest", [=](Scene& s) -> SceneObject& {
                              auto& field = tileRoot<FieldChest>(s, look, "Chest", look.topSprite);
                              // The picture flies off on its own object when the chest is opened.
                              SceneObject& flight =
                                  s.CreateObject("ChestAnimator", &field.fieldTop->gameObject());
                              // As a child of the top face, the picture rises and shakes with it;
                              // the small negative depth puts it just in front of the face.
                              flight.localPosition = {0, 0.1f, -0.02f};
                              auto& animator = flight.AddComponent<ChestAnimator>();
                              SpriteDrawer& picture = SpriteChild(flight, "ChestPicture", closed,
                                                                  {0, 0, 0}, {0.9f, 0.9f});
                              picture.sortingOrder = 1;
                              animator.chestSprite = &picture;
                              animator.chestClosed = closed;
                              animator.chestOpened = opened;
                              animator.flyHeight = flyHeight;
                              animator.flyDuration = flyDuration;
                              animator.flightCurve = flightCurve;
                              field.chestAnimator = &animator;
                              return field.gameObject();
                          }};

    const auto range = tuning.Texts("range");
    const std::string stub = tuning.Text("rangeStub", "");
    manager.humanAreaTemplate = {
        "HumanArea", [range, stub](Scene& s) -> SceneObject& {
            SceneObject& root = s.CreateObject("HumanArea");
            auto& area = root.AddComponent<HumanArea>();
            for (std::size_t i = 0; i < range.size(); ++i) {
                // A hair more than the pitch, so that two covered cells' mats meet without a seam.
                SpriteDrawer& shape = SpriteChild(root, "Shape" + std::to_string(i), range[i],
                                                  {0, 0, 0}, {1.27f, 1.27f});
                shape.color.a = 1.0f;
                // Only the first shape starts active; the others wait hidden in `texVars`, in the
                // order of the range list.
                shape.gameObject().SetActive(i == 0);
                area.texVars.emplace_back(&shape.gameObject());
            }
            if (!stub.empty()) {
                // In the shapes' 128 units a cell: a side's rim lies 2 to 8 units inside its
                // edge, and a piece runs on from 2 units inside the neighbouring side's edge to 6
                // beyond it, where the next cell's rim ends (the shapes overlap by 2 units).
                constexpr float unit = 1.27f / 128;
                // Indexed by side: left, up, right, down. `kBeside` must use the same numbering,
                // since its entries index this table too.
                constexpr float outwards[4][2] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};
                for (int side = 0; side < 4; ++side) {
                    for (const int beside : HumanArea::kBeside[side]) {
                        const float* n = outwards[side];
                        const float* a = outwards[beside];
                        // `n` points out of the side whose rim is continued, `a` towards the
                        // neighbouring side. With the edge at 64 units, the rim from 56 to 62 has
                        // its middle at 59 and is 6 thick; the run from 62 to 70 has its middle at
                        // 66 and is 8 long. Side 0 with side 1 beside it gives a centre of (-59,
                        // 66) units, about (-0.585, 0.655), and a size of 6 by 8. Sides facing up
                        // or down swap the two lengths.
                        SpriteDrawer& piece = SpriteChild(
                            root, "CornerPiece", stub,
                            {(59 * n[0] + 66 * a[0]) * unit, (59 * n[1] + 66 * a[1]) * unit, 0},
                            {(n[0] != 0 ? 6 : 8) * unit, (n[0] != 0 ? 8 : 6) * unit});
                        piece.sortingOrder = 1;
                        piece.gameObject().SetActive(false);
                        // Pieces are added side by side in the order of `kBeside`, so changing
                        // either loop changes which corner an index means.
                        area.cornerPieces.emplace_back(&piece.gameObject());
                    }
                }
            }
            return root;
        }};

    manager.cropTransporterTemplate = {"CropTransporter", [](Scene& s) -> SceneObject& {
                                           SceneObject& root = s.CreateObject("CropTransporter");
                                           root.AddComponent<CropTransporter>();
                                           return root;
                                       }};
    manager.gainPopupTemplate = {"GainPopup", [](Scene& s) -> SceneObject& {
                                     SceneObject& root = s.CreateObject("GainPopup");
                                     root.AddComponent<GainPopup>();
                                     return root;
                                 }};
}
