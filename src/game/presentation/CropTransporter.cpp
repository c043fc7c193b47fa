/*
 * Releases berries one at a time and moves each from the start to the end point, then destroys its
 * own object. Send must come first: it sets the amount, the path and a short random delay. Update
 * waits out that delay, releases a berry whenever the spawn timer runs out, and advances those in
 * flight. The object goes once nothing is left to release or in flight; with an amount of 0 that
 * is as soon as the delay is over.
 */
#include "game/presentation/CropTransporter.h"

#include "game/board/FieldManager.h"
#include "platform/AudioSource.h"
#include "platform/Random.h"
#include "platform/Scene.h"

namespace {

void play(const platform::Handle<platform::AudioSource>& source) {
    if (platform::AudioSource* sound = source.get()) {
        sound->Play();
    }
}

}  // namespace

void CropTransporter::Send(FieldManager& manager, int berries, platform::Vec3 start,
                           platform::Vec3 end) {
    fieldManager = &manager;
    amount = berries;
    worldPosStart = {start.x, start.y, 0};
    worldPosEnd = {end.x, end.y, 0};
    // Sets the pace, not the count: 10 berries leave 0.1 s apart with a spawnTime of 1, while 50
    // are paced as 25, 0.04 s apart, and take about 2 s.
    originalAmount = static_cast<float>(berries < 1 ? 1 : (berries > 25 ? 25 : berries));
    randomStartDelay = platform::Random::Range(0.0f, 0.2f);
}

void CropTransporter::Update() {
    const float dt = scene().time.deltaTime;
    scene().WakeWithin(0);
    if (randomStartDelay > 0) {
        randomStartDelay -= dt;
        return;
    }
    currentSpawnTimer -= dt;
    if (currentSpawnTimer <= 0) {
        if (amount > 0) {
            release();
        } else if (singleCrops.empty()) {
            scene().Destroy(gameObject());
            return;
        }
    }
    // Walks backwards so that erasing is harmless to the loop: erase returns the place after the
    // removed berry, and the next decrement lands on the one before it. A berry released above
    // already moves in this frame.
    for (auto it = singleCrops.end(); it != singleCrops.begin();) {
        --it;
        it->currentLerp = platform::Clamp01(it->currentLerp + dt / transportDuration);
        if (it->currentLerp >= 1) {
            // The berry stays where it was last drawn until the transporter goes.
            if (FieldManager* manager = fieldManager.get()) {
                play(manager->audioBerryEnd);
            }
            it = singleCrops.erase(it);
        } else {
            fly(*it);
        }
    }
}

void CropTransporter::release() {
    constexpr platform::Vec2 startSpread{0.3f, 0.3f};
    constexpr platform::Vec2 endSpread{1.0f, 0.4f};
    if (FieldManager* manager = fieldManager.get()) {
        play(manager->audioBerryStart);
    }
    amount -= 1;
    // The timer is set anew rather than added to, so at most one berry leaves per frame and a long
    // frame is not caught up on.
    currentSpawnTimer = spawnTime / originalAmount;
    if (!berriesShown) {
        // Only the berry's draws matter unseen: once the last is drawn the transporter goes.
        (void)SingleCrop(nullptr, startSpread, endSpread);
        if (amount <= 0) {
            scene().Destroy(gameObject());
        }
        return;
    }
    // Without a berry template the berry still flies, unseen, so the timing and sounds hold.
    platform::SceneObject& berry = cropSingleTemplate.IsSet()
                                       ? scene().Instantiate(cropSingleTemplate)
                                       : scene().CreateObject("SingleCrop");
    berry.SetParent(&gameObject());
    singleCrops.emplace_back(&berry, startSpread, endSpread);
}

void CropTransporter::fly(SingleCrop& crop) const {
    platform::SceneObject* berry = crop.instance.get();
    if (berry == nullptr) {
        return;
    }
    // The smoothed value drives only the position; the scale curve below reads the plain progress.
    // Each berry's own offsets at both ends keep the paths apart.
    const float s = platform::Clamp01(FieldManager::Smoothen(crop.currentLerp));
    const platform::Vec3 from = worldPosStart + crop.startOffset;
    const platform::Vec3 to = worldPosEnd + crop.endOffset;
    const platform::Vec3 at = from + (to - from) * s;
    berry->SetWorldPosition({at.x, at.y, zOffset});
    const float scale = 0.125f * scaleCurve.Evaluate(crop.currentLerp);
    berry->localScale = {scale, scale, scale};
}
