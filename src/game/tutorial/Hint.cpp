/*
 * Runs the hint box as a small state machine: Show and Hide start flights, and Update moves the
 * box frame by frame until it arrives. A new message is held in nextMessage and reaches the label
 * after a delay as long as the flight out, so the old text stays readable while it leaves. The
 * state and the flight progress in lerp are set together whenever a flight starts.
 */
#include "game/tutorial/Hint.h"

#include "game/board/FieldManager.h"
#include "platform/AudioSource.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/TextLabel.h"

using platform::Clamp01;

namespace {

// VisibleText returns a reference, so the empty answer needs a string that outlives the call.
const std::string kNoText;

}  // namespace

void Hint::Awake() {
    state = State::Standby;
    lerp = 0;
    if (platform::SceneObject* box = textBox.get()) {
        box->localPosition = flyInStart;
    }
}

void Hint::Show(const std::string& message) {
    const platform::TextLabel* label = messageLabel.get();
    if (label != nullptr && label->text == message) {
        platform::Log::Error("A hint with the same message is already being displayed!");
        return;
    }
    nextMessage = message;
    // A box that is hidden or already leaving needs no new flight out, but the message still waits
    // the full delay.
    if (state == State::FlyIn || state == State::OnScreen) {
        flyOut();
    }
    // Never cancelled: two messages in quick succession both land, the later text wins.
    Invoke([this] { delayedShowHint(); }, flyOutDuration);
}

void Hint::Hide() {
    if (state == State::FlyIn || state == State::OnScreen) {
        flyOut();
    }
}

const std::string& Hint::VisibleText() const {
    const platform::TextLabel* label = messageLabel.get();
    if (label == nullptr || (state != State::FlyIn && state != State::OnScreen)) {
        return kNoText;
    }
    return label->text;
}

void Hint::flyOut() {
    state = State::FlyOut;
    lerp = 0;
}

void Hint::delayedShowHint() {
    if (platform::TextLabel* label = messageLabel.get()) {
        label->text = nextMessage;
    }
    // Set whatever the state is by now, so a flight out not yet finished gives way to the flight
    // in.
    state = State::FlyIn;
    lerp = 0;
    if (platform::AudioSource* sound = FieldManager::Instance().AudioMenuExpanding.get()) {
        sound->Play();
    }
}

bool Hint::fly(const platform::Curve& curve, float duration, platform::Vec3 from,
               platform::Vec3 to) {
    scene().WakeWithin(0);
    // Progress is a share of the duration: a frame of 0.1 s in a flight of 0.5 s adds 0.2.
    lerp = Clamp01(lerp + scene().time.deltaTime / duration);
    const float c = Clamp01(curve.Evaluate(lerp));
    if (platform::SceneObject* box = textBox.get()) {
        box->localPosition = from + (to - from) * c;
    }
    return lerp >= 1;
}

void Hint::Update() {
    const FieldManager& manager = FieldManager::Instance();
    platform::SceneObject* box = textBox.get();
    switch (state) {
        case State::FlyOut:
            if (fly(manager.smoothCurve, flyOutDuration, onScreen, flyOutEnd)) {
                state = State::Standby;
                if (box != nullptr) {
                    // Switched off after arrival, so the flight out stays visible to its end.
                    box->SetActive(false);
                }
            }
            break;
        case State::FlyIn:
            if (box != nullptr) {
                box->SetActive(true);
            }
            if (fly(manager.bounceCurve, flyInDuration, flyInStart, onScreen)) {
                state = State::OnScreen;
            }
            break;
        case State::Standby:
        case State::OnScreen:
            break;
    }
}
