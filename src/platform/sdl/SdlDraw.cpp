// Drawing a frame: the letter-box, then every drawer far to near; after the first frame only
// where something changed.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/DrawRules.h"
#include "platform/DrawerLook.h"
#include "platform/MaterialPieces.h"
#include "platform/MeshDrawer.h"
#include "platform/ParticleEmitter.h"
#include "platform/Scene.h"
#include "platform/SpriteDrawer.h"
#include "platform/TextLabel.h"
#include "platform/sdl/DrawPlaces.h"
#include "platform/sdl/FramePlan.h"
#include "platform/sdl/Quad.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlTexts.h"
#include "platform/sdl/SdlTextures.h"

namespace platform {
namespace {

SDL_Rect sdlRect(const PixelRect& r) {
    return {r.x, r.y, r.w, r.h};
}

}  // namespace

bool SdlBackend::prepareFrameTarget() {
    if (keepsFrame_) {
        return false;
    }
    if (options_.unkept == SdlOptions::Unkept::WholeOnScreen) {
        return true;  // nothing is kept: every frame is drawn whole
    }
    bool made = false;
    if (frame_ == nullptr || frameWidth_ != pixelWidth_ || frameHeight_ != pixelHeight_) {
        if (frame_ != nullptr) {
            SDL_DestroyTexture(frame_);
        }
        frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET,
                                   pixelWidth_, pixelHeight_);
        if (frame_ != nullptr) {
            // The frame replaces the screen's pixels: blending it would show what the screen
            // held before, which after a present is anything.
            SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
            // Copied pixel for pixel: nothing to filter.
            SDL_SetTextureScaleMode(frame_, SDL_ScaleModeNearest);
        }
        frameWidth_ = pixelWidth_;
        frameHeight_ = pixelHeight_;
        made = true;
    }
    if (frame_ != nullptr) {
        SDL_SetRenderTarget(renderer_, frame_);
    }
    return made;
}

void SdlBackend::Draw(const Scene& scene) {
    if (renderer_ == nullptr) {
        return;
    }
    // The camera as this frame's pixels see it, even when the window changed since BeginFrame.
    Camera camera = scene.camera;
    camera.screenWidth = static_cast<float>(pixelWidth_);
    camera.screenHeight = static_cast<float>(pixelHeight_);
    FramePlan& plan = *plan_;

    // A frame drawn whole looks at every drawer afresh.
    GatherDrawItems(scene, plan.items, mustRedraw_ || !drawn_);
    const std::size_t count = plan.items.size();
    plan.looks.resize(count);
    const Fingerprint screen = ScreenLook(pixelWidth_, pixelHeight_, camera);
    const Camera::Viewport view = camera.View();
    Fingerprint frame = screen;
    for (std::size_t i = 0; i < count; ++i) {
        plan.looks[i] = {LookOf(plan.items[i]),
                         {},
                         false,
                         reinterpret_cast<std::uintptr_t>(plan.items[i].component)};
        frame.Add(plan.looks[i].look);
    }
    lastFrameChanged_ = mustRedraw_ || !drawn_ || frame.Value() != lastFingerprint_;
    if (!lastFrameChanged_) {
        return;  // the frame on screen is already this one
    }
    lastFingerprint_ = frame.Value();
    const bool newTarget = prepareFrameTarget() ||
                           (!keepsFrame_ && options_.unkept != SdlOptions::Unkept::PartInTexture);
    textures_->NewFrame();
    direct_ = directPixels();

    view_ = {static_cast<int>(view.x + 0.5f),
             static_cast<int>(static_cast<float>(pixelHeight_) - view.y - view.height + 0.5f),
             static_cast<int>(view.width + 0.5f), static_cast<int>(view.height + 0.5f)};
    // Where everything lands is known before anything is drawn; what lies wholly outside the
    // view (a panel slid away) is neither loaded nor drawn. Planned near to far, so that what
    // a large opaque picture hides (the board under the start screen) is not either.
    planFrame(camera, drawn_ && !mustRedraw_ && !newTarget && screen.Value() == plan.screenLook);
    camera_ = &camera;
    shownMade_ = false;  // worked out as the first region is drawn
    const bool whole = mustRedraw_ || !drawn_ || newTarget || screen.Value() != plan.screenLook ||
                       !PlanRedraw(plan.onScreen, plan.looks, view_, plan.regions);
    mustRedraw_ = false;
    if (whole) {
        drawWhole();
        lastRedrawnShare_ = 1;
    } else {
        long area = 0;
        for (const PixelRect& region : plan.regions) {
            drawRegion(region);
            area += region.Area();
        }
        lastRedrawnShare_ =
            view_.Area() > 0 ? static_cast<float>(area) / static_cast<float>(view_.Area()) : 0;
    }
    camera_ = nullptr;
    keepOnScreen();
    plan.screenLook = screen.Value();

    SDL_RenderSetClipRect(renderer_, nullptr);
    texts_->EndFrame();
    present(whole);
    drawn_ = true;
}

