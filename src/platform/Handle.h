#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace platform {

// The lives of everything a handle can point at: one slot each, whose generation moves on when
// its holder dies, so a handle that remembers the generation reads as none from then on. Slots
// are reused, so creating and destroying costs no allocation and a handle no reference count.
// The scene runs on one thread, and so does this.
class Lifetimes {
public:
    struct Slot {
        std::uint32_t index;
        std::uint32_t generation;
    };
    [[nodiscard]] static Slot Begin();
    static void End(std::uint32_t index);
    [[nodiscard]] static bool Alive(Slot slot) {
        return table().generations[slot.index] == slot.generation;
    }

private:
    struct Table {
        std::vector<std::uint32_t> generations;
        std::vector<std::uint32_t> unused;
    };
    static Table& table() {
        // Never freed: something may still die while static destruction runs.
        static Table* const lives = new Table;
        return *lives;
    }
};

// Base of everything a weak handle can point at. A handle reads as none once the target is
// gone, but not before: an object destroyed at the end of the frame stays readable until then.
class Tracked {
public:
    Tracked() : life_(Lifetimes::Begin()) {}
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    virtual ~Tracked() { Lifetimes::End(life_.index); }

    [[nodiscard]] Lifetimes::Slot Life() const { return life_; }

private:
    Lifetimes::Slot life_;
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : ptr_(target) {
        if (target != nullptr) {
            life_ = static_cast<const Tracked*>(target)->Life();
        }
    }
    Handle(T& target) : Handle(&target) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other)
        : Handle(static_cast<T*>(other.get())) {}

    [[nodiscard]] T* get() const {
        return ptr_ != nullptr && Lifetimes::Alive(life_) ? ptr_ : nullptr;
    }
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
    T* ptr_ = nullptr;
    Lifetimes::Slot life_{0, 0};
};

}  // namespace platform
