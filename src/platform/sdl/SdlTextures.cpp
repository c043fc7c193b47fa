#include "platform/sdl/SdlTextures.h"

#include <SDL.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/Log.h"
#include "platform/RoundedBox.h"
#include "platform/sdl/SoftBlend.h"

namespace platform {
namespace {

constexpr int kBoxSize = 64;
constexpr float kCornerRadius = 14;
constexpr int kTurnSteps = 64;

// White, with anti-aliased round corners; an outlined box has a grey rim so that a placeholder
// stays visible in any tint. The surface, in the format the scaling expects, is the caller's.
SDL_Texture* makeRoundedBox(SDL_Renderer* renderer, bool outlined, SDL_Surface** kept = nullptr) {
    std::vector<std::uint8_t> pixels = RoundedBoxPixels(kBoxSize, kCornerRadius, outlined);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kBoxSize, kBoxSize, 32,
                                                              kBoxSize * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    if (kept != nullptr) {
        *kept = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    }
    SDL_FreeSurface(surface);
    if (texture != nullptr) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    return texture;
}

// The picture turned clockwise on the screen by `degrees` about its centre, sampled between its
// pixels (weighted by their alpha, so no dark fringe creeps in) onto a canvas that holds it all.
SDL_Surface* turnedSurface(SDL_Surface* source, float degrees) {
    const float radians = degrees * 3.14159265358979f / 180.0f;
    const float c = std::cos(radians), s = std::sin(radians);
    const int w = source->w, h = source->h;
    const int cw = static_cast<int>(std::ceil(std::fabs(w * c) + std::fabs(h * s))) + 1;
    const int ch = static_cast<int>(std::ceil(std::fabs(w * s) + std::fabs(h * c))) + 1;
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, cw, ch, 32, SDL_PIXELFORMAT_ARGB8888);
    if (canvas == nullptr) {
        return nullptr;
    }
    auto texel = [&](int x, int y) -> Uint32 {
        if (x < 0 || y < 0 || x >= w || y >= h) {
            return 0;
        }
        return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(source->pixels) +
                                               static_cast<std::ptrdiff_t>(y) * source->pitch)[x];
    };
    for (int y = 0; y < ch; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(canvas->pixels) +
                                              static_cast<std::ptrdiff_t>(y) * canvas->pitch);
        for (int x = 0; x < cw; ++x) {
            // The canvas pixel's centre, taken back through the turn into the picture.
            const float dx = static_cast<float>(x) + 0.5f - cw / 2.0f;
            const float dy = static_cast<float>(y) + 0.5f - ch / 2.0f;
            const float u = dx * c + dy * s + w / 2.0f - 0.5f;
            const float v = -dx * s + dy * c + h / 2.0f - 0.5f;
            const int x0 = static_cast<int>(std::floor(u)), y0 = static_cast<int>(std::floor(v));
            const float fx = u - static_cast<float>(x0), fy = v - static_cast<float>(y0);
            float a = 0, r = 0, g = 0, b = 0;
            const Uint32 corners[4] = {texel(x0, y0), texel(x0 + 1, y0), texel(x0, y0 + 1),
                                       texel(x0 + 1, y0 + 1)};
            const float weights[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
            for (int i = 0; i < 4; ++i) {
                const float wa = weights[i] * static_cast<float>(corners[i] >> 24);
                a += wa;
                r += wa * static_cast<float>((corners[i] >> 16) & 0xFF);
                g += wa * static_cast<float>((corners[i] >> 8) & 0xFF);
                b += wa * static_cast<float>(corners[i] & 0xFF);
            }
            if (a <= 0) {
                row[x] = 0;
                continue;
            }
            auto byte = [](float value) {
                return static_cast<Uint32>(std::clamp(std::lround(value), 0L, 255L));
            };
            row[x] = byte(a) << 24 | byte(r / a) << 16 | byte(g / a) << 8 | byte(b / a);
        }
    }
    return canvas;
}

