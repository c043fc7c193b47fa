#pragma once

#include <cstdint>
#include <functional>

#include "platform/BlockPool.h"
#include "platform/DrawKind.h"
#include "platform/Handle.h"

namespace platform {

class Scene;
class SceneObject;

// Base of every scene component. The scene calls the hooks; a component overrides what it needs.
class Component : public Tracked {
public:
    ~Component() override = default;

    static void* operator new(std::size_t size) { return AllocateBlock(size); }
    static void operator delete(void* block, std::size_t size) { FreeBlock(block, size); }

    [[nodiscard]] SceneObject& gameObject() const { return *owner_; }
    [[nodiscard]] Scene& scene() const;
    // Enabled and on an object that is active in the hierarchy.
    [[nodiscard]] bool IsActiveAndEnabled() const;

    bool enabled = true;

    // Runs the operation after the delay, unless this component is gone by then.
    void Invoke(std::function<void()> operation, float delaySeconds);

    [[nodiscard]] DrawKind drawKind() const { return drawKind_; }

protected:
    Component() = default;
    // A drawer says what it draws as it is made.
    explicit Component(DrawKind kind) : drawKind_(kind) {}

    friend class Scene;
    friend class SceneObject;
    friend class DrawList;
    friend class DrawerPlaceNotes;

    // Once, right after creation (after a template's recipe has wired the object).
    virtual void Awake() {}
    // Once, before the first per-frame step.
    virtual void Start() {}
    // A component without its own per-frame steps is not called for them again: most are
    // drawers, and a frame would otherwise visit every one of them twice for nothing.
    virtual void Update() { updates_ = false; }
    virtual void LateUpdate() { lateUpdates_ = false; }
    // Pointer pressed over this object's collision shape; released after a press on it.
    virtual void OnPointerDown() {}
    virtual void OnPointerUp() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnDestroy() {}

private:
    // What the drawing last made of a drawer's place in its look, and from what: a drawer
    // whose object stands where it stood is not worked out again.
    struct PlaceNote {
        std::uint64_t placed = 0;  // the version of its object's place
        int sortingOrder = 0;
        std::uint64_t look = 0;  // the look's mix of the place and the order
    };

    SceneObject* owner_ = nullptr;
    mutable PlaceNote placeNote_;
    std::uint64_t order_ = 0;
    std::size_t slot_ = 0;      // index in the scene's list of components
    std::size_t drawSlot_ = 0;  // index in the scene's draw list, for a drawer
    DrawKind drawKind_ = DrawKind::None;
    bool started_ = false;
    bool parked_ = false;  // enabled but on an inactive object: waits off the list to start
    bool updates_ = true;
    bool lateUpdates_ = true;
    bool destroyed_ = false;
};

}  // namespace platform
