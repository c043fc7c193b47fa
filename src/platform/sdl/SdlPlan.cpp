// Planning a frame: where every drawer lands and how it is drawn, worked out before anything
// is drawn, so the frame knows what changed and what is hidden.
#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "platform/DrawRules.h"
#include "platform/DrawerLook.h"
#include "platform/MaterialPieces.h"
#include "platform/MeshDrawer.h"
#include "platform/ParticleEmitter.h"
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

// How far ahead in the frame on screen a drawer is looked for: drawers come and go a few at a
// time, and the rest keep their order.
constexpr std::size_t kLookAhead = 16;

// A sprite or text copied as a picture made at its size depends on nothing but its look, the
// screen and the pictures kept; particles are told apart piece by piece, and meshes are few.
bool keepable(const DrawItem& item, const ItemPlan& plan) {
    return (item.kind == DrawItem::Kind::Sprite || item.kind == DrawItem::Kind::Text) &&
           plan.settled;
}

// What lays a picture's pixels where this code copies it: the drawer and its place in the
// drawing order, the picture (`picture`, and `madeAs`, what it was made at), the pixels it lands
// on and the tint in bytes. Whatever moves it by less than a pixel or changes its tint by less
// than a step of a byte does not change this.
std::uint64_t pixelLook(const DrawItem& item, PictureId picture, std::uint64_t madeAs,
                        const PixelRect& laid, Color color) {
    const Tint8 tint = TintBytes(color);
    Fingerprint f;
    f.Add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(item.component)));
    f.Add(static_cast<std::uint64_t>(static_cast<std::int64_t>(item.sortingOrder)));
    f.AddPlace(item.depth);
    f.Add(std::uint64_t{picture});
    f.Add(madeAs);
    f.Add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(laid.x)) << 32 |
          static_cast<std::uint32_t>(laid.y));
    f.Add(static_cast<std::uint64_t>(laid.w) << 32 | static_cast<std::uint32_t>(laid.h));
    f.Add(std::uint64_t{tint.r} << 24 | tint.g << 16 | tint.b << 8 | tint.a);
    return f.Value();
}

std::uint64_t laidLook(const DrawItem& item, const ItemPlan& plan) {
    // A sprite copied from a picture made at its size lays the same pixels wherever it stands
    // within its pixel: a tile bobbing by a fraction of a pixel is not drawn again.
    const auto& drawer = static_cast<const SpriteDrawer&>(*item.component);
    return pixelLook(item, drawer.sprite.id,
                     static_cast<std::uint64_t>(plan.picture.canvasWidth) << 32 |
                         static_cast<std::uint32_t>(plan.picture.canvasHeight),
                     {plan.x, plan.y, plan.bounds.w, plan.bounds.h}, drawer.color);
}

}  // namespace

void SdlBackend::planFrame(const Camera& camera, bool reuse) {
    FramePlan& plan = *plan_;
    const std::size_t count = plan.items.size();
    const bool direct = direct_.pixels != nullptr;
    reuse = reuse && direct == plan.onScreenDirect;
    // First which drawers kept their look, and the pictures of those held through this frame,
    // before any new picture is made: making one lets go of those no frame has used lately.
    plan.before.assign(count, SIZE_MAX);
    const std::size_t was = reuse ? plan.onScreenItems.size() : 0;
    for (std::size_t i = 0, next = 0; i < count && next < was; ++i) {
        const Component* drawer = plan.items[i].component;
        for (std::size_t k = next; k < was && k < next + kLookAhead; ++k) {
            if (plan.onScreenItems[k].component != drawer) {
                continue;
            }
            next = k + 1;
            if (plan.onScreenPlans[k].look == plan.looks[i].look &&
                keepable(plan.items[i], plan.onScreenPlans[k]) &&
                keptFromBefore(plan.items[i], plan.onScreenPlans[k])) {
                plan.before[i] = k;
            }
            break;
        }
    }
    // Planned near to far, so that what a large opaque picture hides (the board under the start
    // screen) is not drawn, nor its pictures made.
    plan.plans.resize(count);
    plan.occluders.clear();
    plan.particleBounds.clear();
    plan.particlePictures.clear();
    for (std::size_t i = count; i-- > 0;) {
        ItemPlan& item = plan.plans[i];
        if (plan.before[i] == SIZE_MAX) {
            covered_ = false;
            item = planItem(plan.items[i], camera);
            // What a nearer picture covers now may show on the next frame.
            item.settled = !covered_;
        } else if (plan.onScreenPlans[plan.before[i]].bounds.Empty()) {
            item = {};
            item.settled = true;
        } else {
            item = plan.onScreenPlans[plan.before[i]];
            if (hidden(item.bounds)) {
                item = {};
            } else if (plan.items[i].kind == DrawItem::Kind::Sprite && item.copy) {
                hides(static_cast<const SpriteDrawer&>(*plan.items[i].component), item);
            }
        }
        item.look = plan.looks[i].look;
        if (!item.pieces) {
            plan.looks[i].bounds = item.bounds;
            plan.looks[i].whole = item.whole;
            if (item.copy && plan.items[i].kind == DrawItem::Kind::Sprite) {
                plan.looks[i].look = laidLook(plan.items[i], item);
            }
        }
    }
    plan.onScreenDirect = direct;
}

