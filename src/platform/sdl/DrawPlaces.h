#pragma once

#include <string>

#include "platform/ParticleEmitter.h"
#include "platform/sdl/PixelRect.h"
#include "platform/sdl/Quad.h"

struct SDL_Rect;
struct SDL_Texture;

namespace platform {

class SceneObject;

// Where drawers go, as their looks count it: places and sizes on the grid the look tells
// apart, so that a drawer's pixels follow from its look alone.
[[nodiscard]] Placement PlacementOf(const SceneObject& object);
[[nodiscard]] Placement PlacementOf(const ParticleEmitter::Particle& particle);
// A rectangle of this size about the origin.
[[nodiscard]] LocalRect Centred(Vec2 size);
// The pixels a rectangle of the world can touch; empty when it is too small to see.
[[nodiscard]] PixelRect Touched(const LocalRect& rect, const Placement& placement,
                                const Camera& camera, int pixelHeight);

// The picture an emitter's particles are drawn with: its sprite, or the rounded box.
[[nodiscard]] PictureId ParticlePicture(const ParticleEmitter& emitter);

struct TextureSize {
    int width = 0;
    int height = 0;
};
[[nodiscard]] TextureSize SizeOf(SDL_Texture* texture);

}  // namespace platform
