// Drawing a frame: the letter-box, then every drawer far to near.
#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/DrawRules.h"
#include "platform/MaterialPieces.h"
#include "platform/MeshDrawer.h"
#include "platform/ParticleEmitter.h"
#include "platform/Scene.h"
#include "platform/SpriteDrawer.h"
#include "platform/TextLabel.h"
#include "platform/sdl/Quad.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlSound.h"
#include "platform/sdl/SdlTexts.h"
#include "platform/sdl/SdlTextures.h"

namespace platform {
namespace {

Placement placementOf(const SceneObject& object) {
    return {object.worldPosition(), object.worldScale(), object.worldRotation()};
}

LocalRect centred(Vec2 size) {
    return {-size.x / 2, -size.y / 2, size.x / 2, size.y / 2};
}

struct TextureSize {
    int width = 0;
    int height = 0;
};

TextureSize sizeOf(SDL_Texture* texture) {
    TextureSize size;
    if (texture != nullptr) {
        SDL_QueryTexture(texture, nullptr, nullptr, &size.width, &size.height);
    }
    return size;
}

// Mixes everything that decides how the drawers look into one number.
class Fingerprint {
public:
    void Add(float v) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        Add(static_cast<std::uint64_t>(bits));
    }
    void Add(std::uint64_t v) { hash_ = (hash_ ^ v) * 0x100000001B3ull; }
    void Add(const std::string& text) {
        Add(static_cast<std::uint64_t>(text.size()));
        for (char c : text) {
            Add(static_cast<std::uint64_t>(static_cast<unsigned char>(c)));
        }
    }
    // Places and sizes count to a small fraction of a pixel: an easing that creeps on in its
    // last bits changes no pixel and keeps no still screen awake.
    void AddPlace(float v) { Add(static_cast<std::uint64_t>(std::llround(v * 4096.0f))); }
    void Add(Vec3 v) {
        AddPlace(v.x);
        AddPlace(v.y);
        AddPlace(v.z);
    }
    void Add(Color c) {
        Add(c.r);
        Add(c.g);
        Add(c.b);
        Add(c.a);
    }
    [[nodiscard]] std::uint64_t Value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xCBF29CE484222325ull;
};

std::uint64_t fingerprintOf(const std::vector<DrawItem>& items, const Camera& camera) {
    Fingerprint f;
    f.Add(camera.screenWidth);
    f.Add(camera.screenHeight);
    for (const DrawItem& item : items) {
        const SceneObject& object = item.component->gameObject();
        f.Add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(item.component)));
        f.Add(object.worldPosition());
        f.Add(object.worldScale());
        f.AddPlace(object.worldRotation());
        switch (item.kind) {
            case DrawItem::Kind::Sprite: {
                const auto& drawer = static_cast<const SpriteDrawer&>(*item.component);
                f.Add(drawer.sprite.name);
                f.Add(drawer.color);
                f.AddPlace(drawer.size.x);
                f.AddPlace(drawer.size.y);
                break;
            }
            case DrawItem::Kind::Text: {
                const auto& label = static_cast<const TextLabel&>(*item.component);
                f.Add(label.text);
                f.Add(label.color);
                f.Add(label.fontSize);
                break;
            }
            case DrawItem::Kind::Mesh: {
                const auto& mesh = static_cast<const MeshDrawer&>(*item.component);
                f.Add(mesh.sprite.name);
                f.Add(mesh.GetColor());
                f.Add(mesh.GetFloat("_LerpFill"));
                f.Add(mesh.GetFloat("_LerpCharge"));
                f.Add(mesh.GetFloat("_Load"));
                break;
            }
            case DrawItem::Kind::Particles: {
                const auto& emitter = static_cast<const ParticleEmitter&>(*item.component);
                f.Add(static_cast<std::uint64_t>(emitter.Particles().size()));
                for (const auto& p : emitter.Particles()) {
                    f.Add(p.position);
                    f.Add(p.age);
                }
                break;
            }
        }
    }
    return f.Value();
}

