#pragma once

#include <functional>
#include <string>

namespace platform {

class Scene;
class SceneObject;

// A named recipe that builds an object tree; instantiating it runs the recipe. An unset
// template has no recipe.
struct ObjectTemplate {
    std::string name;
    std::function<SceneObject&(Scene&)> build;

    [[nodiscard]] bool IsSet() const { return static_cast<bool>(build); }
};

}  // namespace platform
