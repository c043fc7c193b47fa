#include "platform/sdl/SdlSound.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/AudioMixer.h"
#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/Scene.h"

namespace platform {
namespace {

constexpr int kVoices = 32;
constexpr int kBufferFrames = 1024;

// The callback holds the same lock while it mixes, so the voices never change under it. Before
// the device is open there is no callback to keep out.
class DeviceLock {
public:
    explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) {
        if (device_ != 0) {
            SDL_LockAudioDevice(device_);
        }
    }
    ~DeviceLock() {
        if (device_ != 0) {
            SDL_UnlockAudioDevice(device_);
        }
    }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    SDL_AudioDeviceID device_;
};

SDL_AudioDeviceID openDevice(SDL_AudioCallback callback, void* self) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return 0;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = kSoundRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = kSoundChannels;
    wanted.samples = kBufferFrames;
    wanted.callback = callback;
    wanted.userdata = self;
    SDL_AudioSpec obtained;
    // No changes allowed: SDL converts to whatever the hardware wants, so the mixing stays simple.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    return device;
}

}  // namespace

SdlSound::SdlSound(std::string directory) : directory_(std::move(directory)) {
    voices_.resize(kVoices);
    sum_.resize(static_cast<std::size_t>(kBufferFrames * kSoundChannels));
    streamed_.resize(sum_.size());
}

void SdlSound::Open() {
    if (tried_) {
        return;
    }
    tried_ = true;
    device_ = openDevice(&SdlSound::mixCallback, this);
    if (device_ == 0) {
        // No sound card (a server, a container): the dummy driver keeps the game going silently.
        Log::Info(std::string("no audio device (") + SDL_GetError() + "), sound is silent");
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        device_ = openDevice(&SdlSound::mixCallback, this);
    }
    if (device_ == 0) {
        Log::Warning(std::string("sound is off: ") + SDL_GetError());
        return;
    }
    SDL_PauseAudioDevice(device_, 0);
    StartReading();
}

SdlSound::~SdlSound() {
    if (device_ == 0) {
        return;
    }
    // Nothing is read behind the game's back, so closing waits for nothing but the callback.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlSound::mixCallback(void* self, std::uint8_t* stream, int length) {
    auto* out = reinterpret_cast<std::int16_t*>(stream);
    const int samples = length / static_cast<int>(sizeof(std::int16_t));
    auto* sound = static_cast<SdlSound*>(self);
    const int chunk = static_cast<int>(sound->sum_.size());
    for (int done = 0; done < samples; done += chunk) {
        sound->mix(out + done, std::min(chunk, samples - done));
    }
}

void SdlSound::mix(std::int16_t* out, int samples) {
    std::fill(sum_.begin(), sum_.begin() + samples, 0);
    for (Voice& voice : voices_) {
        if (!voice.active) {
            continue;
        }
        const float level = voice.level;
        if (voice.stream != nullptr) {
            const int frames = samples / kSoundChannels;
            const int got = voice.stream->Read(streamed_.data(), frames, voice.loop);
            for (int i = 0; i < got * kSoundChannels; ++i) {
                sum_[static_cast<std::size_t>(i)] += static_cast<int>(
                    static_cast<float>(streamed_[static_cast<std::size_t>(i)]) * level);
            }
            if (got < frames) {
                voice.active = false;
                voice.stream.reset();
            }
            continue;
        }
        const std::vector<std::int16_t>& clip = voice.clip->samples;
        for (int i = 0; i < samples; ++i) {
            if (voice.position >= clip.size()) {
                if (!voice.loop || clip.empty()) {
                    voice.active = false;
                    voice.clip = nullptr;
                    break;
                }
                voice.position = 0;
            }
            sum_[static_cast<std::size_t>(i)] +=
                static_cast<int>(static_cast<float>(clip[voice.position++]) * level);
        }
    }
    // Loud sounds together saturate instead of wrapping round into a crackle.
    for (int i = 0; i < samples; ++i) {
        out[i] =
            static_cast<std::int16_t>(std::clamp(sum_[static_cast<std::size_t>(i)], -32768, 32767));
    }
}

void SdlSound::StartReading() {
    if (device_ == 0) {
        return;
    }
    std::vector<std::string> clips;
    clips.swap(toRead_);
    for (const std::string& clip : clips) {
        startStream(clip);
    }
}

