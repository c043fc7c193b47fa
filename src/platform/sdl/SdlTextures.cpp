#include "platform/sdl/SdlTextures.h"

#include <SDL.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "platform/RoundedBox.h"
#include "platform/sdl/PictureSurfaces.h"
#include "platform/sdl/SoftBlend.h"

namespace platform {
namespace {

constexpr int kBoxSize = 64;
constexpr float kCornerRadius = 14;
constexpr int kTurnSteps = 64;
constexpr const char* kRoundedBoxName = "#rounded-box";

// Sizes beyond any screen are left to the renderer, so width and height fit in 13 bits each
// and the 64 turn steps in 6.
constexpr int kLargest = 4096;

std::uint64_t sizeKey(PictureId id, int width, int height, int step) {
    return std::uint64_t{id} << 32 | static_cast<std::uint64_t>(width) << 19 |
           static_cast<std::uint64_t>(height) << 6 | static_cast<std::uint64_t>(step);
}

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

}  // namespace

SdlTextures::SdlTextures(SDL_Renderer* renderer, std::string directory, bool keepPixels)
    : renderer_(renderer), directory_(std::move(directory)), keepPixels_(keepPixels) {}

SdlTextures::~SdlTextures() {
    for (Sized& sized : sized_) {
        if (sized.picture.texture != nullptr) {
            SDL_DestroyTexture(sized.picture.texture);
        }
        SDL_FreeSurface(sized.pixels);
    }
    for (Picture& picture : loaded_) {
        if (picture.texture != nullptr && picture.texture != placeholder_ &&
            picture.texture != rounded_) {
            SDL_DestroyTexture(picture.texture);
        }
        FreePicture(picture.surface);
        SDL_FreeSurface(picture.png);
    }
    if (rounded_ != nullptr) {
        SDL_DestroyTexture(rounded_);
    }
    if (placeholder_ != nullptr) {
        SDL_DestroyTexture(placeholder_);
    }
}

namespace {

// The PNG's pixels in the format the scaling expects; none when it cannot be read.
SDL_Surface* readPng(const std::string& path) {
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (pixels == nullptr) {
        return nullptr;
    }
    // The bytes are R, G, B, A in memory.
    SDL_Surface* surface = nullptr;
    if (SDL_Surface* file = SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, width * 4,
                                                               SDL_PIXELFORMAT_RGBA32)) {
        surface = SDL_ConvertSurfaceFormat(file, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(file);
    }
    stbi_image_free(pixels);
    return surface;
}

}  // namespace

PictureId SdlTextures::RoundedBoxId() {
    static const PictureId id = PictureIdOf(kRoundedBoxName);
    return id;
}

SdlTextures::Picture& SdlTextures::load(PictureId id) {
    if (id >= loaded_.size()) {
        loaded_.resize(std::max<std::size_t>(id + 1, PictureIdCount()));
    }
    Picture& picture = loaded_[id];
    if (picture.read || id == 0) {
        return picture;
    }
    picture.read = true;
    // The rounded box is made when first drawn: most start screens never draw one.
    if (id == RoundedBoxId()) {
        SDL_Surface* box = nullptr;
        rounded_ = makeRoundedBox(renderer_, false, &box);
        if (rounded_ != nullptr && box != nullptr) {
            picture = Picture{rounded_, box, true, true};
            return picture;
        }
        SDL_FreeSurface(box);
    }
    const std::string& name = PictureName(id);
    const std::string path = directory_ + "/" + name + ".png";
    picture.surface = ReadPredecoded(directory_ + "/" + name + ".pix");
    if (picture.surface == nullptr) {
        picture.surface = readPng(path);
        picture.pngTried = true;
    }
    if (picture.surface == nullptr) {
        Log::Warning("sprite '" + name + "' is missing (" + path + "), drawn as a box");
        if (placeholder_ == nullptr) {
            placeholder_ = makeRoundedBox(renderer_, true);
        }
        picture.texture = placeholder_;
    } else {
        picture.visible = !IsFullyTransparent(picture.surface);
    }
    return picture;
}

SDL_Surface* SdlTextures::largest(const std::string& name, Picture& picture) {
    if (!picture.pngTried) {
        picture.pngTried = true;
        const std::string path = directory_ + "/" + name + ".png";
        int width = 0, height = 0, channels = 0;
        // Only read when it has more pixels than the pre-decoded copy.
        if (stbi_info(path.c_str(), &width, &height, &channels) != 0 &&
            (width > picture.surface->w || height > picture.surface->h)) {
            picture.png = readPng(path);
        }
    }
    return picture.png != nullptr ? picture.png : picture.surface;
}

SDL_Texture* SdlTextures::Get(PictureId id) {
    // Made when first asked for: drawn by this code, most pictures never need one. The renderer
    // scales and turns it to any size, so it is made from the largest pixels there are.
    Picture& picture = load(id);
    if (picture.texture == nullptr && picture.visible && picture.surface != nullptr) {
        picture.texture =
            SDL_CreateTextureFromSurface(renderer_, largest(PictureName(id), picture));
        if (picture.texture != nullptr) {
            SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_BLEND);
        }
        picture.visible = picture.texture != nullptr;
    }
    return picture.texture;
}

