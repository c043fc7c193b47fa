/*
 * Assembles the scene objects that tiles, buttons and labels are made of, and reads their look
 * from the tuning data. TileLook takes the sizes and sprites once, and BuildBlock turns that look
 * into three children under a root, using SpriteChild for the column. What the builders return are
 * references and pointers to components and objects created in the scene, for the caller to adjust
 * further.
 */
#include "app/SceneBuilding.h"

#include "app/Tuning.h"
#include "platform/Scene.h"
#include "platform/SpriteDrawer.h"
#include "platform/TextLabel.h"

using platform::SceneObject;
using platform::SpriteDrawer;

namespace {

constexpr platform::Color kInk{0.23f, 0.16f, 0.12f, 1};

}  // namespace

// The new object goes into the parent's own scene, and `at` is relative to the parent, so the
// child follows it when it moves or is scaled.
SpriteDrawer& SpriteChild(SceneObject& parent, const std::string& name,
                          const platform::Sprite& sprite, platform::Vec3 at, platform::Vec2 size) {
    SceneObject& child = parent.scene().CreateObject(name, &parent);
    child.localPosition = at;
    auto& drawer = child.AddComponent<SpriteDrawer>();
    drawer.sprite = sprite;
    drawer.size = size;
    return drawer;
}

platform::TextLabel& Label(platform::Scene& scene, const std::string& name, platform::Vec3 at,
                           float fontSize, SceneObject* parent) {
    SceneObject& object = scene.CreateObject(name, parent);
    object.localPosition = at;
    auto& text = object.AddComponent<platform::TextLabel>();
    text.fontSize = fontSize;
    text.color = kInk;
    return text;
}

// Each channel falls back on its own: where only `path/r` is written, green, blue and alpha still
// come from `fallback`.
platform::Color ColourAt(const Tuning& tuning, const std::string& path, platform::Color fallback) {
    return {tuning.Number(path + "/r", fallback.r), tuning.Number(path + "/g", fallback.g),
            tuning.Number(path + "/b", fallback.b), tuning.Number(path + "/a", fallback.a)};
}

TileLook::TileLook(const Tuning& tuning)
    : size(tuning.Number("tiles/size", 1.0f)),
      pickHeight(tuning.Number("tiles/pickHeight", 1.25f)),
      topSprite(tuning.Text("tiles/topSprite", "tile_top_base")),
      columnSprite(tuning.Text("tiles/columnSprite", "tile_column")),
      bottomSprite(tuning.Text("tiles/bottomSprite", "tile_bottom")) {}

Block BuildBlock(SceneObject& root, const TileLook& look, const platform::Sprite& topSprite) {
    const float size = look.size;
    SceneObject& bottom = root.scene().CreateObject("Bottom", &root);
    bottom.localPosition = {0, -0.5f * size, 0.02f};
    auto& bottomDrawer = bottom.AddComponent<SpriteDrawer>();
    bottomDrawer.sprite = look.bottomSprite;
    bottomDrawer.size = {size, size * 0.25f};

    // Stretch is a pivot at the block's lower edge, with the column's centre half a size above it.
    // Scaling it in y therefore moves that centre up too: with size 1 and a scale of 2 it goes
    // from 0.5 to 1 above the pivot.
    SceneObject& stretch = root.scene().CreateObject("Stretch", &root);
    stretch.localPosition = {0, -0.5f * size, 0.01f};
    SpriteChild(stretch, "Column", look.columnSprite, {0, 0.5f * size, 0}, {size, size});

    SceneObject& top = root.scene().CreateObject("Top", &root);
    auto& topDrawer = top.AddComponent<SpriteDrawer>();
    topDrawer.sprite = topSprite;
    topDrawer.size = {size, size};
    return {&topDrawer, &stretch, &bottom};
}
