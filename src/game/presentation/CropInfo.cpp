/*
 * Runs the berry counter's display. SetWrong raises colorLerp to 1 and Update lowers it to 0 over
 * colorLerpDuration; the tint, the cross and the shake are all worked out from that one value.
 * SetTargetNumber only stores the goal: Update moves currentNumber towards it and rewrites the
 * label, which is left alone while the two agree.
 */
#include "game/presentation/CropInfo.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/presentation/FieldButtonCommercial.h"
#include "platform/Math.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/SpriteDrawer.h"
#include "platform/TextLabel.h"

void CropInfo::Start() {
    tint(defaultColor);
    showCross();
}

void CropInfo::SetWrong() {
    colorLerp = 1;
    tint(wrongColor);
    showCross();
    if (FieldButtonCommercial* button = fieldButtonCommercial.get()) {
        button->ShowIndicator();
    }
}

void CropInfo::SetTargetNumber(int number) {
    targetNumber = static_cast<float>(number);
}

void CropInfo::tint(platform::Color color) {
    if (platform::SpriteDrawer* drawer = icon.get()) {
        drawer->color = color;
    }
    if (platform::TextLabel* number = contentRenderer.get()) {
        number->color = color;
    }
}

void CropInfo::showCross() {
    if (platform::SceneObject* mark = cross.get()) {
        mark->SetActive(colorLerp > 0);
    }
    platform::SpriteDrawer* drawer = icon.get();
    if (drawer == nullptr) {
        return;
    }
    platform::SceneObject& object = drawer->gameObject();
    // The rest position is taken once, before any shake has moved the icon. Taken again in
    // mid-swing it would let the berry drift from its place.
    if (!iconRestKnown) {
        iconRestX = object.localPosition.x;
        iconRestKnown = true;
    }
    // Two swings while the warning is fresh, still again once it has faded to half.
    const float swing = platform::Clamp01((colorLerp - 0.5f) * 2);
    // As colorLerp falls from 1 to 0.5 the angle runs from 0 to 4 pi while the swing shrinks from
    // 1 to 0, so the berry ends at rest without a jump.
    object.localPosition.x =
        iconRestX + 0.08f * swing * std::sin((1 - colorLerp) * 8 * 3.14159265f);
}

void CropInfo::Update() {
    const float dt = scene().time.deltaTime;
    if (colorLerp > 0) {
        scene().WakeWithin(0);
        colorLerp = platform::Clamp01(colorLerp - dt / colorLerpDuration);
        tint(platform::Lerp(defaultColor, wrongColor, colorLerp));
        showCross();
    }
    if (currentNumber == targetNumber) {
        return;
    }
    scene().WakeWithin(0);
    // Counting up moves at least one whole berry a frame; counting down eases all the way.
    if (currentNumber < targetNumber) {
        currentNumber += std::min(targetNumber - currentNumber, 1.0f);
    }
    // Eases the remaining distance. From 0 to 10 with dt 0.03 and a duration of 0.3, the step
    // above gives 1 and this adds 9 * 0.1: 1.9, shown as 1. The cap at 1 keeps a long frame from
    // overshooting.
    currentNumber += (targetNumber - currentNumber) * std::min(1.0f, dt / targetLerpDuration);
    if (platform::TextLabel* label = content.get()) {
        label->text = std::to_string(platform::TruncateToInt(currentNumber));
        fitNumber(*label);
    }
}

void CropInfo::fitNumber(platform::TextLabel& label) {
    if (fullSizeDigits <= 0) {
        return;
    }
    // The label's own size is remembered on the first call, because fontSize is overwritten below
    // and would otherwise shrink further with each update. With fullSizeDigits 4, a text of five
    // characters gets 4/5 of it.
    if (numberSize <= 0) {
        numberSize = label.fontSize;
    }
    const auto digits = static_cast<int>(label.text.size());
    label.fontSize = digits > fullSizeDigits ? numberSize * static_cast<float>(fullSizeDigits) /
                                                   static_cast<float>(digits)
                                             : numberSize;
}
