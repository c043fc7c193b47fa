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

    enum class Outcome {
        Loaded,
        Missing,
        Damaged,  // of the wrong size, a link, or not a regular file at all
        Failed,   // there but unreadable (logged)
    };

    SecretKey() = default;
    SecretKey(const SecretKey&) = delete;
    SecretKey& operator=(const SecretKey&) = delete;
    ~SecretKey();

    // Reads the key file at path; never makes one, never follows a link and never waits on a
    // special file.
    [[nodiscard]] Outcome Load(const std::string& path);
    // Makes a new random key file at path. Logs an error and returns false when it cannot.
    [[nodiscard]] bool Create(const std::string& path);

    [[nodiscard]] const unsigned char* Bytes() const { return bytes_.data(); }

private:
    std::array<unsigned char, kSize> bytes_{};
};

}  // namespace platform
