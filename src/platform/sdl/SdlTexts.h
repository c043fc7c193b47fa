#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "platform/TextLabel.h"

struct SDL_Renderer;
struct SDL_Texture;
struct _TTF_Font;

namespace platform {

// Texts rendered white with SDL_ttf (tinted when drawn), kept as textures until they have gone
// unused for a while, so a text is rendered again only when it changes.
class SdlTexts {
public:
    SdlTexts(SDL_Renderer* renderer, std::string fontDirectory);
    ~SdlTexts();
    SdlTexts(const SdlTexts&) = delete;
    SdlTexts& operator=(const SdlTexts&) = delete;

    struct Rendered {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        int lineHeight = 0;  // pixels from one line to the next
        std::uint64_t lastUsed = 0;
    };

    // The text at about `lineHeight` pixels a line; null for an empty text or without a font.
    [[nodiscard]] const Rendered* Get(const std::string& text, float lineHeight, bool bold,
                                      TextAlign align);
    // Lets go of the texts no frame has drawn for a while.
    void EndFrame();

    [[nodiscard]] std::size_t CachedCount() const { return cache_.size(); }
    [[nodiscard]] int RenderCount() const { return renders_; }

private:
    _TTF_Font* font(int pointSize, bool bold);
    [[nodiscard]] std::string fontPath(bool bold) const;

    SDL_Renderer* renderer_;
    std::string directory_;
    struct Face {
        _TTF_Font* font = nullptr;
        int size = 0;
        bool tried = false;
    };
    Face faces_[2];  // regular, bold
    std::map<std::tuple<std::string, int, bool, TextAlign>, Rendered> cache_;
    float pointsPerLine_[2] = {0, 0};  // point size giving one pixel of line height
    bool warned_ = false;
    std::uint64_t frame_ = 1;
    int renders_ = 0;
};

}  // namespace platform
