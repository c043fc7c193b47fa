#include "platform/sdl/SoundClip.h"

#include <SDL.h>

// The one place the Vorbis decoder is compiled.
#include <stb_vorbis.h>

namespace platform {
namespace {

bool readFile(const std::string& path, std::vector<unsigned char>& bytes) {
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    const Sint64 size = SDL_RWsize(file);
    bool read = size > 0;
    if (read) {
        bytes.resize(static_cast<std::size_t>(size));
        read = SDL_RWread(file, bytes.data(), 1, bytes.size()) == bytes.size();
    }
    SDL_RWclose(file);
    return read;
}

stb_vorbis* openVorbis(const std::vector<unsigned char>& bytes) {
    int error = 0;
    stb_vorbis* vorbis =
        stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr);
    if (vorbis != nullptr && stb_vorbis_get_info(vorbis).sample_rate != kSoundRate) {
        // Ours are all made at the device's rate; another would play at the wrong pitch.
        stb_vorbis_close(vorbis);
        return nullptr;
    }
    return vorbis;
}

}  // namespace

bool LoadSoundClip(const std::string& path, SoundClip& clip) {
    std::vector<unsigned char> bytes;
    if (!readFile(path, bytes)) {
        return false;
    }
    stb_vorbis* vorbis = openVorbis(bytes);
    if (vorbis == nullptr) {
        return false;
    }
    const std::size_t frames = stb_vorbis_stream_length_in_samples(vorbis);
    clip.samples.resize(frames * kSoundChannels);
    // The decoder spreads a mono file over both channels itself.
    const int got = stb_vorbis_get_samples_short_interleaved(
        vorbis, kSoundChannels, clip.samples.data(), static_cast<int>(clip.samples.size()));
    stb_vorbis_close(vorbis);
    clip.samples.resize(static_cast<std::size_t>(got) * kSoundChannels);
    return got > 0;
}

std::unique_ptr<SoundStream> SoundStream::Open(const std::string& path) {
    std::unique_ptr<SoundStream> stream(new SoundStream());
    if (!readFile(path, stream->bytes_)) {
        return nullptr;
    }
    stream->vorbis_ = openVorbis(stream->bytes_);
    if (stream->vorbis_ == nullptr) {
        return nullptr;
    }
    stream->length_ = stb_vorbis_stream_length_in_samples(stream->vorbis_);
    return stream;
}

SoundStream::~SoundStream() {
    if (vorbis_ != nullptr) {
        stb_vorbis_close(vorbis_);
    }
}

int SoundStream::Read(std::int16_t* out, int frames, bool loop) {
    int done = 0;
    bool restarted = false;
    while (done < frames) {
        const int got = stb_vorbis_get_samples_short_interleaved(
            vorbis_, kSoundChannels, out + static_cast<std::ptrdiff_t>(done) * kSoundChannels,
            (frames - done) * kSoundChannels);
        if (got > 0) {
            done += got;
            restarted = false;
            continue;
        }
        // At the end. A stream that gives nothing right after starting over is broken, and
        // would spin here for ever.
        if (!loop || restarted || stb_vorbis_seek_start(vorbis_) == 0) {
            break;
        }
        restarted = true;
    }
    return done;
}

}  // namespace platform
