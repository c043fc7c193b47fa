#include "platform/Scene.h"

#include <algorithm>
#include <iterator>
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
    SceneObject::Children order;
    SceneObject::Children stack{&object};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        order.push_back(o);
        for (SceneObject* child : o->children_) {
            stack.push_back(child);
        }
    }
    // Detached without SetParent, which would look for parked components to wake.
    if (SceneObject* parent = object.parent_) {
        std::erase(parent->children_, &object);
        object.parent_ = nullptr;
    }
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
    // Only the components not started yet are looked at; those created this frame, or
    // disabled, wait in creation order. A Start may create more, which wait too. An enabled one
    // on an inactive object is parked off the list until its object is activated, so the
    // hundreds of hidden ones are not looked at again every frame; it then rejoins the list
    // where its creation puts it, and starts as it would have had it waited there.
    if (!wokenLate_.empty()) {
        woken_.insert(woken_.end(), wokenLate_.begin(), wokenLate_.end());
        wokenLate_.clear();
    }
    wakeShown();
    if (!woken_.empty()) {
        mergeWoken(0, 0);
    }
    std::size_t kept = 0;
    std::uint64_t reached = 0;
    for (std::size_t i = 0;; ++i) {
        if (!shown_.empty()) {
            wakeShown();  // a Start activated an object
        }
        if (!woken_.empty()) {
            mergeWoken(i, reached);
        }
        if (i >= unstarted_.size()) {
            break;
        }
        const Handle<Component> handle = unstarted_[i];
        Component* c = handle.get();
        if (c == nullptr || c->destroyed_ || c->started_) {
            continue;
        }
        reached = c->order_;
        if (c->order_ >= createdBefore || !c->enabled) {
            unstarted_[kept++] = handle;
            continue;
        }
        if (!c->owner_->activeInHierarchy()) {
            c->parked_ = true;
            ++parkedCount_;
            continue;
        }
        c->started_ = true;
        addStepper(*c);  // before its Start, which may destroy it
        c->Start();
    }
    unstarted_.resize(kept);
}

void Scene::mergeWoken(std::size_t from, std::uint64_t after) {
    // Those whose place the list has passed this frame wait for the next, as they would have.
    std::vector<Handle<Component>> joining;
    for (const Handle<Component>& handle : woken_) {
        if (const Component* c = handle.get()) {
            (c->order_ > after ? joining : wokenLate_).push_back(handle);
        }
    }
    woken_.clear();
    auto byOrder = [](const Handle<Component>& a, const Handle<Component>& b) {
        return a.get()->order_ < b.get()->order_;
    };
    std::sort(joining.begin(), joining.end(), byOrder);
    std::vector<Handle<Component>> rest;
    for (std::size_t i = from; i < unstarted_.size(); ++i) {
        if (unstarted_[i].get() != nullptr) {
            rest.push_back(unstarted_[i]);
        }
    }
    unstarted_.resize(from);
    std::merge(rest.begin(), rest.end(), joining.begin(), joining.end(),
               std::back_inserter(unstarted_), byOrder);
}

void Scene::objectShown(SceneObject& object) {
    drawList_.Shown();
    // Looked at when the starts run, once, and only while something is parked.
    if (parkedCount_ > 0) {
        shown_.emplace_back(&object);
    }
}

void Scene::wakeShown() {
    for (std::size_t i = 0; i < shown_.size(); ++i) {
        SceneObject* object = shown_[i].get();
        if (object != nullptr && parkedCount_ > 0 && object->activeInHierarchy()) {
            wakeTree(*object);
        }
    }
    shown_.clear();
}

void Scene::wakeTree(SceneObject& object) {
    for (const auto& c : object.components_) {
        if (c->parked_) {
            c->parked_ = false;
            --parkedCount_;
            woken_.emplace_back(c.get());
        }
    }
    for (SceneObject* child : object.children_) {
        if (child->active_) {
            wakeTree(*child);
        }
    }
}

void Scene::addStepper(Component& component) {
    // Nearly always the newest; one started late, once its object was shown, goes in its place.
    auto place = [&component](std::vector<Stepper>& steppers) {
        const Stepper entry{Handle<Component>(&component), component.order_};
        if (steppers.empty() || steppers.back().order < entry.order) {
            steppers.push_back(entry);
            return;
        }
        auto at =
            std::upper_bound(steppers.begin(), steppers.end(), entry.order,
                             [](std::uint64_t order, const Stepper& s) { return order < s.order; });
        steppers.insert(at, entry);
    };
    if (component.updates_) {
        place(updaters_);
    }
    if (component.lateUpdates_) {
        place(lateUpdaters_);
    }
}

template <bool Late>
void Scene::runSteps(std::vector<Stepper>& steppers) {
    // Nothing adds to the list during the pass (components start only before it), so it is
    // thinned as it is read: the destroyed, and those found to have no step of their own.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < steppers.size(); ++i) {
        const Stepper entry = steppers[i];
        Component* c = entry.component.get();
        if (c == nullptr || !(Late ? c->lateUpdates_ : c->updates_)) {
            continue;
        }
        if (!c->destroyed_ && c->IsActiveAndEnabled()) {
            if constexpr (Late) {
                c->LateUpdate();
            } else {
                c->Update();
            }
        }
        steppers[kept++] = entry;
    }
    steppers.resize(kept);
}

void Scene::runDelayedCalls() {
    // The due calls are taken out and the rest closed up in one pass.
    std::vector<DelayedCall> due;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < delayed_.size(); ++i) {
        if (delayed_[i].due <= time.time + 1e-9) {
            due.push_back(std::move(delayed_[i]));
        } else {
            if (kept != i) {
                delayed_[kept] = std::move(delayed_[i]);
            }
            ++kept;
        }
    }
    delayed_.erase(delayed_.begin() + static_cast<std::ptrdiff_t>(kept), delayed_.end());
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

    runSteps<false>(updaters_);
    runDelayedCalls();
    runSteps<true>(lateUpdaters_);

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
    if (component.parked_) {
        component.parked_ = false;
        --parkedCount_;
    }
    if (component.slot_ < components_.size() && components_[component.slot_] == &component) {
        components_[component.slot_] = nullptr;
        ++forgotten_;
    }
}

void Scene::compact() {
    // Only from the first emptied place on: a frame that destroyed nothing renumbers nothing.
    if (forgotten_ == 0) {
        return;
    }
    forgotten_ = 0;
    const auto first = std::find(components_.begin(), components_.end(), nullptr);
    const auto from = static_cast<std::size_t>(first - components_.begin());
    components_.erase(std::remove(first, components_.end(), nullptr), components_.end());
    for (std::size_t i = from; i < components_.size(); ++i) {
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
