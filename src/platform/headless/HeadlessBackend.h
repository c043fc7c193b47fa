#pragma once

#include "platform/Backend.h"
#include "platform/Input.h"
#include "platform/Math.h"

namespace platform {

// No window and no audio device: a fixed clock and input that tests and scripts set.
class HeadlessBackend final : public Backend {
public:
    float frameTime = 1.0f / 60.0f;

    float BeginFrame(Scene& scene) override;
    void Draw(const Scene& /*scene*/) override { ++framesDrawn_; }

    // The primary pointer at a world point, mapped through the scene's camera.
    void PointerDown(const Scene& scene, Vec3 world, PointerKind kind = PointerKind::Mouse);
    void PointerMove(const Scene& scene, Vec3 world, PointerKind kind = PointerKind::Mouse);
    void PointerUp(const Scene& scene, Vec3 world, PointerKind kind = PointerKind::Mouse);
    void SetKey(Key key, bool held) { feed_.SetKey(key, held); }
    void RepeatKey(Key key) { feed_.RepeatKey(key); }

    [[nodiscard]] int FramesDrawn() const { return framesDrawn_; }

private:
    InputFeed feed_;
    int framesDrawn_ = 0;
};

}  // namespace platform
