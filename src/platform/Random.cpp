/*
 * Keeps one process-wide generator state that Next advances and both Range overloads draw from.
 * Seed rebuilds the whole state from one number, while Save and Restore copy it without touching
 * the remembered seed. The same calls in the same order therefore give the same results, and an
 * extra draw shifts all later ones.
 */
#include "platform/Random.h"

namespace platform {
namespace {

// xoshiro256** seeded by splitmix64: small, fast and identical across standard libraries.
struct State {
    // Not all zero, a state the generator could never leave, so draws work before any Seed.
    std::uint64_t s[4] = {0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull, 0x94D049BB133111EBull, 1};
};

State& state() {
    static State instance;
    return instance;
}

std::uint64_t rotl(std::uint64_t x, int k) {
    // k must be 1 to 63, since a shift by 64 is undefined.
    return (x << k) | (x >> (64 - k));
}

std::uint64_t& lastSeed() {
    static std::uint64_t seed = 0;
    return seed;
}

}  // namespace

std::uint64_t Random::LastSeed() {
    return lastSeed();
}

void Random::Seed(std::uint64_t seed) {
    lastSeed() = seed;
    std::uint64_t z = seed;
    for (auto& word : state().s) {
        z += 0x9E3779B97F4A7C15ull;
        std::uint64_t v = z;
        v = (v ^ (v >> 30)) * 0xBF58476D1CE4E5B9ull;
        v = (v ^ (v >> 27)) * 0x94D049BB133111EBull;
        word = v ^ (v >> 31);
    }
}

Random::Position Random::Save() {
    Position position{};
    for (int i = 0; i < 4; ++i) {
        position.words[i] = state().s[i];
    }
    return position;
}

void Random::Restore(const Position& position) {
    for (int i = 0; i < 4; ++i) {
        state().s[i] = position.words[i];
    }
}

std::uint64_t Random::Next() {
    auto& s = state().s;
    const std::uint64_t result = rotl(s[1] * 5, 7) * 9;
    // Taken before s[1] changes; the steps below build on each other's new values, so their order
    // matters.
    const std::uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 45);
    return result;
}

int Random::Range(int min, int maxExclusive) {
    // An empty range uses up no draw.
    if (maxExclusive <= min) {
        return min;
    }
    // Widened first, as the difference can exceed int. For a span of 10 the limit ends in 610 and
    // UINT64_MAX in 615, so the top six values are drawn again.
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Rejection keeps every result equally likely.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t draw = Next();
    while (draw >= limit) {
        draw = Next();
    }
    return static_cast<int>(min + static_cast<std::int64_t>(draw % span));
}

float Random::Range(float min, float max) {
    // 24 bits over 2^24 - 1 steps reach both ends exactly.
    const double unit = static_cast<double>(Next() >> 40) / static_cast<double>((1u << 24) - 1);
    return static_cast<float>(min + (static_cast<double>(max) - min) * unit);
}

}  // namespace platform
