#pragma once

namespace platform {

struct Time {
    float deltaTime = 1.0f / 60.0f;  // length of the frame being run, in seconds
    double time = 0;                 // seconds since the scene began, at the start of this frame
    int frameCount = 0;              // frames begun so far
    int targetFrameRate = 60;
};

}  // namespace platform
