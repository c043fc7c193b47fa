#include "platform/Backend.h"

#include "platform/Scene.h"

namespace platform {

void RunFrame(Scene& scene, Backend& backend) {
    const float deltaTime = backend.BeginFrame(scene);
    scene.RunFrame(deltaTime, [&] { backend.Draw(scene); });
}

}  // namespace platform
