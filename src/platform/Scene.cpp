#include "platform/Scene.h"

#include <algorithm>
#include <utility>

#include "platform/BoxCollider.h"

namespace platform {
namespace {

Scene* current = nullptr;

}  // namespace

Scene::Scene() {
    current = this;
}

Scene::~Scene() {
    // Children go with their parents; destroy from the roots so each object goes once.
    while (!objects_.empty()) {
        SceneObject* root = objects_.back().get();
        while (root->parent() != nullptr) {
            root = root->parent();
        }
        DestroyImmediate(*root);
    }
    if (current == this) {
        current = nullptr;
    }
}

Scene* Scene::Current() {
    return current;
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject& object = *objects_.back();
    object.index_ = objects_.size() - 1;
    if (parent != nullptr) {
        object.SetParent(parent);
    }
    return object;
}

void Scene::RegisterTemplate(ObjectTemplate recipe) {
    for (auto& existing : templates_) {
        if (existing.name == recipe.name) {
            existing = std::move(recipe);
            return;
        }
    }
    templates_.push_back(std::move(recipe));
}

const ObjectTemplate* Scene::FindTemplate(std::string_view name) const {
    for (const auto& recipe : templates_) {
        if (recipe.name == name) {
            return &recipe;
        }
    }
    return nullptr;
}

SceneObject& Scene::Instantiate(const ObjectTemplate& recipe) {
    ++building_;
    SceneObject& root = recipe.build(*this);
    --building_;
    if (building_ == 0) {
        // Awake may itself instantiate templates, which then add to the list.
        while (!pendingAwake_.empty()) {
            // Swapped, not moved out, so both lists keep their room for the next template.
            std::vector<Handle<Component>> batch;
            batch.swap(awakening_);
            batch.clear();
            batch.swap(pendingAwake_);
            for (auto& handle : batch) {
                if (Component* c = handle.get()) {
                    c->Awake();
                }
            }
            batch.swap(awakening_);
        }
    }
    return root;
}

void Scene::registerComponent(Component& component) {
    component.order_ = nextOrder_++;
    component.slot_ = components_.size();
    components_.push_back(&component);
    if (component.drawKind_ != DrawKind::None) {
        drawList_.Add(component);
    }
    unstarted_.emplace_back(&component);
    if (building_ > 0) {
        pendingAwake_.emplace_back(&component);
    } else {
        component.Awake();
    }
}

void Scene::Destroy(SceneObject& object) {
    if (!object.destroyPending_) {
        object.destroyPending_ = true;
        destroyAtEnd_.emplace_back(&object);
    }
}

void Scene::Destroy(Component& component) {
    destroyComponentsAtEnd_.emplace_back(&component);
}

void Scene::destroyTree(SceneObject& object) {
    auto children = object.children_;
    for (SceneObject* child : children) {
        destroyTree(*child);
    }
    for (auto& c : object.components_) {
        if (!c->destroyed_) {
            c->destroyed_ = true;
            c->OnDestroy();
        }
    }
}

void Scene::DestroyImmediate(SceneObject& object) {
    destroyTree(object);
    // Detach and free the subtree, deepest first.
    std::vector<SceneObject*> order;
    std::vector<SceneObject*> stack{&object};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        order.push_back(o);
        for (SceneObject* child : o->children_) {
            stack.push_back(child);
        }
    }
    object.SetParent(nullptr);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        SceneObject* o = *it;
        for (auto& c : o->components_) {
            forget(*c);
        }
        o->children_.clear();
        o->parent_ = nullptr;
        // The last object takes the freed place, so removal does not search or shift the list.
        const std::size_t index = o->index_;
        if (index < objects_.size() && objects_[index].get() == o) {
            std::unique_ptr<SceneObject> dying = std::move(objects_[index]);
            if (index + 1 != objects_.size()) {
                objects_[index] = std::move(objects_.back());
                objects_[index]->index_ = index;
            }
            objects_.pop_back();
        }
    }
}

SceneObject* Scene::FindObject(std::string_view name) const {
    for (const auto& object : objects_) {
        if (object->name == name) {
            return object.get();
        }
    }
    return nullptr;
}

BoxCollider* Scene::Pick(Vec3 world) const {
    BoxCollider* best = nullptr;
    float bestDepth = 0;
    for (Component* c : components_) {
        auto* box = dynamic_cast<BoxCollider*>(c);
        if (box == nullptr || box->destroyed_ || !box->IsActiveAndEnabled() ||
            !box->Contains(world)) {
            continue;
        }
        const float depth = box->gameObject().worldPosition().z;
        if (best == nullptr || depth <= bestDepth) {
            best = box;
            bestDepth = depth;
        }
    }
    return best;
}

void Scene::Invoke(Component& target, std::function<void()> operation, float delaySeconds) {
    delayed_.push_back({Handle<Component>(&target), std::move(operation), time.time + delaySeconds,
                        nextSequence_++});
}

double Scene::NextDelayedCallIn() const {
    double soonest = kNever;
    for (const auto& call : delayed_) {
        soonest = std::min(soonest, call.due - time.time);
    }
    return std::max(0.0, soonest);
}

