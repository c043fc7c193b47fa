#pragma once

#include <cstdint>

#include "platform/Math.h"
#include "platform/ParticleEmitter.h"

namespace platform {

class TextLabel;

// The line height, in whole pixels, a text is rendered at for about `lineHeight` pixels a line.
// Sizes change every frame while a label grows or shrinks; rendering them in steps and scaling
// the rest keeps such a label from being rendered again on every frame.
[[nodiscard]] int RenderedLinePixels(float lineHeight);
// Frames a rendered text may go undrawn before it is let go (a label hidden for a moment keeps
// it).
constexpr std::uint64_t kKeepTextFrames = 120;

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
