#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/TextLabel.h"
#include "platform/sdl/FontFace.h"
#include "platform/sdl/PictureSurfaces.h"
#include "platform/sdl/PixelRect.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

// Texts rendered white with stb_truetype (tinted when drawn), kept so that a text is rendered
// again only when it changes: those gone undrawn for a while are let go once the texts kept
// hold more pixels than the screen has room for twice. They are kept as premultiplied pixels,
// which this code copies onto the software renderer's frame itself; a texture is made only for
// the renderer to draw one with.
class SdlTexts {
public:
    // The fonts are looked for in `fontDirectory`, then in `systemFonts`.
    SdlTexts(SDL_Renderer* renderer, std::string fontDirectory,
             std::string systemFonts = "/usr/share/fonts/truetype/dejavu");
    ~SdlTexts();
    SdlTexts(const SdlTexts&) = delete;
    SdlTexts& operator=(const SdlTexts&) = delete;

    struct Rendered {
        // Made when first asked for (Texture).
        mutable SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        int lineHeight = 0;  // pixels from one line to the next
        std::uint64_t lastUsed = 0;
        // The same pixels premultiplied, `width` by `height`, for drawing without the renderer.
        std::vector<std::uint32_t> premultiplied;
        // The part of them the letters cover: the rest of the text's box is clear, and a text
        // copied at its size is drawn, and drawn again, over this part only.
        PixelRect drawn;
        bool tried = false;  // rendered, or tried to be
        mutable bool textureTried = false;
        // Laid out when measured, kept until rendered.
        FontFace::Layout layout;
        // Those pixels at other sizes, for a label drawn between the sizes texts are rendered
        // at: made once, not scaled again on every frame it is drawn.
        struct Scaled {
            int width = 0, height = 0;
            std::vector<std::uint32_t, Unset<std::uint32_t>> pixels;  // every one scaled
            std::uint64_t lastUsed = 0;
            PixelRect drawn;  // as the text's own
        };
        mutable std::vector<Scaled> scaled;
    };

    // The text at about `lineHeight` pixels a line; null for an empty text or without a font.
    [[nodiscard]] const Rendered* Get(const std::string& text, float lineHeight, bool bold,
                                      TextAlign align);
    // The texture of `text` (got for `name`), for the renderer to draw it; null when it cannot
    // be made.
    [[nodiscard]] SDL_Texture* Texture(const std::string& name, const Rendered& text);
    // Its size only, laid out but not rendered unless it was already: a text hidden under a
    // panel or outside the view (most of a start screen's) costs no rendering.
    [[nodiscard]] const Rendered* Measure(const std::string& text, float lineHeight, bool bold,
                                          TextAlign align);
    // The text's premultiplied pixels scaled smoothly to `width` × `height`, rows `width` words
    // apart; null when they cannot be made.
    [[nodiscard]] const Rendered::Scaled* ScaledPixels(const Rendered& text, int width, int height);
    // Keeps a text, and its copy at another size when `scaled` is one, through this frame, as
    // asking for them again would, for a frame that reuses what it planned before.
    void Keep(const Rendered& text, const std::uint32_t* scaled);
    // Lets go of the texts no frame has drawn for a while, once they hold more pixels than
    // two screens do (or than `kLeastKeptTextPixels` on a small one).
    void EndFrame();
    static constexpr std::size_t kLeastKeptTextPixels = std::size_t{1} << 20;

    [[nodiscard]] std::size_t CachedCount() const { return cache_.size(); }
    [[nodiscard]] int RenderCount() const { return renders_; }

private:
    Rendered* entry(const std::string& text, float lineHeight, bool bold, TextAlign align);
    void render(bool bold, Rendered& rendered);
    FontFace* face(bool bold);
    // What a text kept costs beside its pixels, counted as pixels: texts that are only laid
    // out (hidden under a panel) are let go too.
    static constexpr std::size_t kEntryPixels = 64;
    [[nodiscard]] static std::size_t pixelsOf(const Rendered& text);
    void letGoOfOld();
    [[nodiscard]] std::string fontPath(bool bold) const;

    SDL_Renderer* renderer_;
    std::string directory_;
    std::string system_;
    std::map<std::string, FontFace> files_;    // by path: read once even when both weights share it
    FontFace* faces_[2] = {nullptr, nullptr};  // regular, bold
    bool tried_[2] = {false, false};
    using Cache = std::map<std::tuple<std::string, int, bool, TextAlign>, Rendered>;
    Cache cache_;
    std::size_t heldPixels_ = 0;  // the premultiplied pixels of every text kept, and its copies
    std::vector<Cache::iterator> letGo_;
    bool warned_ = false;
    std::uint64_t frame_ = 1;
    int renders_ = 0;
};

}  // namespace platform
