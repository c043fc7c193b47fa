#pragma once

#include <string>

#include "game/presentation/FieldButton.h"
#include "platform/Handle.h"
#include "platform/Math.h"

namespace platform {
class MeshDrawer;
class ParticleEmitter;
}  // namespace platform
class FieldManager;
class GameData;

// The reward button: a meter that charges by one step per turn played. It is meant to show a
// rewarded advert and then grant berries in proportion to the charge; the advert itself is left
// to an integration, which drives startedAd and PlayingAd.
class FieldButtonCommercial : public FieldButton {
public:
    static constexpr int maximumTurns = 20;

    // The advert placement is a setting of the scene, fixed when the button is made.
    explicit FieldButtonCommercial(std::string placementId = {});

    // Berries granted at an empty and at a full meter.
    const platform::Vec2 cropRange{10, 100};
    const std::string placementId;
    platform::Handle<FieldManager> fieldManager;
    platform::Handle<platform::MeshDrawer> UIRenderer;
    platform::Handle<platform::MeshDrawer> UIRendererDeactivated;
    platform::Handle<platform::ParticleEmitter> berryParticles;
    std::string gameIdAndroid;
    std::string gameIdApple;
    bool testMode = true;
    bool startedAd = false;
    bool PlayingAd = false;

    void Reset(int currentTurn);
    void IncrementTurn();
    void Activate();
    void Deactivate();
    void ShowIndicator();
    void ShowAd();
    void FinishedAd();

    // An advert service is set up when it has a game identifier. Without one the button is not
    // shown and nothing points at it, but its meter charges all the same.
    [[nodiscard]] bool HasAdvertService() const;
    // The meter's charge, 0 to 1.
    [[nodiscard]] float Charge() const;
    [[nodiscard]] bool IsActivated() const { return isActivated; }
    [[nodiscard]] float BerryParticleCount() const { return berryParticleCount; }

protected:
    void Start() override;
    void Update() override;
    void OnTap() override;

private:
    [[nodiscard]] FieldManager& manager() const;
    [[nodiscard]] GameData* gameData() const;
    void showLook(bool activated);

    float berryParticleCount = 0;
    bool isActivated = false;
};