void SdlSound::startStream(const std::string& clip) {
    // Each waiting voice decodes on its own; the files are opened outside the lock, so the
    // callback never waits for the disk.
    int waiting = 0;
    {
        DeviceLock lock(device_);
        waiting = static_cast<int>(std::count_if(
            voices_.begin(), voices_.end(), [&](const Voice& v) { return v.waitingFor == clip; }));
    }
    const std::string path = directory_ + "/" + clip + ".ogg";
    std::vector<std::unique_ptr<SoundStream>> opened;
    for (int i = 0; i < waiting; ++i) {
        std::unique_ptr<SoundStream> stream = SoundStream::Open(path);
        if (stream == nullptr) {
            break;
        }
        opened.push_back(std::move(stream));
    }
    if (waiting > 0 && opened.empty() && missingStreams_.insert(clip).second) {
        Log::Warning("sound '" + clip + "' could not be read (" + path + ")");
    }
    DeviceLock lock(device_);
    for (Voice& voice : voices_) {
        if (voice.waitingFor != clip) {
            continue;  // stopped meanwhile, or waiting for another clip
        }
        voice.waitingFor.clear();
        if (opened.empty()) {
            voice.source = nullptr;
            continue;
        }
        voice.stream = std::move(opened.back());
        opened.pop_back();
        voice.clip = nullptr;
        voice.position = 0;
        voice.active = true;
    }
}

int SdlSound::voiceOf(const AudioSource& source) const {
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        if (voices_[i].Busy() && voices_[i].source.Is(&source)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void SdlSound::stopLocked(const AudioSource& source) {
    for (int i = voiceOf(source); i >= 0; i = voiceOf(source)) {
        Voice& voice = voices_[static_cast<std::size_t>(i)];
        voice.active = false;
        voice.clip = nullptr;
        voice.stream.reset();
        voice.waitingFor.clear();
        voice.source = nullptr;
    }
}

void SdlSound::Play(const AudioSource& source) {
    if ((tried_ && device_ == 0) || source.clip.empty()) {
        return;
    }
    const std::string& name = source.clip;
    {
        DeviceLock lock(device_);
        stopLocked(source);
    }
    const SoundClip* clip = nullptr;
    if (source.loop) {
        // The music is long: it is opened after the first frame and decoded as it plays.
        if (missingStreams_.contains(name)) {
            return;
        }
        if (std::find(toRead_.begin(), toRead_.end(), name) == toRead_.end()) {
            toRead_.push_back(name);
        }
    } else {
        bool known = false;
        {
            DeviceLock lock(device_);
            if (auto it = clips_.find(name); it != clips_.end()) {
                known = true;
                clip = it->second.get();
            }
        }
        if (!known) {
            const std::string path = directory_ + "/" + name + ".ogg";
            auto loaded = std::make_unique<SoundClip>();
            if (!LoadSoundClip(path, *loaded)) {
                Log::Warning("sound '" + name + "' is missing or unreadable (" + path + ")");
                loaded.reset();
            }
            clip = loaded.get();
            DeviceLock lock(device_);
            clips_.insert_or_assign(name, std::move(loaded));
        }
        if (clip == nullptr) {
            return;
        }
    }

    const float gain = source.scene().mixer.Gain(source.mixerParameter);
    DeviceLock lock(device_);
    auto free = std::find_if(voices_.begin(), voices_.end(),
                             [](const Voice& voice) { return !voice.Busy(); });
    if (free == voices_.end()) {
        return;  // every voice busy: a click is dropped rather than cutting another short
    }
    // The level is set before the sound starts, so it never begins at full volume.
    free->clip = clip;
    free->stream.reset();
    free->position = 0;
    free->level = Clamp01(source.volume * gain);
    free->loop = source.loop;
    free->active = clip != nullptr;
    free->waitingFor = clip != nullptr ? std::string() : name;
    free->source = Handle<const AudioSource>(&source);
    free->mixerParameter = source.mixerParameter;
    free->volume = source.volume;
}

void SdlSound::Stop(const AudioSource& source) {
    if (tried_ && device_ == 0) {
        return;
    }
    DeviceLock lock(device_);
    stopLocked(source);
}

void SdlSound::ApplyVolumes(const AudioMixer& mixer) {
    if (tried_ && device_ == 0) {
        return;
    }
    StartReading();
    DeviceLock lock(device_);
    for (Voice& voice : voices_) {
        if (!voice.Busy()) {
            continue;
        }
        if (const AudioSource* source = voice.source.get()) {
            voice.volume = source->volume;
            voice.mixerParameter = source->mixerParameter;
        } else if (voice.loop) {
            // Music whose source is gone would otherwise play forever.
            voice.active = false;
            voice.clip = nullptr;
            voice.stream.reset();
            voice.waitingFor.clear();
            continue;
        }
        voice.level = Clamp01(voice.volume * mixer.Gain(voice.mixerParameter));
    }
}

int SdlSound::PlayingCount() const {
    if (device_ == 0) {
        return 0;
    }
    DeviceLock lock(device_);
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(),
                                          [](const Voice& voice) { return voice.active; }));
}

float SdlSound::VolumeOf(const AudioSource& source) const {
    if (tried_ && device_ == 0) {
        return -1;
    }
    DeviceLock lock(device_);
    const int voice = voiceOf(source);
    return voice < 0 ? -1 : voices_[static_cast<std::size_t>(voice)].level;
}

}  // namespace platform
