#pragma once

#include "platform/Math.h"

namespace platform {

// The main camera: orthographic, looking along +z. The view keeps its aspect inside the screen
// (letter-boxed), so the world shown is the same on every screen.
struct Camera {
    Vec2 position;
    float orthographicSize = 8;   // half the view's height in world units
    float aspect = 9.0f / 16.0f;  // view width / height
    // The screen in pixels and the letter-boxed view inside it (origin bottom left).
    float screenWidth = 540;
    float screenHeight = 960;

    struct Viewport {
        float x, y, width, height;
    };
    [[nodiscard]] Viewport View() const;
    [[nodiscard]] Vec3 ScreenToWorld(Vec3 screen) const;
    [[nodiscard]] Vec3 WorldToScreen(Vec3 world) const;
    [[nodiscard]] float HalfWidth() const { return orthographicSize * aspect; }
    // Whether a world point lies in the view.
    [[nodiscard]] bool Shows(Vec3 world) const;
    // Whether a screen point lies in the bands that a window of another shape leaves beside,
    // above or below the view, where the panels not shown wait.
    [[nodiscard]] bool InLetterBox(Vec3 screen) const;
};

}  // namespace platform
