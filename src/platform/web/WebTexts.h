#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "platform/TextLabel.h"
#include "platform/web/GlRenderer.h"

namespace platform {

// Texts drawn white by the browser's Canvas 2D (tinted when drawn) in the bundled font, kept as
// textures until they have gone unused for a while, so a text is drawn again only when it
// changes.
class WebTexts {
public:
    // Starts loading the font from `fontFile` (a preloaded TTF); texts wait for it.
    WebTexts(GlRenderer& renderer, const std::string& fontFile);
    ~WebTexts();
    WebTexts(const WebTexts&) = delete;
    WebTexts& operator=(const WebTexts&) = delete;

    struct Rendered {
        GlTexture texture;
        int lineHeight = 0;  // pixels from one line to the next
        std::uint64_t lastUsed = 0;
    };

    // The text at about `lineHeight` pixels a line; null for an empty text or while the font
    // is still loading.
    [[nodiscard]] const Rendered* Get(const std::string& text, float lineHeight, bool bold,
                                      TextAlign align);
    // Lets go of the texts no frame has drawn for a while.
    void EndFrame();
    // Goes up when the font has loaded (or failed to): every text then looks different.
    [[nodiscard]] int FontGeneration() const;

private:
    void clear();

    GlRenderer& renderer_;
    std::map<std::tuple<std::string, int, bool, TextAlign>, Rendered> cache_;
    int fontGeneration_ = 0;     // the texts in the cache were drawn with this font
    int contextGeneration_ = 0;  // and are textures of this life of the WebGL context
    std::uint64_t frame_ = 1;
};

}  // namespace platform