void SdlBackend::fill(const PixelRect& area, Rgb color) {
    // SDL's own fill streams past the cache, which on many machines is several times slower
    // than plain stores, and leaves the pixels that are blended next out of the cache.
    if (direct_.pixels != nullptr) {
        SDL_RenderFlush(renderer_);  // what was asked before goes under it
        FillPixels(
            direct_, area,
            0xFF000000u | std::uint32_t{color.r} << 16 | std::uint32_t{color.g} << 8 | color.b);
        return;
    }
    const PixelRect r = area.Intersection({0, 0, pixelWidth_, pixelHeight_});
    if (!r.Empty()) {
        const SDL_Rect rect = sdlRect(r);
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, 255);
        SDL_RenderFillRect(renderer_, &rect);
    }
}

void SdlBackend::drawWhole() {
    // Every pixel is filled once: the bars around the view, then the view as a region.
    SDL_RenderSetClipRect(renderer_, nullptr);
    const int right = view_.Right();
    const int bottom = view_.Bottom();
    const PixelRect bars[] = {{0, 0, view_.x, pixelHeight_},
                              {right, 0, pixelWidth_ - right, pixelHeight_},
                              {view_.x, 0, view_.w, view_.y},
                              {view_.x, bottom, view_.w, pixelHeight_ - bottom}};
    for (const PixelRect& bar : bars) {
        fill(bar, kLetterBox);
    }
    // The world outside the view stays out of the bars, so every screen shows the same board.
    drawRegion(view_);
}

void SdlBackend::drawRegion(const PixelRect& region) {
    // The region is drawn as the whole frame would draw it: background first, then every
    // drawer that reaches into it, far to near, each cut to the region. The cut comes first:
    // SDL's own fill keeps to the last region's.
    const SDL_Rect clip = sdlRect(region);
    SDL_RenderSetClipRect(renderer_, &clip);
    const FramePlan& plan = *plan_;
    // What lies under the solid middle of a nearer picture (a tile's body, under its top) is
    // neither filled nor drawn: that picture's pixels replace it.
    constexpr long kLeastCover = 256;
    // A small picture costs less to draw whole than to cut around what covers it.
    constexpr long kLeastCut = 1024;
    if (!shownMade_) {
        // Once a frame: what shows, with its place and solid middle, side by side, so that
        // each region goes through them quickly.
        shown_.clear();
        for (std::size_t i = 0; i < plan.items.size(); ++i) {
            if (!plan.plans[i].bounds.Empty()) {
                shown_.push_back(
                    {plan.plans[i].bounds, opaqueCore(plan.items[i], plan.plans[i]), i});
            }
        }
        markBands();
        shownMade_ = true;
    }
    shownIn(region);
    covers_.clear();
    coverOf_.clear();
    for (const std::uint32_t s : inRegion_) {
        const PixelRect core = shown_[s].core.Intersection(region);
        if (core.Area() >= kLeastCover) {
            covers_.push_back(core);
            coverOf_.push_back(s);
        }
    }
    const PixelRect* coversEnd = covers_.data() + covers_.size();
    for (const PixelRect& part : uncovered_.Parts(region, covers_.data(), coversEnd)) {
        clip_ = part;
        fill(part, kBackground);
    }
    std::size_t nearer = 0;  // the first cover of a drawer nearer than this one
    for (const std::uint32_t s : inRegion_) {
        const std::size_t i = shown_[s].index;
        const ItemPlan& item = plan.plans[i];
        while (nearer < coverOf_.size() && coverOf_[nearer] <= s) {
            ++nearer;
        }
        const PixelRect area = shown_[s].bounds.Intersection(region);
        if (nearer == covers_.size() || area.Area() < kLeastCut ||
            !laidByThisCode(plan.items[i], item)) {
            // SDL's drawing keeps to the region only.
            clip_ = region;
            drawItem(plan.items[i], item, *camera_);
            continue;
        }
        for (const PixelRect& part : uncovered_.Parts(area, covers_.data() + nearer, coversEnd)) {
            clip_ = part;
            drawItem(plan.items[i], item, *camera_);
        }
    }
    clip_ = region;
}

