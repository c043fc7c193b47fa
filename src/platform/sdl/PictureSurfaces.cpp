#include "platform/sdl/PictureSurfaces.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/Log.h"

namespace platform {

SDL_Surface* TurnedSurface(SDL_Surface* source, float degrees) {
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

SDL_Surface* ReadPredecoded(const std::string& path) {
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

bool IsFullyTransparent(SDL_Surface* surface) {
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

SDL_Surface* ScaleSmoothly(SDL_Surface* source, int width, int height) {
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

PixelRect OpaqueCore(SDL_Surface* surface) {
    PixelRect core;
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
            core = {left, top, right - left + 1, bottom - top + 1};
        }
    }
    return core;
}

}  // namespace platform
