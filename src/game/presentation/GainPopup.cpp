#include "game/presentation/GainPopup.h"

#include <charconv>
#include <string>

#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/TextLabel.h"

void GainPopup::Setup(int amount, platform::Color color) {
    if (amount == 0) {
        platform::Log::Error("[GainPopup] Amount is 0, therefor not displaying.");
        scene().Destroy(gameObject());
        return;
    }
    // The magnitude is written out separately so that the sign is always one character. The
    // text is put together in a buffer: GCC 12 at -O3 warns falsely about a sign joined to
    // std::to_string's result.
    const long long magnitude = amount < 0 ? -static_cast<long long>(amount) : amount;
    char digits[24];
    digits[0] = amount > 0 ? '+' : '-';
    char* const end = std::to_chars(digits + 1, digits + sizeof digits, magnitude).ptr;
    const std::string text(digits, end);
    if (platform::TextLabel* front = textFront.get()) {
        front->text = text;
        front->color = color;
    }
    if (platform::TextLabel* back = textBack.get()) {
        back->text = text;
    }
    lerping = true;
}

void GainPopup::Update() {
    if (!lerping) {
        return;
    }
    scene().WakeWithin(0);
    lerp = platform::Clamp01(lerp + scene().time.deltaTime / duration);
    if (platform::TextLabel* front = textFront.get()) {
        platform::SceneObject& object = front->gameObject();
        const float scale = scaleCurve.Evaluate(lerp);
        object.localScale = {scale, scale, scale};
        object.localPosition = {0, heightCurve.Evaluate(lerp), 0};
    }
    if (lerp >= 1) {
        scene().Destroy(gameObject());
    }
}
