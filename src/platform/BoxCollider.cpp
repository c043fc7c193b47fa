#include "platform/BoxCollider.h"

#include <cmath>

#include "platform/SceneObject.h"

namespace platform {

bool BoxCollider::Contains(Vec3 world) const {
    const SceneObject& object = gameObject();
    const Vec3 scale = object.worldScale();
    const Vec3 centre = object.TransformPoint({offset.x, offset.y, 0});
    const float halfWidth = std::fabs(size.x * scale.x) / 2;
    const float halfHeight = std::fabs(size.y * scale.y) / 2;
    return std::fabs(world.x - centre.x) <= halfWidth &&
           std::fabs(world.y - centre.y) <= halfHeight;
}

}  // namespace platform