template <class Rect>
bool outsideView(float x, float y, float width, float height, const Rect& view) {
    const float cx = x + width / 2;
    const float cy = y + height / 2;
    const float reach = std::sqrt(width * width + height * height) / 2;
    return cx + reach < static_cast<float>(view.x) ||
           cx - reach > static_cast<float>(view.x + view.w) ||
           cy + reach < static_cast<float>(view.y) ||
           cy - reach > static_cast<float>(view.y + view.h);
}

}  // namespace

void SdlBackend::prepareFrameTarget() {
    if (keepsFrame_) {
        return;
    }
    if (frame_ == nullptr || frameWidth_ != pixelWidth_ || frameHeight_ != pixelHeight_) {
        if (frame_ != nullptr) {
            SDL_DestroyTexture(frame_);
        }
        frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET,
                                   pixelWidth_, pixelHeight_);
        frameWidth_ = pixelWidth_;
        frameHeight_ = pixelHeight_;
    }
    if (frame_ != nullptr) {
        SDL_SetRenderTarget(renderer_, frame_);
    }
}

void SdlBackend::Draw(const Scene& scene) {
    if (renderer_ == nullptr) {
        return;
    }
    // The camera as this frame's pixels see it, even when the window changed since BeginFrame.
    Camera camera = scene.camera;
    camera.screenWidth = static_cast<float>(pixelWidth_);
    camera.screenHeight = static_cast<float>(pixelHeight_);

    GatherDrawItems(scene, items_);
    const std::uint64_t fingerprint = fingerprintOf(items_, camera);
    lastFrameChanged_ = mustRedraw_ || !drawn_ || fingerprint != lastFingerprint_;
    if (!lastFrameChanged_) {
        return;  // the frame on screen is already this one
    }
    lastFingerprint_ = fingerprint;
    mustRedraw_ = false;
    prepareFrameTarget();

    const Camera::Viewport view = camera.View();
    const SDL_Rect viewRect{
        static_cast<int>(view.x + 0.5f),
        static_cast<int>(static_cast<float>(pixelHeight_) - view.y - view.height + 0.5f),
        static_cast<int>(view.width + 0.5f), static_cast<int>(view.height + 0.5f)};
    // Every pixel is filled once: the background, then the bars around the view.
    SDL_SetRenderDrawColor(renderer_, kBackground.r, kBackground.g, kBackground.b, 255);
    SDL_RenderClear(renderer_);
    const int right = viewRect.x + viewRect.w;
    const int bottom = viewRect.y + viewRect.h;
    const SDL_Rect bars[] = {{0, 0, viewRect.x, pixelHeight_},
                             {right, 0, pixelWidth_ - right, pixelHeight_},
                             {0, 0, pixelWidth_, viewRect.y},
                             {0, bottom, pixelWidth_, pixelHeight_ - bottom}};
    SDL_SetRenderDrawColor(renderer_, kLetterBox.r, kLetterBox.g, kLetterBox.b, 255);
    for (const SDL_Rect& bar : bars) {
        if (bar.w > 0 && bar.h > 0) {
            SDL_RenderFillRect(renderer_, &bar);
        }
    }
    // The world outside the view stays out of the bars, so every screen shows the same board.
    SDL_RenderSetClipRect(renderer_, &viewRect);
    view_ = {viewRect.x, viewRect.y, viewRect.w, viewRect.h};

    for (const DrawItem& item : items_) {
        drawItem(item, camera);
    }

    SDL_RenderSetClipRect(renderer_, nullptr);
    texts_->EndFrame();
    if (frame_ != nullptr) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
    }
    SDL_RenderPresent(renderer_);
    drawn_ = true;
    if (sound_ != nullptr) {
        sound_->StartReading();  // the music, now that there is something to look at
    }
}

