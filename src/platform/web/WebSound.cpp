#include "platform/web/WebSound.h"

#include <emscripten/emscripten.h>

#include <algorithm>

#include "platform/AudioMixer.h"
#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/Scene.h"

namespace platform {
namespace {

// clang-format off
EM_JS(int, berrykeep_audio_open, (const char* directory), {
    // The page shows a small muted sign, once, when sound cannot start; play goes on. A sound
    // that starts after all takes the sign away.
    const tell = (name) => {
        if (typeof window[name] === "function") {
            window[name]();
        }
    };
    const soundOff = () => tell("berrykeepSoundOff");
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) {
        soundOff();
        return 0;
    }
    const audio = Module.berrykeepAudio = { context: null, clips: {}, voices: {}, next: 1 };
    // Opening the audio device and decoding the clips take longer than the whole first frame, so
    // both wait until it is on the screen; so does fetching the clips that are not among the
    // game's files (the music). Sounds played before then start once their clip is there.
    audio.firstFrame = new Promise((done) => { audio.firstFrameDrawn = done; });
    const folder = UTF8ToString(directory);
    // A browser that cannot decode Vorbis itself (Safari before iOS 17 and macOS 14) fetches the
    // game's own decoder, once, and has it decode (the tests ask for it with berrykeepOwnDecoder).
    let decoder = null;
    const ownDecoder = () => decoder || (decoder = new Promise((done, failed) => {
        const script = document.createElement("script");
        script.src = "vorbis.js";
        script.onload = () => BerryKeepVorbis().then(done, failed);
        script.onerror = () => failed(new Error("vorbis.js did not load"));
        document.head.appendChild(script);
    }));
    const decodeHere = (name, bytes) => ownDecoder().then((vorbis) => {
        const input = vorbis._malloc(bytes.byteLength);
        const info = vorbis._malloc(12);
        vorbis.HEAPU8.set(new Uint8Array(bytes), input);
        const samples = vorbis._berrykeep_vorbis_decode(input, bytes.byteLength, info);
        const at = info >> 2;
        const [channels, rate, frames] = [vorbis.HEAP32[at], vorbis.HEAP32[at + 1], vorbis.HEAP32[at + 2]];
        vorbis._free(input);
        vorbis._free(info);
        if (!samples) {
            throw new Error("not a Vorbis file");
        }
        const buffer = audio.context.createBuffer(channels, frames, rate);
        for (let c = 0; c < channels; ++c) {
            const out = buffer.getChannelData(c);
            for (let i = 0, from = (samples >> 1) + c; i < frames; ++i, from += channels) {
                out[i] = vorbis.HEAP16[from] / 32768;
            }
        }
        vorbis._free(samples);
        return buffer;
    }).catch((error) => {
        console.warn("sound " + name + " could not be decoded: " + error);
        return null;
    });
    const decode = (name, bytes) => window.berrykeepOwnDecoder ? decodeHere(name, bytes) :
        new Promise((done) => {
            // The browser's decoder takes the bytes for itself; the game's own gets a copy.
            audio.context.decodeAudioData(bytes.slice(0), done, () => done(decodeHere(name, bytes)));
        });
    const load = (name) => {
        const file = folder + "/" + name + ".ogg";
        const bytes = Module.berrykeepFile(file);
        if (bytes) {
            return decode(name, bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength));
        }
        return fetch("sounds/" + encodeURIComponent(name) + ".ogg")
            .then((response) => response.ok ? response.arrayBuffer() : Promise.reject(response.status))
            .then((bytes) => decode(name, bytes), (error) => {
                console.warn("sound " + name + " is missing: " + error);
                return null;
            });
    };
    audio.ready = audio.firstFrame.then(() => {
        // Larger buffers: the audio thread wakes far less often, which is most of what the music
        // costs a still page; a click heard some 50 ms later is still heard with the tap.
        audio.context = new Context({ latencyHint: "playback" });
        audio.context.addEventListener("statechange", () => {
            if (audio.context.state === "running") {
                tell("berrykeepSoundOn");
            }
        });
        // Without a sound output the context stays suspended and resume() never settles, so the
        // first resume after a touch is given a moment to get the context running.
        let checked = false;
        const resume = () => {
            if (audio.context.state !== "running" && !document.hidden) {
                audio.context.resume().catch(soundOff);
                if (!checked) {
                    checked = true;
                    setTimeout(() => {
                        if (audio.context.state !== "running" && !document.hidden) {
                            soundOff();
                        }
                    }, 1500);
                }
            }
        };
        for (const type of ["touchend", "mousedown", "pointerup", "keydown"]) {
            window.addEventListener(type, resume, { capture: true });
        }
        document.addEventListener("visibilitychange", () => {
            if (document.hidden) {
                audio.context.suspend().catch(() => {});
            } else {
                resume();
            }
        });
        window.addEventListener("pageshow", resume);
    });
    audio.clip = (name) => audio.clips[name] || (audio.clips[name] = audio.ready.then(() => load(name)));
    // The effects are decoded ahead, so the first click is heard at once.
    audio.ready.then(() => {
        const names = Module.berrykeepFolder(folder);
        if (names.length == 0) {
            console.warn("no sounds in " + folder);
        }
        for (const name of names) {
            if (name.endsWith(".ogg")) {
                audio.clip(name.slice(0, -4));
            }
        }
    });
    return 1;
});