bool SdlBackend::keptFromBefore(const DrawItem& item, const ItemPlan& before) {
    if (before.bounds.Empty()) {
        return true;  // nothing of it showed, for reasons that lie in its look alone
    }
    if (item.kind == DrawItem::Kind::Text) {
        if (before.text == nullptr) {
            return false;
        }
        texts_->Keep(*before.text, before.picture.pixels);
        return true;
    }
    if (!before.copy) {
        return true;  // the renderer draws it from the sprite's own texture
    }
    const auto& drawer = static_cast<const SpriteDrawer&>(*item.component);
    // Kept by the size it was made at, of which it may lay only a part.
    return textures_->Keep(drawer.sprite.id, before.picture.canvasWidth,
                           before.picture.canvasHeight);
}

void SdlBackend::keepOnScreen() {
    FramePlan& plan = *plan_;
    plan.onScreen.swap(plan.looks);
    plan.onScreenItems.swap(plan.items);
    plan.onScreenPlans.swap(plan.plans);
}

ItemPlan SdlBackend::planItem(const DrawItem& item, const Camera& camera) {
    ItemPlan plan;
    const SceneObject& object = item.component->gameObject();
    switch (item.kind) {
        case DrawItem::Kind::None:
            return {};
        case DrawItem::Kind::Sprite: {
            const auto& drawer = static_cast<const SpriteDrawer&>(*item.component);
            if (!drawer.sprite.IsSet() || drawer.color.a <= 0) {
                return {};
            }
            const Placement placement = PlacementOf(object);
            float x = 0, y = 0, width = 0, height = 0;
            if (!QuadTarget(Centred(drawer.size), placement, camera, pixelHeight_, x, y, width,
                            height)) {
                return {};
            }
            plan.bounds = PixelsTouched(x, y, width, height, placement.rotation);
            if (!plan.bounds.Overlaps(view_) || hidden(plan.bounds)) {
                return {};
            }
            if (IsUpright(placement)) {
                // An upright sprite is copied from a picture made at its size on screen.
                const int w = static_cast<int>(std::lround(width));
                const int h = static_cast<int>(std::lround(height));
                const SdlTextures::SizedPicture sized =
                    textures_->GetSizedPicture(drawer.sprite.id, w, h);
                if (sized.Made(w, h)) {
                    // Only the part of it that holds pixels is laid, where it lies on it.
                    plan.copy = true;
                    plan.whole = false;
                    plan.picture = sized;
                    plan.x = static_cast<int>(std::lround(x)) + sized.left;
                    plan.y = static_cast<int>(std::lround(y)) + sized.top;
                    plan.bounds = {plan.x, plan.y, sized.width, sized.height};
                    hides(drawer, plan);
                    return plan;
                }
            }
            plan.texture = textures_->Get(drawer.sprite.id);
            return plan.texture != nullptr ? plan : ItemPlan{};
        }
        case DrawItem::Kind::Text: {
            const auto& label = static_cast<const TextLabel&>(*item.component);
            const Placement placement = PlacementOf(object);
            const float lineHeight =
                label.fontSize * std::fabs(placement.scale.y) * PixelsPerUnit(camera);
            // Laid out first: it is rendered only if it shows.
            plan.text = texts_->Measure(label.text, lineHeight, label.bold, label.align);
            if (plan.text == nullptr || plan.text->lineHeight <= 0 || label.color.a <= 0) {
                return {};
            }
            const TextBox box =
                LabelBox(label, plan.text->width, plan.text->height, plan.text->lineHeight);
            float x = 0, y = 0, width = 0, height = 0;
            if (!QuadTarget({box.left, box.bottom, box.right, box.top}, placement, camera,
                            pixelHeight_, x, y, width, height)) {
                return {};
            }
            if (IsUpright(placement) && std::lround(width) == plan.text->width &&
                std::lround(height) == plan.text->height) {
                // At its own size the rendered text is copied where it goes.
                plan.copy = true;
                plan.whole = false;
                plan.x = static_cast<int>(std::lround(x));
                plan.y = static_cast<int>(std::lround(y));
                plan.bounds = {plan.x, plan.y, plan.text->width, plan.text->height};
            } else {
                plan.bounds = PixelsTouched(x, y, width, height, placement.rotation);
            }
            if (!plan.bounds.Overlaps(view_) || hidden(plan.bounds)) {
                return {};
            }
            plan.text = texts_->Get(label.text, lineHeight, label.bold, label.align);
            if (plan.text == nullptr) {
                return {};
            }
            // A text copied pixel for pixel is laid, and later drawn again, only where its
            // letters are: most of a short text's box (its line's height, its ends) is clear.
            auto copyDrawn = [&](const std::uint32_t* pixels, int pitch, const PixelRect& drawn) {
                plan.picture.pixels =
                    pixels + static_cast<std::ptrdiff_t>(drawn.y) * pitch + drawn.x;
                plan.picture.pitch = pitch;
                plan.picture.width = drawn.w;
                plan.picture.height = drawn.h;
                plan.picture.left = drawn.x;
                plan.picture.top = drawn.y;
                plan.x += drawn.x;
                plan.y += drawn.y;
                plan.bounds = {plan.x, plan.y, drawn.w, drawn.h};
            };
            if (plan.copy) {
                copyDrawn(plan.text->premultiplied.data(), plan.text->width, plan.text->drawn);
            } else if (IsUpright(placement) && direct_.pixels != nullptr) {
                const int w = static_cast<int>(std::lround(width));
                const int h = static_cast<int>(std::lround(height));
                if (const SdlTexts::Rendered::Scaled* scaled =
                        texts_->ScaledPixels(*plan.text, w, h)) {
                    // Between the sizes texts are rendered at, a copy made at its size is laid
                    // on the frame: a fraction of the renderer scaling it on every frame.
                    plan.copy = true;
                    plan.whole = false;
                    plan.x = static_cast<int>(std::lround(x));
                    plan.y = static_cast<int>(std::lround(y));
                    copyDrawn(scaled->pixels.data(), w, scaled->drawn);
                }
            }
            // Only what this code copies onto the frame itself goes without a texture.
            if (!plan.copy || direct_.pixels == nullptr) {
                plan.picture.texture = texts_->Texture(label.text, *plan.text);
                if (plan.picture.texture == nullptr) {
                    return {};
                }
            }
            break;
        }
        case DrawItem::Kind::Mesh: {
            const auto& mesh = static_cast<const MeshDrawer&>(*item.component);
            const Placement placement = PlacementOf(object);
            for (const MaterialPiece& piece : MaterialPieces(mesh)) {
                plan.bounds =
                    plan.bounds.Union(Touched({piece.left, piece.bottom, piece.right, piece.top},
                                              placement, camera, pixelHeight_));
            }
            if (plan.bounds.Overlaps(view_) && mesh.sprite.IsSet()) {
                plan.texture = textures_->Get(mesh.sprite.id);
            }
            break;
        }
        case DrawItem::Kind::Particles: {
            // The particles are pieces of their own, in groups of those close together (a
            // burst): where they were and where they are are drawn again, not the box around
            // every burst of the emitter.
            const auto& emitter = static_cast<const ParticleEmitter&>(*item.component);
            const PictureId picture = ParticlePicture(emitter);
            plan.pieces = true;
            plan.whole = false;
            plan.firstParticle = plan_->particleBounds.size();
            const std::size_t firstLook = plan_->looks.size();
            PieceGroups groups(plan_->looks, reinterpret_cast<std::uintptr_t>(item.component));
            for (const ParticleEmitter::Particle& p : emitter.Particles()) {
                PixelRect where =
                    Touched(Centred({p.size, p.size}), PlacementOf(p), camera, pixelHeight_);
                SdlTextures::SizedPicture turned;
                std::uint64_t madeAs = 0;
                bool copied = false;
                if (where.Overlaps(view_)) {
                    SDL_Rect target{};
                    turned = turnedParticle(picture, p, camera, target, madeAs);
                    copied = turned.texture != nullptr || turned.pixels != nullptr;
                    if (copied) {
                        // Copied pixel for pixel, so it can be cut at a region's edge.
                        where = {target.x, target.y, target.w, target.h};
                    }
                }
                plan.bounds = plan.bounds.Union(where);
                plan_->particleBounds.push_back(where);
                plan_->particlePictures.push_back(turned);
                // A copied particle is told apart by the pixels it lays: a slow spark that
                // creeps within its pixel, fades by less than a step or turns within its turn
                // step is not drawn again.
                groups.Add(
                    copied ? pixelLook(item, picture, madeAs, where, ParticleTint(emitter.color, p))
                           : ParticleLookOf(item, p),
                    where, !copied);
            }
            groups.Finish();
            if (!plan.bounds.Overlaps(view_) || hidden(plan.bounds)) {
                plan_->looks.resize(firstLook);  // nothing of it is drawn
                return {};
            }
            plan.texture = textures_->Get(picture);
            break;
        }
    }
    if (!plan.bounds.Overlaps(view_) || hidden(plan.bounds)) {
        return {};
    }
    return plan;
}

