#include "platform/headless/HeadlessBackend.h"

#include "platform/Scene.h"

namespace platform {

float HeadlessBackend::BeginFrame(Scene& scene) {
    feed_.BeginFrame(scene.input);
    return frameTime;
}

void HeadlessBackend::PointerDown(const Scene& scene, Vec3 world) {
    feed_.PointerDown(scene.camera.WorldToScreen(world));
}

void HeadlessBackend::PointerMove(const Scene& scene, Vec3 world) {
    feed_.PointerMove(scene.camera.WorldToScreen(world));
}

void HeadlessBackend::PointerUp(const Scene& scene, Vec3 world) {
    feed_.PointerUp(scene.camera.WorldToScreen(world));
}

}  // namespace platform
