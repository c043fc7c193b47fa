#include "game/presentation/MenuBase.h"

#include "game/board/FieldManager.h"
#include "platform/Scene.h"

void MenuBase::ShowImmediate(bool show) {
    showing = show;
    showLerp = show ? 1.0f : 0.0f;
    updateAnimation();
}

void MenuBase::Show(bool show) {
    showing = show;
}

void MenuBase::Update() {
    const float direction = showing ? 1.0f : -2.0f;
    const float next =
        platform::Clamp01(showLerp + scene().time.deltaTime / showDuration * direction);
    if (next == showLerp) {
        return;
    }
    showLerp = next;
    updateAnimation();
}

void MenuBase::updateAnimation() {
    const FieldManager& manager = FieldManager::Instance();
    const platform::Curve& curve = showing ? manager.bounceCurve : manager.smoothCurve;
    // An overshooting curve never carries the panel past either end.
    const float t = platform::Clamp01(curve.Evaluate(showLerp));
    gameObject().localPosition = hidePos + (showPos - hidePos) * t;
}
