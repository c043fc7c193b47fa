#include "platform/DrawList.h"

#include <algorithm>

#include "platform/MeshDrawer.h"
#include "platform/ParticleEmitter.h"
#include "platform/Scene.h"
#include "platform/SpriteDrawer.h"
#include "platform/TextLabel.h"

namespace platform {
namespace {

bool drawnBefore(const DrawItem& a, const DrawItem& b) {
    if (a.depth != b.depth) {
        return a.depth > b.depth;
    }
    if (a.sortingOrder != b.sortingOrder) {
        return a.sortingOrder < b.sortingOrder;
    }
    return a.sequence < b.sequence;
}

int sortingOrderOf(const Component& c) {
    switch (c.drawKind()) {
        case DrawKind::Sprite:
            return static_cast<const SpriteDrawer&>(c).sortingOrder;
        case DrawKind::Text:
            return static_cast<const TextLabel&>(c).sortingOrder;
        case DrawKind::Mesh:
            return static_cast<const MeshDrawer&>(c).sortingOrder;
        case DrawKind::Particles:
            return static_cast<const ParticleEmitter&>(c).sortingOrder;
        case DrawKind::None:
            break;
    }
    return 0;
}

// Active in the hierarchy, and the world z, in one walk up the parents. The z is worked out as
// the object's world position works it out (rotation about z leaves it alone), to the bit.
bool shownAt(const SceneObject& object, float& depth) {
    float z = object.localPosition.z;
    for (const SceneObject* o = &object; o != nullptr; o = o->parent()) {
        if (!o->activeSelf()) {
            return false;
        }
        if (o != &object) {
            z = z * o->localScale.z + o->localPosition.z;
        }
    }
    depth = z;
    return true;
}

// A list nobody draws from (the simulator, a script) is swept once half of it is places of
// destroyed drawers, so it holds no more than twice the live drawers however many come and go.
constexpr std::size_t kFewRemoved = 64;

// Beyond this many drawers out of place a full sort beats moving each into place.
constexpr std::size_t kMostOutOfPlace = 32;

}  // namespace

void DrawList::Add(Component& drawer) {
    drawer.drawSlot_ = all_.size();
    all_.push_back({{drawer.drawKind(), &drawer, 0, 0, drawer.order_}, false});
    moved_ = true;
}

void DrawList::Remove(Component& drawer) {
    if (drawer.drawSlot_ < all_.size() && all_[drawer.drawSlot_].item.component == &drawer) {
        all_[drawer.drawSlot_].item.component = nullptr;
        ++removed_;
        if (removed_ > kFewRemoved && removed_ * 2 > all_.size()) {
            sweep();
        }
    }
}

void DrawList::sweep() {
    std::size_t kept = 0;
    for (const Entry& entry : all_) {
        if (entry.item.component != nullptr) {
            const_cast<Component*>(entry.item.component)->drawSlot_ = kept;
            all_[kept++] = entry;
        }
    }
    all_.resize(kept);
    removed_ = 0;
}

void DrawList::reorder() {
    // In order since the last refresh, and no drawer came or took another depth or order.
    if (!moved_) {
        return;
    }
    moved_ = false;
    std::size_t outOfPlace = 0;
    auto before = [](const Entry& a, const Entry& b) { return drawnBefore(a.item, b.item); };
    for (std::size_t i = 1; i < all_.size() && outOfPlace <= kMostOutOfPlace; ++i) {
        outOfPlace += before(all_[i], all_[i - 1]) ? 1 : 0;
    }
    if (outOfPlace > kMostOutOfPlace) {
        std::sort(all_.begin(), all_.end(), before);
    } else if (outOfPlace > 0) {
        for (std::size_t i = 1; i < all_.size(); ++i) {
            const Entry moving = all_[i];
            std::size_t j = i;
            for (; j > 0 && before(moving, all_[j - 1]); --j) {
                all_[j] = all_[j - 1];
            }
            all_[j] = moving;
        }
    } else {
        return;  // every drawer keeps its place
    }
    for (std::size_t i = 0; i < all_.size(); ++i) {
        const_cast<Component*>(all_[i].item.component)->drawSlot_ = i;
    }
}

const std::vector<DrawItem>& DrawList::Refresh(bool everything) {
    ++frame_;
    afresh_ = everything;
    if (removed_ > 0) {
        sweep();
    }
    // Hidden drawers keep the place they had when last shown, and take it again when shown.
    // Most hidden ones lie under an inactive object (a cell's unused overlays): they stay
    // hidden until some object is activated or moved, so they are passed over until then.
    const bool all = everything || rewalk_;
    rewalk_ = false;
    for (Entry& entry : all_) {
        if (entry.asleep && !all) {
            continue;
        }
        const Component& c = *entry.item.component;
        entry.shown = false;
        entry.asleep = false;
        if (!c.enabled) {
            continue;
        }
        // Most drawers stand as they stood, under the objects active then: their depth is
        // known without walking up their parents.
        const SceneObject& object = c.gameObject();
        float depth = entry.item.depth;
        if (everything || entry.hierarchy != hierarchy_ ||
            entry.placed != object.PlacedFor(frame_, afresh_).version) {
            if (!shownAt(object, depth)) {
                entry.asleep = true;
                entry.hierarchy = 0;
                continue;
            }
            entry.hierarchy = hierarchy_;
            entry.placed = object.PlacedFor(frame_, afresh_).version;
        }
        const int sortingOrder = sortingOrderOf(c);
        moved_ = moved_ || depth != entry.item.depth || sortingOrder != entry.item.sortingOrder;
        entry.item.depth = depth;
        entry.item.sortingOrder = sortingOrder;
        entry.shown = entry.item.kind != DrawKind::Particles ||
                      !static_cast<const ParticleEmitter&>(c).Particles().empty();
    }
    reorder();
    shown_.clear();
    for (const Entry& entry : all_) {
        if (entry.shown) {
            shown_.push_back(entry.item);
        }
    }
    return shown_;
}

void GatherDrawItems(const Scene& scene, std::vector<DrawItem>& items, bool everything) {
    items = scene.DrawOrder(everything);
}

}  // namespace platform
