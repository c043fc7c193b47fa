#pragma once

#include "game/presentation/MenuBase.h"
#include "platform/Handle.h"

namespace platform {
class SceneObject;
}

// The strip shown during play. The berry counter is switched on and off through it, but does not
// slide with it: the tutorial hides the strip and keeps the counter.
class MenuTop : public MenuBase {
public:
    platform::Handle<platform::SceneObject> cropInfo;

    void ShowCrops(bool b);
};
