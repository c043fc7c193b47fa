#include "platform/DrawerLook.h"

#include "platform/Camera.h"
#include "platform/DrawList.h"
#include "platform/MeshDrawer.h"
#include "platform/ParticleEmitter.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/SpriteDrawer.h"
#include "platform/TextLabel.h"

namespace platform {

// Each drawer's note of the look's mix of its place, kept with the drawer.
class DrawerPlaceNotes {
public:
    static Component::PlaceNote& Of(const Component& drawer) { return drawer.placeNote_; }
};

namespace {

// Which drawer it is and where it stands in the drawing order. Most drawers stand still from
// one frame to the next (the board's tiles, the panels' pieces): their object's place keeps
// its version, and the mix made of it last time is taken again.
Fingerprint drawerLook(const DrawItem& item) {
    const SceneObject& object = item.component->gameObject();
    const SceneObject::Placed& placed = object.scene().PlacedForDrawing(object);
    auto& note = DrawerPlaceNotes::Of(*item.component);
    if (note.placed == placed.version && note.sortingOrder == item.sortingOrder) {
        return Fingerprint(note.look);
    }
    Fingerprint f;
    f.Add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(item.component)));
    f.Add(static_cast<std::uint64_t>(static_cast<std::int64_t>(item.sortingOrder)));
    f.Add(placed.position);
    f.Add(placed.scale);
    f.AddPlace(placed.rotation);
    note = {placed.version, item.sortingOrder, f.Value()};
    return f;
}

void addParticle(Fingerprint& f, const ParticleEmitter::Particle& p) {
    f.Add(p.position);
    f.Add(p.age);
    f.Add(p.lifetime);
    f.AddPlace(p.size);
    f.AddPlace(p.rotation);
}

}  // namespace

std::uint64_t LookOf(const DrawItem& item) {
    Fingerprint f = drawerLook(item);
    switch (item.kind) {
        case DrawItem::Kind::None:
            break;
        case DrawItem::Kind::Sprite: {
            const auto& drawer = static_cast<const SpriteDrawer&>(*item.component);
            f.Add(std::uint64_t{drawer.sprite.id});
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
            f.Add(static_cast<std::uint64_t>(label.bold));
            f.Add(static_cast<std::uint64_t>(label.align));
            break;
        }
        case DrawItem::Kind::Mesh: {
            const auto& mesh = static_cast<const MeshDrawer&>(*item.component);
            f.Add(std::uint64_t{mesh.sprite.id});
            f.Add(mesh.GetColor());
            f.Add(mesh.GetFloat("_LerpFill"));
            f.Add(mesh.GetFloat("_LerpCharge"));
            f.Add(mesh.GetFloat("_Load"));
            break;
        }
        case DrawItem::Kind::Particles: {
            const auto& emitter = static_cast<const ParticleEmitter&>(*item.component);
            f.Add(std::uint64_t{emitter.sprite.id});
            f.Add(emitter.color);
            f.Add(static_cast<std::uint64_t>(emitter.Particles().size()));
            for (const auto& p : emitter.Particles()) {
                addParticle(f, p);
            }
            break;
        }
    }
    return f.Value();
}

std::uint64_t ParticleLookOf(const DrawItem& item, const ParticleEmitter::Particle& particle) {
    const auto& emitter = static_cast<const ParticleEmitter&>(*item.component);
    Fingerprint f = drawerLook(item);
    f.Add(std::uint64_t{emitter.sprite.id});
    f.Add(emitter.color);
    addParticle(f, particle);
    return f.Value();
}

Fingerprint ScreenLook(int pixelWidth, int pixelHeight, const Camera& camera) {
    Fingerprint screen;
    screen.Add(static_cast<std::uint64_t>(pixelWidth));
    screen.Add(static_cast<std::uint64_t>(pixelHeight));
    const Camera::Viewport view = camera.View();
    screen.Add(view.x);
    screen.Add(view.y);
    screen.Add(view.width);
    screen.Add(view.height);
    screen.Add(camera.orthographicSize);
    screen.Add(camera.position.x);
    screen.Add(camera.position.y);
    return screen;
}

}  // namespace platform
