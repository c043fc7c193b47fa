#include "platform/web/WebTextures.h"

#include <emscripten/emscripten.h>

#include <algorithm>

#include "platform/Log.h"
#include "platform/RoundedBox.h"

namespace platform {
namespace {

constexpr int kBoxSize = 64;
constexpr float kCornerRadius = 14;

// The browser's own decoder works on its own threads while the page goes on (decoding the
// start screen's pictures in wasm took longer than all the rest of its first frame). Each
// picture is read from the game's files and decoded premultiplied, as the renderer keeps
// its textures, without colour management, as the desktop draws them. Browsers without
// createImageBitmap decode through an <img>, and WebGL premultiplies when it uploads.
// The start screen's pictures are image elements the page loaded itself, from files of their
// own: one that has loaded is ready at once (WebGL reads it as it uploads, on the page's thread,
// with no wait for a decode to be announced), and it is kept for a context that comes back.
// clang-format off
EM_JS(void, berrykeep_pictures_init, (), {
    if (Module.berrykeepPictures) {
        return;
    }
    // The page may have had the start screen's pictures decoded already, as the data arrived.
    const pictures = Module.berrykeepPictures = new Map(Module.berrykeepEarlyPictures || []);
    Module.berrykeepDecodePicture = (path) => {
        let picture = pictures.get(path);
        if (picture) {
            return picture;
        }
        picture = { state: 0, image: null, reason: "", done: null };
        pictures.set(path, picture);
        const bytes = Module.berrykeepFile(path);
        if (!bytes) {
            picture.state = -1;
            picture.reason = "missing";
            return picture;
        }
        const blob = new Blob([bytes], { type: "image/png" });
        let decoded;
        if (typeof createImageBitmap === "function") {
            decoded = createImageBitmap(blob, { premultiplyAlpha: "premultiply",
                                                colorSpaceConversion: "none" });
        } else {
            const url = URL.createObjectURL(blob);
            const image = new Image();
            image.src = url;
            decoded = image.decode().then(() => image);
            decoded.catch(() => {}).then(() => URL.revokeObjectURL(url));
        }
        picture.done = decoded.then((image) => {
            picture.image = image;
            picture.state = 1;
        }, (error) => {
            picture.state = -1;
            picture.reason = "not a picture the browser can decode (" + error + ")";
        });
        return picture;
    };
});

// Starts decoding the picture, once: 1 decoded, 0 still decoding, -1 missing or undecodable
// (why is copied to `reason`).
EM_JS(int, berrykeep_picture_state, (const char* file, char* reason, int size), {
    const path = UTF8ToString(file);
    const known = Module.berrykeepPictures.get(path);
    if (known && known.state === 2) {
        // Its texture went with a lost context.
        if (known.element) {
            known.image = known.element;
            known.state = 1;
        } else {
            Module.berrykeepPictures.delete(path);
        }
    }
    const picture = Module.berrykeepDecodePicture(path);
    const element = picture.element;
    if (picture.state === 0 && element && element.complete) {
        // Loaded, though the page may not have been told yet.
        if (element.naturalWidth > 0) {
            picture.image = element;
            picture.state = 1;
        } else {
            picture.state = -1;
            picture.reason = "missing from the site";
        }
    }
    if (picture.state < 0) {
        stringToUTF8(picture.reason, reason, size);
    }
    return picture.state;
});

// Hands the decoded picture to the bound texture and lets go of it; its size goes to `size`.
EM_JS(void, berrykeep_picture_upload, (const char* file, int* size), {
    const picture = Module.berrykeepPictures.get(UTF8ToString(file));
    const image = picture.image;
    picture.image = null;
    picture.state = 2;  // on the GPU now
    const gl = GLctx;
    const bitmap = typeof ImageBitmap !== "undefined" && image instanceof ImageBitmap;
    if (!bitmap) {
        gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, true);
        gl.pixelStorei(gl.UNPACK_COLORSPACE_CONVERSION_WEBGL, gl.NONE);
    }
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, image);
    if (!bitmap) {
        gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
        gl.pixelStorei(gl.UNPACK_COLORSPACE_CONVERSION_WEBGL, gl.BROWSER_DEFAULT_WEBGL);
    }
    HEAP32[size >> 2] = image.width;
    HEAP32[(size >> 2) + 1] = image.height;
    if (bitmap) {
        image.close();
    }
});

