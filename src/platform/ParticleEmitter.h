#pragma once

#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Sprite.h"

namespace platform {

// Emits short-lived sprites from its object's position, in bursts or at a rate over time.
// It draws on its own random numbers, so effects never change the game's random sequence.
class ParticleEmitter : public Component {
public:
    ParticleEmitter() : Component(DrawKind::Particles) {}

    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 0.2f;
        float rotation = 0;
        float spin = 0;
    };

    Sprite sprite;
    Color color;
    float rateOverTime = 0;  // particles per second
    float minSpeed = 1, maxSpeed = 3;
    float minLifetime = 0.4f, maxLifetime = 0.8f;
    float minSize = 0.15f, maxSize = 0.35f;
    float gravity = -6;
    int sortingOrder = 10;

    void Emit(int count);

    [[nodiscard]] int EmittedCount() const { return emitted_; }
    [[nodiscard]] const std::vector<Particle>& Particles() const { return particles_; }

protected:
    void Update() override;

private:
    float next(float lo, float hi);

    std::vector<Particle> particles_;
    int emitted_ = 0;
    float rateCarry_ = 0;
    std::uint32_t seed_ = 0x2545F491u;
};

}  // namespace platform
