#pragma once

#include <string>

#include "platform/Math.h"
#include "platform/Sprite.h"

namespace platform {
class Scene;
class SceneObject;
class SpriteDrawer;
class TextLabel;
}  // namespace platform
class Tuning;
class FieldManager;
struct GameSceneParts;

// Small pieces the scene assembly builds objects from. Templates keep their pictures as
// sprites, numbered once, so a tile made in a turn copies them instead of looking names up.
platform::SpriteDrawer& SpriteChild(platform::SceneObject& parent, const std::string& name,
                                    const platform::Sprite& sprite, platform::Vec3 at,
                                    platform::Vec2 size);
platform::TextLabel& Label(platform::Scene& scene, const std::string& name, platform::Vec3 at,
                           float fontSize, platform::SceneObject* parent = nullptr);
// Colours are written as {"r": .., "g": .., "b": .., "a": ..}, each from 0 to 1.
platform::Color ColourAt(const Tuning& tuning, const std::string& path, platform::Color fallback);

// The designer's look of a tile block, copied into templates that outlive the tuning data.
struct TileLook {
    explicit TileLook(const Tuning& tuning);

    float size;
    float pickHeight;  // a button's pick area: its face and the column it stands on
    platform::Sprite topSprite;
    platform::Sprite columnSprite;
    platform::Sprite bottomSprite;
};

// The block every tile and button stands on: a top face rising with the height, a column that
// stretches under it, and a fixed bottom edge.
struct Block {
    platform::SpriteDrawer* top;
    platform::SceneObject* stretch;
    platform::SceneObject* bottom;
};
Block BuildBlock(platform::SceneObject& root, const TileLook& look,
                 const platform::Sprite& topSprite);

// The five tile kinds, the range overlay and the two gain effects.
void RegisterTileTemplates(FieldManager& manager, const Tuning& tuning);
// Labels, buttons, menus, counters and displays.
void BuildPresentation(platform::Scene& scene, FieldManager& manager, const Tuning& tuning,
                       GameSceneParts& parts);
// What is shown around the tiles as things happen: the game-over panel's text and the dimmed
// board, chest results and the refusal cues. Runs after the presentation is built.
void BuildFeedback(platform::Scene& scene, FieldManager& manager, const Tuning& tuning,
                   GameSceneParts& parts);
// The tutorial's hint box and pointing hand.
void BuildTutorialPresentation(platform::Scene& scene, FieldManager& manager, const Tuning& tuning,
                               GameSceneParts& parts);