bool SdlTextures::SizedPicture::Made(int w, int h) const {
    if (pixels != nullptr) {
        return canvasWidth == w && canvasHeight == h;
    }
    int tw = 0, th = 0;
    return texture != nullptr && SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) == 0 &&
           tw == w && th == h;
}

ConstPixelRows SdlTextures::SizedPicture::Whole() const {
    if (offsets != nullptr) {
        return {pixels - left, canvasWidth, canvasHeight, pitch, offsets - top};
    }
    return {pixels - left - static_cast<std::ptrdiff_t>(top) * pitch, canvasWidth, canvasHeight,
            pitch};
}

SdlTextures::SizedPicture SdlTextures::GetSizedPicture(PictureId id, int width, int height) {
    return sizedPicture(id, width, height, 0);
}

SdlTextures::SizedPicture SdlTextures::GetTurnedPicture(PictureId id, int width, int height,
                                                        float degrees) {
    return sizedPicture(id, width, height, TurnStep(degrees));
}

int SdlTextures::TurnStep(float degrees) {
    const long step = std::lround(degrees / 360.0f * kTurnSteps) % kTurnSteps;
    return static_cast<int>(step < 0 ? step + kTurnSteps : step);
}

bool SdlTextures::Keep(PictureId id, int width, int height) {
    const std::uint32_t at = sizedIndex_.Find(sizeKey(id, width, height, 0));
    if (at == KeyIndex::kNone) {
        return false;
    }
    sized_[at].lastFrame = frame_;
    return true;
}

