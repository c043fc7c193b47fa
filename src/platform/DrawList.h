#pragma once

#include <cstddef>
#include <vector>

namespace platform {

class Component;
class Scene;

// One thing to draw this frame: a sprite, a text, a mesh or an emitter's particles.
struct DrawItem {
    enum class Kind { Sprite, Text, Mesh, Particles };
    Kind kind;
    const Component* component;
    float depth;  // world z; smaller is nearer the camera
    int sortingOrder;
    std::size_t sequence;  // creation order
};

// Every live, active and enabled drawer of the scene, far first; at the same depth lower
// sorting orders first, then in creation order. `items` is reused to spare allocations.
void GatherDrawItems(const Scene& scene, std::vector<DrawItem>& items);

}  // namespace platform
