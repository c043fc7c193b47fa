#include "platform/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/Scene.h"

namespace platform {
namespace {

constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;

Vec3 rotateZ(Vec3 v, float degrees) {
    if (degrees == 0) {
        return v;
    }
    const float r = degrees * kDegreesToRadians;
    const float c = std::cos(r);
    const float s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

}  // namespace

SceneObject::SceneObject(Scene& scene, std::string objectName)
    : name(std::move(objectName)), scene_(&scene) {}

SceneObject::~SceneObject() = default;

bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* o = this; o != nullptr; o = o->parent_) {
        if (!o->active_) {
            return false;
        }
    }
    return true;
}

void SceneObject::SetActive(bool active) {
    const bool activated = active && !active_;
    const bool deactivated = !active && active_;
    active_ = active;
    if (activated) {
        scene_->objectShown(*this);
    } else if (deactivated) {
        scene_->objectHidden();
    }
}

void SceneObject::SetParent(SceneObject* newParent) {
    if (newParent == parent_ || newParent == this) {
        return;
    }
    if (parent_ != nullptr) {
        std::erase(parent_->children_, this);
    }
    parent_ = newParent;
    if (parent_ != nullptr) {
        // Objects are built by the hundred in a turn, most with a few children: room for four
        // at once saves growing the list one step at a time.
        if (parent_->children_.capacity() == 0) {
            parent_->children_.reserve(4);
        }
        parent_->children_.push_back(this);
    }
    // Moved under an active parent, an inactive subtree may have become active; a new object
    // has nothing that waits.
    if (!components_.empty() || !children_.empty()) {
        scene_->objectShown(*this);
    }
}

SceneObject* SceneObject::Find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (SceneObject* child : children_) {
        if (child->name == head) {
            return slash == std::string_view::npos ? child : child->Find(path.substr(slash + 1));
        }
    }
    return nullptr;
}

Vec3 SceneObject::TransformPoint(Vec3 local) const {
    Vec3 p{local.x * localScale.x, local.y * localScale.y, local.z * localScale.z};
    p = rotateZ(p, localRotation) + localPosition;
    return parent_ != nullptr ? parent_->TransformPoint(p) : p;
}

Vec3 SceneObject::InverseTransformPoint(Vec3 world) const {
    Vec3 p = parent_ != nullptr ? parent_->InverseTransformPoint(world) : world;
    p = rotateZ(p - localPosition, -localRotation);
    auto safeDivide = [](float v, float s) { return s != 0 ? v / s : 0.0f; };
    return {safeDivide(p.x, localScale.x), safeDivide(p.y, localScale.y),
            safeDivide(p.z, localScale.z)};
}

Vec3 SceneObject::worldPosition() const {
    return parent_ != nullptr ? parent_->TransformPoint(localPosition) : localPosition;
}

void SceneObject::SetWorldPosition(Vec3 world) {
    localPosition = parent_ != nullptr ? parent_->InverseTransformPoint(world) : world;
}

Vec3 SceneObject::worldScale() const {
    Vec3 s = localScale;
    for (const SceneObject* o = parent_; o != nullptr; o = o->parent_) {
        s = {s.x * o->localScale.x, s.y * o->localScale.y, s.z * o->localScale.z};
    }
    return s;
}

float SceneObject::worldRotation() const {
    float r = localRotation;
    for (const SceneObject* o = parent_; o != nullptr; o = o->parent_) {
        r += o->localRotation;
    }
    return r;
}

const SceneObject::Placed& SceneObject::PlacedFor(std::uint64_t frame, bool afresh) const {
    if (placedFrame_ == frame) {
        return placed_;
    }
    placedFrame_ = frame;
    static const Placed world{};
    const Placed& up = parent_ != nullptr ? parent_->PlacedFor(frame, afresh) : world;
    // Compared bit for bit: a transform set to what it was (or a -0 for a 0) may as well be
    // worked out again, but one that changed must never be taken for the same.
    // A parent's place has a version no other place has, so a new parent is a new version too.
    const PlacedFrom from{localPosition, localScale, localRotation, up.version};
    constexpr std::size_t kTransformBytes = offsetof(PlacedFrom, rotation) + sizeof(float);
    static_assert(kTransformBytes == 7 * sizeof(float));  // no padding among the floats
    if (!afresh && placed_.version != 0 && std::memcmp(&from, &placedFrom_, kTransformBytes) == 0 &&
        from.parentVersion == placedFrom_.parentVersion) {
        return placed_;
    }
    placedFrom_ = from;
    Placed p;
    p.position = {up.xx * localPosition.x + up.xy * localPosition.y + up.position.x,
                  up.yx * localPosition.x + up.yy * localPosition.y + up.position.y,
                  localPosition.z * up.scale.z + up.position.z};
    p.scale = {localScale.x * up.scale.x, localScale.y * up.scale.y, localScale.z * up.scale.z};
    p.rotation = localRotation + up.rotation;
    // The parent's turn and stretch, then this object's turn, then its stretch.
    float c = 1, s = 0;
    if (localRotation != 0) {
        const float r = localRotation * kDegreesToRadians;
        c = std::cos(r);
        s = std::sin(r);
    }
    p.xx = (up.xx * c + up.xy * s) * localScale.x;
    p.xy = (up.xy * c - up.xx * s) * localScale.y;
    p.yx = (up.yx * c + up.yy * s) * localScale.x;
    p.yy = (up.yy * c - up.yx * s) * localScale.y;
    static std::uint64_t versions = 0;
    p.version = ++versions;
    placed_ = p;
    return placed_;
}

void SceneObject::attach(std::unique_ptr<Component> component) {
    component->owner_ = this;
    Component& ref = *component;
    if (components_.capacity() == 0) {
        components_.reserve(4);  // as with children
    }
    components_.push_back(std::move(component));
    scene_->registerComponent(ref);
}

}  // namespace platform
