// Drawing a frame: the letter-box, then every drawer far to near.
#include <emscripten/emscripten.h>

#include <cmath>

#include "platform/DrawRules.h"
#include "platform/DrawerLook.h"
#include "platform/MaterialPieces.h"
#include "platform/MeshDrawer.h"
#include "platform/ParticleEmitter.h"
#include "platform/Scene.h"
#include "platform/SpriteDrawer.h"
#include "platform/TextLabel.h"
#include "platform/web/GlRenderer.h"
#include "platform/web/WebBackend.h"
#include "platform/web/WebSound.h"
#include "platform/web/WebTexts.h"
#include "platform/web/WebTextures.h"

namespace platform {
namespace {

// The page shows the game in place of its loading screen, and the time is marked for whoever
// measures it.
// clang-format off
EM_JS(void, berrykeep_first_frame_drawn, (), {
    performance.mark("berrykeep-first-frame");
    if (typeof window.berrykeepFirstFrame === "function") {
        window.berrykeepFirstFrame();
    }
});
// clang-format on

// A rectangle in an object's own units, y up, about the object's origin.
struct Rect {
    float left, bottom, right, top;
};

Rect centred(Vec2 size) {
    return {-size.x / 2, -size.y / 2, size.x / 2, size.y / 2};
}

// The rectangle's corners go through the object's scale (a negative one flips the picture with
// them), its rotation about z and its position, then through the camera onto the screen.
ScreenQuad place(const Rect& rect, Vec3 position, Vec3 scale, float rotation,
                 const Camera& camera) {
    const float radians = rotation * 3.14159265358979f / 180.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const Vec2 local[4] = {{rect.left, rect.bottom},
                           {rect.right, rect.bottom},
                           {rect.right, rect.top},
                           {rect.left, rect.top}};
    ScreenQuad quad;
    for (int i = 0; i < 4; ++i) {
        const float x = local[i].x * scale.x;
        const float y = local[i].y * scale.y;
        const Vec3 screen =
            camera.WorldToScreen({position.x + x * c - y * s, position.y + x * s + y * c, 0});
        quad.corners[i] = {screen.x, screen.y};
    }
    return quad;
}

ScreenQuad place(const Rect& rect, const SceneObject& object, const Camera& camera) {
    return place(rect, object.worldPosition(), object.worldScale(), object.worldRotation(), camera);
}

float pixelsPerUnit(const Camera& camera) {
    return camera.orthographicSize > 0 ? camera.View().height / (2 * camera.orthographicSize) : 0;
}

}  // namespace

void WebBackend::Draw(const Scene& scene) {
    lastFrameChanged_ = false;
    if (!IsOpen()) {
        return;  // no WebGL, or the context is lost until the browser gives it back
    }
    // The camera as this frame's pixels see it, even when the canvas changed since BeginFrame.
    Camera camera = scene.camera;
    camera.screenWidth = static_cast<float>(pixelWidth_);
    camera.screenHeight = static_cast<float>(pixelHeight_);
    if (texts_->FontGeneration() == 0) {
        // The font is a moment away: the first frame waits for it rather than showing no texts,
        // and the page keeps asking for frames meanwhile.
        lastFrameChanged_ = true;
        return;
    }
    GatherDrawItems(scene, items_);
    // A frame that would look like the one on the canvas is not drawn: the canvas keeps it.
    Fingerprint look = ScreenLook(pixelWidth_, pixelHeight_, camera);
    look.Add(static_cast<std::uint64_t>(texts_->FontGeneration()));
    for (const DrawItem& item : items_) {
        look.Add(LookOf(item));
    }
    if (!mustRedraw_ && look.Value() == lastLook_) {
        return;
    }
    if (!picturesReady()) {
        // The browser is still decoding a picture this frame shows: the canvas keeps the frame
        // before (or stays hidden behind the loading screen), and the next frame looks again.
        lastFrameChanged_ = true;
        return;
    }
    lastLook_ = look.Value();
    mustRedraw_ = false;
    lastFrameChanged_ = true;
    renderer_->BeginFrame(pixelWidth_, pixelHeight_, camera.View(), kBackground, kLetterBox);
    for (const DrawItem& item : items_) {
        drawItem(item, camera);
    }
    renderer_->EndFrame();
    texts_->EndFrame();
    if (++drawnFrames_ == 1) {
        berrykeep_first_frame_drawn();
        sound_->FirstFrameDrawn();
        textures_->DecodeTheRest();
    }
}

bool WebBackend::picturesReady() {
    // Every picture is asked for, so that all of a frame's decodes start at once.
    bool ready = true;
    for (const DrawItem& item : items_) {
        const Sprite* sprite = nullptr;
        switch (item.kind) {
            case DrawItem::Kind::Sprite:
                sprite = &static_cast<const SpriteDrawer&>(*item.component).sprite;
                break;
            case DrawItem::Kind::Particles:
                sprite = &static_cast<const ParticleEmitter&>(*item.component).sprite;
                break;
            case DrawItem::Kind::Mesh:
                sprite = &static_cast<const MeshDrawer&>(*item.component).sprite;
                break;
            default:
                break;  // texts have no picture
        }
        if (sprite != nullptr && sprite->IsSet() && !textures_->Ready(sprite->name)) {
            ready = false;
        }
    }
    return ready;
}

void WebBackend::drawItem(const DrawItem& item, const Camera& camera) {
    const SceneObject& object = item.component->gameObject();
    switch (item.kind) {
        case DrawItem::Kind::Sprite: {
            const auto& drawer = static_cast<const SpriteDrawer&>(*item.component);
            if (drawer.sprite.IsSet()) {
                renderer_->Draw(textures_->Get(drawer.sprite.name),
                                place(centred(drawer.size), object, camera), drawer.color);
            }
            break;
        }
        case DrawItem::Kind::Text: {
            const auto& label = static_cast<const TextLabel&>(*item.component);
            const float lineHeight =
                label.fontSize * std::fabs(object.worldScale().y) * pixelsPerUnit(camera);
            const WebTexts::Rendered* text =
                texts_->Get(label.text, lineHeight, label.bold, label.align);
            if (text == nullptr || text->lineHeight <= 0) {
                break;
            }
            const TextBox box =
                LabelBox(label, text->texture.width, text->texture.height, text->lineHeight);
            renderer_->Draw(text->texture,
                            place({box.left, box.bottom, box.right, box.top}, object, camera),
                            label.color);
            break;
        }
        case DrawItem::Kind::Mesh:
            drawMesh(static_cast<const MeshDrawer&>(*item.component), camera);
            break;
        case DrawItem::Kind::Particles: {
            const auto& emitter = static_cast<const ParticleEmitter&>(*item.component);
            const GlTexture& texture = emitter.sprite.IsSet() ? textures_->Get(emitter.sprite.name)
                                                              : textures_->RoundedBox();
            for (const ParticleEmitter::Particle& p : emitter.Particles()) {
                const Color tint = ParticleTint(emitter.color, p);
                renderer_->Draw(
                    texture,
                    place(centred({p.size, p.size}), p.position, {1, 1, 1}, p.rotation, camera),
                    tint);
            }
            break;
        }
    }
}

void WebBackend::drawMesh(const MeshDrawer& mesh, const Camera& camera) {
    const SceneObject& object = mesh.gameObject();
    const GlTexture* picture = mesh.sprite.IsSet() ? &textures_->Get(mesh.sprite.name) : nullptr;
    for (const MaterialPiece& piece : MaterialPieces(mesh)) {
        ScreenQuad quad = place({piece.left, piece.bottom, piece.right, piece.top}, object, camera);
        if (piece.roundedBox || picture == nullptr) {
            renderer_->Draw(textures_->RoundedBox(), quad, piece.tint);
            continue;
        }
        quad.u0 = piece.u0;
        quad.v0 = piece.v0;
        quad.u1 = piece.u1;
        quad.v1 = piece.v1;
        renderer_->Draw(*picture, quad, piece.tint);
    }
}

}  // namespace platform
