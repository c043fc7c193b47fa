#pragma once

#include <map>
#include <string>

#include "platform/Handle.h"
#include "platform/Math.h"

namespace platform {
class Scene;
class SceneObject;
class TextLabel;
}  // namespace platform
class Tuning;
class FieldManager;
class Hint;
class CropInfo;
class GameOverScreen;

// What outside drivers (the scripted mode, tests, benches) need to reach in the built scene.
struct GameSceneParts {
    platform::Handle<FieldManager> fieldManager;
    platform::Handle<Hint> hint;
    platform::Handle<CropInfo> cropInfo;
    platform::Handle<GameOverScreen> gameOverScreen;
    platform::Handle<platform::TextLabel> scoreLabel;
    platform::Handle<platform::TextLabel> turnLabel;
    // The buttons by the names the scripted mode uses: start, restart, skip, menu, music, sound,
    // reward.
    std::map<std::string, platform::Handle<platform::SceneObject>> buttons;

    // The world centre of a board cell.
    [[nodiscard]] platform::Vec3 CellCentre(int x, int y) const;
};

// Builds the game's whole scene: the camera, the board controller with its templates, the turn
// pipeline, the menus, buttons, displays, effects and sounds. The app and the tests use it alike.
GameSceneParts BuildGameScene(platform::Scene& scene, const Tuning& tuning);
