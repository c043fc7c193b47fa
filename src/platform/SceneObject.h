#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {

// An object of the scene: a name, an active flag, a transform and its components.
class SceneObject : public Tracked {
public:
    using Children = std::vector<SceneObject*, PoolAllocator<SceneObject*>>;
    using Components =
        std::vector<std::unique_ptr<Component>, PoolAllocator<std::unique_ptr<Component>>>;

    SceneObject(Scene& scene, std::string name);
    ~SceneObject() override;
    static void* operator new(std::size_t size) { return AllocateBlock(size); }
    static void operator delete(void* block, std::size_t size) { FreeBlock(block, size); }

    std::string name;

    // Transform, relative to the parent. Rotation is in degrees about z.
    Vec3 localPosition;
    Vec3 localScale{1, 1, 1};
    float localRotation = 0;

    [[nodiscard]] Scene& scene() const { return *scene_; }

    [[nodiscard]] bool activeSelf() const { return active_; }
    [[nodiscard]] bool activeInHierarchy() const;
    void SetActive(bool active);

    [[nodiscard]] SceneObject* parent() const { return parent_; }
    [[nodiscard]] const Children& children() const { return children_; }
    // Keeps the local transform, so the object moves with its new parent.
    void SetParent(SceneObject* newParent);
    // A direct child by name, or a path of names joined by '/'.
    [[nodiscard]] SceneObject* Find(std::string_view path) const;

    [[nodiscard]] Vec3 worldPosition() const;
    void SetWorldPosition(Vec3 world);
    [[nodiscard]] Vec3 worldScale() const;
    [[nodiscard]] float worldRotation() const;
    [[nodiscard]] Vec3 TransformPoint(Vec3 local) const;
    [[nodiscard]] Vec3 InverseTransformPoint(Vec3 world) const;

    // Where the object stands in the world as drawing sees it: the world position, scale and
    // rotation, and the turn and stretch of its x and y into the world's. Worked out once for
    // each `frame` (a number that changes whenever transforms may have), from its parent's, so
    // that the drawers of one frame share the work of their common parents; and worked out
    // again only when its own transform, its parent or where the parent stands changed.
    struct Placed {
        Vec3 position;
        Vec3 scale{1, 1, 1};
        float rotation = 0;
        float xx = 1, xy = 0, yx = 0, yy = 1;  // x' = xx x + xy y, y' = yx x + yy y
        // A number no other place worked out in this run has: the same number, the same place.
        std::uint64_t version = 0;
    };
    // `afresh`: worked out for this frame whatever the frame before found (a frame drawn anew
    // takes nothing over from it).
    [[nodiscard]] const Placed& PlacedFor(std::uint64_t frame, bool afresh = false) const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args);

    template <class T>
    [[nodiscard]] T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* typed = dynamic_cast<T*>(c.get()); typed != nullptr && !c->destroyed_) {
                return typed;
            }
        }
        return nullptr;
    }

    template <class T>
    [[nodiscard]] T* GetComponentInChildren() const {
        if (T* own = GetComponent<T>()) {
            return own;
        }
        for (SceneObject* child : children_) {
            if (T* found = child->GetComponentInChildren<T>()) {
                return found;
            }
        }
        return nullptr;
    }

    [[nodiscard]] const Components& components() const { return components_; }

private:
    friend class Scene;

    void attach(std::unique_ptr<Component> component);

    Scene* scene_;
    SceneObject* parent_ = nullptr;
    Children children_;
    Components components_;
    // What the place was worked out from: the transform as it was, and the parent's place.
    struct PlacedFrom {
        Vec3 position;
        Vec3 scale;
        float rotation = 0;
        std::uint64_t parentVersion = 0;  // 0 for a root
    };
    mutable Placed placed_;
    mutable PlacedFrom placedFrom_;
    mutable std::uint64_t placedFrame_ = 0;
    bool active_ = true;
    bool destroyPending_ = false;
    std::size_t index_ = 0;  // index in the scene's list of objects
};

template <class T, class... Args>
T& SceneObject::AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    attach(std::move(component));
    return ref;
}

}  // namespace platform
