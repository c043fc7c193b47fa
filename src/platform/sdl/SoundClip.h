#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// What the sound device plays: signed 16-bit stereo at 44.1 kHz.
inline constexpr int kSoundRate = 44100;
inline constexpr int kSoundChannels = 2;

// A whole sound in the device's format, interleaved left and right.
struct SoundClip {
    std::vector<std::int16_t> samples;
};

// Reads a WAV file and converts it to the device's format; false when it cannot be read. Safe
// to call from any thread.
[[nodiscard]] bool LoadSoundClip(const std::string& path, SoundClip& clip);

}  // namespace platform
