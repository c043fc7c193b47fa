#include "platform/sdl/SdlTextures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>

#include "platform/Log.h"

namespace platform {
namespace {

constexpr int kBoxSize = 64;
constexpr float kCornerRadius = 14;

// White, with anti-aliased round corners; an outlined box has a grey rim so that a placeholder
// stays visible in any tint.
SDL_Texture* makeRoundedBox(SDL_Renderer* renderer, bool outlined) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, kBoxSize, kBoxSize, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        return nullptr;
    }
    const float half = kBoxSize / 2.0f;
    for (int y = 0; y < kBoxSize; ++y) {
        auto* row =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < kBoxSize; ++x) {
            // Distance outside the rounded rectangle, negative inside.
            const float dx = std::fabs(x + 0.5f - half) - (half - kCornerRadius);
            const float dy = std::fabs(y + 0.5f - half) - (half - kCornerRadius);
            const float outside = std::hypot(std::fmax(dx, 0.0f), std::fmax(dy, 0.0f)) +
                                  std::fmin(std::fmax(dx, dy), 0.0f) - kCornerRadius;
            const float coverage = std::fmin(std::fmax(0.5f - outside, 0.0f), 1.0f);
            const bool rim = outlined && outside > -4;
            const Uint8 shade = rim ? 150 : 255;
            row[x] = SDL_MapRGBA(surface->format, shade, shade, shade,
                                 static_cast<Uint8>(std::lround(coverage * 255)));
        }
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    if (texture != nullptr) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    return texture;
}

}  // namespace

SdlTextures::SdlTextures(SDL_Renderer* renderer, std::string directory)
    : renderer_(renderer), directory_(std::move(directory)) {
    rounded_ = makeRoundedBox(renderer_, false);
    placeholder_ = makeRoundedBox(renderer_, true);
}

SdlTextures::~SdlTextures() {
    for (auto& [name, texture] : loaded_) {
        if (texture != placeholder_) {
            SDL_DestroyTexture(texture);
        }
    }
    SDL_DestroyTexture(rounded_);
    SDL_DestroyTexture(placeholder_);
}

SDL_Texture* SdlTextures::Get(const std::string& name) {
    if (auto it = loaded_.find(name); it != loaded_.end()) {
        return it->second;
    }
    const std::string path = directory_ + "/" + name + ".png";
    SDL_Texture* texture = IMG_LoadTexture(renderer_, path.c_str());
    if (texture == nullptr) {
        Log::Warning("sprite '" + name + "' is missing (" + path + "), drawn as a box");
        texture = placeholder_;
    } else {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    loaded_.emplace(name, texture);
    return texture;
}

}  // namespace platform
