// Drawing a frame: the letter-box, then every drawer far to near.
#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <algorithm>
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

// Once the first frame is on the screen: the page may go on to what it left for later.
EM_JS(void, berrykeep_first_frame_shown, (), {
    if (typeof window.berrykeepAfterFirstFrame === "function") {
        window.berrykeepAfterFirstFrame();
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

// Whether a quad comes into the view at all; the scissor cuts what crosses its edge.
bool inView(const ScreenQuad& quad, const Camera::Viewport& view) {
    Vec2 low = quad.corners[0];
    Vec2 high = quad.corners[0];
    for (const Vec2& corner : quad.corners) {
        low = {std::min(low.x, corner.x), std::min(low.y, corner.y)};
        high = {std::max(high.x, corner.x), std::max(high.y, corner.y)};
    }
    return high.x >= view.x && low.x <= view.x + view.width && high.y >= view.y &&
           low.y <= view.y + view.height;
}

// The most a label can cover before its text is drawn, in its object's units (the box LabelBox
// gives once the text is drawn lies inside): a line is a font size high, and no character of
// the font is wider than two, nor takes less than a byte.
Rect textBound(const TextLabel& label) {
    std::size_t lines = 1;
    std::size_t longest = 0;
    std::size_t length = 0;
    for (const char c : label.text) {
        if (c == '\n') {
            ++lines;
            length = 0;
        } else {
            longest = std::max(longest, ++length);
        }
    }
    const float w = label.fontSize * (2 * static_cast<float>(longest) + 1);
    const float h = label.fontSize * (static_cast<float>(lines) + 1);
    const float left = label.align == TextAlign::Left    ? -label.fontSize
                       : label.align == TextAlign::Right ? -w
                                                         : -w / 2;
    return {left, -h / 2, left + w, h / 2};
}

float pixelsPerUnit(const Camera& camera) {
    return camera.orthographicSize > 0 ? camera.View().height / (2 * camera.orthographicSize) : 0;
}

// The label's text rendered at the size the camera shows it, made when first asked for.
const WebTexts::Rendered* renderedText(WebTexts& texts, const TextLabel& label,
                                       const Camera& camera) {
    const float lineHeight =
        label.fontSize * std::fabs(label.gameObject().worldScale().y) * pixelsPerUnit(camera);
    return texts.Get(label.text, lineHeight, label.bold, label.align);
}

}  // namespace

void WebBackend::Draw(const Scene& scene) {
    lastFrameChanged_ = false;
    if (!IsOpen() || !renderer_->Linked()) {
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
    // What cannot be seen is left out: a text that is not drawn costs nothing, nor does a
    // picture that is not read (a panel waiting below the screen, say).
    seen_.resize(items_.size());
    bool ready = true;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        seen_[i] = seen(items_[i], camera) ? 1 : 0;
        if (seen_[i] != 0 && !picturesReady(items_[i])) {
            ready = false;  // the others are asked for all the same, so they decode together
        }
    }
    if (!ready) {
        // The browser is still decoding a picture this frame shows: the canvas keeps the frame
        // before (or stays hidden behind the loading screen), and the next frame looks again.
        // The first frame looks again as soon as they are in, not at the next animation frame.
        lastFrameChanged_ = true;
        if (drawnFrames_ == 0) {
            textures_->WhenDecoded([this] { wake(); });
            // Meanwhile its texts are made, and only the pictures are left once they are in.
            for (std::size_t i = 0; i < items_.size(); ++i) {
                if (seen_[i] != 0 && items_[i].kind == DrawItem::Kind::Text) {
                    static_cast<void>(renderedText(
                        *texts_, static_cast<const TextLabel&>(*items_[i].component), camera));
                }
            }
        }
        return;
    }
    lastLook_ = look.Value();
    mustRedraw_ = false;
    lastFrameChanged_ = true;
    renderer_->BeginFrame(pixelWidth_, pixelHeight_, camera.View(), kBackground, kLetterBox);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (seen_[i] != 0) {
            drawItem(items_[i], camera);
        }
    }
    renderer_->EndFrame();
    texts_->EndFrame();
    if (++drawnFrames_ == 1) {
        berrykeep_first_frame_drawn();
        // What follows the first frame waits until the browser has taken it to the screen.
        emscripten_request_animation_frame(&WebBackend::afterFirstFrame, this);
    }
}

int WebBackend::afterFirstFrame(double, void* self) {
    emscripten_set_timeout(
        [](void* backend) {
            auto& web = *static_cast<WebBackend*>(backend);
            web.sound_->FirstFrameDrawn();
            web.textures_->DecodeTheRest();
            berrykeep_first_frame_shown();
        },
        0, self);
    return 0;
}

bool WebBackend::seen(const DrawItem& item, const Camera& camera) const {
    const SceneObject& object = item.component->gameObject();
    const Camera::Viewport view = camera.View();
    switch (item.kind) {
        case DrawItem::Kind::Sprite: {
            const auto& drawer = static_cast<const SpriteDrawer&>(*item.component);
            return drawer.color.a > 0 && inView(place(centred(drawer.size), object, camera), view);
        }
        case DrawItem::Kind::Text: {
            const auto& label = static_cast<const TextLabel&>(*item.component);
            return label.color.a > 0 && inView(place(textBound(label), object, camera), view);
        }
        case DrawItem::Kind::Mesh:
            for (const MaterialPiece& piece :
                 MaterialPieces(static_cast<const MeshDrawer&>(*item.component))) {
                if (piece.tint.a > 0 &&
                    inView(
                        place({piece.left, piece.bottom, piece.right, piece.top}, object, camera),
                        view)) {
                    return true;
                }
            }
            return false;
        default:
            return true;  // particles fly about: the scissor cuts each
    }
}

bool WebBackend::picturesReady(const DrawItem& item) {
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
    return sprite == nullptr || !sprite->IsSet() || textures_->Ready(sprite->id);
}

void WebBackend::drawItem(const DrawItem& item, const Camera& camera) {
    const SceneObject& object = item.component->gameObject();
    switch (item.kind) {
        case DrawItem::Kind::None:
            break;
        case DrawItem::Kind::Sprite: {
            const auto& drawer = static_cast<const SpriteDrawer&>(*item.component);
            if (drawer.sprite.IsSet()) {
                renderer_->Draw(textures_->Get(drawer.sprite.id),
                                place(centred(drawer.size), object, camera), drawer.color);
            }
            break;
        }
        case DrawItem::Kind::Text: {
            const auto& label = static_cast<const TextLabel&>(*item.component);
            const WebTexts::Rendered* text = renderedText(*texts_, label, camera);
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
            const GlTexture& texture = emitter.sprite.IsSet() ? textures_->Get(emitter.sprite.id)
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
    const GlTexture* picture = mesh.sprite.IsSet() ? &textures_->Get(mesh.sprite.id) : nullptr;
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
