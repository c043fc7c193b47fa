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

}  // namespace platform
