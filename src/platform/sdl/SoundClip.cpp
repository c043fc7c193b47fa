#include "platform/sdl/SoundClip.h"

#include <SDL.h>

namespace platform {

bool LoadSoundClip(const std::string& path, SoundClip& clip) {
    SDL_AudioSpec spec;
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1, &spec, &data, &length) == nullptr) {
        return false;
    }
    SDL_AudioStream* stream = SDL_NewAudioStream(spec.format, spec.channels, spec.freq,
                                                 AUDIO_S16SYS, kSoundChannels, kSoundRate);
    bool converted = stream != nullptr && SDL_AudioStreamPut(stream, data, length) == 0 &&
                     SDL_AudioStreamFlush(stream) == 0;
    SDL_FreeWAV(data);
    if (converted) {
        const int available = SDL_AudioStreamAvailable(stream);
        clip.samples.resize(static_cast<std::size_t>(available) / sizeof(std::int16_t));
        const int got = SDL_AudioStreamGet(stream, clip.samples.data(), available);
        converted = got >= 0;
        clip.samples.resize(converted ? static_cast<std::size_t>(got) / sizeof(std::int16_t) : 0);
        // Whole frames only, so a loop never swaps left and right.
        clip.samples.resize(clip.samples.size() - clip.samples.size() % kSoundChannels);
    }
    SDL_FreeAudioStream(stream);
    return converted;
}

}  // namespace platform
