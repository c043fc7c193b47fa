#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window;

// A display of the test's own: Xvfb on a free display number (Mesa's OpenGL draws in its
// windows), stopped when this goes.
class XvfbScreen {
public:
    XvfbScreen();
    ~XvfbScreen();
    XvfbScreen(const XvfbScreen&) = delete;
    XvfbScreen& operator=(const XvfbScreen&) = delete;

    // Empty when Xvfb could not be started; `Failure` says why.
    [[nodiscard]] const std::string& DisplayName() const { return display_; }
    [[nodiscard]] const std::string& Failure() const { return failure_; }

    // What an SDL window on an X11 display shows now, as the display holds it: R, G, B, A
    // rows from the top. Empty when it cannot be read.
    [[nodiscard]] static std::vector<std::uint8_t> WindowPixels(SDL_Window* window, int& width,
                                                                int& height);

private:
    pid_t server_ = -1;
    std::string display_;
    std::string failure_;
};
