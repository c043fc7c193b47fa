#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/AudioSource.h"
#include "platform/Handle.h"
#include "platform/sdl/SoundClip.h"

namespace platform {

class AudioMixer;

// Sound on SDL's own audio device, mixed here. Each source plays on one voice at a time (playing
// it again starts it over); its volume follows the source and the mixer on every frame. The
// device is opened only once the first frame is on the screen (sounds played before then start
// with it), and a looping source (the music) is opened then too and decoded a piece at a time
// as it plays, so the game neither waits for sound at the start nor, when it quits before any,
// at the end: closing a device waits for its last buffers to drain. Without an audio device
// everything here quietly does nothing.
class SdlSound {
public:
    explicit SdlSound(std::string directory);
    ~SdlSound();
    SdlSound(const SdlSound&) = delete;
    SdlSound& operator=(const SdlSound&) = delete;

    // Opens the audio device, once; the sounds played so far start now.
    void Open();
    [[nodiscard]] bool IsOpen() const { return device_ != 0; }
    void Play(const AudioSource& source);
    void Stop(const AudioSource& source);
    // Applies the current volumes to the voices still playing, so switches are heard at once.
    void ApplyVolumes(const AudioMixer& mixer);

    // Opens the loops played since the last call, once the device is open.
    void StartReading();

    // Voices heard now (a loop not yet opened is not yet); for tests and diagnostics.
    [[nodiscard]] int PlayingCount() const;
    // The volume (0..1) the source's voice plays at now, or will start at once its loop is
    // opened; -1 when it plays nowhere.
    [[nodiscard]] float VolumeOf(const AudioSource& source) const;

private:
    struct Voice {
        // Read by the mixing callback.
        const SoundClip* clip = nullptr;  // none while free, or when it plays a stream
        std::unique_ptr<SoundStream> stream;
        std::size_t position = 0;  // in samples
        float level = 0;           // as heard, 0..1
        bool loop = false;
        bool active = false;
        // Kept by the game's thread.
        std::string waitingFor;  // a loop not yet opened; the voice starts when it is
        Handle<const AudioSource> source;
        std::string mixerParameter;
        float volume = 0;

        [[nodiscard]] bool Busy() const { return active || !waitingFor.empty(); }
    };

    static void mixCallback(void* self, std::uint8_t* stream, int length);
    void mix(std::int16_t* out, int samples);
    void startStream(const std::string& clip);
    [[nodiscard]] int voiceOf(const AudioSource& source) const;
    void stopLocked(const AudioSource& source);

    std::string directory_;
    std::uint32_t device_ = 0;
    bool tried_ = false;  // Open was called: without a device now, sound stays off
    // Everything below is shared with the callback, under the device lock. A null clip could not
    // be read.
    std::map<std::string, std::unique_ptr<const SoundClip>, std::less<>> clips_;
    std::set<std::string, std::less<>> missingStreams_;  // loops warned about once
    std::vector<Voice> voices_;
    std::vector<int> sum_;                // the callback's mixing buffer
    std::vector<std::int16_t> streamed_;  // a stream's piece, decoded for mixing
    std::vector<std::string> toRead_;     // loops played but not yet opened
};

}  // namespace platform
