#include "platform/sdl/SdlTexts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/Log.h"

namespace platform {
namespace {

// Frames a text may go undrawn before its texture is let go (a label hidden for a moment keeps it).
constexpr std::uint64_t kKeepFrames = 120;
constexpr int kMeasureSize = 100;

// Sizes change every frame while a label grows or shrinks; rendering them in steps and scaling
// the rest keeps such a label from being rendered again on every frame.
int stepped(float lineHeight) {
    const int whole = static_cast<int>(std::lround(lineHeight));
    return whole <= 32 ? std::max(whole, 4) : (whole + 2) / 4 * 4;
}

int wrappedAlign(TextAlign align) {
    switch (align) {
        case TextAlign::Left:
            return TTF_WRAPPED_ALIGN_LEFT;
        case TextAlign::Right:
            return TTF_WRAPPED_ALIGN_RIGHT;
        case TextAlign::Center:
            break;
    }
    return TTF_WRAPPED_ALIGN_CENTER;
}

}  // namespace

SdlTexts::SdlTexts(SDL_Renderer* renderer, std::string fontDirectory)
    : renderer_(renderer), directory_(std::move(fontDirectory)) {
    if (TTF_Init() != 0) {
        Log::Error(std::string("no text: SDL_ttf failed to start: ") + TTF_GetError());
    }
}

SdlTexts::~SdlTexts() {
    for (auto& [key, rendered] : cache_) {
        SDL_DestroyTexture(rendered.texture);
    }
    for (Face& face : faces_) {
        if (face.font != nullptr) {
            TTF_CloseFont(face.font);
        }
    }
    TTF_Quit();
}

std::string SdlTexts::fontPath(bool bold) const {
    const std::string system = "/usr/share/fonts/truetype/dejavu/";
    const std::string boldPaths[] = {directory_ + "/DejaVuSans-Bold.ttf",
                                     system + "DejaVuSans-Bold.ttf"};
    const std::string regularPaths[] = {directory_ + "/DejaVuSans.ttf", system + "DejaVuSans.ttf"};
    std::error_code error;
    if (!bold) {
        for (const auto& path : regularPaths) {
            if (std::filesystem::exists(path, error)) {
                return path;
            }
        }
    }
    // Without a regular face the bold one serves every label.
    for (const auto& path : boldPaths) {
        if (std::filesystem::exists(path, error)) {
            return path;
        }
    }
    return {};
}

TTF_Font* SdlTexts::font(int pointSize, bool bold) {
    // One open face per weight, resized as needed: opening a face parses the whole font file.
    Face& face = faces_[bold ? 1 : 0];
    if (!face.tried) {
        face.tried = true;
        const std::string path = fontPath(bold);
        face.font = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), pointSize);
        face.size = pointSize;
        if (face.font == nullptr && !warned_) {
            warned_ = true;
            Log::Warning("no font in " + directory_ +
                         " nor the system's DejaVu: texts are not drawn");
        }
    }
    if (face.font != nullptr && face.size != pointSize &&
        TTF_SetFontSize(face.font, pointSize) == 0) {
        face.size = pointSize;
    }
    return face.font;
}

const SdlTexts::Rendered* SdlTexts::Get(const std::string& text, float lineHeight, bool bold,
                                        TextAlign align) {
    if (text.empty() || lineHeight < 1) {
        return nullptr;
    }
    const int pixels = stepped(lineHeight);
    const auto key = std::make_tuple(text, pixels, bold, align);
    if (auto it = cache_.find(key); it != cache_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture != nullptr ? &it->second : nullptr;
    }

    float& pointsPerLine = pointsPerLine_[bold ? 1 : 0];
    if (pointsPerLine == 0) {
        TTF_Font* measure = font(kMeasureSize, bold);
        if (measure == nullptr) {
            return nullptr;
        }
        pointsPerLine = static_cast<float>(kMeasureSize) /
                        static_cast<float>(std::max(TTF_FontLineSkip(measure), 1));
    }
    TTF_Font* face = font(std::max(1, static_cast<int>(std::lround(pixels * pointsPerLine))), bold);
    if (face == nullptr) {
        return nullptr;
    }
    TTF_SetFontWrappedAlign(face, wrappedAlign(align));
    // Width 0 breaks lines only at '\n'.
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended_Wrapped(face, text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    Rendered rendered;
    rendered.lastUsed = frame_;
    rendered.lineHeight = TTF_FontLineSkip(face);
    if (surface != nullptr) {
        rendered.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        rendered.width = surface->w;
        rendered.height = surface->h;
        SDL_FreeSurface(surface);
        SDL_SetTextureBlendMode(rendered.texture, SDL_BLENDMODE_BLEND);
        ++renders_;
    } else {
        Log::Warning(std::string("text '") + text + "' could not be rendered: " + TTF_GetError());
    }
    const Rendered& kept = cache_.emplace(key, rendered).first->second;
    return kept.texture != nullptr ? &kept : nullptr;
}

void SdlTexts::EndFrame() {
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
    ++frame_;
}

}  // namespace platform
