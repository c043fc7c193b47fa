#include "platform/AudioMixer.h"

#include <cmath>

namespace platform {

float AudioMixer::Gain(std::string_view name) const {
    float decibels = 0;
    if (!GetFloat(name, decibels)) {
        return 1;
    }
    if (decibels <= -80) {
        return 0;
    }
    return std::pow(10.0f, decibels / 20.0f);
}

}  // namespace platform
