#pragma once

#include <mutex>
#include <string>

#include "platform/Log.h"
#include "platform/ReentrantLock.h"
#include "platform/Scene.h"
#include "platform/TypeName.h"

// Declares the object template from which a missing instance is built:
// `static constexpr const char* SingletonTemplate = "Name";` in the derived class.
template <class T>
concept HasSingletonTemplate = requires {
    { T::SingletonTemplate } -> std::convertible_to<const char*>;
};

// Base of the components the game wants exactly one of. `Instance` adopts the one placed in the
// scene, removes duplicates, or builds one when there is none.
template <class T>
class SingletonComponent : public platform::Component {
public:
    [[nodiscard]] static T& Instance() { return GetInstance(); }

    ~SingletonComponent() override { hasInstance = false; }

protected:
    SingletonComponent() = default;

    // Removes the other instances, then tells whether this one is the instance.
    bool SetupSingleton() {
        EnforceSingleton();
        return &Instance() == static_cast<T*>(this);
    }

private:
    static T& GetInstance() {
        std::lock_guard guard(lockObject);
        if (hasInstance) {
            return *instance;
        }
        platform::Scene& scene = *platform::Scene::Current();
        std::vector<T*> found = scene.FindAll<T>();
        if (!found.empty()) {
            instance = found.front();
            hasInstance = true;
            if (found.size() > 1) {
                platform::Log::Warning("Multiple instances of singleton " + className() +
                                       " found; destroying all but the first.");
                // Each destroyed duplicate clears the flag, so the next access searches again and
                // finds the survivor.
                for (std::size_t i = 1; i < found.size(); ++i) {
                    scene.DestroyImmediate(found[i]->gameObject());
                }
            }
            return *instance;
        }
        if constexpr (HasSingletonTemplate<T>) {
            const std::string name = T::SingletonTemplate;
            const platform::ObjectTemplate* recipe = scene.FindTemplate(name);
            if (recipe == nullptr) {
                platform::Log::Error("Could not find prefab " + name + " for singleton of type " +
                                     className() + ".");
                return CreateInstance(scene);
            }
            platform::SceneObject& object = scene.Instantiate(*recipe);
            object.name = name;
            if (T* component = object.GetComponent<T>()) {
                instance = component;
                hasInstance = true;
                return *instance;
            }
            platform::Log::Warning("There wasn't a component of type \"" + className() +
                                   "\" inside prefab \"" + name + "\"; creating one now.");
            instance = &object.AddComponent<T>();
            hasInstance = true;
            return *instance;
        } else {
            return CreateInstance(scene);
        }
    }

    static T& CreateInstance(platform::Scene& scene) {
        platform::SceneObject& object = scene.CreateObject(className());
        platform::Log::Info("Creating instance of singleton: " + object.name);
        T& component = object.AddComponent<T>();
        instance = &component;
        hasInstance = true;
        return component;
    }

    static void EnforceSingleton() {
        std::lock_guard guard(lockObject);
        if (!hasInstance) {
            return;
        }
        platform::Scene& scene = *platform::Scene::Current();
        for (T* other : scene.FindAll<T>()) {
            if (other != instance) {
                scene.DestroyImmediate(other->gameObject());
            }
        }
    }

    static std::string className() { return platform::TypeName<T>(); }

    inline static T* instance = nullptr;
    inline static bool hasInstance = false;
    inline static platform::ReentrantLock lockObject;
};
