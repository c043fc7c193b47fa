#include "platform/BoxCollider.h"

#include <cmath>

#include "platform/SceneObject.h"

namespace platform {

bool BoxCollider::Contains(Vec3 world) const {
    const SceneObject& object = gameObject();
    const SceneObject* parent = object.parent();
    const Vec3 scale = followsScale        ? object.worldScale()
                       : parent != nullptr ? parent->worldScale()
                                           : Vec3{1, 1, 1};
    const Vec3 centre =
        followsScale ? object.TransformPoint({offset.x, offset.y, 0})
                     : object.worldPosition() + Vec3{offset.x * scale.x, offset.y * scale.y, 0};
    const float halfWidth = std::fabs(size.x * scale.x) / 2;
    const float halfHeight = std::fabs(size.y * scale.y) / 2;
    return std::fabs(world.x - centre.x) <= halfWidth &&
           std::fabs(world.y - centre.y) <= halfHeight;
}

}  // namespace platform
