#include <cmath>

#include "platform/AudioMixer.h"
#include "platform/AudioSource.h"
#include "platform/BoxCollider.h"
#include "platform/ParticleEmitter.h"
#include "platform/Scene.h"

namespace platform {

bool BoxCollider::Contains(Vec3 world) const {
    const SceneObject& object = gameObject();
    const Vec3 scale = object.worldScale();
    const Vec3 centre = object.TransformPoint({offset.x, offset.y, 0});
    const float halfWidth = std::fabs(size.x * scale.x) / 2;
    const float halfHeight = std::fabs(size.y * scale.y) / 2;
    return std::fabs(world.x - centre.x) <= halfWidth &&
           std::fabs(world.y - centre.y) <= halfHeight;
}

float AudioMixer::Gain(std::string_view name) const {
    float decibels = 0;
    if (!GetFloat(name, decibels)) {
        return 1;
    }
    if (decibels <= -80) {
        return 0;
    }
    return std::pow(10.0f, decibels / 20.0f);
}

void AudioSource::Play() {
    ++playCount_;
    lastPlayTime_ = scene().time.time;
    lastPlayFrame_ = scene().time.frameCount;
    playing_ = true;
    if (scene().audio != nullptr) {
        scene().audio->Play(*this);
    }
}

void AudioSource::Stop() {
    playing_ = false;
    if (scene().audio != nullptr) {
        scene().audio->Stop(*this);
    }
}

float ParticleEmitter::next(float lo, float hi) {
    seed_ = seed_ * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleEmitter::Emit(int count) {
    const Vec3 origin = gameObject().worldPosition();
    for (int i = 0; i < count; ++i) {
        const float angle = next(0, 6.2831853f);
        const float speed = next(minSpeed, maxSpeed);
        Particle p;
        p.position = origin;
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed, 0};
        p.lifetime = next(minLifetime, maxLifetime);
        p.size = next(minSize, maxSize);
        p.rotation = next(0, 360);
        p.spin = next(-180, 180);
        particles_.push_back(p);
    }
    emitted_ += count;
}

void ParticleEmitter::Update() {
    const float dt = scene().time.deltaTime;
    if (rateOverTime > 0) {
        rateCarry_ += rateOverTime * dt;
        const int whole = static_cast<int>(rateCarry_);
        rateCarry_ -= static_cast<float>(whole);
        Emit(whole);
    }
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity.y += gravity * dt;
        p.position = p.position + p.velocity * dt;
        p.rotation += p.spin * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

}  // namespace platform
