#pragma once

#include <string>
#include <vector>

#include "platform/AudioSource.h"
#include "platform/Handle.h"

namespace platform {

class AudioMixer;

// Sound through WebAudio, opened once the first frame has been drawn (opening the device takes
// longer than the frame). Then every clip of the sound folder is decoded once; a clip that is not
// there (the music, kept out of the first download) is fetched from the site's sounds/ folder,
// and plays as soon as it is decoded. Browsers
// keep audio silent until the player first touches the page, so the context is resumed by the
// first touch, click or key, and again whenever the page comes back from the background (it is
// suspended while hidden, so music does not play behind another app).
// Each source plays one voice at a time (playing it again starts it over); a voice's gain follows
// its source's volume and the mixer's parameter on every frame.
class WebSound {
public:
    explicit WebSound(const std::string& directory);
    ~WebSound();
    WebSound(const WebSound&) = delete;
    WebSound& operator=(const WebSound&) = delete;

    [[nodiscard]] bool IsOpen() const { return open_; }
    void Play(const AudioSource& source);
    void Stop(const AudioSource& source);
    void ApplyVolumes(const AudioMixer& mixer);
    // Lets the clips kept for later be fetched.
    void FirstFrameDrawn();

private:
    struct Voice {
        Handle<const AudioSource> source;
        int id = 0;
        std::string mixerParameter;
        float volume = 1;
        bool loop = false;
    };

    bool open_ = false;
    std::vector<Voice> voices_;
};

}  // namespace platform
