#include "platform/AudioSource.h"

#include "platform/Scene.h"

namespace platform {

void AudioSource::Play() {
    ++playCount_;
    lastPlayTime_ = scene().time.time;
    lastPlayFrame_ = scene().time.frameCount;
    playing_ = true;
    if (scene().audio != nullptr) {
        scene().audio->Play(*this);
    }
}

void AudioSource::Stop() {
    playing_ = false;
    if (scene().audio != nullptr) {
        scene().audio->Stop(*this);
    }
}

}  // namespace platform
