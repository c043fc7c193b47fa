#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace platform {

// The per-install key that seals saved values. It lives in its own owner-only file in the data
// directory, and its bytes are never logged.
class SecretKey {
public:
    static constexpr std::size_t kSize = 32;

    SecretKey() = default;
    SecretKey(const SecretKey&) = delete;
    SecretKey& operator=(const SecretKey&) = delete;
    ~SecretKey();

    // Reads the key file at path, or makes a new random key there when there is none. A file of
    // the wrong size is moved aside and replaced. Logs an error and returns false when no key can
    // be read or made.
    [[nodiscard]] bool LoadOrCreate(const std::string& path);

    [[nodiscard]] const unsigned char* Bytes() const { return bytes_.data(); }

private:
    enum class Outcome { Done, Missing, Damaged, Failed };

    [[nodiscard]] Outcome Load(const std::string& path);
    [[nodiscard]] Outcome Create(const std::string& path);

    std::array<unsigned char, kSize> bytes_{};
};

}  // namespace platform
