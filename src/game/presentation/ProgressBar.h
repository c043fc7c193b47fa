#pragma once

#include <vector>

#include "game/presentation/ProgressMedal.h"
#include "platform/Component.h"
#include "platform/Handle.h"

namespace platform {
class MeshDrawer;
class SpriteDrawer;
class TextLabel;
}  // namespace platform

// A lifetime statistic as a medal bar: how far the value has come within the segment of the
// medal it has reached. The fill animates from the old value to the new one while the expanded
// menu is fully out, and a medal passed on the way pops in with a spin.
class ProgressBar : public platform::Component {
public:
    platform::Handle<platform::MeshDrawer> bar;
    platform::Handle<platform::SpriteDrawer> medalRenderer;
    std::vector<ProgressMedal> medals;
    platform::Handle<platform::TextLabel> title;
    float demoOld = 0;
    float demoNew = 0;
    float medalLerpDuration = 1;

    void SetOldValue(float v);
    void SetNewValue(float v);
    void StartLerpFromOldToNew();
    // A designer's preview of the two values.
    void setDemo();

    // The medal whose segment holds `score`; past the last segment, the last medal with the sum
    // of all widths as its start. None when the bar has no medals.
    const ProgressMedal* GetMedal(float score, float& startOfMedalScore, int& medalIndex) const;

    [[nodiscard]] float OldValue() const { return oldValue; }
    [[nodiscard]] float NewValue() const { return newValue; }
    [[nodiscard]] bool Lerping() const { return lerping; }
    [[nodiscard]] float MedalLerp() const { return medalLerp; }

protected:
    void Awake() override;
    void Update() override;

private:
    void UpdateOldValue();
    void CheckStop();
    void UpdateShader();
    void UpdateText(const ProgressMedal& curMedal, float startOfMedalScore);
    void UpdateMedalSprite();
    [[nodiscard]] bool isLast(const ProgressMedal& medal) const;

    float oldValue = 0;
    float newValue = 0;
    bool lerping = false;
    // The index of the medal whose sprite is shown; none before the first update.
    int lastMedal = -1;
    float medalLerp = 1;
};
