#include "app/GameScene.h"
#include "app/SceneBuilding.h"
#include "app/Tuning.h"
#include "game/board/FieldManager.h"
#include "game/tutorial/Hint.h"
#include "game/tutorial/HintHand.h"
#include "platform/Scene.h"

using platform::Scene;
using platform::SceneObject;

void BuildTutorialPresentation(Scene& s, FieldManager& manager, const Tuning& tuning,
                               GameSceneParts& parts) {
    SceneObject& hintObject = s.CreateObject("Hint");
    hintObject.localPosition = tuning.Position("layout/hint");
    auto& hint = hintObject.AddComponent<Hint>();
    manager.hint = &hint;
    parts.hint = &hint;
    manager.hintHand = &s.CreateObject("HintHand").AddComponent<HintHand>();
}
