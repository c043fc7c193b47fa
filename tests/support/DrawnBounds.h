#pragma once

#include <memory>
#include <string>

#include "platform/Math.h"

namespace platform {
class Camera;
class FontFace;
class SceneObject;
}  // namespace platform

// A rectangle on the screen, in pixels from the bottom left.
struct ScreenRect {
    float left = 0, bottom = 0, right = 0, top = 0;

    [[nodiscard]] bool Empty() const { return right <= left || top <= bottom; }
    [[nodiscard]] float Width() const { return right - left; }
    [[nodiscard]] bool Inside(const ScreenRect& o) const {
        return left >= o.left && right <= o.right && bottom >= o.bottom && top <= o.top;
    }
    [[nodiscard]] bool Overlaps(const ScreenRect& o) const {
        return !Empty() && !o.Empty() && left < o.right && o.left < right && bottom < o.top &&
               o.bottom < top;
    }
    void Add(const ScreenRect& o);
    [[nodiscard]] std::string Text() const;
};

// Where the drawers of an object and its children land on the screen, as the camera maps
// them: sprites and meshes by their size, texts by the game's font laid out as the desktop
// draws it. Only what is active and inside the camera's view counts.
class DrawnBounds {
public:
    DrawnBounds();
    ~DrawnBounds();

    [[nodiscard]] bool HasFont() const;
    [[nodiscard]] ScreenRect Of(const platform::SceneObject& object,
                                const platform::Camera& camera) const;
    // The same, reaching beyond the view where it does.
    [[nodiscard]] ScreenRect Whole(const platform::SceneObject& object,
                                   const platform::Camera& camera) const;

private:
    void add(const platform::SceneObject& object, const platform::Camera& camera,
             ScreenRect& bounds) const;
    std::unique_ptr<platform::FontFace> font_;
};
