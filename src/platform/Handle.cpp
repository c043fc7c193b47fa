#include "platform/Handle.h"

namespace platform {

Lifetimes::Slot Lifetimes::Begin() {
    Table& lives = table();
    if (lives.unused.empty()) {
        lives.generations.push_back(0);
        return {static_cast<std::uint32_t>(lives.generations.size() - 1), 0};
    }
    const std::uint32_t index = lives.unused.back();
    lives.unused.pop_back();
    return {index, lives.generations[index]};
}

void Lifetimes::End(std::uint32_t index) {
    Table& lives = table();
    ++lives.generations[index];
    lives.unused.push_back(index);
}

}  // namespace platform