SdlTextures::SizedPicture SdlTextures::sizedPicture(PictureId id, int width, int height, int step) {
    Picture& picture = load(id);
    // Enlarged pictures are made too: the software renderer's scaled blending costs many times
    // a plain copy. A size beyond any screen is left to the renderer.
    if (!picture.visible || picture.surface == nullptr || width <= 0 || height <= 0 ||
        width > kLargest || height > kLargest) {
        return {Get(id)};
    }
    const SizeKey key = sizeKey(id, width, height, step);
    // Most pictures are drawn at one size (every tile's top alike): the size last found for the
    // picture is tried before the table.
    if (id >= lastSized_.size()) {
        lastSized_.resize(id + 1, KeyIndex::kNone);
    }
    std::uint32_t at = lastSized_[id];
    if (at == KeyIndex::kNone || sized_[at].key != key) {
        at = sizedIndex_.Find(key);
    }
    if (at != KeyIndex::kNone) {
        lastSized_[id] = at;
        Sized& found = sized_[at];
        found.lastFrame = frame_;
        return found.picture;
    }
    const std::string& name = PictureName(id);
    auto& [mostWide, mostHigh] = largest_[name];
    mostWide = std::max(mostWide, width);
    mostHigh = std::max(mostHigh, height);
    // Made from the pre-decoded copy only when it is at least as large: scaled up from it the
    // picture would be blurrier than from the PNG.
    SDL_Surface* source = picture.surface;
    if (width > source->w || height > source->h) {
        source = largest(name, picture);
    }
    SizedPicture sized;
    long pixels = 0;
    // An upright picture drawn by this code keeps its equal rows once, premultiplied, each made
    // as it is first drawn.
    StretchedPicture rows;
    if (keepPixels_ && step == 0) {
        // The picture's pixels stay as long as its sized copies.
        rows = StretchSmoothly(source, width, height, true, true);
        pixels = rows.Words();
        const PixelRect core = rows.OpaqueCore();
        sized.opaqueX = core.x;
        sized.opaqueY = core.y;
        sized.opaqueWidth = core.w;
        sized.opaqueHeight = core.h;
        // Only the part that holds pixels is kept in view: a clear margin (a berry's, an
        // arrow's) is neither drawn nor drawn again where the picture was.
        PixelRect drawn = rows.DrawnBounds();
        if (drawn.Empty()) {
            drawn = {0, 0, width, height};
        }
        if (!core.Empty()) {
            sized.opaqueX -= drawn.x;
            sized.opaqueY -= drawn.y;
        }
        const ConstPixelRows view = rows.View();
        sized.pixels = view.pixels + drawn.x;
        sized.offsets = view.offsets + drawn.y;
        sized.left = drawn.x;
        sized.top = drawn.y;
        sized.canvasWidth = view.width;
        sized.canvasHeight = view.height;
        sized.width = drawn.w;
        sized.height = drawn.h;
        sized.pitch = view.width;
    }
    SDL_Surface* scaled = nullptr;
    if (keepPixels_ && step != 0) {
        // Turned from the upright picture at this size, which serves every turn of it.
        const SizedPicture upright = sizedPicture(id, width, height, 0);
        if (upright.rows != nullptr) {
            upright.rows->Make(0, upright.canvasHeight);  // every row is turned
        }
        if (upright.pixels != nullptr) {
            scaled = TurnedSurface(upright.Whole(), 360.0f * static_cast<float>(step) / kTurnSteps,
                                   true);
        }
    } else if (sized.pixels == nullptr) {
        scaled = ScaleSmoothly(source, width, height);
    }
    if (scaled != nullptr && step != 0 && !keepPixels_) {
        SDL_Surface* turned =
            TurnedSurface(scaled, 360.0f * static_cast<float>(step) / kTurnSteps, false);
        SDL_FreeSurface(scaled);
        scaled = turned;
    }
    if (scaled != nullptr) {
        pixels = static_cast<long>(scaled->w) * scaled->h;
        const PixelRect core = OpaqueCore(RowsOf(scaled));
        sized.opaqueX = core.x;
        sized.opaqueY = core.y;
        sized.opaqueWidth = core.w;
        sized.opaqueHeight = core.h;
        if (!keepPixels_) {
            sized.texture = SDL_CreateTextureFromSurface(renderer_, scaled);
            sized.width = sized.canvasWidth = scaled->w;
            sized.height = sized.canvasHeight = scaled->h;
        } else {
            // Premultiplied where they are (a turned one is made so); the surface is then kept
            // as the picture.
            for (int y = 0; y < scaled->h && step == 0; ++y) {
                auto* row = reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(scaled->pixels) +
                                                             static_cast<std::ptrdiff_t>(y) *
                                                                 scaled->pitch);
                Premultiply(row, row, scaled->w);
            }
            // A turned picture's canvas is clear around the picture (at its corners most of
            // all): only what holds pixels is kept in view, so it is drawn and drawn again over
            // that and no more.
            PixelRect drawn{0, 0, scaled->w, scaled->h};
            if (step != 0) {
                if (const PixelRect inked = DrawnBounds(RowsOf(scaled)); !inked.Empty()) {
                    drawn = inked;
                }
            }
            sized.pixels = static_cast<const std::uint32_t*>(scaled->pixels) +
                           static_cast<std::ptrdiff_t>(drawn.y) * (scaled->pitch / 4) + drawn.x;
            sized.left = drawn.x;
            sized.top = drawn.y;
            sized.canvasWidth = scaled->w;
            sized.canvasHeight = scaled->h;
            sized.width = drawn.w;
            sized.height = drawn.h;
            sized.pitch = scaled->pitch / 4;
            if (!core.Empty()) {
                sized.opaqueX -= drawn.x;
                sized.opaqueY -= drawn.y;
            }
        }
    }
    SDL_Surface* keptPixels = scaled != nullptr && sized.pixels != nullptr ? scaled : nullptr;
    if (keptPixels == nullptr) {
        SDL_FreeSurface(scaled);
    }
    if (sized.texture == nullptr && sized.pixels == nullptr) {
        return {Get(id)};
    }
    if (sized.texture != nullptr) {
        SDL_SetTextureBlendMode(sized.texture, SDL_BLENDMODE_BLEND);
    }
    // Pop-ins and bounces pass through many sizes once; only the sizes in use stay, within a
    // budget of pixels so that a panel growing across the screen cannot fill the memory. The
    // count leaves room for the particles' many small turned pictures. The same scene on a
    // screen of more pixels has pictures of more pixels: the budget is a dozen of its screens
    // (24 MB on a phone's), or one too small for the pictures of a large screen's turn would
    // make them again on every frame.
    constexpr std::size_t kKept = 4096;
    constexpr long kLeastKeptPixels = 6L << 20;
    constexpr long kScreensKept = 12;
    int screenWidth = 0, screenHeight = 0;
    if (SDL_GetRendererOutputSize(renderer_, &screenWidth, &screenHeight) != 0) {
        screenWidth = screenHeight = 0;
    }
    const long budget =
        std::max(kLeastKeptPixels, kScreensKept * screenWidth * static_cast<long>(screenHeight));
    auto over = [&](std::size_t count, long spare) {
        return sizedIndex_.Size() + count > kKept || sizedPixels_ + pixels + spare > budget;
    };
    if (over(1, 0)) {
        // The pictures drawn longest ago go, until an eighth of the count and the budget is free
        // again, so that the next pictures made do not look for the oldest each time. What
        // this frame drew stays, over the budget if need be, until the frame is done.
        letGo_.clear();
        for (std::uint32_t i = 0; i < sized_.size(); ++i) {
            if (sized_[i].key != 0 && sized_[i].lastFrame != frame_) {
                letGo_.push_back(i);
            }
        }
        std::stable_sort(letGo_.begin(), letGo_.end(), [&](std::uint32_t a, std::uint32_t b) {
            return sized_[a].lastFrame < sized_[b].lastFrame;
        });
        for (const std::uint32_t old : letGo_) {
            if (!over(kKept / 8, budget / 8)) {
                break;
            }
            Sized& oldest = sized_[old];
            if (oldest.picture.texture != nullptr) {
                SDL_DestroyTexture(oldest.picture.texture);
            }
            SDL_FreeSurface(oldest.pixels);
            sizedPixels_ -= oldest.area;
            sizedIndex_.Erase(oldest.key);
            oldest = Sized{};
            freeSized_.push_back(old);
        }
    }
    at = 0;
    if (!freeSized_.empty()) {
        at = freeSized_.back();
        freeSized_.pop_back();
    } else {
        at = static_cast<std::uint32_t>(sized_.size());
        sized_.emplace_back();
    }
    sizedPixels_ += pixels;
    ++made_;
    Sized& kept = sized_[at];
    kept = Sized{sized, key, pixels, keptPixels, frame_, std::move(rows)};
    sizedIndex_.Insert(key, at);
    if (kept.picture.pixels != nullptr && kept.picture.offsets != nullptr) {
        kept.picture.rows = &kept.rows;
    }
    return kept.picture;
}

}  // namespace platform
