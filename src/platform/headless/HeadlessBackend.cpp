#include "platform/headless/HeadlessBackend.h"

#include "platform/Scene.h"

namespace platform {

float HeadlessBackend::BeginFrame(Scene& scene) {
    feed_.BeginFrame(scene.input);
    return frameTime;
}

void HeadlessBackend::PointerDown(const Scene& scene, Vec3 world, PointerKind kind) {
    feed_.PointerDown(scene.camera.WorldToScreen(world), kind);
}

void HeadlessBackend::PointerMove(const Scene& scene, Vec3 world, PointerKind kind) {
    feed_.PointerMove(scene.camera.WorldToScreen(world), kind);
}

void HeadlessBackend::PointerUp(const Scene& scene, Vec3 world, PointerKind kind) {
    feed_.PointerUp(scene.camera.WorldToScreen(world), kind);
}

}  // namespace platform
