/*
 * Keeps the count of free turns in the game data and shows it. AddFreeTurns and AdvanceTurn change
 * the count, then call UpdateVisuals, which reads it back and sets the number and its particles.
 * Start hides the display, so a count already in the game data appears only after a later
 * UpdateVisuals.
 */
#include "game/presentation/FreeTurns.h"

#include <string>

#include "game/board/FieldManager.h"
#include "game/persistence/Progress.h"
#include "platform/Math.h"
#include "platform/ParticleEmitter.h"
#include "platform/Random.h"
#include "platform/SceneObject.h"
#include "platform/TextLabel.h"

GameData* FreeTurns::gameData() const {
    const FieldManager* manager = fieldManager.get();
    return manager != nullptr ? manager->ReadGameData() : FieldManager::Instance().ReadGameData();
}

void FreeTurns::Start() {
    Hide();
}

void FreeTurns::Hide() {
    if (platform::SceneObject* parent = numberParent.get()) {
        parent->SetActive(false);
    }
    if (platform::ParticleEmitter* particles = focusParticles.get()) {
        particles->rateOverTime = 0;
    }
}

void FreeTurns::AddFreeTurns(int count) {
    if (GameData* data = gameData()) {
        // The sum is held between 0 and maxFreeTurns: turns beyond the limit are lost, and a
        // negative count cannot push it below zero.
        data->freeTurns = platform::Clamp(data->freeTurns + count, 0, maxFreeTurns);
    }
    UpdateVisuals();
}

void FreeTurns::AdvanceTurn() {
    if (GameData* data = gameData(); data != nullptr && data->freeTurns > 0) {
        data->freeTurns -= 1;
    }
    UpdateVisuals();
}

void FreeTurns::UpdateVisuals() {
    // Until the tutorial is completed the display stays hidden, though the count itself still
    // changes.
    if (!Progress::GetCompletedTutorial()) {
        Hide();
        return;
    }
    const GameData* data = gameData();
    const int freeTurns = data != nullptr ? data->freeTurns : 0;
    if (platform::SceneObject* parent = numberParent.get()) {
        parent->SetActive(freeTurns > 0);
    }
    if (platform::TextLabel* label = number.get()) {
        label->text = std::to_string(freeTurns);
    }
    // Every refresh with turns left gives a burst, also when AdvanceTurn has just used one up:
    // going from 3 to 2 bursts, from 1 to 0 does not.
    if (freeTurns > 0) {
        if (platform::ParticleEmitter* particles = focusParticles.get()) {
            // The burst's size is drawn even when effects are not shown.
            const int count = platform::Random::Range(15, 30);
            if (FieldManager::Instance().effectsShown) {
                particles->Emit(count);
            }
        }
    }
}
