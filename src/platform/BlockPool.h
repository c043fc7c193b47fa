#pragma once

#include <cstddef>

namespace platform {

// Memory for scene objects and components, which come and go by the hundred in a turn: freed
// blocks are kept by size and handed out again, several times cheaper than the general heap.
// Blocks are never given back; the pool holds at most what the busiest moment held. Like the
// scene, it is used from one thread. Sanitizer builds use the general heap, so a use after
// free is still caught there.
void* AllocateBlock(std::size_t size);
void FreeBlock(void* block, std::size_t size) noexcept;

// The same for the small lists every object keeps (its children, its components).
template <class T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>& /*other*/) {}
    [[nodiscard]] T* allocate(std::size_t n) {
        return static_cast<T*>(AllocateBlock(n * sizeof(T)));
    }
    void deallocate(T* block, std::size_t n) noexcept { FreeBlock(block, n * sizeof(T)); }
    friend bool operator==(const PoolAllocator&, const PoolAllocator&) { return true; }
};

}  // namespace platform
