// Reading the pointer: a tap is a press and release on one tile, a pull a release more than 0.9
// world units above the press; the pressed tile follows an upward drag.
#include "game/board/FieldBase.h"
#include "game/board/FieldManager.h"
#include "game/presentation/Menu.h"
#include "game/tutorial/HintHand.h"
#include "game/tutorial/TurnRestriction.h"
#include "platform/AudioSource.h"
#include "platform/BoxCollider.h"
#include "platform/Scene.h"

namespace {

constexpr float kPullDistance = 0.9f;
// Upward travel taken off the drag before it lifts the tile: a drag of 0.6 sets a height of 0.35.
constexpr float kRiseStart = 0.25f;

// None when the pointer hits no collider, or hits one whose object is not a tile.
FieldBase* tileAt(platform::Scene& scene, platform::Vec3 screen) {
    platform::BoxCollider* hit = scene.Pick(scene.camera.ScreenToWorld(screen));
    return hit != nullptr ? hit->gameObject().GetComponent<FieldBase>() : nullptr;
}

}  // namespace

// The gestures compare differences of this value, so their thresholds are in world units, not
// pixels.
float FieldManager::worldHeight(platform::Vec3 screen) const {
    return scene().camera.ScreenToWorld(screen).y;
}

// Handles one stage of a gesture per frame. The press stores the tile and the start position,
// holding moves that tile, and the release decides between pull and tap.
void FieldManager::checkInput() {
    const platform::Input& input = scene().input;
    if (input.pointerPressed) {
        inputTapDown();
    } else if (input.pointerReleased) {
        const float d = worldHeight(input.pointerPosition) - worldHeight(tapStartPosition);
        FieldBase* field = currentActionField.get();
        // A rise of exactly 0.9 is still a tap. A downward drag gives a negative d and also goes
        // to the tap branch, where inputTapUp turns it down if it ended on another tile.
        if (d > kPullDistance) {
            // A gesture the restriction forbids never reaches PlayAction, so there is neither a
            // refusal sound nor a shake.
            if (field != nullptr &&
                (!turnRestriction ||
                 turnRestriction->IsTurnPossible(field, Restriction::ActionType::Raise))) {
                inputRaise();
            }
        } else if (field != nullptr &&
                   (!turnRestriction ||
                    turnRestriction->IsTurnPossible(field, Restriction::ActionType::Tap))) {
            inputTapUp();
        }
        // Forgotten after every release, so a later press that hits nothing cannot move or play
        // the previous tile.
        currentActionField = nullptr;
    } else if (input.pointerHeld) {
        if (FieldBase* field = currentActionField.get()) {
            const float d = worldHeight(input.pointerPosition) - worldHeight(tapStartPosition);
            field->SetHeight(d - kRiseStart);
        }
    }
}

void FieldManager::inputTapDown() {
    const platform::Vec3 pointer = scene().input.pointerPosition;
    platform::BoxCollider* hit = scene().Pick(scene().camera.ScreenToWorld(pointer));
    if (hit == nullptr) {
        return;
    }
    currentActionField = hit->gameObject().GetComponent<FieldBase>();
    tapStartPosition = pointer;
}

// Unlike a tap, a pull does not ask where the pointer was released; only the pressed tile counts.
void FieldManager::inputRaise() {
    if (FieldBase* field = currentActionField.get()) {
        PlayAction(*field, Restriction::ActionType::Raise);
    }
}

void FieldManager::inputTapUp() {
    FieldBase* pressed = currentActionField.get();
    FieldBase* released = tileAt(scene(), scene().input.pointerPosition);
    // A tap needs press and release on the same tile; a release elsewhere does nothing.
    if (released == nullptr || released != pressed) {
        return;
    }
    PlayAction(*pressed, Restriction::ActionType::Tap);
}

// Does not consult the restriction, so callers check it first. A refused action costs no turn: it
// gives the sound and the shake and returns before the turn cycle.
bool FieldManager::PlayAction(FieldBase& field, Restriction::ActionType actionType) {
    const bool accepted =
        actionType == Restriction::ActionType::Raise ? field.ActionRaise() : field.ActionTap();
    if (!accepted) {
        if (platform::AudioSource* refusal = audioFieldNotUsable.get()) {
            refusal->Play();
        }
        field.Shake();
        return false;
    }
    // The tile has acted (and may already be replaced) before the tutorial hears of it.
    if (turnRestriction) {
        turnRestriction->DoTurn(&field, actionType);
    }
    CallEndCurrentTurn();
    CallPrepareNewTurn();
    return true;
}

// The same conditions under which Update reads the pointer, for callers outside that path.
bool FieldManager::TakesMoves() const {
    return GameStarted && gameData && !gameData->isGameOver && !Menu::Instance().MenuExpanded();
}

bool FieldManager::PlayAllowedAction(FieldBase& field, Restriction::ActionType actionType) {
    if (!TakesMoves() ||
        (turnRestriction && !turnRestriction->IsTurnPossible(&field, actionType))) {
        return false;
    }
    return PlayAction(field, actionType);
}

void FieldManager::SetTurnRestriction(std::shared_ptr<TurnRestriction> restriction) {
    turnRestriction = std::move(restriction);
    // The parameter has been moved from, so the hand is given the member. An empty restriction
    // lifts the limits here and is passed on to the hand too.
    if (HintHand* hand = hintHand.get()) {
        hand->SetTurnRestriction(turnRestriction);
    }
}

void FieldManager::PlayTapSound() {
    if (platform::AudioSource* tap = audioFieldTap.get()) {
        tap->Play();
    }
}
