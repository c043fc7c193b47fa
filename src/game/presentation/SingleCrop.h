#pragma once

#include "platform/Handle.h"
#include "platform/Math.h"

namespace platform {
class SceneObject;
}

// One flying berry: its sprite object (none for an unseen one) and the random offsets of its
// start and end points.
struct SingleCrop {
    // The offsets are drawn in the order start x, start y, end x, end y.
    SingleCrop(platform::SceneObject* instance, platform::Vec2 startAmplitude,
               platform::Vec2 endAmplitude);

    platform::Handle<platform::SceneObject> instance;
    platform::Vec3 startOffset;
    platform::Vec3 endOffset;
    float currentLerp = 0;
};
