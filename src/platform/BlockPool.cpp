#include "platform/BlockPool.h"

#include <array>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define BERRYKEEP_PLAIN_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BERRYKEEP_PLAIN_HEAP 1
#endif
#endif

namespace platform {

#ifdef BERRYKEEP_PLAIN_HEAP

void* AllocateBlock(std::size_t size) {
    return ::operator new(size);
}

void FreeBlock(void* block, std::size_t /*size*/) noexcept {
    ::operator delete(block);
}

#else

namespace {

constexpr std::size_t kStep = 16;
constexpr std::size_t kLargest = 1024;  // larger blocks come from the heap each time

struct Unused {
    Unused* next;
};

std::array<Unused*, kLargest / kStep + 1>& freeLists() {
    static std::array<Unused*, kLargest / kStep + 1> lists{};
    return lists;
}

std::size_t sizeClass(std::size_t size) {
    return (size + kStep - 1) / kStep;
}

}  // namespace

void* AllocateBlock(std::size_t size) {
    if (size > kLargest) {
        return ::operator new(size);
    }
    const std::size_t index = sizeClass(size);
    Unused*& head = freeLists()[index];
    if (head == nullptr) {
        return ::operator new(index* kStep);
    }
    Unused* block = head;
    head = block->next;
    return block;
}

void FreeBlock(void* block, std::size_t size) noexcept {
    if (block == nullptr) {
        return;
    }
    if (size > kLargest) {
        ::operator delete(block);
        return;
    }
    Unused*& head = freeLists()[sizeClass(size)];
    auto* freed = static_cast<Unused*>(block);
    freed->next = head;
    head = freed;
}

#endif

}  // namespace platform