void SdlBackend::hides(const SpriteDrawer& drawer, const ItemPlan& plan) {
    if (TintBytes(drawer.color).a != 255) {
        return;  // a see-through tint lets what lies behind it show
    }
    const PixelRect opaque{plan.x + plan.picture.opaqueX, plan.y + plan.picture.opaqueY,
                           plan.picture.opaqueWidth, plan.picture.opaqueHeight};
    // Only pictures as large as a panel are worth looking behind.
    if (opaque.Area() * 16 >= view_.Area()) {
        plan_->occluders.push_back(opaque);
    }
}

bool SdlBackend::hidden(const PixelRect& bounds) {
    for (const PixelRect& opaque : plan_->occluders) {
        if (opaque.Contains(bounds)) {
            covered_ = true;
            return true;
        }
    }
    return false;
}

SdlTextures::SizedPicture SdlBackend::turnedParticle(PictureId picture,
                                                     const ParticleEmitter::Particle& particle,
                                                     const Camera& camera, SDL_Rect& target,
                                                     std::uint64_t& madeAs) {
    float x = 0, y = 0, width = 0, height = 0;
    if (!QuadTarget(Centred({particle.size, particle.size}), PlacementOf(particle), camera,
                    pixelHeight_, x, y, width, height)) {
        return {};
    }
    // Sizes go in steps of two pixels, so the pictures of a few sizes and turns serve every
    // particle. Counter-clockwise in the world is clockwise-negative on the screen (y down).
    auto stepped = [](float pixels) {
        return 2 * std::max(1, static_cast<int>(pixels / 2 + 0.5f));
    };
    const int w = stepped(width), h = stepped(height);
    const float degrees = -OnPlaceGrid(particle.rotation);
    const SdlTextures::SizedPicture turned = textures_->GetTurnedPicture(picture, w, h, degrees);
    madeAs = static_cast<std::uint64_t>(w) << 32 | static_cast<std::uint64_t>(h) << 8 |
             static_cast<std::uint64_t>(SdlTextures::TurnStep(degrees));
    // Centred by the whole turned picture; what is kept of it lies at its place on that.
    TextureSize size{turned.canvasWidth, turned.canvasHeight};
    TextureSize kept{turned.width, turned.height};
    if (turned.pixels == nullptr) {
        if (turned.texture == nullptr || turned.texture == textures_->Get(picture)) {
            return {};  // no picture made at this size: the renderer turns it
        }
        size = kept = SizeOf(turned.texture);
    }
    target = {static_cast<int>(std::lround(x + width / 2 - static_cast<float>(size.width) / 2)) +
                  turned.left,
              static_cast<int>(std::lround(y + height / 2 - static_cast<float>(size.height) / 2)) +
                  turned.top,
              kept.width, kept.height};
    return turned;
}

}  // namespace platform
