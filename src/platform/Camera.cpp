#include "platform/Camera.h"

#include <cmath>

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

bool Camera::Shows(Vec3 world) const {
    return std::fabs(world.x - position.x) <= HalfWidth() &&
           std::fabs(world.y - position.y) <= orthographicSize;
}

bool Camera::InLetterBox(Vec3 screen) const {
    const Viewport v = View();
    const bool inScreen =
        screen.x >= 0 && screen.x <= screenWidth && screen.y >= 0 && screen.y <= screenHeight;
    const bool inView = screen.x >= v.x && screen.x <= v.x + v.width && screen.y >= v.y &&
                        screen.y <= v.y + v.height;
    return inScreen && !inView;
}

Vec3 Camera::WorldToScreen(Vec3 world) const {
    const Viewport v = View();
    const float u = (world.x - position.x) / (2 * HalfWidth()) + 0.5f;
    const float w = (world.y - position.y) / (2 * orthographicSize) + 0.5f;
    return {v.x + u * v.width, v.y + w * v.height, 0};
}

}  // namespace platform
