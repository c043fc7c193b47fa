#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// Numbers kept by a 64-bit key in one flat table: a look-up is a multiply and, mostly, one
// read, where a map of nodes hashes, divides and follows pointers on every frame for every
// picture drawn. Key 0 is never stored (it marks a free place).
class KeyIndex {
public:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    [[nodiscard]] std::uint32_t Find(std::uint64_t key) const {
        if (keys_.empty()) {
            return kNone;
        }
        for (std::size_t at = home(key);; at = (at + 1) & mask()) {
            if (keys_[at] == key) {
                return values_[at];
            }
            if (keys_[at] == 0) {
                return kNone;
            }
        }
    }

    void Insert(std::uint64_t key, std::uint32_t value) {
        // At most half full, so a look-up rarely reads more than one place.
        if ((count_ + 1) * 2 > keys_.size()) {
            grow();
        }
        std::size_t at = home(key);
        while (keys_[at] != 0 && keys_[at] != key) {
            at = (at + 1) & mask();
        }
        count_ += keys_[at] == 0 ? 1 : 0;
        keys_[at] = key;
        values_[at] = value;
    }

    void Erase(std::uint64_t key) {
        if (keys_.empty()) {
            return;
        }
        std::size_t at = home(key);
        while (keys_[at] != key) {
            if (keys_[at] == 0) {
                return;
            }
            at = (at + 1) & mask();
        }
        // The keys after it that it pushed past their own places move back, so that every key
        // stays reachable from its place without a run broken by a hole.
        for (std::size_t next = (at + 1) & mask(); keys_[next] != 0; next = (next + 1) & mask()) {
            const std::size_t own = home(keys_[next]);
            const bool between = at <= next ? (at < own && own <= next) : (at < own || own <= next);
            if (!between) {
                keys_[at] = keys_[next];
                values_[at] = values_[next];
                at = next;
            }
        }
        keys_[at] = 0;
        --count_;
    }

    [[nodiscard]] std::size_t Size() const { return count_; }

private:
    [[nodiscard]] std::size_t mask() const { return keys_.size() - 1; }
    [[nodiscard]] std::size_t home(std::uint64_t key) const {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_);
    }
    void grow() {
        std::vector<std::uint64_t> keys(keys_.empty() ? 64 : keys_.size() * 2, 0);
        std::vector<std::uint32_t> values(keys.size());
        keys.swap(keys_);
        values.swap(values_);
        shift_ = 64;
        for (std::size_t size = keys_.size(); size > 1; size >>= 1) {
            --shift_;
        }
        count_ = 0;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (keys[i] != 0) {
                Insert(keys[i], values[i]);
            }
        }
    }

    std::vector<std::uint64_t> keys_;
    std::vector<std::uint32_t> values_;
    std::size_t count_ = 0;
    int shift_ = 64;
};

}  // namespace platform
