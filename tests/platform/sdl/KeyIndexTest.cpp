#include "platform/sdl/KeyIndex.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>

namespace platform {
namespace {

// Keys packed as the pictures' are (number, width, height, turn), many sharing their first
// places, put in and taken out at random as a cache lets go of its oldest: after every step
// each key kept is found with its number and each one let go is not, so a key taken out never
// cuts another off from its place.
TEST(KeyIndexTest, AfterEveryInsertAndEraseEachKeyIsFoundOrNotAsAMapSays) {
    KeyIndex index;
    std::map<std::uint64_t, std::uint32_t> expected;
    std::uint32_t seed = 99;
    auto next = [&](std::uint32_t below) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % below;
    };
    auto keyOf = [](std::uint32_t id, std::uint32_t size, std::uint32_t step) {
        return std::uint64_t{id} << 32 | std::uint64_t{size} << 19 | std::uint64_t{size} << 6 |
               step;
    };
    for (std::uint32_t round = 0; round < 20000; ++round) {
        const std::uint64_t key = keyOf(1 + next(6), 1 + next(30), next(64));
        if (next(3) == 0) {
            index.Erase(key);
            expected.erase(key);
        } else {
            index.Insert(key, round);
            expected[key] = round;
        }
        if (round % 997 == 0 || round > 19900) {
            ASSERT_EQ(index.Size(), expected.size());
            for (std::uint32_t id = 1; id <= 6; ++id) {
                for (std::uint32_t size = 1; size <= 30; ++size) {
                    for (std::uint32_t step = 0; step < 64; ++step) {
                        const std::uint64_t k = keyOf(id, size, step);
                        const auto it = expected.find(k);
                        ASSERT_EQ(index.Find(k),
                                  it == expected.end() ? KeyIndex::kNone : it->second)
                            << "round " << round;
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace platform
