#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct stb_vorbis;

namespace platform {

// What the sound device plays: signed 16-bit stereo at 44.1 kHz.
inline constexpr int kSoundRate = 44100;
inline constexpr int kSoundChannels = 2;

// A whole short sound in the device's format, interleaved left and right.
struct SoundClip {
    std::vector<std::int16_t> samples;
};

// Reads an Ogg Vorbis file whole, in the device's format; false when it cannot be read. Safe to
// call from any thread.
[[nodiscard]] bool LoadSoundClip(const std::string& path, SoundClip& clip);

// A long sound (the music) kept compressed and decoded a piece at a time as it plays, so it
// costs its file's size in memory, not the whole clip's samples.
class SoundStream {
public:
    // Null when the file cannot be read or is not at the device's rate.
    [[nodiscard]] static std::unique_ptr<SoundStream> Open(const std::string& path);
    ~SoundStream();
    SoundStream(const SoundStream&) = delete;
    SoundStream& operator=(const SoundStream&) = delete;

    // Writes up to `frames` frames in the device's format; a looping stream goes on from its
    // start at the end, so only a stream that does not loop returns fewer (0 once it is over).
    int Read(std::int16_t* out, int frames, bool loop);
    [[nodiscard]] std::size_t LengthInFrames() const { return length_; }

private:
    SoundStream() = default;

    std::vector<unsigned char> bytes_;
    stb_vorbis* vorbis_ = nullptr;
    std::size_t length_ = 0;
};

}  // namespace platform
