#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/AudioSource.h"
#include "platform/Handle.h"
#include "platform/sdl/SoundClip.h"

namespace platform {

class AudioMixer;

// Sound on SDL's own audio device, mixed here. Each source plays on one voice at a time (playing
// it again starts it over); its volume follows the source and the mixer on every frame. A
// looping source (the music) is read on a thread of its own, so the game starts without waiting
// for it. Without an audio device everything here quietly does nothing.
class SdlSound {
public:
    explicit SdlSound(std::string directory);
    ~SdlSound();
    SdlSound(const SdlSound&) = delete;
    SdlSound& operator=(const SdlSound&) = delete;

    [[nodiscard]] bool IsOpen() const { return device_ != 0; }
    void Play(const AudioSource& source);
    void Stop(const AudioSource& source);
    // Applies the current volumes to the voices still playing, so switches are heard at once.
    void ApplyVolumes(const AudioMixer& mixer);

    // Begins reading the loops played since the last call. The backend calls it once a frame is
    // on the screen, so that reading the music never slows the first one down.
    void StartReading();

    // Voices heard now (a loop whose clip is still being read is not yet); for tests and
    // diagnostics.
    [[nodiscard]] int PlayingCount() const;
    // The volume (0..1) the source's voice plays at now, or will start at once its clip is
    // read; -1 when it plays nowhere.
    [[nodiscard]] float VolumeOf(const AudioSource& source) const;

private:
    struct Voice {
        // Read by the mixing callback.
        const SoundClip* clip = nullptr;  // none while free or while its clip is being read
        std::size_t position = 0;         // in samples
        float level = 0;                  // as heard, 0..1
        bool loop = false;
        bool active = false;
        // Kept by the game's thread.
        std::string waitingFor;  // a clip still being read; the voice starts when it is there
        Handle<const AudioSource> source;
        std::string mixerParameter;
        float volume = 0;

        [[nodiscard]] bool Busy() const { return active || !waitingFor.empty(); }
    };

    static void mixCallback(void* self, std::uint8_t* stream, int length);
    void mix(std::int16_t* out, int samples);
    void readInBackground(const std::string& clip);
    void logFailedReads();
    [[nodiscard]] int voiceOf(const AudioSource& source) const;
    void stopLocked(const AudioSource& source);

    std::string directory_;
    std::uint32_t device_ = 0;
    // Everything below is shared with the callback and the reading threads, under the device
    // lock. A null clip could not be read.
    std::map<std::string, std::unique_ptr<const SoundClip>, std::less<>> clips_;
    std::set<std::string, std::less<>> reading_;
    std::vector<std::string> failedReads_;  // logged by the game's thread
    std::vector<Voice> voices_;
    std::vector<int> sum_;  // the callback's mixing buffer
    std::vector<std::thread> readers_;
    std::vector<std::string> toRead_;  // loops played but not yet being read
};

}  // namespace platform
