#include "platform/sdl/DrawPlaces.h"

#include <SDL.h>

#include "platform/DrawerLook.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/sdl/SdlTextures.h"

namespace platform {

Placement PlacementOf(const SceneObject& object) {
    // As the drawer's look counts it, from the same numbers.
    const SceneObject::Placed& placed = object.scene().PlacedForDrawing(object);
    return {OnPlaceGrid(placed.position), OnPlaceGrid(placed.scale), OnPlaceGrid(placed.rotation)};
}

Placement PlacementOf(const ParticleEmitter::Particle& particle) {
    return {OnPlaceGrid(particle.position), {1, 1, 1}, OnPlaceGrid(particle.rotation)};
}

LocalRect Centred(Vec2 size) {
    const float w = OnPlaceGrid(size.x), h = OnPlaceGrid(size.y);
    return {-w / 2, -h / 2, w / 2, h / 2};
}

PixelRect Touched(const LocalRect& rect, const Placement& placement, const Camera& camera,
                  int pixelHeight) {
    float x = 0, y = 0, width = 0, height = 0;
    if (!QuadTarget(rect, placement, camera, pixelHeight, x, y, width, height)) {
        return {};
    }
    return PixelsTouched(x, y, width, height, placement.rotation);
}

PictureId ParticlePicture(const ParticleEmitter& emitter) {
    return emitter.sprite.IsSet() ? emitter.sprite.id : SdlTextures::RoundedBoxId();
}

TextureSize SizeOf(SDL_Texture* texture) {
    TextureSize size;
    if (texture != nullptr) {
        SDL_QueryTexture(texture, nullptr, nullptr, &size.width, &size.height);
    }
    return size;
}

}  // namespace platform
