#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Sprite.h"

namespace platform {

// Draws one sprite centred on its object, `size` world units across before the object's scale.
class SpriteDrawer : public Component {
public:
    SpriteDrawer() : Component(DrawKind::Sprite) {}

    Sprite sprite;
    Color color;
    Vec2 size{1, 1};
    int sortingOrder = 0;  // drawn above lower orders at the same depth
};

}  // namespace platform
