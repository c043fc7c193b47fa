#pragma once

#include <string>

#include "platform/Component.h"

namespace platform {

// A sound the game plays. Whether and when it played is kept, so tests can ask.
class AudioSource : public Component {
public:
    std::string clip;                            // a name from assets/sounds
    std::string mixerParameter = "SoundVolume";  // the mixer parameter that sets its volume
    float volume = 1;
    bool loop = false;

    void Play();
    void Stop();

    [[nodiscard]] int PlayCount() const { return playCount_; }
    [[nodiscard]] double LastPlayTime() const { return lastPlayTime_; }
    [[nodiscard]] int LastPlayFrame() const { return lastPlayFrame_; }
    [[nodiscard]] bool IsPlaying() const { return playing_; }

private:
    int playCount_ = 0;
    double lastPlayTime_ = -1;
    int lastPlayFrame_ = -1;
    bool playing_ = false;
};

// Where the backend plays sound; the headless backend has none.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual void Play(const AudioSource& source) = 0;
    virtual void Stop(const AudioSource& source) = 0;
};

}  // namespace platform
