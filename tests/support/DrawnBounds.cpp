#ifdef BERRYKEEP_HAS_SDL
#include "support/DrawnBounds.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/Camera.h"
#include "platform/DrawRules.h"
#include "platform/MeshDrawer.h"
#include "platform/SceneObject.h"
#include "platform/SpriteDrawer.h"
#include "platform/TextLabel.h"
#include "platform/sdl/FontFace.h"

using platform::Vec3;

void ScreenRect::Add(const ScreenRect& o) {
    if (o.Empty()) {
        return;
    }
    if (Empty()) {
        *this = o;
        return;
    }
    left = std::min(left, o.left);
    bottom = std::min(bottom, o.bottom);
    right = std::max(right, o.right);
    top = std::max(top, o.top);
}

std::string ScreenRect::Text() const {
    std::ostringstream out;
    out << "[" << left << ".." << right << " x " << bottom << ".." << top << "]";
    return out.str();
}

DrawnBounds::DrawnBounds()
    : font_(std::make_unique<platform::FontFace>(std::string(BERRYKEEP_BUILD_ASSETS) +
                                                 "/fonts/DejaVuSans-Bold.ttf")) {}

DrawnBounds::~DrawnBounds() = default;

bool DrawnBounds::HasFont() const {
    return font_->Valid();
}

ScreenRect DrawnBounds::Whole(const platform::SceneObject& object,
                              const platform::Camera& camera) const {
    ScreenRect bounds;
    if (object.activeInHierarchy()) {
        add(object, camera, bounds);
    }
    return bounds;
}

ScreenRect DrawnBounds::Of(const platform::SceneObject& object,
                           const platform::Camera& camera) const {
    ScreenRect bounds = Whole(object, camera);
    const platform::Camera::Viewport view = camera.View();
    bounds.left = std::max(bounds.left, view.x);
    bounds.bottom = std::max(bounds.bottom, view.y);
    bounds.right = std::min(bounds.right, view.x + view.width);
    bounds.top = std::min(bounds.top, view.y + view.height);
    return bounds.Empty() ? ScreenRect{} : bounds;
}

void DrawnBounds::add(const platform::SceneObject& object, const platform::Camera& camera,
                      ScreenRect& bounds) const {
    if (!object.activeSelf()) {
        return;
    }
    const Vec3 at = object.worldPosition();
    const Vec3 scale = object.worldScale();
    auto place = [&](float left, float bottom, float right, float top) {
        const Vec3 a = camera.WorldToScreen(
            {at.x + left * std::fabs(scale.x), at.y + bottom * std::fabs(scale.y), 0});
        const Vec3 b = camera.WorldToScreen(
            {at.x + right * std::fabs(scale.x), at.y + top * std::fabs(scale.y), 0});
        bounds.Add({a.x, a.y, b.x, b.y});
    };
    if (const auto* sprite = object.GetComponent<platform::SpriteDrawer>();
        sprite != nullptr && sprite->IsActiveAndEnabled() && !sprite->sprite.name.empty()) {
        place(-sprite->size.x / 2, -sprite->size.y / 2, sprite->size.x / 2, sprite->size.y / 2);
    }
    if (const auto* mesh = object.GetComponent<platform::MeshDrawer>();
        mesh != nullptr && mesh->IsActiveAndEnabled()) {
        place(-mesh->size.x / 2, -mesh->size.y / 2, mesh->size.x / 2, mesh->size.y / 2);
    }
    if (const auto* label = object.GetComponent<platform::TextLabel>();
        label != nullptr && label->IsActiveAndEnabled() && !label->text.empty()) {
        constexpr int kLine = 64;
        const platform::FontFace::Layout layout = font_->Lay(label->text, kLine, label->align);
        const platform::TextBox box =
            platform::LabelBox(*label, layout.width, layout.height, kLine);
        place(box.left, box.bottom, box.right, box.top);
    }
    for (const platform::SceneObject* child : object.children()) {
        add(*child, camera, bounds);
    }
}
#endif