// A picture written pre-decoded by the build ("BKPX", width, height, then 0xAARRGGBB words,
// all little-endian); none when there is no such file. A damaged one is said and passed over,
// and the PNG beside it serves.
SDL_Surface* readPredecoded(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return nullptr;
    }
    unsigned char header[12] = {};
    SDL_Surface* surface = nullptr;
    auto word = [&](int at) {
        return std::uint32_t{header[at]} | std::uint32_t{header[at + 1]} << 8 |
               std::uint32_t{header[at + 2]} << 16 | std::uint32_t{header[at + 3]} << 24;
    };
    constexpr std::uint32_t kLargest = 8192;
    if (std::fread(header, 1, sizeof header, file) == sizeof header &&
        std::memcmp(header, "BKPX", 4) == 0 && word(4) > 0 && word(4) <= kLargest && word(8) > 0 &&
        word(8) <= kLargest) {
        const int width = static_cast<int>(word(4)), height = static_cast<int>(word(8));
        surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        bool whole = surface != nullptr;
        for (int y = 0; whole && y < height; ++y) {
            auto* row = static_cast<Uint8*>(surface->pixels) +
                        static_cast<std::ptrdiff_t>(y) * surface->pitch;
            whole = std::fread(row, 4, static_cast<std::size_t>(width), file) ==
                    static_cast<std::size_t>(width);
        }
        if (whole && std::fgetc(file) != EOF) {
            whole = false;  // longer than its size says
        }
        if (!whole) {
            SDL_FreeSurface(surface);
            surface = nullptr;
        }
    }
    std::fclose(file);
    if (surface == nullptr) {
        Log::Warning("sprite file " + path + " is damaged; its PNG is read instead");
    }
    return surface;
}

bool isFullyTransparent(SDL_Surface* surface) {
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            if ((row[x] >> 24) != 0) {
                return false;
            }
        }
    }
    return true;
}

// Halves with a linear filter until close, then stretches to the size: no aliasing on the way down.
SDL_Surface* scaleSmoothly(SDL_Surface* source, int width, int height) {
    SDL_Surface* current = source;
    while (current->w >= 2 * width && current->h >= 2 * height) {
        SDL_Surface* half = SDL_CreateRGBSurfaceWithFormat(0, current->w / 2, current->h / 2, 32,
                                                           SDL_PIXELFORMAT_ARGB8888);
        if (half == nullptr || SDL_SoftStretchLinear(current, nullptr, half, nullptr) != 0) {
            SDL_FreeSurface(half);
            break;
        }
        if (current != source) {
            SDL_FreeSurface(current);
        }
        current = half;
    }
    SDL_Surface* result =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (result != nullptr && SDL_SoftStretchLinear(current, nullptr, result, nullptr) != 0) {
        SDL_FreeSurface(result);
        result = nullptr;
    }
    if (current != source) {
        SDL_FreeSurface(current);
    }
    return result;
}

// The largest band of fully opaque rows around the middle, each opaque across the same columns:
// found from the middle row outwards, keeping the biggest rectangle seen.
SdlTextures::SizedPicture opaqueCore(SDL_Surface* surface) {
    SdlTextures::SizedPicture core;
    const int w = surface->w;
    const int h = surface->h;
    auto opaque = [&](int x, int y) {
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        return (row[x] >> 24) == 0xFF;
    };
    // The opaque run through the middle column of a row, or an empty run.
    auto run = [&](int y, int& left, int& right) {
        const int middle = w / 2;
        if (!opaque(middle, y)) {
            left = 1;
            right = 0;
            return;
        }
        left = middle;
        right = middle;
        while (left > 0 && opaque(left - 1, y)) {
            --left;
        }
        while (right + 1 < w && opaque(right + 1, y)) {
            ++right;
        }
    };
    int left = 0, right = 0;
    run(h / 2, left, right);
    if (left > right) {
        return core;
    }
    int top = h / 2, bottom = h / 2;
    long best = 0;
    for (bool grew = true; grew;) {
        grew = false;
        for (int y : {top - 1, bottom + 1}) {
            if (y < 0 || y >= h) {
                continue;
            }
            int l = 0, r = 0;
            run(y, l, r);
            const int nl = std::max(left, l), nr = std::min(right, r);
            // Keep growing while the band stays at least half as wide as it started.
            if (nl <= nr && (nr - nl) * 2 >= (right - left)) {
                left = nl;
                right = nr;
                (y < top ? top : bottom) = y;
                grew = true;
            }
        }
        const long area = static_cast<long>(right - left + 1) * (bottom - top + 1);
        if (area > best) {
            best = area;
            core.opaqueX = left;
            core.opaqueY = top;
            core.opaqueWidth = right - left + 1;
            core.opaqueHeight = bottom - top + 1;
        }
    }
    return core;
}

}  // namespace

