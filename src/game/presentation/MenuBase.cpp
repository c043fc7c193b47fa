/*
 * Slides a panel by moving showLerp between 0 and 1 and mapping it through a curve to a position.
 * Show only sets the target, Update advances showLerp each frame, and updateAnimation places the
 * panel, blending out the gap left by a mid-way turn.
 */
#include "game/presentation/MenuBase.h"

#include "game/board/FieldManager.h"
#include "platform/Scene.h"

void MenuBase::ShowImmediate(bool show) {
    showing = show;
    showLerp = show ? 1.0f : 0.0f;
    turnGap = 0;
    updateAnimation();
}

void MenuBase::Show(bool show) {
    // Repeating the current target leaves a running slide and its gap untouched.
    if (show == showing) {
        return;
    }
    showing = show;
    turnGap = 0;
    if (showLerp > 0 && showLerp < 1) {
        turnLerp = showLerp;
        // Here showing is already switched, so curvePart reads the new curve, while shownPart
        // still holds the old position.
        turnGap = shownPart - curvePart();
    }
}

void MenuBase::Update() {
    const float direction = showing ? 1.0f : -2.0f;
    const float next =
        platform::Clamp01(showLerp + scene().time.deltaTime / showDuration * direction);
    // At either end the clamp gives the same value again, so a resting panel asks for no further
    // frames.
    if (next == showLerp) {
        return;
    }
    scene().WakeWithin(0);
    showLerp = next;
    updateAnimation();
}

float MenuBase::curvePart() const {
    const FieldManager& manager = FieldManager::Instance();
    const platform::Curve& curve = showing ? manager.bounceCurve : manager.smoothCurve;
    // An overshooting curve never carries the panel past either end.
    return platform::Clamp01(curve.Evaluate(showLerp));
}

void MenuBase::updateAnimation() {
    float t = curvePart();
    // A gap exists only if turnLerp lies strictly between 0 and 1, so neither division meets zero.
    // Turning to hide at 0.5 with a gap of 0.4, the panel adds 0.2 once showLerp is down to 0.25.
    if (turnGap != 0) {
        // The share of the way from the turn to the end still ahead.
        const float ahead = showing ? (1 - showLerp) / (1 - turnLerp) : showLerp / turnLerp;
        if (ahead > 0) {
            t = platform::Clamp01(t + turnGap * platform::Clamp01(ahead));
        } else {
            turnGap = 0;
        }
    }
    shownPart = t;
    gameObject().localPosition = hidePos + (showPos - hidePos) * t;
}
