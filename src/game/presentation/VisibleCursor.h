#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"

namespace platform {
class SceneObject;
}

// A pointer sprite that follows the mouse in place of the system cursor and tilts while the
// button is held.
class VisibleCursor : public platform::Component {
public:
    static constexpr float PressedRotation = 22.5f;

    platform::Handle<platform::SceneObject> cursor;

protected:
    // The sprite stands in for the system cursor, which is hidden from the start.
    void Start() override;
    // After all other work of the frame, so the sprite sits where the pointer ended up.
    void LateUpdate() override;
};
