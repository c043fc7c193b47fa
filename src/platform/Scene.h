#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AudioMixer.h"
#include "platform/Camera.h"
#include "platform/DrawList.h"
#include "platform/Handle.h"
#include "platform/Input.h"
#include "platform/ObjectTemplate.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"

namespace platform {

class AudioOutput;
class BoxCollider;

// Owns every scene object and runs the frame:
// input (read by the backend) -> pointer events -> pending starts -> updates in creation order
// -> due delayed calls -> late updates -> draw -> end-of-frame destruction.
class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene being played; class-wide code (singletons, the progress store) reaches it here.
    [[nodiscard]] static Scene* Current();

    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    void RegisterTemplate(ObjectTemplate recipe);
    [[nodiscard]] const ObjectTemplate* FindTemplate(std::string_view name) const;
    // Runs the recipe; components created by it are awoken once the recipe has wired them.
    SceneObject& Instantiate(const ObjectTemplate& recipe);

    // At the end of the frame; the object stays readable until then.
    void Destroy(SceneObject& object);
    void Destroy(Component& component);
    void DestroyImmediate(SceneObject& object);

    template <class T>
    [[nodiscard]] std::vector<T*> FindAll() const {
        std::vector<T*> found;
        for (Component* c : components_) {
            if (c == nullptr || c->destroyed_) {
                continue;
            }
            if (auto* typed = dynamic_cast<T*>(c)) {
                found.push_back(typed);
            }
        }
        return found;
    }
    template <class T>
    [[nodiscard]] T* FindFirst() const {
        for (Component* c : components_) {
            if (c != nullptr && !c->destroyed_) {
                if (auto* typed = dynamic_cast<T*>(c)) {
                    return typed;
                }
            }
        }
        return nullptr;
    }
    [[nodiscard]] SceneObject* FindObject(std::string_view name) const;

    // The collision shape at a world point: the nearest to the camera (smallest depth); among
    // shapes at the same depth, the one created last.
    [[nodiscard]] BoxCollider* Pick(Vec3 world) const;

    // An object's pointer press and release at once, as a key or a pad presses a button: its
    // components hear them as from a pointer.
    void ClickObject(SceneObject& object);
    // Whether a pointer could press this object now: it is active, in the view, and its own
    // collision shape is the one picked at its centre.
    [[nodiscard]] bool Clickable(const SceneObject& object) const;

    void Invoke(Component& target, std::function<void()> operation, float delaySeconds);
    // Seconds from now until the first delayed call is due; a large number when none waits.
    [[nodiscard]] double NextDelayedCallIn() const;
    // A component that is in the middle of something the screen may not show at once (a wait
    // before a berry flies, a blink to come, an animation on a flat stretch of its curve) asks
    // for a frame within this many seconds. Asked anew every frame; a still screen otherwise
    // sleeps until input or a delayed call.
    void WakeWithin(double seconds) { wakeWithin_ = std::min(wakeWithin_, seconds); }
    // Seconds until a frame must run though nothing on the screen changed: a delayed call
    // due, or what the last frame asked for; a large number when nothing waits.
    [[nodiscard]] double NextWakeIn() const { return std::min(NextDelayedCallIn(), wakeWithin_); }

    // Runs one frame after the backend has read the input.
    void RunFrame(float deltaTime, const std::function<void()>& draw = {});

    void NotifyPause(bool paused);
    void NotifyQuit();
    void RequestQuit() { quitRequested_ = true; }
    [[nodiscard]] bool QuitRequested() const { return quitRequested_; }

    // Every live component, in creation order, for the backends' drawing.
    template <class Visit>
    void ForEachComponent(Visit&& visit) const {
        for (Component* c : components_) {
            if (c != nullptr && !c->destroyed_) {
                visit(*c);
            }
        }
    }
    [[nodiscard]] std::size_t ObjectCount() const { return objects_.size(); }
    // The drawers to draw now, far first, for the backends; brought up to date by the call.
    // With `everything`, drawers under inactive objects are looked at again too, as when the
    // whole frame is drawn anew.
    [[nodiscard]] const std::vector<DrawItem>& DrawOrder(bool everything = false) const {
        return drawList_.Refresh(everything);
    }
    [[nodiscard]] std::size_t DrawerCount() const { return drawList_.Size(); }
    // Where an object stands as the drawing of the last DrawOrder sees it.
    [[nodiscard]] const SceneObject::Placed& PlacedForDrawing(const SceneObject& object) const {
        return object.PlacedFor(drawList_.Frame(), drawList_.Afresh());
    }

    Time time;
    Input input;
    Camera camera;
    AudioMixer mixer;
    AudioOutput* audio = nullptr;     // set by a backend that plays sound
    bool systemCursorVisible = true;  // the backend shows or hides the system's mouse cursor

private:
    friend class SceneObject;

    // A started component that has its own per-frame step, in creation order.
    struct Stepper {
        Handle<Component> component;
        std::uint64_t order;
    };

    struct DelayedCall {
        Handle<Component> target;
        std::function<void()> operation;
        double due;
        std::uint64_t sequence;
    };

    void registerComponent(Component& component);
    void awake(Component& component);
    void destroyTree(SceneObject& object);
    void runStarts(std::uint64_t createdBefore);
    void mergeWoken(std::size_t from, std::uint64_t after);
    void objectShown(SceneObject& object);
    void objectHidden() { drawList_.Hidden(); }
    void wakeShown();
    void wakeTree(SceneObject& object);
    void addStepper(Component& component);
    template <bool Late>
    void runSteps(std::vector<Stepper>& steppers);
    void runDelayedCalls();
    void forget(Component& component);
    void compact();

    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Component*> components_;
    // Reordered as it is read, which changes nothing anyone else sees.
    mutable DrawList drawList_;
    std::vector<ObjectTemplate> templates_;
    std::vector<DelayedCall> delayed_;
    std::vector<Handle<Component>> pendingAwake_;
    std::vector<Handle<Component>> awakening_;  // the batch being awoken, kept for its room
    std::vector<Handle<Component>> unstarted_;  // in creation order
    // Parked components whose object became active, to rejoin the list in creation order:
    // those woken before the list is read, and those woken after it had passed their place.
    std::vector<Handle<Component>> woken_;
    std::vector<Handle<Component>> wokenLate_;
    std::vector<Handle<SceneObject>> shown_;  // activated, or moved, since the starts last ran
    std::size_t parkedCount_ = 0;
    // Only the components that step every frame: most are drawers, which never do.
    std::vector<Stepper> updaters_;
    std::vector<Stepper> lateUpdaters_;
    std::size_t forgotten_ = 0;  // places in the list of components emptied this frame
    std::vector<Handle<Component>> pressed_;
    std::vector<Handle<SceneObject>> destroyAtEnd_;
    std::vector<Handle<Component>> destroyComponentsAtEnd_;
    std::uint64_t nextOrder_ = 1;
    std::uint64_t nextSequence_ = 1;
    int building_ = 0;
    bool quitRequested_ = false;
    static constexpr double kNever = 1e9;
    double wakeWithin_ = kNever;
};

}  // namespace platform
