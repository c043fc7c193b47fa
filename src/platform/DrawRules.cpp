#include "platform/DrawRules.h"

#include <algorithm>
#include <cmath>

#include "platform/TextLabel.h"

namespace platform {

int RenderedLinePixels(float lineHeight) {
    const int whole = static_cast<int>(std::lround(lineHeight));
    return whole <= 32 ? std::max(whole, 4) : (whole + 2) / 4 * 4;
}

TextBox LabelBox(const TextLabel& label, int width, int height, int lineHeight) {
    const float unitsPerTexel =
        label.fontSize / static_cast<float>(lineHeight > 0 ? lineHeight : 1);
    const float w = static_cast<float>(width) * unitsPerTexel;
    const float h = static_cast<float>(height) * unitsPerTexel;
    const float left = label.align == TextAlign::Left    ? 0
                       : label.align == TextAlign::Right ? -w
                                                         : -w / 2;
    return {left, -h / 2, left + w, h / 2};
}

Color ParticleTint(Color emitterColor, const ParticleEmitter::Particle& particle) {
    Color tint = emitterColor;
    tint.a *= particle.lifetime > 0 ? Clamp01(1 - particle.age / particle.lifetime) : 0;
    return tint;
}

}  // namespace platform
