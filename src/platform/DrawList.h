#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/DrawKind.h"

namespace platform {

class Component;
class Scene;

// One thing to draw this frame: a sprite, a text, a mesh or an emitter's particles.
struct DrawItem {
    using Kind = DrawKind;
    Kind kind;
    const Component* component;
    float depth;  // world z; smaller is nearer the camera
    int sortingOrder;
    std::uint64_t sequence;  // creation order
};

// The scene's drawers, kept from one frame to the next: a drawer joins as it is made and leaves
// as it is destroyed, so a frame neither visits the components that draw nothing nor asks any
// component what it is. Drawing order is far first; at the same depth lower sorting orders
// first, then in creation order.
class DrawList {
public:
    void Add(Component& drawer);
    void Remove(Component& drawer);
    // An object was activated or moved to another parent: drawers under an inactive object may
    // show again.
    void Shown() {
        rewalk_ = true;
        ++hierarchy_;
    }
    // An object was deactivated: drawers under it that showed may not.
    void Hidden() { ++hierarchy_; }

    // The live, active and enabled drawers (and emitters with particles) in drawing order. The
    // order of the last call is the starting point, so a frame in which little moved in depth
    // or order costs one pass. A drawer under an inactive object is not looked at again until
    // something is shown, or `everything` asks for every drawer to be looked at.
    [[nodiscard]] const std::vector<DrawItem>& Refresh(bool everything = false);
    [[nodiscard]] std::size_t Size() const { return all_.size() - removed_; }
    // Changes with every refresh: the objects' places worked out for drawing are those of one
    // refresh (SceneObject::PlacedFor), as nothing moves between a refresh and the drawing.
    [[nodiscard]] std::uint64_t Frame() const { return frame_; }
    // The last refresh looked at every drawer: the places of its frame are worked out anew,
    // none taken over from the frame before.
    [[nodiscard]] bool Afresh() const { return afresh_; }
    // Places held, those of drawers destroyed since the last sweep too.
    [[nodiscard]] std::size_t Held() const { return all_.size(); }

private:
    void sweep();
    void reorder();

    struct Entry {
        DrawItem item;
        bool shown = false;
        bool asleep = false;  // its object or one above it was inactive when last looked at
        // Found active in the hierarchy at its depth, with the objects activated, deactivated
        // and moved as they were at this count and its object's place at this version: while
        // both hold, it is so still.
        std::uint64_t hierarchy = 0;
        std::uint64_t placed = 0;
    };
    std::vector<Entry> all_;  // every drawer, hidden ones too, in the last order found
    std::vector<DrawItem> shown_;
    std::size_t removed_ = 0;  // places of destroyed drawers, left until the next refresh
    bool rewalk_ = false;
    bool moved_ = false;  // a drawer came, or one's depth or sorting order changed
    // Counts the objects activated, deactivated and moved to another parent.
    std::uint64_t hierarchy_ = 1;
    bool afresh_ = false;
    std::uint64_t frame_ = 1;
};

// Every live, active and enabled drawer of the scene, in drawing order (as Scene::DrawOrder).
void GatherDrawItems(const Scene& scene, std::vector<DrawItem>& items, bool everything = false);

}  // namespace platform
