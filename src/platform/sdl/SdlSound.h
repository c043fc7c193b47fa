#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/AudioSource.h"
#include "platform/Handle.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace platform {

class AudioMixer;

// Sound through SDL_mixer. Each source plays on one channel at a time (playing it again starts
// it over); its volume follows the source and the mixer on every frame. Without an audio
// device everything here quietly does nothing.
class SdlSound {
public:
    explicit SdlSound(std::string directory);
    ~SdlSound();
    SdlSound(const SdlSound&) = delete;
    SdlSound& operator=(const SdlSound&) = delete;

    [[nodiscard]] bool IsOpen() const { return open_; }
    void Play(const AudioSource& source);
    void Stop(const AudioSource& source);
    // Applies the current volumes to the channels still playing, so switches are heard at once.
    void ApplyVolumes(const AudioMixer& mixer);

    // Channels playing now, for tests and diagnostics.
    [[nodiscard]] int PlayingCount() const;

private:
    struct Channel {
        Handle<const AudioSource> source;
        std::string mixerParameter;
        float volume = 0;
        bool loop = false;
    };

    Mix_Chunk* chunk(const std::string& clip);
    _Mix_Music* music(const std::string& clip);
    [[nodiscard]] int channelOf(const AudioSource& source) const;

    std::string directory_;
    bool open_ = false;
    std::map<std::string, Mix_Chunk*, std::less<>> chunks_;
    std::vector<Channel> channels_;
    // A looping source (the music) streams from its file instead of being loaded whole first,
    // so the game starts without waiting for it.
    std::map<std::string, _Mix_Music*, std::less<>> streams_;
    Channel music_;
};

}  // namespace platform
