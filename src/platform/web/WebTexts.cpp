#include "platform/web/WebTexts.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>

#include "platform/DrawRules.h"

namespace platform {
namespace {

// clang-format off
// The font is read from the game's files and handed to the page's font set; its generation
// goes up once it is ready (or has failed, and the page's own sans-serif stands in).
EM_JS(void, berrykeep_font_load, (const char* path), {
    const state = Module.berrykeepText = Module.berrykeepText || {};
    state.fontGeneration = 0;
    const ready = () => { state.fontGeneration += 1; };
    try {
        const bytes = Module.berrykeepFile(UTF8ToString(path));
        if (!bytes) {
            throw new Error("not in the data");
        }
        const face = new FontFace("BerryKeep", bytes, { weight: "100 900" });
        // A face made from bytes is often ready at once (Chromium reads it on the spot): then
        // the very first frame has its texts.
        if (face.status === "loaded") {
            document.fonts.add(face);
            ready();
            return;
        }
        face.load().then((loaded) => {
            document.fonts.add(loaded);
            ready();
        }, (error) => {
            console.warn("the game font did not load, using sans-serif: " + error);
            ready();
        });
    } catch (error) {
        console.warn("the game font is missing, using sans-serif: " + error);
        ready();
    }
});

EM_JS(int, berrykeep_font_generation, (), {
    return Module.berrykeepText ? Module.berrykeepText.fontGeneration : 0;
});

// Draws the lines white on the shared 2D canvas, `lineHeight` pixels apart, and tells its size.
EM_JS(void, berrykeep_text_draw, (const char* utf8, int lineHeight, int bold, int align, int* size), {
    const state = Module.berrykeepText;
    if (!state.canvas) {
        state.canvas = document.createElement("canvas");
        state.context = state.canvas.getContext("2d");
    }
    const canvas = state.canvas;
    const context = state.context;
    const font = (px) => (bold ? "bold " : "") + px + "px BerryKeep, sans-serif";
    // The font size whose line spacing is the wanted line height, from the face's measures at
    // 100 px (measured once for each weight of each font).
    const key = (bold ? "bold " : "") + state.fontGeneration;
    state.metrics = state.metrics || {};
    if (!state.metrics[key]) {
        context.font = font(100);
        const probe = context.measureText("Hg");
        state.metrics[key] = [probe.fontBoundingBoxAscent || 93, probe.fontBoundingBoxDescent || 24];
    }
    const [ascent100, descent100] = state.metrics[key];
    const px = lineHeight * 100 / (ascent100 + descent100);
    const ascent = ascent100 * px / 100;
    const lines = UTF8ToString(utf8).split("\n");
    context.font = font(px);
    let width = 1;
    for (const line of lines) {
        width = Math.max(width, Math.ceil(context.measureText(line).width));
    }
    width += 2;  // anti-aliased edges
    const height = Math.max(1, lineHeight * lines.length);
    canvas.width = width;  // also clears it and resets its state
    canvas.height = height;
    context.font = font(px);
    context.fillStyle = "#ffffff";
    context.textBaseline = "alphabetic";
    context.textAlign = align == 0 ? "left" : align == 2 ? "right" : "center";
    const x = align == 0 ? 1 : align == 2 ? width - 1 : width / 2;
    lines.forEach((line, i) => context.fillText(line, x, i * lineHeight + ascent));
    HEAP32[size >> 2] = width;
    HEAP32[(size >> 2) + 1] = height;
});

// The drawn text goes to the bound texture straight from the canvas, premultiplied as the
// canvas keeps it (reading its pixels back into the page cost more than drawing them).
EM_JS(void, berrykeep_text_upload, (), {
    const gl = GLctx;
    gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, true);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, Module.berrykeepText.canvas);
    gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
});
// clang-format on

int alignCode(TextAlign align) {
    switch (align) {
        case TextAlign::Left:
            return 0;
        case TextAlign::Right:
            return 2;
        case TextAlign::Center:
            break;
    }
    return 1;
}

}  // namespace

WebTexts::WebTexts(GlRenderer& renderer, const std::string& fontFile)
    : renderer_(renderer), contextGeneration_(renderer.Generation()) {
    berrykeep_font_load(fontFile.c_str());
}

WebTexts::~WebTexts() {
    clear();
}

void WebTexts::clear() {
    for (auto& [key, rendered] : cache_) {
        renderer_.Release(rendered.texture);
    }
    cache_.clear();
}

const WebTexts::Rendered* WebTexts::Get(const std::string& text, float lineHeight, bool bold,
                                        TextAlign align) {
    if (text.empty() || lineHeight < 1) {
        return nullptr;
    }
    const int generation = berrykeep_font_generation();
    if (generation == 0) {
        return nullptr;
    }
    if (generation != fontGeneration_) {
        clear();
        fontGeneration_ = generation;
    }
    if (contextGeneration_ != renderer_.Generation()) {
        cache_.clear();  // a restored context holds none of them; each is drawn again
        contextGeneration_ = renderer_.Generation();
    }
    const int pixels = RenderedLinePixels(lineHeight);
    const auto key = std::make_tuple(text, pixels, bold, align);
    if (auto it = cache_.find(key); it != cache_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    int size[2] = {0, 0};
    berrykeep_text_draw(text.c_str(), pixels, bold ? 1 : 0, alignCode(align), size);
    Rendered rendered;
    rendered.texture = renderer_.NewBoundTexture();
    if (rendered.texture.id != 0) {
        berrykeep_text_upload();
        rendered.texture.width = size[0];
        rendered.texture.height = size[1];
    }
    rendered.lineHeight = pixels;
    rendered.lastUsed = frame_;
    return &cache_.emplace(key, rendered).first->second;
}

int WebTexts::FontGeneration() const {
    return berrykeep_font_generation();
}

void WebTexts::EndFrame() {
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (frame_ - it->second.lastUsed > kKeepTextFrames) {
            renderer_.Release(it->second.texture);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
    ++frame_;
}

}  // namespace platform
