#include "platform/Component.h"

#include "platform/Scene.h"

namespace platform {

Scene& Component::scene() const {
    return owner_->scene();
}

bool Component::IsActiveAndEnabled() const {
    return enabled && owner_->activeInHierarchy();
}

void Component::Invoke(std::function<void()> operation, float delaySeconds) {
    scene().Invoke(*this, std::move(operation), delaySeconds);
}

}  // namespace platform