void SdlBackend::drawItem(const DrawItem& item, const Camera& camera) {
    const SceneObject& object = item.component->gameObject();
    switch (item.kind) {
        case DrawItem::Kind::Sprite: {
            const auto& drawer = static_cast<const SpriteDrawer&>(*item.component);
            if (!drawer.sprite.IsSet() || drawer.color.a <= 0) {
                break;
            }
            const Placement placement = placementOf(object);
            const LocalRect rect = centred(drawer.size);
            float x = 0, y = 0, width = 0, height = 0;
            const bool placed =
                QuadTarget(rect, placement, camera, pixelHeight_, x, y, width, height);
            // A sprite wholly outside the view (a panel slid away) is neither loaded nor drawn;
            // the rectangle's diagonal covers it in any rotation.
            if (placed && outsideView(x, y, width, height, view_)) {
                break;
            }
            if (placed && IsUpright(placement)) {
                // An upright sprite is copied from a picture made at its size on screen.
                const int w = static_cast<int>(std::lround(width));
                const int h = static_cast<int>(std::lround(height));
                const SdlTextures::SizedPicture sized =
                    textures_->GetSizedPicture(drawer.sprite.name, w, h);
                int tw = 0, th = 0;
                if (sized.texture != nullptr &&
                    SDL_QueryTexture(sized.texture, nullptr, nullptr, &tw, &th) == 0 && tw == w &&
                    th == h) {
                    SetTint(sized.texture, drawer.color);
                    copyUpright(sized, static_cast<int>(std::lround(x)),
                                static_cast<int>(std::lround(y)), w, h, drawer.color.a >= 1);
                    break;
                }
            }
            DrawQuad(renderer_, textures_->Get(drawer.sprite.name), nullptr, rect, placement,
                     camera, pixelHeight_, drawer.color);
            break;
        }
        case DrawItem::Kind::Text: {
            const auto& label = static_cast<const TextLabel&>(*item.component);
            const Placement placement = placementOf(object);
            const float lineHeight =
                label.fontSize * std::fabs(placement.scale.y) * PixelsPerUnit(camera);
            const SdlTexts::Rendered* text =
                texts_->Get(label.text, lineHeight, label.bold, label.align);
            if (text == nullptr || text->lineHeight <= 0) {
                break;
            }
            const TextBox box = LabelBox(label, text->width, text->height, text->lineHeight);
            DrawQuad(renderer_, text->texture, nullptr, {box.left, box.bottom, box.right, box.top},
                     placement, camera, pixelHeight_, label.color);
            break;
        }
        case DrawItem::Kind::Mesh:
            drawMesh(static_cast<const MeshDrawer&>(*item.component), camera);
            break;
        case DrawItem::Kind::Particles: {
            const auto& emitter = static_cast<const ParticleEmitter&>(*item.component);
            SDL_Texture* texture = emitter.sprite.IsSet() ? textures_->Get(emitter.sprite.name)
                                                          : textures_->RoundedBox();
            for (const ParticleEmitter::Particle& p : emitter.Particles()) {
                const Color tint = ParticleTint(emitter.color, p);
                DrawQuad(renderer_, texture, nullptr, centred({p.size, p.size}),
                         {p.position, {1, 1, 1}, p.rotation}, camera, pixelHeight_, tint);
            }
            break;
        }
    }
}

void SdlBackend::copyUpright(const SdlTextures::SizedPicture& picture, int x, int y, int width,
                             int height, bool opaqueTint) {
    const SDL_Rect whole{0, 0, width, height};
    const SDL_Rect core{picture.opaqueX, picture.opaqueY, picture.opaqueWidth,
                        picture.opaqueHeight};
    // Worth splitting only when most of the picture is solid.
    if (!opaqueTint || core.w * core.h * 2 < width * height) {
        const SDL_Rect target{x, y, width, height};
        SDL_RenderCopy(renderer_, picture.texture, &whole, &target);
        return;
    }
    auto copy = [&](SDL_Rect source) {
        if (source.w > 0 && source.h > 0) {
            const SDL_Rect target{x + source.x, y + source.y, source.w, source.h};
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

void SdlBackend::drawMesh(const MeshDrawer& mesh, const Camera& camera) {
    const Placement placement = placementOf(mesh.gameObject());
    SDL_Texture* picture = mesh.sprite.IsSet() ? textures_->Get(mesh.sprite.name) : nullptr;
    const TextureSize size = sizeOf(picture);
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
