/*
 * Spawns particles at the object's position and moves, ages and removes them once per Update. Emit
 * serves both outside bursts and the steady rate, and new particles from the rate take their first
 * step in the same Update.
 */
#include "platform/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "platform/Scene.h"

namespace platform {

float ParticleEmitter::next(float lo, float hi) {
    // Unsigned wrap-around is part of the generator. The low 8 bits are dropped as the least
    // random, and the other 24 fit a float exactly.
    seed_ = seed_ * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleEmitter::Emit(int count) {
    const Vec3 origin = gameObject().worldPosition();
    // A burst grows the list once, not particle by particle.
    const std::size_t needed = particles_.size() + static_cast<std::size_t>(std::max(count, 0));
    if (needed > particles_.capacity()) {
        // At least doubling keeps small bursts from reallocating each time: 8 particles in room
        // for 8, plus 3, reserves 16.
        particles_.reserve(std::max(needed, 2 * particles_.capacity()));
    }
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
        // The fraction is carried over: a rate of 10 over 0.25 s gives 2.5, so 2 are emitted, 0.5
        // stays and the next is due in 0.05 s.
        const int whole = static_cast<int>(rateCarry_);
        rateCarry_ -= static_cast<float>(whole);
        Emit(whole);
        scene().WakeWithin((1 - rateCarry_) / rateOverTime);  // the next particle
    }
    if (!particles_.empty()) {
        scene().WakeWithin(0);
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
