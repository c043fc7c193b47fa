#pragma once

#include "platform/Math.h"
#include "platform/sdl/SoftBlend.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;

namespace platform {

struct Camera;

// Where an object is in the world: its position, scale (negative flips) and rotation in
// degrees about z, counter-clockwise.
struct Placement {
    Vec3 position;
    Vec3 scale{1, 1, 1};
    float rotation = 0;
};

// A rectangle in the object's own units, y up, about the object's origin.
struct LocalRect {
    float left, bottom, right, top;
};

// Draws `source` of the texture (all of it when null) over the rectangle, placed in the world
// and mapped to the renderer's pixels (y down) through the camera, tinted by the colour.
void DrawQuad(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* source,
              const LocalRect& rect, const Placement& placement, const Camera& camera,
              int pixelHeight, Color tint);

// Where the rectangle lands on the renderer's pixels (y down), unrotated; false when it is too
// small to see.
bool QuadTarget(const LocalRect& rect, const Placement& placement, const Camera& camera,
                int pixelHeight, float& x, float& y, float& width, float& height);
[[nodiscard]] bool IsUpright(const Placement& placement);
void SetTint(SDL_Texture* texture, Color tint);
// The tint as whole steps of 0..255, the way the renderer applies it; asked for every picture
// drawn, so worked out where it is asked.
[[nodiscard]] inline Tint8 TintBytes(Color tint) {
    auto channel = [](float v) -> std::uint32_t {
        // Rounded in double: a half added in float could round up to the next whole number.
        return !(v > 0) ? 0 : v >= 1 ? 255 : static_cast<std::uint32_t>(double{v * 255} + 0.5);
    };
    return {channel(tint.r), channel(tint.g), channel(tint.b), channel(tint.a)};
}

// Pixels per world unit on this screen.
[[nodiscard]] float PixelsPerUnit(const Camera& camera);

}  // namespace platform
