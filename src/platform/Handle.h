#pragma once

#include <memory>
#include <type_traits>

namespace platform {

// Base of everything a weak handle can point at. The token dies with the target, so a handle
// reads as none once the target is gone, but not before: an object destroyed at the end of the
// frame stays readable until then.
class Tracked {
public:
    Tracked() = default;
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    virtual ~Tracked() = default;

    [[nodiscard]] std::weak_ptr<const void> LifetimeToken() const { return token_; }

private:
    std::shared_ptr<const int> token_ = std::make_shared<const int>(0);
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : ptr_(target) {
        if (target != nullptr) {
            token_ = static_cast<const Tracked*>(target)->LifetimeToken();
        }
    }
    Handle(T& target) : Handle(&target) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other)
        : Handle(static_cast<T*>(other.get())) {}

    [[nodiscard]] T* get() const { return token_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    // Is this the very target, still alive?
    [[nodiscard]] bool Is(const T* other) const { return other != nullptr && get() == other; }

    template <class U>
    [[nodiscard]] Handle<U> As() const {
        return Handle<U>(dynamic_cast<U*>(get()));
    }

    friend bool operator==(const Handle& a, const Handle& b) { return a.get() == b.get(); }

private:
    std::weak_ptr<const void> token_;
    T* ptr_ = nullptr;
};

}  // namespace platform
