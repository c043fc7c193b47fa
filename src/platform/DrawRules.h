#pragma once

#include "platform/Math.h"
#include "platform/ParticleEmitter.h"

namespace platform {

class TextLabel;

// Where a label's rendered text goes, in the label object's own units (y up): a texture of
// `width` × `height` pixels whose line is `lineHeight` pixels high stands `fontSize` units per
// line, aligned about the object's position.
struct TextBox {
    float left, bottom, right, top;
};
[[nodiscard]] TextBox LabelBox(const TextLabel& label, int width, int height, int lineHeight);

// A particle's colour: the emitter's, fading out over the particle's life.
[[nodiscard]] Color ParticleTint(Color emitterColor, const ParticleEmitter::Particle& particle);

}  // namespace platform
