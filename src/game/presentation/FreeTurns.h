#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"

namespace platform {
class ParticleEmitter;
class SceneObject;
class TextLabel;
}  // namespace platform
class FieldManager;
class GameData;

// Shows how many free turns are left; no monster comes by rule during a free turn.
class FreeTurns : public platform::Component {
public:
    static constexpr int maxFreeTurns = 5;

    platform::Handle<FieldManager> fieldManager;
    platform::Handle<platform::ParticleEmitter> focusParticles;
    platform::Handle<platform::TextLabel> number;
    platform::Handle<platform::SceneObject> numberParent;

    void Hide();
    void AddFreeTurns(int count);
    void AdvanceTurn();
    void UpdateVisuals();

protected:
    void Start() override;

private:
    [[nodiscard]] GameData* gameData() const;
};
