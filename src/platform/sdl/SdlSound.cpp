#include "platform/sdl/SdlSound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

#include "platform/AudioMixer.h"
#include "platform/Log.h"
#include "platform/Scene.h"

namespace platform {
namespace {

constexpr int kChannels = 32;

bool openDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return false;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

int mixerVolume(float volume, float gain) {
    return static_cast<int>(std::lround(Clamp01(volume * gain) * MIX_MAX_VOLUME));
}

}  // namespace

SdlSound::SdlSound(std::string directory) : directory_(std::move(directory)) {
    open_ = openDevice();
    if (!open_) {
        // No sound card (a server, a container): the dummy driver keeps the game going silently.
        Log::Info(std::string("no audio device (") + SDL_GetError() + "), sound is silent");
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        open_ = openDevice();
    }
    if (!open_) {
        Log::Warning(std::string("sound is off: ") + Mix_GetError());
        return;
    }
    channels_.resize(static_cast<std::size_t>(Mix_AllocateChannels(kChannels)));
}

SdlSound::~SdlSound() {
    if (!open_) {
        return;
    }
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [clip, chunk] : chunks_) {
        Mix_FreeChunk(chunk);
    }
    for (auto& [clip, stream] : streams_) {
        Mix_FreeMusic(stream);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlSound::chunk(const std::string& clip) {
    if (auto it = chunks_.find(clip); it != chunks_.end()) {
        return it->second;
    }
    const std::string path = directory_ + "/" + clip + ".wav";
    Mix_Chunk* loaded = Mix_LoadWAV(path.c_str());
    if (loaded == nullptr) {
        Log::Warning("sound '" + clip + "' is missing (" + path + ")");
    }
    chunks_.emplace(clip, loaded);
    return loaded;
}

Mix_Music* SdlSound::music(const std::string& clip) {
    if (auto it = streams_.find(clip); it != streams_.end()) {
        return it->second;
    }
    const std::string path = directory_ + "/" + clip + ".wav";
    Mix_Music* loaded = Mix_LoadMUS(path.c_str());
    if (loaded == nullptr) {
        Log::Warning("sound '" + clip + "' is missing (" + path + ")");
    }
    streams_.emplace(clip, loaded);
    return loaded;
}

int SdlSound::channelOf(const AudioSource& source) const {
    for (std::size_t i = 0; i < channels_.size(); ++i) {
        if (channels_[i].source.Is(&source) && Mix_Playing(static_cast<int>(i)) != 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void SdlSound::Play(const AudioSource& source) {
    if (!open_ || source.clip.empty()) {
        return;
    }
    Stop(source);
    const float gain = source.scene().mixer.Gain(source.mixerParameter);
    if (source.loop) {
        Mix_Music* stream = music(source.clip);
        if (stream != nullptr) {
            Mix_VolumeMusic(mixerVolume(source.volume, gain));
            if (Mix_PlayMusic(stream, -1) == 0) {
                music_ = {Handle<const AudioSource>(&source), source.mixerParameter, source.volume,
                          true};
            }
        }
        return;
    }
    Mix_Chunk* sound = chunk(source.clip);
    const int channel = sound != nullptr ? Mix_GroupAvailable(-1) : -1;
    if (channel < 0 || channel >= static_cast<int>(channels_.size())) {
        return;  // every channel busy: a click is dropped rather than cutting another short
    }
    // The volume is set before the sound starts, so it never begins at full volume.
    Mix_Volume(channel, mixerVolume(source.volume, gain));
    if (Mix_PlayChannel(channel, sound, 0) < 0) {
        return;
    }
    channels_[static_cast<std::size_t>(channel)] = {
        Handle<const AudioSource>(&source), source.mixerParameter, source.volume, source.loop};
}

void SdlSound::Stop(const AudioSource& source) {
    if (!open_) {
        return;
    }
    if (music_.source.Is(&source)) {
        Mix_HaltMusic();
        music_.source = nullptr;
    }
    for (int channel = channelOf(source); channel >= 0; channel = channelOf(source)) {
        Mix_HaltChannel(channel);
        channels_[static_cast<std::size_t>(channel)].source = nullptr;
    }
}

void SdlSound::ApplyVolumes(const AudioMixer& mixer) {
    if (!open_) {
        return;
    }
    if (Mix_PlayingMusic() != 0) {
        if (const AudioSource* source = music_.source.get()) {
            Mix_VolumeMusic(mixerVolume(source->volume, mixer.Gain(source->mixerParameter)));
        } else {
            Mix_HaltMusic();  // music whose source is gone would otherwise play forever
        }
    }
    for (std::size_t i = 0; i < channels_.size(); ++i) {
        Channel& channel = channels_[i];
        const int index = static_cast<int>(i);
        if (Mix_Playing(index) == 0) {
            continue;
        }
        if (const AudioSource* source = channel.source.get()) {
            channel.volume = source->volume;
            channel.mixerParameter = source->mixerParameter;
        } else if (channel.loop) {
            // Music whose source is gone would otherwise play forever.
            Mix_HaltChannel(index);
            continue;
        }
        Mix_Volume(index, mixerVolume(channel.volume, mixer.Gain(channel.mixerParameter)));
    }
}

int SdlSound::PlayingCount() const {
    return open_ ? Mix_Playing(-1) + (Mix_PlayingMusic() != 0 ? 1 : 0) : 0;
}

}  // namespace platform
