#pragma once

#include <vector>

#include "platform/Handle.h"
#include "platform/Sprite.h"

namespace platform {
class SpriteDrawer;
}

// Shows the sprite on the top face; an unset sprite leaves the picture as it was.
void ShowSprite(const platform::Handle<platform::SpriteDrawer>& top,
                const platform::Sprite& sprite);

// Shows the stage's sprite: stages at or below 0 show the first, stages from 3 on the fourth, and
// a stage past the end of the list shows nothing new.
void ShowStage(const platform::Handle<platform::SpriteDrawer>& top,
               const std::vector<platform::Sprite>& sprites, int stage);
