#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {

// A 2-D box collision shape, centred on its object plus `offset`, scaled with the object.
class BoxCollider : public Component {
public:
    Vec2 size{1, 1};
    Vec2 offset;
    // False: the box keeps its size in the parent's units whatever the object's own scale, so
    // a tile that pops in a little too big for a moment does not reach into its neighbours.
    bool followsScale = true;

    [[nodiscard]] bool Contains(Vec3 world) const;
};

}  // namespace platform
