/*
 * Animates a value through a row of medal segments and draws fill, label and medal sprite. The
 * setters place both ends, StartLerpFromOldToNew raises a flag, and Update then moves oldValue
 * towards newValue while the expanded panel is fully out. GetMedal is the shared lookup that
 * speed, fill, text and sprite all rest on.
 */
#include "game/presentation/ProgressBar.h"

#include <string>

#include "game/board/FieldManager.h"
#include "game/presentation/Menu.h"
#include "game/presentation/MenuExpanding.h"
#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/MeshDrawer.h"
#include "platform/Scene.h"
#include "platform/SpriteDrawer.h"
#include "platform/TextLabel.h"

void ProgressBar::Awake() {
    if (medals.empty()) {
        platform::Log::Error("[ProgressBar] " + gameObject().name +
                             " has no medals; it shows nothing.");
    }
}

void ProgressBar::SetOldValue(float v) {
    oldValue = v;
    // Comes before UpdateShader because it records the medal in lastMedal; UpdateShader then sees
    // no change and a value set directly starts no spin.
    UpdateMedalSprite();
    UpdateShader();
}

void ProgressBar::SetNewValue(float v) {
    newValue = v;
    UpdateShader();
}

void ProgressBar::StartLerpFromOldToNew() {
    lerping = true;
}

void ProgressBar::setDemo() {
    SetOldValue(demoOld);
    SetNewValue(demoNew);
}

// With widths 10, 20 and 30 the segments start at 0, 10 and 30. A score of 10 already belongs to
// index 1, since the end is exclusive, and 75 gives index 2 with a start of 60. Without medals the
// two outputs are left unwritten.
const ProgressMedal* ProgressBar::GetMedal(float score, float& startOfMedalScore,
                                           int& medalIndex) const {
    if (medals.empty()) {
        return nullptr;
    }
    float start = 0;
    for (std::size_t i = 0; i < medals.size(); ++i) {
        const float end = start + medals[i].scoreToReach;
        if (score < end) {
            startOfMedalScore = start;
            medalIndex = static_cast<int>(i);
            return &medals[i];
        }
        start = end;
    }
    startOfMedalScore = start;
    medalIndex = static_cast<int>(medals.size()) - 1;
    return &medals.back();
}

bool ProgressBar::isLast(const ProgressMedal& medal) const {
    // Compares addresses, so the medal must be a reference into medals, as GetMedal returns it,
    // and not a copy.
    return !medals.empty() && &medal == &medals.back();
}

void ProgressBar::Update() {
    if (!lerping && medalLerp >= 1) {
        return;
    }
    // The bar only moves while the player can watch it.
    const Menu& menu = Menu::Instance();
    const MenuExpanding* panel = menu.menuExpanding.get();
    // Returning here keeps lerping set, so an animation started with the panel closed waits and
    // goes on once it is out.
    if (panel == nullptr || !panel->FullyExpanded()) {
        return;
    }
    scene().WakeWithin(0);
    // Advance, draw, then test for the end: the final value is drawn before the flag falls.
    // UpdateShader may also set medalLerp to 0, and the pop then begins in this same frame.
    UpdateOldValue();
    UpdateShader();
    CheckStop();
    if (medalLerp < 1) {
        const float dt = scene().time.deltaTime;
        medalLerp = platform::Clamp01(medalLerp + dt / medalLerpDuration);
        const FieldManager& manager = FieldManager::Instance();
        // As the lock curve goes from 0 to 1 the medal shrinks from 1.5 times its size to its
        // normal size; the spin curve scales only the width.
        const float s = 1.5f - 0.5f * platform::Clamp01(manager.lockCurve.Evaluate(medalLerp));
        if (platform::SpriteDrawer* drawer = medalRenderer.get()) {
            drawer->gameObject().localScale = {manager.spinCurve.Evaluate(medalLerp) * s, s, s};
        }
    }
}

void ProgressBar::UpdateOldValue() {
    float start = 0;
    int index = 0;
    const ProgressMedal* medal = GetMedal(oldValue, start, index);
    if (medal == nullptr) {
        return;
    }
    // Later medals fill more slowly: segment i takes 2 (i + 1) seconds.
    oldValue += scene().time.deltaTime * medal->scoreToReach / static_cast<float>(index + 1) * 0.5f;
    // Stopping exactly at newValue keeps a long frame from overshooting and lets CheckStop end the
    // animation.
    oldValue = platform::Clamp(oldValue, 0.0f, newValue);
}

void ProgressBar::CheckStop() {
    if (oldValue >= newValue) {
        oldValue = newValue;
        lerping = false;
    }
}

void ProgressBar::UpdateShader() {
    float start = 0;
    int index = 0;
    const ProgressMedal* cur = GetMedal(oldValue, start, index);
    if (cur == nullptr) {
        return;
    }
    float fill = 1;
    float charge = 1;
    // Both shares are measured in the segment of oldValue. With widths 10, 20 and 30, old 15 and
    // new 40, fill is 5 / 20 = 0.25 and charge is 30 / 20, clamped to 1. The last medal has no
    // next goal, so its bar stays full.
    if (!isLast(*cur)) {
        const float width = cur->scoreToReach;
        // True when the width is too small to move start, as with 0; this avoids dividing by it.
        const bool empty = start == start + width;
        fill = empty ? 0 : platform::Clamp01((oldValue - start) / width);
        charge = empty ? 0 : platform::Clamp01((newValue - start) / width);
    }
    if (platform::MeshDrawer* mesh = bar.get()) {
        mesh->SetFloat("_LerpFill", fill);
        mesh->SetFloat("_LerpCharge", charge);
    }
    UpdateText(*cur, start);
    // The fill has crossed into another segment: swap the sprite and restart the pop that Update
    // plays.
    if (index != lastMedal) {
        lastMedal = index;
        UpdateMedalSprite();
        medalLerp = 0;
    }
}

void ProgressBar::UpdateText(const ProgressMedal& curMedal, float startOfMedalScore) {
    platform::TextLabel* label = title.get();
    if (label == nullptr) {
        return;
    }
    // The label names the value the bar is charged to, not the animated fill.
    std::string text = std::to_string(platform::TruncateToInt(newValue));
    // The second number is the total at which the segment ends, such as 30 for a start of 10 and a
    // width of 20. The last medal shows the value alone.
    if (!isLast(curMedal)) {
        text += " / " +
                std::to_string(platform::TruncateToInt(startOfMedalScore + curMedal.scoreToReach));
    }
    label->text = text;
}

void ProgressBar::UpdateMedalSprite() {
    float start = 0;
    int index = 0;
    const ProgressMedal* medal = GetMedal(oldValue, start, index);
    if (medal == nullptr) {
        return;
    }
    lastMedal = index;
    if (platform::SpriteDrawer* drawer = medalRenderer.get()) {
        drawer->sprite = medal->medal;
    }
}