// Tells the game once every picture still decoding is in, at most one wait at a time.
EM_JS(void, berrykeep_pictures_await, (), {
    if (Module.berrykeepPicturesAwaited) {
        return;
    }
    const decoding = [];
    for (const picture of Module.berrykeepPictures.values()) {
        if (picture.state === 0 && picture.done) {
            decoding.push(picture.done);
        }
    }
    if (decoding.length === 0) {
        return;
    }
    Module.berrykeepPicturesAwaited = true;
    Promise.all(decoding).then(() => {
        Module.berrykeepPicturesAwaited = false;
        _berrykeep_pictures_decoded();
    });
});

// Every picture of the folder not asked for yet, decoded one after another (a picture already
// asked for is not decoded again).
EM_JS(void, berrykeep_picture_decode_rest, (const char* folder), {
    const directory = UTF8ToString(folder);
    const names = Module.berrykeepFolder(directory).filter((name) => name.endsWith(".png"));
    const next = () => {
        const name = names.shift();
        if (name === undefined) {
            return;
        }
        const picture = Module.berrykeepDecodePicture(directory + "/" + name);
        if (picture.done) {
            picture.done.then(next);
        } else {
            next();
        }
    };
    next();
});
// clang-format on

WebTextures* awaiting = nullptr;  // the textures whose caller waits for decodes

}  // namespace

}  // namespace platform

extern "C" EMSCRIPTEN_KEEPALIVE void berrykeep_pictures_decoded() {
    if (platform::awaiting != nullptr) {
        platform::awaiting->Decoded();
    }
}

namespace platform {

WebTextures::WebTextures(GlRenderer& renderer, std::string directory)
    : renderer_(renderer), directory_(std::move(directory)), generation_(renderer.Generation()) {
    berrykeep_pictures_init();
}

// Made when first drawn: the start screen needs neither box to be there sooner.
const GlTexture& WebTextures::box(GlTexture& box, bool outlined) {
    if (box.id == 0) {
        box = renderer_.Upload(RoundedBoxPixels(kBoxSize, kCornerRadius, outlined).data(), kBoxSize,
                               kBoxSize);
    }
    return box;
}

void WebTextures::followContext() {
    if (generation_ == renderer_.Generation()) {
        return;
    }
    // A restored context holds none of the old textures: each picture is decoded again when
    // next drawn.
    loaded_.clear();
    rounded_ = {};
    placeholder_ = {};
    generation_ = renderer_.Generation();
}

const GlTexture& WebTextures::RoundedBox() {
    followContext();
    return box(rounded_, false);
}

WebTextures::~WebTextures() {
    if (awaiting == this) {
        awaiting = nullptr;
    }
    for (Loaded& picture : loaded_) {
        if (picture.ready && picture.texture.id != placeholder_.id) {
            renderer_.Release(picture.texture);
        }
    }
    renderer_.Release(rounded_);
    renderer_.Release(placeholder_);
}

bool WebTextures::Ready(PictureId id) {
    followContext();
    if (id >= loaded_.size()) {
        loaded_.resize(std::max<std::size_t>(id + 1, PictureIdCount()));
    }
    if (loaded_[id].ready) {
        return true;
    }
    if (!renderer_.IsOpen() || id == 0) {
        return false;
    }
    const std::string& name = PictureName(id);
    const std::string path = directory_ + "/" + name + ".png";
    char reason[160] = {};
    const int state = berrykeep_picture_state(path.c_str(), reason, sizeof reason);
    if (state == 0) {
        return false;
    }
    GlTexture texture;
    if (state < 0) {
        texture = box(placeholder_, true);
        Log::Warning("sprite '" + name + "' is " + reason + " (" + path + "), drawn as a box");
    } else {
        texture = renderer_.NewBoundTexture();
        int size[2] = {0, 0};
        berrykeep_picture_upload(path.c_str(), size);
        texture.width = size[0];
        texture.height = size[1];
    }
    loaded_[id] = {texture, true};
    return true;
}

const GlTexture& WebTextures::Get(PictureId id) {
    if (!Ready(id)) {
        return pending_;
    }
    return loaded_[id].texture;
}

void WebTextures::WhenDecoded(std::function<void()> then) {
    whenDecoded_ = std::move(then);
    awaiting = this;
    berrykeep_pictures_await();
}

void WebTextures::Decoded() {
    if (whenDecoded_) {
        std::function<void()> then = std::move(whenDecoded_);
        whenDecoded_ = nullptr;
        then();
    }
}

void WebTextures::DecodeTheRest() {
    berrykeep_picture_decode_rest(directory_.c_str());
}

}  // namespace platform
