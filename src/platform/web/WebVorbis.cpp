// The game's own Vorbis decoder, for browsers whose WebAudio cannot decode Ogg Vorbis (Safari
// before iOS 17 and macOS 14): a small program of its own (vorbis.js), fetched only by those. The
// page hands it a clip's bytes and makes an AudioBuffer of what comes back.
#include <emscripten/emscripten.h>

#include <cstdlib>

#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb_vorbis.h>

// The clip's samples, 16-bit and interleaved, in memory the caller frees; null when the bytes are
// not a Vorbis file. `info` receives the channels, the sample rate and the frames.
extern "C" EMSCRIPTEN_KEEPALIVE short* berrykeep_vorbis_decode(const unsigned char* bytes, int size,
                                                               int* info) {
    int channels = 0;
    int rate = 0;
    short* samples = nullptr;
    const int frames = stb_vorbis_decode_memory(bytes, size, &channels, &rate, &samples);
    if (frames <= 0 || samples == nullptr) {
        std::free(samples);
        return nullptr;
    }
    info[0] = channels;
    info[1] = rate;
    info[2] = frames;
    return samples;
}
