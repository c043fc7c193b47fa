#include "app/GameScene.h"
#include "app/SceneBuilding.h"
#include "app/Tuning.h"
#include "game/board/FieldManager.h"
#include "game/presentation/CropInfo.h"
#include "game/presentation/FieldButtonCommercial.h"
#include "game/presentation/FieldButtons.h"
#include "game/presentation/FreeTurns.h"
#include "platform/BoxCollider.h"
#include "platform/Scene.h"
#include "platform/SpriteDrawer.h"
#include "platform/TextLabel.h"

using platform::Scene;
using platform::SceneObject;
using platform::Vec3;

namespace {

template <class Button>
Button& button(Scene& scene, const TileLook& look, const std::string& name, Vec3 at,
               const std::string& icon, GameSceneParts& parts, const std::string& scriptName) {
    SceneObject& root = scene.CreateObject(name);
    root.localPosition = at;
    root.localScale = {0.9f, 0.9f, 1};
    root.AddComponent<platform::BoxCollider>().size = {1, 1.2f};
    Block block = BuildBlock(root, look, look.topSprite);
    SpriteChild(block.top->gameObject(), "Icon", icon, {0, 0, -0.01f}, {0.8f, 0.8f}).sortingOrder =
        1;
    auto& component = root.AddComponent<Button>();
    component.fieldTop = block.top;
    component.fieldStretch = block.stretch;
    parts.buttons[scriptName] = &root;
    return component;
}

}  // namespace

void BuildPresentation(Scene& s, FieldManager& manager, const Tuning& tuning,
                       GameSceneParts& parts) {
    const TileLook look(tuning);

    Label(s, "ScoreCaption", tuning.Position("layout/scoreCaption"), 0.35f).text = "score";
    Label(s, "TurnCaption", tuning.Position("layout/turnCaption"), 0.35f).text = "turns";
    auto& score = Label(s, "InfoCurrentScore", tuning.Position("layout/scoreLabel"), 0.7f);
    auto& turn = Label(s, "InfoCurrentTurn", tuning.Position("layout/turnLabel"), 0.7f);
    manager.infoCurrentScore = &score;
    manager.infoCurrentTurn = &turn;
    parts.scoreLabel = &score;
    parts.turnLabel = &turn;

    SceneObject& counter = s.CreateObject("CropInfo");
    counter.localPosition = tuning.Position("layout/berryCounter");
    auto& cropInfo = counter.AddComponent<CropInfo>();
    manager.cropInfo = &cropInfo;
    parts.cropInfo = &cropInfo;

    SceneObject& free = s.CreateObject("FreeTurns");
    free.localPosition = tuning.Position("layout/freeTurns");
    manager.freeTurns = &free.AddComponent<FreeTurns>();

    auto& start = button<FieldButtonStart>(
        s, look, "ButtonStart", tuning.Position("layout/startButton"), "icon_play", parts, "start");
    start.description = &Label(s, "Description", {0, -0.95f, -0.05f}, 0.45f, &start.gameObject());
    button<FieldButtonRestart>(s, look, "ButtonRestart", tuning.Position("layout/restartButton"),
                               "icon_restart", parts, "restart");
    auto& menuButton = button<FieldButtonMenu>(
        s, look, "ButtonMenu", tuning.Position("layout/menuButton"), "icon_menu", parts, "menu");
    menuButton.type = FieldButton::Type::Toggle;
    button<FieldButtonSkipTurn>(s, look, "ButtonSkipTurn", tuning.Position("layout/skipButton"),
                                "icon_skip", parts, "skip");
    auto& reward = button<FieldButtonCommercial>(s, look, "ButtonCommercial",
                                                 tuning.Position("layout/rewardButton"),
                                                 "icon_reward", parts, "reward");
    manager.buttonCommercial = &reward;
}
