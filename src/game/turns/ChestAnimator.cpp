#include "game/turns/ChestAnimator.h"

#include "game/board/FieldManager.h"
#include "platform/Scene.h"
#include "platform/SpriteDrawer.h"

void ChestAnimator::StartAnimation(FieldManager& manager, FieldChest::Bonus opened) {
    fieldManager = &manager;
    bonus = opened;
    animationStarted = true;
}

void ChestAnimator::Update() {
    if (!animationStarted) {
        return;
    }
    // A game that ended with this turn lies dimmed under its game-over screen, which the chest
    // would fly over undimmed: the flight ends with the game (its bonus is paid already).
    if (fieldManager != nullptr && fieldManager->ReadGameData() != nullptr &&
        fieldManager->ReadGameData()->isGameOver) {
        scene().Destroy(gameObject());
        return;
    }
    scene().WakeWithin(0);
    lerp += scene().time.deltaTime / flyDuration;
    if (platform::SpriteDrawer* picture = chestSprite.get()) {
        picture->gameObject().localPosition = {0, flightCurve.Evaluate(lerp) * flyHeight, -2};
    }
    if (lerp >= 0.5f && !chestOpen) {
        if (platform::SpriteDrawer* picture = chestSprite.get()) {
            picture->sprite = chestOpened;
        }
        chestOpen = true;
        return;
    }
    if (lerp >= 1) {
        scene().Destroy(gameObject());
    }
}
