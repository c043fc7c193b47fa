#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {

enum class TextAlign { Left, Center, Right };

// A line (or lines, split at '\n') of text centred on its object.
class TextLabel : public Component {
public:
    TextLabel() : Component(DrawKind::Text) {}

    std::string text;
    Color color{0, 0, 0, 1};
    float fontSize = 0.5f;  // line height in world units, before the object's scale
    TextAlign align = TextAlign::Center;
    int sortingOrder = 0;
    bool bold = true;
};

}  // namespace platform
