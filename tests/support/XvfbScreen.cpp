#include "support/XvfbScreen.h"

#ifdef BERRYKEEP_HAS_SDL
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstddef>
#include <cstring>

extern char** environ;

namespace {

constexpr int kStartMilliseconds = 20000;

// How far a mask's lowest bit is from bit 0, for reading a channel out of a pixel.
int shiftOf(unsigned long mask) {
    return mask == 0 ? 0 : std::countr_zero(mask);
}

}  // namespace

XvfbScreen::XvfbScreen() {
    int ready[2];
    if (::pipe(ready) != 0) {
        failure_ = std::string("no pipe: ") + std::strerror(errno);
        return;
    }
    // Xvfb picks a free display itself and writes its number to the pipe once it takes
    // connections.
    const std::string fd = std::to_string(ready[1]);
    const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen", "0",
                          "1280x1024x24", "-nolisten",  "tcp",      nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, ready[0]);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int spawned =
        posix_spawnp(&server_, "Xvfb", &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ready[1]);
    if (spawned != 0) {
        server_ = -1;
        ::close(ready[0]);
        failure_ = std::string("Xvfb could not be started (tools/deps.sh test installs it): ") +
                   std::strerror(spawned);
        return;
    }
    std::string number;
    pollfd wait{ready[0], POLLIN, 0};
    char c = 0;
    while (::poll(&wait, 1, kStartMilliseconds) > 0 && ::read(ready[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    ::close(ready[0]);
    if (number.empty()) {
        failure_ = "Xvfb started but gave no display";
        return;
    }
    display_ = ":" + number;
}

XvfbScreen::~XvfbScreen() {
    if (server_ > 0) {
        ::kill(server_, SIGTERM);
        int status = 0;
        ::waitpid(server_, &status, 0);
    }
}

std::vector<std::uint8_t> XvfbScreen::WindowPixels(SDL_Window* window, int& width, int& height) {
    std::vector<std::uint8_t> pixels;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) ||
        info.subsystem != SDL_SYSWM_X11) {
        return pixels;
    }
    ::Display* display = info.info.x11.display;
    XWindowAttributes attributes;
    XSync(display, False);  // what was put on the window so far is on it
    if (XGetWindowAttributes(display, info.info.x11.window, &attributes) == 0) {
        return pixels;
    }
    width = attributes.width;
    height = attributes.height;
    XImage* image = XGetImage(display, info.info.x11.window, 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return pixels;
    }
    const int red = shiftOf(image->red_mask), green = shiftOf(image->green_mask),
              blue = shiftOf(image->blue_mask);
    pixels.resize(static_cast<std::size_t>(width) * height * 4);
    std::uint8_t* out = pixels.data();
    // A 24-bit display keeps a pixel in 32 bits, in this machine's byte order; anything else
    // is read a pixel at a time.
    const bool words =
        image->bits_per_pixel == 32 &&
        image->byte_order == (std::endian::native == std::endian::little ? LSBFirst : MSBFirst);
    for (int y = 0; y < height; ++y) {
        const char* row = image->data + static_cast<std::ptrdiff_t>(y) * image->bytes_per_line;
        for (int x = 0; x < width; ++x) {
            std::uint32_t word = 0;
            if (words) {
                std::memcpy(&word, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
            }
            const unsigned long p = words ? word : XGetPixel(image, x, y);
            *out++ = static_cast<std::uint8_t>((p & image->red_mask) >> red);
            *out++ = static_cast<std::uint8_t>((p & image->green_mask) >> green);
            *out++ = static_cast<std::uint8_t>((p & image->blue_mask) >> blue);
            *out++ = 255;
        }
    }
    XDestroyImage(image);
    return pixels;
}
#endif
