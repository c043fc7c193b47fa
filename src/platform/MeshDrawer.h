#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Sprite.h"

namespace platform {

// A textured quad drawn with a named material whose own instance takes float parameters and a
// colour; the backend knows what each material does with them (fills, charge meters).
class MeshDrawer : public Component {
public:
    MeshDrawer() : Component(DrawKind::Mesh) {}

    std::string material;
    Sprite sprite;
    Vec2 size{1, 1};
    int sortingOrder = 0;

    void SetFloat(std::string_view name, float value) { floats_[std::string(name)] = value; }
    [[nodiscard]] float GetFloat(std::string_view name) const {
        auto it = floats_.find(name);
        return it == floats_.end() ? 0.0f : it->second;
    }
    void SetColor(Color c) { color_ = c; }
    [[nodiscard]] Color GetColor() const { return color_; }

private:
    std::map<std::string, float, std::less<>> floats_;
    Color color_;
};

}  // namespace platform
