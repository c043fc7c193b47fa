#pragma once

#include "platform/Math.h"

namespace platform {
class ParticleEmitter;
}
class FieldBase;

// Berry gains are shown in the berry colour, score gains in gold.
inline constexpr platform::Color kBerryColor{1, 0.1372549f, 0, 1};
inline constexpr platform::Color kScoreColor{0.8862745f, 0.7215686f, 0.3019608f, 1};

// Where the berry counter stands: harvests, chests and rewards fly there; the passive yield flies
// a little higher.
inline constexpr platform::Vec3 kBerryCounterPoint{0, -6.3f, 0};
inline constexpr platform::Vec3 kPassiveYieldPoint{0, -6, 0};

// Moves the emitter (by its parent, which carries the effect's placement) over the tile's top
// face and fires a burst of 10 to 19 particles. Nothing happens without a tile or an emitter;
// with effects not shown only the burst's size is drawn.
void BurstOver(const FieldBase* tile, platform::ParticleEmitter* emitter);
