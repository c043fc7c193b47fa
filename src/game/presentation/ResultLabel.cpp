/*
 * Writes one line into a text and its shadow, then raises and fades them over the duration and
 * destroys the object.
 */
#include "game/presentation/ResultLabel.h"

#include "platform/Math.h"
#include "platform/Scene.h"
#include "platform/TextLabel.h"

void ResultLabel::Setup(const std::string& line) {
    // Either label may be missing; the other still gets the line.
    for (platform::TextLabel* label : {text.get(), shadow.get()}) {
        if (label != nullptr) {
            label->text = line;
        }
    }
}

void ResultLabel::Update() {
    lerp = platform::Clamp01(lerp + scene().time.deltaTime / duration);
    if (platform::TextLabel* label = text.get()) {
        label->gameObject().localPosition.y = rise * lerp;
        // Fully there for the first two thirds, then fading out.
        const float alpha = platform::Clamp01((1 - lerp) * 3);
        label->color.a = alpha;
        if (platform::TextLabel* behind = shadow.get()) {
            behind->color.a = alpha;
        }
    }
    if (lerp >= 1) {
        scene().Destroy(gameObject());
    }
}
