// The tutorial's hint box and pointing hand, placed and tuned from the designer's values.
#include "app/GameScene.h"
#include "app/SceneBuilding.h"
#include "app/Tuning.h"
#include "game/board/FieldManager.h"
#include "game/tutorial/Hint.h"
#include "game/tutorial/HintHand.h"
#include "platform/Scene.h"
#include "platform/SpriteDrawer.h"
#include "platform/TextLabel.h"

using platform::Scene;
using platform::SceneObject;
using platform::Vec2;
using platform::Vec3;

namespace {

Vec2 flat(Vec3 v) {
    return {v.x, v.y};
}

Hint& buildHint(Scene& s, const Tuning& tuning) {
    SceneObject& hintObject = s.CreateObject("Hint");
    hintObject.localPosition = tuning.Position("layout/hint");
    // The box is the moving child; the component stays on an object that is always active, so
    // it keeps flying the box and its delayed show still runs.
    SceneObject& box = s.CreateObject("TextBox", &hintObject);
    SpriteChild(box, "Box", tuning.Text("tutorial/hint/boxSprite", "hint_box"), {},
                flat(tuning.Position("tutorial/hint/boxSize", {6.8f, 2.55f, 0})))
        .sortingOrder = 10;
    auto& text = Label(s, "Message", tuning.Position("tutorial/hint/textOffset"),
                       tuning.Number("tutorial/hint/fontSize", 0.42f), &box);
    text.sortingOrder = 11;
    box.SetActive(false);

    auto& hint = hintObject.AddComponent<Hint>();
    hint.messageLabel = &text;
    hint.textBox = &box;
    hint.flyInStart = tuning.Position("tutorial/hint/flyInStart", {8.5f, 0, 0});
    hint.onScreen = tuning.Position("tutorial/hint/onScreen");
    hint.flyOutEnd = tuning.Position("tutorial/hint/flyOutEnd", {-8.5f, 0, 0});
    return hint;
}

HintHand& buildHand(Scene& s, const Tuning& tuning) {
    // At the origin, so the hand and the highlight are placed in world units as they are.
    SceneObject& handObject = s.CreateObject("HintHand");

    SceneObject& highlight = s.CreateObject("HintFieldTop", &handObject);
    const float highlightSize = tuning.Number("tutorial/highlight/size", 1.15f);
    auto& glow = highlight.AddComponent<platform::SpriteDrawer>();
    glow.sprite = {tuning.Text("tutorial/highlight/sprite", "highlight")};
    glow.size = {highlightSize, highlightSize};
    // The highlight sits at the tile top's own depth, drawn over the top face.
    glow.sortingOrder = static_cast<int>(tuning.Number("tutorial/highlight/sortingOrder", 5));
    highlight.SetActive(false);

    // The picture is offset so that the fingertip is at the hand object's position.
    SceneObject& hand = s.CreateObject("Hand", &handObject);
    hand.localPosition = {0, 0, tuning.Number("tutorial/hand/depth", -9)};
    const float handSize = tuning.Number("tutorial/hand/size", 1.4f);
    SpriteChild(hand, "Picture", tuning.Text("tutorial/hand/sprite", "hand"),
                tuning.Position("tutorial/hand/pictureOffset"), {handSize, handSize})
        .sortingOrder = 12;
    hand.SetActive(false);

    auto& hintHand = handObject.AddComponent<HintHand>();
    hintHand.hintHand = &hand;
    hintHand.hintFieldTop = &highlight;
    hintHand.raiseHeight = tuning.Number("tutorial/hand/raiseHeight", hintHand.raiseHeight);
    hintHand.tapHeight = tuning.Number("tutorial/hand/tapHeight", hintHand.tapHeight);
    hintHand.raiseCurve = tuning.CurveAt("tutorial/hand/raiseCurve");
    hintHand.tapCurve = tuning.CurveAt("tutorial/hand/tapCurve");
    // Off until the tutorial hands it a set of allowed moves.
    hintHand.enabled = false;
    return hintHand;
}

}  // namespace

void BuildTutorialPresentation(Scene& s, FieldManager& manager, const Tuning& tuning,
                               GameSceneParts& parts) {
    Hint& hint = buildHint(s, tuning);
    manager.hint = &hint;
    parts.hint = &hint;
    manager.hintHand = &buildHand(s, tuning);
}