EM_JS(void, berrykeep_audio_first_frame, (), {
    if (Module.berrykeepAudio) {
        Module.berrykeepAudio.firstFrameDrawn();
    }
});
// clang-format on

// clang-format off
EM_JS(int, berrykeep_audio_play, (const char* clipName, double gain, int loop), {
    const audio = Module.berrykeepAudio;
    const id = audio.next++;
    const voice = audio.voices[id] = { gain: gain, volume: null, node: null, stopped: false };
    audio.clip(UTF8ToString(clipName)).then((buffer) => {
        if (!buffer || voice.stopped) {
            delete audio.voices[id];
            return;
        }
        const volume = audio.context.createGain();
        volume.gain.value = voice.gain;
        volume.connect(audio.context.destination);
        const node = audio.context.createBufferSource();
        node.buffer = buffer;
        node.loop = loop != 0;
        node.connect(volume);
        node.onended = () => {
            volume.disconnect();
            delete audio.voices[id];
        };
        node.start();
        voice.volume = volume;
        voice.node = node;
    });
    return id;
});
// clang-format on

// clang-format off
EM_JS(void, berrykeep_audio_stop, (int id), {
    const voice = Module.berrykeepAudio.voices[id];
    if (voice) {
        voice.stopped = true;
        if (voice.node) {
            voice.node.stop();
        }
    }
});
// clang-format on

// False once the voice has ended.
// clang-format off
EM_JS(int, berrykeep_audio_set_gain, (int id, double gain), {
    const voice = Module.berrykeepAudio.voices[id];
    if (!voice) {
        return 0;
    }
    voice.gain = gain;
    if (voice.volume && voice.volume.gain.value !== gain) {
        voice.volume.gain.value = gain;
    }
    return 1;
});
// clang-format on

double gainOf(float volume, const AudioMixer& mixer, const std::string& parameter) {
    return Clamp01(volume * mixer.Gain(parameter));
}

}  // namespace

WebSound::WebSound(const std::string& directory) {
    open_ = berrykeep_audio_open(directory.c_str()) != 0;
    if (!open_) {
        Log::Warning("sound is off: this browser has no WebAudio");
    }
}

WebSound::~WebSound() {
    for (const Voice& voice : voices_) {
        berrykeep_audio_stop(voice.id);
    }
}

void WebSound::FirstFrameDrawn() {
    if (open_) {
        berrykeep_audio_first_frame();
    }
}

void WebSound::Play(const AudioSource& source) {
    if (!open_ || source.clip.empty()) {
        return;
    }
    Stop(source);
    // The gain is set before the sound starts, so it never begins at full volume.
    const int id = berrykeep_audio_play(
        source.clip.c_str(), gainOf(source.volume, source.scene().mixer, source.mixerParameter),
        source.loop ? 1 : 0);
    if (id == 0) {
        return;
    }
    voices_.push_back({Handle<const AudioSource>(&source), id, source.mixerParameter, source.volume,
                       source.loop});
}

void WebSound::Stop(const AudioSource& source) {
    std::erase_if(voices_, [&](const Voice& voice) {
        if (!voice.source.Is(&source)) {
            return false;
        }
        berrykeep_audio_stop(voice.id);
        return true;
    });
}

void WebSound::ApplyVolumes(const AudioMixer& mixer) {
    std::erase_if(voices_, [&](Voice& voice) {
        if (const AudioSource* source = voice.source.get()) {
            voice.volume = source->volume;
            voice.mixerParameter = source->mixerParameter;
        } else if (voice.loop) {
            // Music whose source is gone would otherwise play forever.
            berrykeep_audio_stop(voice.id);
            return true;
        }
        return berrykeep_audio_set_gain(voice.id,
                                        gainOf(voice.volume, mixer, voice.mixerParameter)) == 0;
    });
}

}  // namespace platform
