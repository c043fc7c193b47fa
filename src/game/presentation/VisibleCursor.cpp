#include "game/presentation/VisibleCursor.h"

#include "platform/Scene.h"

void VisibleCursor::Start() {
    scene().systemCursorVisible = false;
}

void VisibleCursor::LateUpdate() {
    const platform::Vec3 world = scene().camera.ScreenToWorld(scene().input.pointerPosition);
    gameObject().SetWorldPosition({world.x, world.y, 0});
    if (platform::SceneObject* pointer = cursor.get()) {
        pointer->localRotation = scene().input.pointerHeld ? PressedRotation : 0.0f;
        // A finger needs no arrow where it lifted; the arrow is back as soon as a mouse moves.
        pointer->SetActive(scene().input.pointerKind == platform::PointerKind::Mouse);
    }
}
