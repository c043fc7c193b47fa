#include "platform/Camera.h"

namespace platform {

Camera::Viewport Camera::View() const {
    float width = screenWidth;
    float height = screenWidth / aspect;
    if (height > screenHeight) {
        height = screenHeight;
        width = screenHeight * aspect;
    }
    return {(screenWidth - width) / 2, (screenHeight - height) / 2, width, height};
}

Vec3 Camera::ScreenToWorld(Vec3 screen) const {
    const Viewport v = View();
    const float u = v.width > 0 ? (screen.x - v.x) / v.width : 0.5f;
    const float w = v.height > 0 ? (screen.y - v.y) / v.height : 0.5f;
    return {position.x + (u - 0.5f) * 2 * HalfWidth(),
            position.y + (w - 0.5f) * 2 * orthographicSize, 0};
}

Vec3 Camera::WorldToScreen(Vec3 world) const {
    const Viewport v = View();
    const float u = (world.x - position.x) / (2 * HalfWidth()) + 0.5f;
    const float w = (world.y - position.y) / (2 * orthographicSize) + 0.5f;
    return {v.x + u * v.width, v.y + w * v.height, 0};
}

}  // namespace platform
