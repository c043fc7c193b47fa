#pragma once

namespace platform {

class Scene;

// What a backend supplies: the clock, input, drawing and the app's lifecycle. Sound and the
// preference store are handed to the scene and the game separately.
class Backend {
public:
    virtual ~Backend() = default;

    // Reads the events since the last frame into the scene (input, screen size, pause and
    // resume) and returns the length of the frame to run, in seconds.
    virtual float BeginFrame(Scene& scene) = 0;
    virtual void Draw(const Scene& scene) = 0;
};

// One whole frame: the backend reads input, the scene runs, the backend draws.
void RunFrame(Scene& scene, Backend& backend);

}  // namespace platform
