#pragma once

#include <cstdint>

namespace platform {

// The game's one random source. Seedable and the same on every platform, so a seed replays a game.
class Random {
public:
    static void Seed(std::uint64_t seed);
    // The seed given last (a recording writes it down before the game draws anything).
    [[nodiscard]] static std::uint64_t LastSeed();
    // A whole number from min to max - 1; min when the range is empty.
    [[nodiscard]] static int Range(int min, int maxExclusive);
    // A real number from min to max, both ends included.
    [[nodiscard]] static float Range(float min, float max);
    [[nodiscard]] static std::uint64_t Next();

    // Where the sequence stands. Put back, the draws made since are undone: a check that builds
    // tiles only to look at them leaves the game's own draws as they would have been.
    struct Position {
        std::uint64_t words[4];
    };
    [[nodiscard]] static Position Save();
    static void Restore(const Position& position);
};

}  // namespace platform