void SdlBackend::markBands() {
    // About thirty bands down the view; what lies above or below it falls in the first or last.
    constexpr int kBands = 32;
    bandTop_ = view_.y;
    bandHeight_ = std::max(1, (view_.h + kBands - 1) / kBands);
    bands_ = std::max(1, (view_.h + bandHeight_ - 1) / bandHeight_);
    const std::size_t words = (shown_.size() + 63) / 64;
    bandBits_.assign(static_cast<std::size_t>(bands_) * words, 0);
    reaching_.resize(words);
    for (std::size_t s = 0; s < shown_.size(); ++s) {
        const int first = bandOf(shown_[s].bounds.y);
        const int last = bandOf(shown_[s].bounds.Bottom() - 1);
        for (int band = first; band <= last; ++band) {
            bandBits_[static_cast<std::size_t>(band) * words + s / 64] |= std::uint64_t{1}
                                                                          << (s % 64);
        }
    }
}

int SdlBackend::bandOf(int y) const {
    return std::clamp((y - bandTop_) / bandHeight_, 0, bands_ - 1);
}

void SdlBackend::shownIn(const PixelRect& region) {
    const std::size_t words = reaching_.size();
    std::fill(reaching_.begin(), reaching_.end(), 0);
    const int last = bandOf(region.Bottom() - 1);
    for (int band = bandOf(region.y); band <= last; ++band) {
        const std::uint64_t* bits = bandBits_.data() + static_cast<std::size_t>(band) * words;
        for (std::size_t w = 0; w < words; ++w) {
            reaching_[w] |= bits[w];
        }
    }
    inRegion_.clear();
    for (std::size_t w = 0; w < words; ++w) {
        for (std::uint64_t bits = reaching_[w]; bits != 0; bits &= bits - 1) {
            const std::size_t s = w * 64 + static_cast<std::size_t>(__builtin_ctzll(bits));
            if (shown_[s].bounds.Overlaps(region)) {
                inRegion_.push_back(static_cast<std::uint32_t>(s));
            }
        }
    }
}

bool SdlBackend::laidByThisCode(const DrawItem& item, const ItemPlan& plan) const {
    if (direct_.pixels == nullptr || !plan.copy) {
        return false;
    }
    switch (item.kind) {
        case DrawItem::Kind::Sprite:
        case DrawItem::Kind::Text:
            return plan.picture.pixels != nullptr;
        default:
            return false;
    }
}

PixelRect SdlBackend::opaqueCore(const DrawItem& item, const ItemPlan& plan) const {
    if (item.kind != DrawItem::Kind::Sprite || !laidByThisCode(item, plan) ||
        TintBytes(static_cast<const SpriteDrawer&>(*item.component).color).a != 255) {
        return {};
    }
    return {plan.x + plan.picture.opaqueX, plan.y + plan.picture.opaqueY, plan.picture.opaqueWidth,
            plan.picture.opaqueHeight};
}

void SdlBackend::drawItem(const DrawItem& item, const ItemPlan& plan, const Camera& camera) {
    const SceneObject& object = item.component->gameObject();
    switch (item.kind) {
        case DrawItem::Kind::None:
            break;
        case DrawItem::Kind::Sprite: {
            const auto& drawer = static_cast<const SpriteDrawer&>(*item.component);
            if (plan.copy) {
                copyPicture(plan.picture, plan.x, plan.y, plan.bounds.w, plan.bounds.h,
                            drawer.color);
                break;
            }
            DrawQuad(renderer_, plan.texture, nullptr, Centred(drawer.size), PlacementOf(object),
                     camera, pixelHeight_, drawer.color);
            break;
        }
        case DrawItem::Kind::Text: {
            const auto& label = static_cast<const TextLabel&>(*item.component);
            const SdlTexts::Rendered& text = *plan.text;
            if (plan.copy) {
                copyPicture(plan.picture, plan.x, plan.y, plan.bounds.w, plan.bounds.h,
                            label.color);
                break;
            }
            const TextBox box = LabelBox(label, text.width, text.height, text.lineHeight);
            DrawQuad(renderer_, plan.picture.texture, nullptr,
                     {box.left, box.bottom, box.right, box.top}, PlacementOf(object), camera,
                     pixelHeight_, label.color);
            break;
        }
        case DrawItem::Kind::Mesh:
            drawMesh(static_cast<const MeshDrawer&>(*item.component), plan.texture, camera);
            break;
        case DrawItem::Kind::Particles: {
            const auto& emitter = static_cast<const ParticleEmitter&>(*item.component);
            const std::vector<ParticleEmitter::Particle>& particles = emitter.Particles();
            for (std::size_t k = 0; k < particles.size(); ++k) {
                const ParticleEmitter::Particle& p = particles[k];
                const Color tint = ParticleTint(emitter.color, p);
                // Each particle was planned as a piece of its own: those that miss the place
                // drawn now are passed over.
                const PixelRect& target = plan_->particleBounds[plan.firstParticle + k];
                if (tint.a <= 0 || !target.Overlaps(clip_)) {
                    continue;
                }
                const SdlTextures::SizedPicture& turned =
                    plan_->particlePictures[plan.firstParticle + k];
                if (turned.texture != nullptr || turned.pixels != nullptr) {
                    copyPicture(turned, target.x, target.y, target.w, target.h, tint);
                    continue;
                }
                DrawQuad(renderer_, plan.texture, nullptr, Centred({p.size, p.size}),
                         PlacementOf(p), camera, pixelHeight_, tint);
            }
            break;
        }
    }
}

