#include "platform/sdl/Quad.h"

#include <SDL.h>

#include <cmath>

#include "platform/Camera.h"

namespace platform {

float PixelsPerUnit(const Camera& camera) {
    return camera.orthographicSize > 0 ? camera.View().height / (2 * camera.orthographicSize) : 0;
}

void SetTint(SDL_Texture* texture, Color tint) {
    const Tint8 t = TintBytes(tint);
    SDL_SetTextureColorMod(texture, static_cast<Uint8>(t.r), static_cast<Uint8>(t.g),
                           static_cast<Uint8>(t.b));
    SDL_SetTextureAlphaMod(texture, static_cast<Uint8>(t.a));
}

bool IsUpright(const Placement& placement) {
    return placement.scale.x > 0 && placement.scale.y > 0 &&
           std::fmod(placement.rotation, 360.0f) == 0;
}

bool QuadTarget(const LocalRect& rect, const Placement& placement, const Camera& camera,
                int pixelHeight, float& x, float& y, float& width, float& height) {
    const float ppu = PixelsPerUnit(camera);
    width = std::fabs((rect.right - rect.left) * placement.scale.x) * ppu;
    height = std::fabs((rect.top - rect.bottom) * placement.scale.y) * ppu;
    if (width < 0.5f || height < 0.5f) {
        return false;
    }
    // The rectangle's centre goes through the object's scale and rotation like any point of it;
    // SDL then flips and turns the picture about that centre, which is the same thing.
    const float cx = (rect.left + rect.right) / 2 * placement.scale.x;
    const float cy = (rect.bottom + rect.top) / 2 * placement.scale.y;
    const float radians = placement.rotation * 3.14159265358979f / 180.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const Vec3 world{placement.position.x + cx * c - cy * s, placement.position.y + cx * s + cy * c,
                     0};
    const Vec3 screen = camera.WorldToScreen(world);
    x = screen.x - width / 2;
    y = static_cast<float>(pixelHeight) - screen.y - height / 2;
    return true;
}

void DrawQuad(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* source,
              const LocalRect& rect, const Placement& placement, const Camera& camera,
              int pixelHeight, Color tint) {
    SDL_FRect target{};
    if (texture == nullptr || tint.a <= 0 ||
        !QuadTarget(rect, placement, camera, pixelHeight, target.x, target.y, target.w, target.h)) {
        return;
    }
    SetTint(texture, tint);

    int flip = SDL_FLIP_NONE;
    if (placement.scale.x < 0) {
        flip |= SDL_FLIP_HORIZONTAL;
    }
    if (placement.scale.y < 0) {
        flip |= SDL_FLIP_VERTICAL;
    }
    // Counter-clockwise in the world (y up) is clockwise-negative on SDL's y-down screen.
    const double angle = -placement.rotation;
    if (flip == SDL_FLIP_NONE && std::fmod(angle, 360.0) == 0) {
        SDL_RenderCopyF(renderer, texture, source, &target);
    } else {
        SDL_RenderCopyExF(renderer, texture, source, &target, angle, nullptr,
                          static_cast<SDL_RendererFlip>(flip));
    }
}

}  // namespace platform
