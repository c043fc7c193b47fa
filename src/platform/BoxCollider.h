#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {

// A 2-D box collision shape, centred on its object plus `offset`, scaled with the object.
class BoxCollider : public Component {
public:
    Vec2 size{1, 1};
    Vec2 offset;

    [[nodiscard]] bool Contains(Vec3 world) const;
};

}  // namespace platform
