#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/Math.h"
#include "platform/ParticleEmitter.h"

namespace platform {

struct Camera;
struct DrawItem;

// Mixes everything that decides how the drawers look into one number.
class Fingerprint {
public:
    Fingerprint() = default;
    // Goes on from a mix made before, as if what went into it were added again.
    explicit Fingerprint(std::uint64_t mixed) : hash_(mixed) {}

    void Add(float v) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        Add(static_cast<std::uint64_t>(bits));
    }
    void Add(std::uint64_t v) { hash_ = (hash_ ^ v) * 0x100000001B3ull; }
    void Add(const std::string& text) {
        Add(static_cast<std::uint64_t>(text.size()));
        for (char c : text) {
            Add(static_cast<std::uint64_t>(static_cast<unsigned char>(c)));
        }
    }
    // Places and sizes count to a small fraction of a pixel: an easing that creeps on in its
    // last bits changes no pixel and keeps no still screen awake.
    void AddPlace(float v) { Add(static_cast<std::uint64_t>(RoundToWhole(v * kPlaceSteps))); }
    static constexpr float kPlaceSteps = 4096.0f;
    void Add(Vec3 v) {
        AddPlace(v.x);
        AddPlace(v.y);
        AddPlace(v.z);
    }
    void Add(Color c) {
        Add(c.r);
        Add(c.g);
        Add(c.b);
        Add(c.a);
    }
    [[nodiscard]] std::uint64_t Value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xCBF29CE484222325ull;
};

// A place or size as the look counts it. Drawing takes them so too, so the pixels of a drawer
// follow from its look alone: one that crept by less than a step is the same drawer.
[[nodiscard]] inline float OnPlaceGrid(float v) {
    return static_cast<float>(RoundToWhole(v * Fingerprint::kPlaceSteps)) /
           Fingerprint::kPlaceSteps;
}
[[nodiscard]] inline Vec3 OnPlaceGrid(Vec3 v) {
    return {OnPlaceGrid(v.x), OnPlaceGrid(v.y), OnPlaceGrid(v.z)};
}

// Everything that decides how one drawer looks, and where it stands in the drawing order.
[[nodiscard]] std::uint64_t LookOf(const DrawItem& item);
// Everything that decides how one of an emitter's particles looks: the emitter's particles are
// told apart one by one, so that a burst spreading over the board changes only where its
// particles are.
[[nodiscard]] std::uint64_t ParticleLookOf(const DrawItem& item,
                                           const ParticleEmitter::Particle& particle);

// Everything about the screen and the camera that decides where the drawers land: a frame whose
// screen look and drawers' looks are those of the frame on screen would draw the same pixels.
[[nodiscard]] Fingerprint ScreenLook(int pixelWidth, int pixelHeight, const Camera& camera);

}  // namespace platform
