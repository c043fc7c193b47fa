#include "game/presentation/CropInfo.h"

#include <algorithm>
#include <string>

#include "game/presentation/FieldButtonCommercial.h"
#include "platform/Math.h"
#include "platform/Scene.h"
#include "platform/SpriteDrawer.h"
#include "platform/TextLabel.h"

void CropInfo::Start() {
    tint(defaultColor);
}

void CropInfo::SetWrong() {
    colorLerp = 1;
    tint(wrongColor);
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

void CropInfo::Update() {
    const float dt = scene().time.deltaTime;
    if (colorLerp > 0) {
        colorLerp = platform::Clamp01(colorLerp - dt / colorLerpDuration);
        tint(platform::Lerp(defaultColor, wrongColor, colorLerp));
    }
    if (currentNumber == targetNumber) {
        return;
    }
    // Counting up moves at least one whole berry a frame; counting down eases all the way.
    if (currentNumber < targetNumber) {
        currentNumber += std::min(targetNumber - currentNumber, 1.0f);
    }
    currentNumber += (targetNumber - currentNumber) * std::min(1.0f, dt / targetLerpDuration);
    if (platform::TextLabel* label = content.get()) {
        label->text = std::to_string(platform::TruncateToInt(currentNumber));
    }
}