PixelRows SdlBackend::directPixels() {
    // Only the software renderer's window surface, in the layout the pictures are kept in.
    SDL_Surface* surface = keepsFrame_ ? SDL_GetWindowSurface(window_) : nullptr;
    if (surface == nullptr || SDL_MUSTLOCK(surface) || surface->format->BytesPerPixel != 4 ||
        (surface->format->format != SDL_PIXELFORMAT_RGB888 &&
         surface->format->format != SDL_PIXELFORMAT_ARGB8888)) {
        return {};
    }
    return {static_cast<std::uint32_t*>(surface->pixels), surface->w, surface->h,
            surface->pitch / 4};
}

void SdlBackend::copyPicture(const SdlTextures::SizedPicture& picture, int x, int y, int width,
                             int height, Color tint) {
    if (direct_.pixels != nullptr && picture.pixels != nullptr && picture.width == width &&
        picture.height == height) {
        SDL_RenderFlush(renderer_);  // what was asked before goes under it
        if (picture.rows != nullptr) {
            // The rows drawn here, counted on the whole picture.
            picture.rows->Make(clip_.y - y + picture.top, clip_.Bottom() - y + picture.top);
        }
        BlendPicture(direct_, clip_,
                     {picture.pixels, width, height, picture.pitch, picture.offsets}, x, y,
                     TintBytes(tint),
                     {picture.opaqueX, picture.opaqueY, picture.opaqueWidth, picture.opaqueHeight});
        return;
    }
    if (picture.texture == nullptr) {
        return;  // kept as pixels only, for a frame this code draws on itself
    }
    SetTint(picture.texture, tint);
    copyUpright(picture, x, y, width, height, tint.a >= 1);
}

void SdlBackend::copyUpright(const SdlTextures::SizedPicture& picture, int x, int y, int width,
                             int height, bool opaqueTint) {
    // The picture's pixels may be a part of its texture, from (left, top) on it.
    const SDL_Rect whole{picture.left, picture.top, width, height};
    const SDL_Rect core{picture.opaqueX, picture.opaqueY, picture.opaqueWidth,
                        picture.opaqueHeight};
    // Worth splitting only when most of the picture is solid.
    if (!opaqueTint || core.w * core.h * 2 < width * height) {
        const SDL_Rect target{x, y, width, height};
        SDL_RenderCopy(renderer_, picture.texture, &whole, &target);
        return;
    }
    auto copy = [&](SDL_Rect part) {
        if (part.w > 0 && part.h > 0) {
            const SDL_Rect source{picture.left + part.x, picture.top + part.y, part.w, part.h};
            const SDL_Rect target{x + part.x, y + part.y, part.w, part.h};
            SDL_RenderCopy(renderer_, picture.texture, &source, &target);
        }
    };
    // The solid middle is copied as it is; only the edges around it are blended.
    SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_NONE);
    copy(core);
    SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_BLEND);
    copy({0, 0, width, core.y});
    copy({0, core.y + core.h, width, height - core.y - core.h});
    copy({0, core.y, core.x, core.h});
    copy({core.x + core.w, core.y, width - core.x - core.w, core.h});
}

void SdlBackend::drawMesh(const MeshDrawer& mesh, SDL_Texture* picture, const Camera& camera) {
    const Placement placement = PlacementOf(mesh.gameObject());
    const TextureSize size = SizeOf(picture);
    for (const MaterialPiece& piece : MaterialPieces(mesh)) {
        const LocalRect rect{piece.left, piece.bottom, piece.right, piece.top};
        if (piece.roundedBox) {
            DrawQuad(renderer_, textures_->RoundedBox(), nullptr, rect, placement, camera,
                     pixelHeight_, piece.tint);
            continue;
        }
        auto pixel = [](float fraction, int length) {
            return static_cast<int>(fraction * static_cast<float>(length) + 0.5f);
        };
        const int x0 = pixel(piece.u0, size.width), x1 = pixel(piece.u1, size.width);
        const int y0 = pixel(piece.v0, size.height), y1 = pixel(piece.v1, size.height);
        const SDL_Rect source{x0, y0, x1 - x0, y1 - y0};
        DrawQuad(renderer_, picture, &source, rect, placement, camera, pixelHeight_, piece.tint);
    }
}

}  // namespace platform
