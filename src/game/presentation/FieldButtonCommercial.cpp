/*
 * Keeps the reward button's meter, its two looks and the berry grant. The charge is
 * commercialTurns in the game data over maximumTurns, so it lives with the game and not in the
 * button. IncrementTurn adds a step and activates the button; Reset and FinishedAd deactivate it
 * until the next turn. Update works out whether the button is usable, draws the charge and pays
 * out when startedAd is set while PlayingAd is not.
 */
#include "game/presentation/FieldButtonCommercial.h"

#include <utility>

#include "game/board/FieldManager.h"
#include "game/presentation/Menu.h"
#include "platform/Log.h"
#include "platform/MeshDrawer.h"
#include "platform/ParticleEmitter.h"
#include "platform/Scene.h"

FieldButtonCommercial::FieldButtonCommercial(std::string placement)
    : placementId(std::move(placement)) {}

// Uses the wired manager if there is one, otherwise the global instance.
FieldManager& FieldButtonCommercial::manager() const {
    if (FieldManager* wired = fieldManager.get()) {
        return *wired;
    }
    return FieldManager::Instance();
}

GameData* FieldButtonCommercial::gameData() const {
    return manager().ReadGameData();
}

bool FieldButtonCommercial::HasAdvertService() const {
    return !gameIdAndroid.empty() || !gameIdApple.empty();
}

float FieldButtonCommercial::Charge() const {
    const GameData* data = gameData();
    if (data == nullptr || maximumTurns == 0) {
        return 0;
    }
    return platform::Clamp01(static_cast<float>(data->commercialTurns) /
                             static_cast<float>(maximumTurns));
}

// A reset leaves the meter half full, 10 of 20 turns, whatever turn is passed in.
void FieldButtonCommercial::Reset(int /*currentTurn*/) {
    if (GameData* data = gameData()) {
        data->commercialTurns = maximumTurns / 2;
    }
    Deactivate();
}

void FieldButtonCommercial::IncrementTurn() {
    // Charging stops at the maximum, but the button is activated even when the meter is already
    // full.
    if (GameData* data = gameData(); data != nullptr && data->commercialTurns < maximumTurns) {
        data->commercialTurns += 1;
    }
    Activate();
}

void FieldButtonCommercial::Activate() {
    showLook(true);
}

void FieldButtonCommercial::Deactivate() {
    showLook(false);
}

void FieldButtonCommercial::showLook(bool activated) {
    if (platform::MeshDrawer* look = UIRenderer.get()) {
        look->gameObject().SetActive(activated);
    }
    if (platform::MeshDrawer* look = UIRendererDeactivated.get()) {
        look->gameObject().SetActive(!activated);
    }
    isActivated = activated;
}

void FieldButtonCommercial::ShowIndicator() {
    // A hint that is still running is not started over; a button that is not there is not
    // hinted at.
    if (berryParticleCount > 0 || !HasAdvertService()) {
        return;
    }
    // The value is both the hint's remaining seconds and, times 5, its particle rate: a full meter
    // gives 3 s starting near 15 a second, an empty one no hint at all.
    berryParticleCount = 3 * Charge();
}

void FieldButtonCommercial::OnTap() {
    if (IsUsable) {
        platform::Log::Info("Commercial Button pressed.");
    }
}

void FieldButtonCommercial::ShowAd() {}

void FieldButtonCommercial::FinishedAd() {
    // The charge must be read before the turns are halved below. At 10 of 20 turns it is 0.5 and
    // grants 10 + 90 * 0.5 = 55 berries; fractions are cut off, so 7 turns give 41.
    const float charge = Charge();
    const int amount = static_cast<int>(cropRange.x + (cropRange.y - cropRange.x) * charge);
    FieldManager& board = manager();
    board.AddCrops(amount);
    board.CreateCropTransporter(amount, gameObject().worldPosition(), {0, -6.3f, 0});
    if (GameData* data = gameData()) {
        // Half the charge is kept, rounded down: 15 turns become 7.
        data->commercialTurns = data->commercialTurns / 2;
    }
    Deactivate();
}

void FieldButtonCommercial::Start() {
    if (platform::ParticleEmitter* particles = berryParticles.get()) {
        particles->rateOverTime = 0;
    }
    Deactivate();
    FieldButton::Start();
    // Whether the button is shown is decided here once, so the game identifiers have to be set
    // before Start.
    if (!HasAdvertService()) {
        gameObject().SetActive(false);
    }
}

void FieldButtonCommercial::Update() {
    if (berryParticleCount > 0) {
        berryParticleCount -= scene().time.deltaTime;
        // The last rate set is at or below zero, which ends the hint.
        if (platform::ParticleEmitter* particles = berryParticles.get()) {
            particles->rateOverTime = 5 * berryParticleCount;
        }
    }
    const GameData* data = gameData();
    // Set ahead of the GameStarted check and of FieldButton::Update, which reads it to choose
    // between holding the button flat and letting it rise.
    IsUsable =
        isActivated && !Menu::Instance().MenuExpanded() && !(data != nullptr && data->isGameOver);
    if (!manager().GameStarted) {
        return;
    }
    FieldButton::Update();
    const float charge = Charge();
    // Both looks get the charge, the hidden one too, so a swap in showLook never reveals an old
    // level.
    if (platform::MeshDrawer* look = UIRenderer.get()) {
        look->SetFloat("_Load", charge);
    }
    if (platform::MeshDrawer* look = UIRendererDeactivated.get()) {
        look->SetFloat("_Load", charge);
    }
    if (startedAd && !PlayingAd) {
        // Cleared first so that one advert pays once. PlayingAd has to be true by the time Update
        // sees startedAd, or the berries are granted at once.
        startedAd = false;
        FinishedAd();
    }
}