SdlTextures::SdlTextures(SDL_Renderer* renderer, std::string directory, bool keepPixels)
    : renderer_(renderer), directory_(std::move(directory)), keepPixels_(keepPixels) {
    SDL_Surface* box = nullptr;
    rounded_ = makeRoundedBox(renderer_, false, &box);
    placeholder_ = makeRoundedBox(renderer_, true);
    if (rounded_ != nullptr && box != nullptr) {
        loaded_.emplace(kRoundedBoxName, Picture{rounded_, box, true});
    } else {
        SDL_FreeSurface(box);
    }
}

SdlTextures::~SdlTextures() {
    for (auto& [key, sized] : sized_) {
        if (sized.picture.texture != nullptr) {
            SDL_DestroyTexture(sized.picture.texture);
        }
        SDL_FreeSurface(sized.pixels);
    }
    for (auto& [name, picture] : loaded_) {
        if (picture.texture != nullptr && picture.texture != placeholder_ &&
            picture.texture != rounded_) {
            SDL_DestroyTexture(picture.texture);
        }
        SDL_FreeSurface(picture.surface);
    }
    SDL_DestroyTexture(rounded_);
    SDL_DestroyTexture(placeholder_);
}

SdlTextures::Picture& SdlTextures::load(const std::string& name) {
    if (auto it = loaded_.find(name); it != loaded_.end()) {
        return it->second;
    }
    const std::string path = directory_ + "/" + name + ".png";
    Picture picture;
    picture.surface = readPredecoded(directory_ + "/" + name + ".pix");
    int width = 0;
    int height = 0;
    int channels = 0;
    if (picture.surface != nullptr) {
        // read as it is kept
    } else if (stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4)) {
        // The bytes are R, G, B, A in memory; the copy is in the format the scaling expects.
        if (SDL_Surface* file = SDL_CreateRGBSurfaceWithFormatFrom(
                pixels, width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32)) {
            picture.surface = SDL_ConvertSurfaceFormat(file, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(file);
        }
        stbi_image_free(pixels);
    }
    if (picture.surface == nullptr) {
        Log::Warning("sprite '" + name + "' is missing (" + path + "), drawn as a box");
        picture.texture = placeholder_;
    } else {
        picture.visible = !isFullyTransparent(picture.surface);
    }
    return loaded_.emplace(name, picture).first->second;
}

SDL_Texture* SdlTextures::Get(const std::string& name) {
    // Made when first asked for: drawn by this code, most pictures never need one.
    Picture& picture = load(name);
    if (picture.texture == nullptr && picture.visible && picture.surface != nullptr) {
        picture.texture = SDL_CreateTextureFromSurface(renderer_, picture.surface);
        if (picture.texture != nullptr) {
            SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_BLEND);
        }
        picture.visible = picture.texture != nullptr;
    }
    return picture.texture;
}

bool SdlTextures::SizedPicture::Made(int w, int h) const {
    if (pixels != nullptr) {
        return width == w && height == h;
    }
    int tw = 0, th = 0;
    return texture != nullptr && SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) == 0 &&
           tw == w && th == h;
}

