#include "platform/DrawList.h"

#include <algorithm>

#include "platform/MeshDrawer.h"
#include "platform/ParticleEmitter.h"
#include "platform/Scene.h"
#include "platform/SpriteDrawer.h"
#include "platform/TextLabel.h"

namespace platform {

void GatherDrawItems(const Scene& scene, std::vector<DrawItem>& items) {
    items.clear();
    std::size_t sequence = 0;
    scene.ForEachComponent([&](const Component& c) {
        ++sequence;
        if (!c.IsActiveAndEnabled()) {
            return;
        }
        const float depth = c.gameObject().worldPosition().z;
        if (const auto* sprite = dynamic_cast<const SpriteDrawer*>(&c)) {
            items.push_back({DrawItem::Kind::Sprite, &c, depth, sprite->sortingOrder, sequence});
        } else if (const auto* text = dynamic_cast<const TextLabel*>(&c)) {
            items.push_back({DrawItem::Kind::Text, &c, depth, text->sortingOrder, sequence});
        } else if (const auto* mesh = dynamic_cast<const MeshDrawer*>(&c)) {
            items.push_back({DrawItem::Kind::Mesh, &c, depth, mesh->sortingOrder, sequence});
        } else if (const auto* emitter = dynamic_cast<const ParticleEmitter*>(&c)) {
            if (!emitter->Particles().empty()) {
                items.push_back(
                    {DrawItem::Kind::Particles, &c, depth, emitter->sortingOrder, sequence});
            }
        }
    });
    std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.depth != b.depth) {
            return a.depth > b.depth;
        }
        if (a.sortingOrder != b.sortingOrder) {
            return a.sortingOrder < b.sortingOrder;
        }
        return a.sequence < b.sequence;
    });
}

}  // namespace platform
