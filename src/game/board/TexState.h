#pragma once

#include <vector>

#include "platform/Sprite.h"

// The frames of one visual state.
class TexState {
public:
    std::vector<platform::Sprite> sprites;
};
