#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace platform {
class SceneObject;
}
class FieldManager;

// The attack-range overlay of one cell.
class HumanArea : public platform::Component {
public:
    platform::Handle<FieldManager> fieldManager;
    // Entry 0 is an uncovered cell, 1 to 15 a covered cell by the shape of its covered neighbours.
    std::vector<platform::Handle<platform::SceneObject>> texVars;

    void UpdateTexture(int damageOnItself, const std::vector<bool>& dirs);
};