void Scene::runStarts(std::uint64_t createdBefore) {
    // Only the components not started yet are looked at; those that cannot start now (created
    // this frame, or inactive) wait in creation order. A Start may create more, which wait too.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < unstarted_.size(); ++i) {
        const Handle<Component> handle = unstarted_[i];
        Component* c = handle.get();
        if (c == nullptr || c->destroyed_ || c->started_) {
            continue;
        }
        if (c->order_ >= createdBefore || !c->IsActiveAndEnabled()) {
            unstarted_[kept++] = handle;
            continue;
        }
        c->started_ = true;
        c->Start();
    }
    unstarted_.resize(kept);
}

void Scene::runDelayedCalls() {
    std::vector<DelayedCall> due;
    for (auto it = delayed_.begin(); it != delayed_.end();) {
        if (it->due <= time.time + 1e-9) {
            due.push_back(std::move(*it));
            it = delayed_.erase(it);
        } else {
            ++it;
        }
    }
    std::stable_sort(due.begin(), due.end(), [](const DelayedCall& a, const DelayedCall& b) {
        return a.due < b.due || (a.due == b.due && a.sequence < b.sequence);
    });
    for (auto& call : due) {
        if (call.target) {
            call.operation();
        }
    }
}

void Scene::ClickObject(SceneObject& object) {
    std::vector<Handle<Component>> clicked;
    for (auto& c : object.components_) {
        if (!c->destroyed_ && c->IsActiveAndEnabled()) {
            clicked.emplace_back(c.get());
        }
    }
    for (auto& handle : clicked) {
        if (Component* c = handle.get()) {
            c->OnPointerDown();
        }
    }
    for (auto& handle : clicked) {
        if (Component* c = handle.get()) {
            c->OnPointerUp();
        }
    }
}

bool Scene::Clickable(const SceneObject& object) const {
    if (!object.activeInHierarchy()) {
        return false;
    }
    const Vec3 at = object.worldPosition();
    if (!camera.Shows(at)) {
        return false;
    }
    const BoxCollider* hit = Pick(at);
    return hit != nullptr && &hit->gameObject() == &object;
}

void Scene::RunFrame(float deltaTime, const std::function<void()>& draw) {
    time.deltaTime = deltaTime;
    time.time += deltaTime;
    time.frameCount += 1;
    wakeWithin_ = kNever;
    const std::uint64_t createdBefore = nextOrder_;

    if (input.pointerPressed) {
        pressed_.clear();
        // A press in the bands a wide or tall window leaves around the view reaches nothing:
        // the panels hidden there still have their buttons.
        const bool beside = camera.InLetterBox(input.pointerPosition);
        if (BoxCollider* hit =
                beside ? nullptr : Pick(camera.ScreenToWorld(input.pointerPosition))) {
            for (auto& c : hit->gameObject().components_) {
                if (!c->destroyed_ && c->IsActiveAndEnabled()) {
                    pressed_.emplace_back(c.get());
                }
            }
            for (auto& handle : std::vector<Handle<Component>>(pressed_)) {
                if (Component* c = handle.get()) {
                    c->OnPointerDown();
                }
            }
        }
    }
    if (input.pointerReleased) {
        auto pressed = std::exchange(pressed_, {});
        for (auto& handle : pressed) {
            if (Component* c = handle.get()) {
                c->OnPointerUp();
            }
        }
    }

    runStarts(createdBefore);

    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c != nullptr && c->updates_ && c->started_ && !c->destroyed_ &&
            c->IsActiveAndEnabled()) {
            c->Update();
        }
    }

    runDelayedCalls();

    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c != nullptr && c->lateUpdates_ && c->started_ && !c->destroyed_ &&
            c->IsActiveAndEnabled()) {
            c->LateUpdate();
        }
    }

    if (draw) {
        draw();
    }

    for (auto& handle : std::exchange(destroyComponentsAtEnd_, {})) {
        if (Component* c = handle.get()) {
            SceneObject& owner = c->gameObject();
            if (!c->destroyed_) {
                c->destroyed_ = true;
                c->OnDestroy();
            }
            forget(*c);
            std::erase_if(owner.components_, [c](const auto& p) { return p.get() == c; });
        }
    }
    for (auto& handle : std::exchange(destroyAtEnd_, {})) {
        if (SceneObject* object = handle.get()) {
            DestroyImmediate(*object);
        }
    }
    compact();
}

void Scene::forget(Component& component) {
    if (component.drawKind_ != DrawKind::None) {
        drawList_.Remove(component);
    }
    if (component.slot_ < components_.size() && components_[component.slot_] == &component) {
        components_[component.slot_] = nullptr;
    }
}

void Scene::compact() {
    std::erase(components_, nullptr);
    for (std::size_t i = 0; i < components_.size(); ++i) {
        components_[i]->slot_ = i;
    }
}

void Scene::NotifyPause(bool paused) {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        if (Component* c = components_[i]; c != nullptr && !c->destroyed_) {
            c->OnApplicationPause(paused);
        }
    }
}

void Scene::NotifyQuit() {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        if (Component* c = components_[i]; c != nullptr && !c->destroyed_) {
            c->OnApplicationQuit();
        }
    }
}

}  // namespace platform
