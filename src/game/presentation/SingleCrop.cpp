/*
 * Draws the random start and end offsets of one berry's flight, each coordinate independently, and
 * leaves z at 0.
 */
#include "game/presentation/SingleCrop.h"

#include "platform/Random.h"
#include "platform/SceneObject.h"

namespace {

// The range is symmetric around zero: an amplitude of 2 gives a value from -2 to 2.
float spread(float amplitude) {
    return platform::Random::Range(-amplitude, amplitude);
}

}  // namespace

SingleCrop::SingleCrop(platform::SceneObject* object, platform::Vec2 startAmplitude,
                       platform::Vec2 endAmplitude)
    : instance(object) {
    // Separate statements keep the draws in their order.
    const float startX = spread(startAmplitude.x);
    const float startY = spread(startAmplitude.y);
    const float endX = spread(endAmplitude.x);
    const float endY = spread(endAmplitude.y);
    startOffset = {startX, startY, 0};
    endOffset = {endX, endY, 0};
}
