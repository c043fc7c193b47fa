/*
 * Changes the picture on a tile's top face, ShowStage picking a sprite by stage and handing it to
 * ShowSprite.
 */
#include "game/turns/TileSprites.h"

#include "platform/Math.h"
#include "platform/SpriteDrawer.h"

void ShowSprite(const platform::Handle<platform::SpriteDrawer>& top,
                const platform::Sprite& sprite) {
    if (platform::SpriteDrawer* drawer = top.get(); drawer != nullptr && sprite.IsSet()) {
        drawer->sprite = sprite;
    }
}

void ShowStage(const platform::Handle<platform::SpriteDrawer>& top,
               const std::vector<platform::Sprite>& sprites, int stage) {
    // Clamped before the cast, so -1 gives index 0 instead of a huge one.
    const auto k = static_cast<std::size_t>(platform::Clamp(stage, 0, 3));
    if (k < sprites.size()) {
        ShowSprite(top, sprites[k]);
    }
}
