/*
 * Moves a pointing hand over the tiles of the moves a turn restriction allows, with a tap or a
 * raise gesture. SetTurnRestriction picks a starting move and turns the component on; Update then
 * filters the list, steps through it and places the hand and the highlight. When no usable move is
 * left, both are hidden and the component turns itself off until a new restriction is set.
 */
#include "game/tutorial/HintHand.h"

#include <utility>

#include "game/board/FieldBase.h"
#include "game/tutorial/TurnRestriction.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/SpriteDrawer.h"

using platform::Clamp01;

void HintHand::SetTurnRestriction(std::shared_ptr<TurnRestriction> restriction) {
    turnRestriction = std::move(restriction);
    if (turnRestriction && !turnRestriction->Restrictions().empty()) {
        // The start is drawn from the unfiltered list, so it can lie past the end of the filtered
        // one; Update pulls it back to the last entry.
        curIndex =
            platform::Random::Range(0, static_cast<int>(turnRestriction->Restrictions().size()));
        curLerp = 0;
        enabled = true;
    } else {
        switchOff();
    }
}

void HintHand::switchOff() {
    if (platform::SceneObject* hand = hintHand.get()) {
        hand->SetActive(false);
    }
    showHighlight(false);
    enabled = false;
}

void HintHand::showHighlight(bool shown) {
    if (platform::SceneObject* highlight = hintFieldTop.get()) {
        highlight->SetActive(shown);
    }
}

void HintHand::Update() {
    if (!turnRestriction || turnRestriction->Restrictions().empty()) {
        switchOff();
        return;
    }
    scene().WakeWithin(0);
    curLerp += scene().time.deltaTime;
    if (curLerp >= stepDuration) {
        curIndex += 1;
        curLerp = 0;
    }
    // Rebuilt on each update, because tiles and their values can change while the hint is running.
    // The same index may then mean another move.
    const std::vector<Restriction> clean = GetCleanList();
    if (clean.empty()) {
        switchOff();
        return;
    }
    // The hand moves on and then stays on the last move; it does not wrap around.
    if (curIndex >= static_cast<int>(clean.size())) {
        curIndex = static_cast<int>(clean.size()) - 1;
        curLerp = 0;
    }
    const Restriction& r = clean[static_cast<std::size_t>(curIndex)];
    // Not null here, since GetCleanList drops restrictions without a tile.
    FieldBase* field = r.field.get();
    const platform::SpriteDrawer* top = field->fieldTop.get();
    const platform::Vec3 p =
        top != nullptr ? top->gameObject().worldPosition() : field->gameObject().worldPosition();
    // When the target tile changes, by stepping on or because the list changed, the gesture starts
    // from its beginning.
    if (!pointer.Is(field)) {
        curLerp = 0;
        pointer = field;
    }

    platform::SceneObject* hand = hintHand.get();
    if (hand != nullptr) {
        hand->SetActive(true);
    }
    if (platform::SceneObject* highlight = hintFieldTop.get()) {
        highlight->SetWorldPosition(p);
    }
    float handY = p.y;
    if (r.actionType == Restriction::ActionType::Tap) {
        const float c = Clamp01(tapCurve.Evaluate(curLerp));
        // A tap comes down: at curve value 0 the hand is tapHeight above the tile, at 1 it is on
        // it. The raise below runs the other way, from the tile upwards.
        handY = p.y + tapHeight * (1 - c);
        showHighlight(curLerp > 0.5f && curLerp < 1.0f);
    } else {
        const float c = Clamp01(raiseCurve.Evaluate(curLerp));
        handY = p.y + raiseHeight * c;
        showHighlight(curLerp > 0.25f);
    }
    if (hand != nullptr) {
        // Keeps the hand's own z, so its depth does not follow the tile's.
        hand->SetWorldPosition({p.x, handY, hand->worldPosition().z});
    }
}

std::vector<Restriction> HintHand::GetCleanList() const {
    std::vector<Restriction> clean;
    // The first usable restriction of a type is kept. One that fails the minimum is not added, so
    // it does not block a later one of its type. The tile test must come first, as
    // HasMinimumCustomValue reads through the handle.
    for (const Restriction& res : turnRestriction->Restrictions()) {
        // A replaced tile leaves a restriction that points at nothing.
        if (!res.field || TypeContained(clean, res) || !HasMinimumCustomValue(res)) {
            continue;
        }
        clean.push_back(res);
    }
    return clean;
}

bool HintHand::HasMinimumCustomValue(const Restriction& res) {
    return res.field->customValue >= res.minimumCustomValue;
}

bool HintHand::TypeContained(const std::vector<Restriction>& newRes, const Restriction& oldRes) {
    for (const Restriction& e : newRes) {
        if (e.ResemblesType(oldRes)) {
            return true;
        }
    }
    return false;
}