SdlTextures::SizedPicture SdlTextures::GetSizedPicture(const std::string& name, int width,
                                                       int height) {
    return sizedPicture(name, width, height, 0);
}

SdlTextures::SizedPicture SdlTextures::GetTurnedPicture(const std::string& name, int width,
                                                        int height, float degrees) {
    const long step = std::lround(degrees / 360.0f * kTurnSteps) % kTurnSteps;
    return sizedPicture(name, width, height, static_cast<int>(step < 0 ? step + kTurnSteps : step));
}

SdlTextures::SizedPicture SdlTextures::sizedPicture(const std::string& name, int width, int height,
                                                    int step) {
    const Picture& picture = load(name);
    // Enlarged pictures are made too: the software renderer's scaled blending costs many times
    // a plain copy. A size beyond any screen is left to the renderer.
    constexpr int kLargest = 4096;
    if (!picture.visible || picture.surface == nullptr || width <= 0 || height <= 0 ||
        width > kLargest || height > kLargest) {
        return {Get(name)};
    }
    SizeKey key{name, width, height, step};
    if (auto it = sized_.find(key); it != sized_.end()) {
        recent_.splice(recent_.begin(), recent_, it->second.age);
        it->second.lastFrame = frame_;
        return it->second.picture;
    }
    SDL_Surface* scaled = scaleSmoothly(picture.surface, width, height);
    if (scaled != nullptr && step != 0) {
        SDL_Surface* turned = turnedSurface(scaled, 360.0f * static_cast<float>(step) / kTurnSteps);
        SDL_FreeSurface(scaled);
        scaled = turned;
    }
    SizedPicture sized;
    long pixels = 0;
    if (scaled != nullptr) {
        pixels = static_cast<long>(scaled->w) * scaled->h;
        sized = opaqueCore(scaled);
        if (!keepPixels_) {
            sized.texture = SDL_CreateTextureFromSurface(renderer_, scaled);
        } else {
            // Premultiplied where they are; the surface is then kept as the picture.
            for (int y = 0; y < scaled->h; ++y) {
                auto* row = reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(scaled->pixels) +
                                                             static_cast<std::ptrdiff_t>(y) *
                                                                 scaled->pitch);
                Premultiply(row, row, scaled->w);
            }
            sized.pixels = static_cast<const std::uint32_t*>(scaled->pixels);
            sized.width = scaled->w;
            sized.height = scaled->h;
            sized.pitch = scaled->pitch / 4;
        }
    }
    SDL_Surface* keptPixels = sized.pixels != nullptr ? scaled : nullptr;
    if (keptPixels == nullptr) {
        SDL_FreeSurface(scaled);
    }
    if (sized.texture == nullptr && keptPixels == nullptr) {
        return {Get(name)};
    }
    if (sized.texture != nullptr) {
        SDL_SetTextureBlendMode(sized.texture, SDL_BLENDMODE_BLEND);
    }
    // Pop-ins and bounces pass through many sizes once; only the sizes in use stay, within a
    // budget of pixels so that a panel growing across the screen cannot fill the memory. The
    // count leaves room for the particles' many small turned pictures.
    constexpr std::size_t kKept = 4096;
    constexpr long kKeptPixels = 6L << 20;  // 24 MB
    while (!recent_.empty() && (sized_.size() >= kKept || sizedPixels_ + pixels > kKeptPixels)) {
        auto oldest = sized_.find(recent_.back());
        if (oldest->second.lastFrame == frame_) {
            break;  // drawn this frame: kept over the budget until the frame is done
        }
        if (oldest->second.picture.texture != nullptr) {
            SDL_DestroyTexture(oldest->second.picture.texture);
        }
        SDL_FreeSurface(oldest->second.pixels);
        sizedPixels_ -= oldest->second.area;
        sized_.erase(oldest);
        recent_.pop_back();
    }
    recent_.push_front(key);
    sizedPixels_ += pixels;
    sized_.emplace(std::move(key), Sized{sized, recent_.begin(), pixels, keptPixels, frame_});
    return sized;
}

}  // namespace platform
