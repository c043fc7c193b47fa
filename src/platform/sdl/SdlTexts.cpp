#include "platform/sdl/SdlTexts.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/DrawRules.h"
#include "platform/Log.h"
#include "platform/sdl/PictureSurfaces.h"
#include "platform/sdl/SoftBlend.h"

namespace platform {

SdlTexts::SdlTexts(SDL_Renderer* renderer, std::string fontDirectory, std::string systemFonts)
    : renderer_(renderer), directory_(std::move(fontDirectory)), system_(std::move(systemFonts)) {}

SdlTexts::~SdlTexts() {
    for (auto& [key, rendered] : cache_) {
        SDL_DestroyTexture(rendered.texture);
    }
}

std::string SdlTexts::fontPath(bool bold) const {
    const std::string boldPaths[] = {directory_ + "/DejaVuSans-Bold.ttf",
                                     system_ + "/DejaVuSans-Bold.ttf"};
    const std::string regularPaths[] = {directory_ + "/DejaVuSans.ttf",
                                        system_ + "/DejaVuSans.ttf"};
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

FontFace* SdlTexts::face(bool bold) {
    const int weight = bold ? 1 : 0;
    if (tried_[weight]) {
        return faces_[weight];
    }
    tried_[weight] = true;
    const std::string path = fontPath(bold);
    if (path.empty()) {
        if (!warned_) {
            warned_ = true;
            Log::Warning("no font in " + directory_ +
                         " nor the system's DejaVu: texts are not drawn");
        }
        return nullptr;
    }
    FontFace& file = files_.try_emplace(path, path).first->second;
    if (!file.Valid()) {
        if (!warned_) {
            warned_ = true;
            Log::Warning("the font " + path + " could not be read: texts are not drawn");
        }
        return nullptr;
    }
    faces_[weight] = &file;
    return &file;
}

SdlTexts::Rendered* SdlTexts::entry(const std::string& text, float lineHeight, bool bold,
                                    TextAlign align) {
    if (text.empty() || lineHeight < 1) {
        return nullptr;
    }
    const int pixels = RenderedLinePixels(lineHeight);
    const auto key = std::make_tuple(text, pixels, bold, align);
    auto it = cache_.find(key);
    if (it == cache_.end()) {
        FontFace* font = face(bold);
        if (font == nullptr) {
            return nullptr;
        }
        Rendered laid;
        laid.layout = font->Lay(text, pixels, align);
        laid.lineHeight = pixels;
        laid.width = laid.layout.width;
        laid.height = laid.layout.height;
        it = cache_.emplace(key, std::move(laid)).first;
        heldPixels_ += kEntryPixels;
    }
    it->second.lastUsed = frame_;
    // Lines with no width (only '\n') leave nothing to draw.
    return it->second.width > 0 ? &it->second : nullptr;
}

const SdlTexts::Rendered* SdlTexts::Measure(const std::string& text, float lineHeight, bool bold,
                                            TextAlign align) {
    return entry(text, lineHeight, bold, align);
}

const SdlTexts::Rendered* SdlTexts::Get(const std::string& text, float lineHeight, bool bold,
                                        TextAlign align) {
    Rendered* rendered = entry(text, lineHeight, bold, align);
    if (rendered == nullptr) {
        return nullptr;
    }
    if (!rendered->tried) {
        rendered->tried = true;
        render(bold, *rendered);
    }
    return !rendered->premultiplied.empty() ? rendered : nullptr;
}

void SdlTexts::render(bool bold, Rendered& rendered) {
    FontFace* font = face(bold);
    if (font == nullptr) {
        return;
    }
    const FontFace::Layout layout = std::move(rendered.layout);
    rendered.layout = {};
    rendered.premultiplied.assign(static_cast<std::size_t>(layout.width) * layout.height, 0);
    font->Draw(layout, rendered.premultiplied.data(), layout.width);
    rendered.drawn =
        DrawnBounds({rendered.premultiplied.data(), layout.width, layout.height, layout.width});
    heldPixels_ += rendered.premultiplied.size();
    ++renders_;
}

SDL_Texture* SdlTexts::Texture(const std::string& name, const Rendered& text) {
    if (text.textureTried || text.premultiplied.empty()) {
        return text.texture;
    }
    text.textureTried = true;
    // White throughout, each pixel's coverage its alpha, so that scaling the texture never
    // blends in a dark fringe.
    std::vector<std::uint32_t> white(text.premultiplied.size());
    for (std::size_t i = 0; i < white.size(); ++i) {
        white[i] = (text.premultiplied[i] & 0xFF000000u) | 0x00FFFFFFu;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        white.data(), text.width, text.height, 32, text.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface != nullptr) {
        text.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        SDL_FreeSurface(surface);
    }
    if (text.texture != nullptr) {
        SDL_SetTextureBlendMode(text.texture, SDL_BLENDMODE_BLEND);
    } else {
        Log::Warning("text '" + name + "' could not be rendered: " + SDL_GetError());
    }
    return text.texture;
}

const SdlTexts::Rendered::Scaled* SdlTexts::ScaledPixels(const Rendered& text, int width,
                                                         int height) {
    // A label stands still at one size, or grows through many, one a frame; a popup grows
    // through the same sizes each time it shows. The sizes are kept as long as they hold no more
    // than a few times the text's own pixels, so that each time after the first copies them.
    constexpr std::size_t kTextsKept = 16;
    constexpr int kLargest = 4096;
    if (text.premultiplied.empty() || width <= 0 || height <= 0 || width > kLargest ||
        height > kLargest) {
        return nullptr;
    }
    for (Rendered::Scaled& copy : text.scaled) {
        if (copy.width == width && copy.height == height) {
            copy.lastUsed = frame_;
            return &copy;
        }
    }
    Rendered::Scaled copy{
        width,
        height,
        decltype(Rendered::Scaled::pixels)(static_cast<std::size_t>(width) * height),
        frame_,
        {}};
    // Premultiplied pixels scale as the white text scales, without a fringe.
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(text.premultiplied.data()), text.width, text.height, 32,
        text.width * 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormatFrom(copy.pixels.data(), width, height, 32,
                                                         width * 4, SDL_PIXELFORMAT_ARGB8888);
    const bool made =
        from != nullptr && to != nullptr && SDL_SoftStretchLinear(from, nullptr, to, nullptr) == 0;
    SDL_FreeSurface(from);
    SDL_FreeSurface(to);
    if (!made) {
        return nullptr;
    }
    copy.drawn = DrawnBounds({copy.pixels.data(), width, height, width});
    // A copy planned in this frame is drawn later in it, so it stays.
    const std::size_t budget = kTextsKept * text.premultiplied.size() + copy.pixels.size();
    std::size_t held = copy.pixels.size();
    for (const Rendered::Scaled& kept : text.scaled) {
        held += kept.pixels.size();
    }
    while (held > budget && !text.scaled.empty()) {
        auto oldest = std::min_element(text.scaled.begin(), text.scaled.end(),
                                       [](const Rendered::Scaled& a, const Rendered::Scaled& b) {
                                           return a.lastUsed < b.lastUsed;
                                       });
        if (oldest->lastUsed == frame_) {
            break;
        }
        held -= oldest->pixels.size();
        heldPixels_ -= oldest->pixels.size();
        *oldest = std::move(text.scaled.back());
        text.scaled.pop_back();
    }
    heldPixels_ += copy.pixels.size();
    text.scaled.push_back(std::move(copy));
    return &text.scaled.back();
}

void SdlTexts::Keep(const Rendered& text, const std::uint32_t* scaled) {
    // Every text planned is held in the cache, which is the only place that hands them out.
    const_cast<Rendered&>(text).lastUsed = frame_;
    // The copy laid may start inside it, where its letters begin.
    for (Rendered::Scaled& copy : text.scaled) {
        if (scaled >= copy.pixels.data() && scaled < copy.pixels.data() + copy.pixels.size()) {
            copy.lastUsed = frame_;
        }
    }
}

void SdlTexts::EndFrame() {
    letGoOfOld();
    ++frame_;
}

void SdlTexts::letGoOfOld() {
    // A text no frame has drawn for a while goes only once those kept hold more than two
    // screens of pixels: a popup's text, shown again every few moves at each size it grows
    // through (and its copies between them), and a counter's numbers as they come round again,
    // are then not rendered once more each time. A played board's texts take about one and a
    // half.
    int screenWidth = 0, screenHeight = 0;
    if (renderer_ == nullptr ||
        SDL_GetRendererOutputSize(renderer_, &screenWidth, &screenHeight) != 0) {
        screenWidth = screenHeight = 0;
    }
    const std::size_t budget =
        std::max(kLeastKeptTextPixels, std::size_t{2} * static_cast<std::size_t>(screenWidth) *
                                           static_cast<std::size_t>(screenHeight));
    if (heldPixels_ <= budget) {
        return;
    }
    // Those drawn longest ago first, until an eighth of the budget is free, so that the texts
    // are not looked through again on the next frame.
    letGo_.clear();
    for (auto it = cache_.begin(); it != cache_.end(); ++it) {
        if (frame_ - it->second.lastUsed > kKeepTextFrames) {
            letGo_.push_back(it);
        }
    }
    std::stable_sort(letGo_.begin(), letGo_.end(), [](const auto& a, const auto& b) {
        return a->second.lastUsed < b->second.lastUsed;
    });
    for (const auto& old : letGo_) {
        if (heldPixels_ <= budget - budget / 8) {
            break;
        }
        heldPixels_ -= pixelsOf(old->second);
        SDL_DestroyTexture(old->second.texture);
        cache_.erase(old);
    }
}

std::size_t SdlTexts::pixelsOf(const Rendered& text) {
    std::size_t pixels = kEntryPixels + text.premultiplied.size();
    for (const Rendered::Scaled& copy : text.scaled) {
        pixels += copy.pixels.size();
    }
    return pixels;
}

}  // namespace platform
