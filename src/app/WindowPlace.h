#pragma once

#include <optional>
#include <string>
#include <string_view>

// The size of the desktop window in screen points, as `--window WxH` gives it.
struct WindowSize {
    int width = 0;
    int height = 0;
};
inline constexpr int kSmallestWindowSide = 100;
inline constexpr int kLargestWindowSide = 16384;
// "WxH" with both sides from kSmallestWindowSide to kLargestWindowSide; none otherwise.
[[nodiscard]] std::optional<WindowSize> ParseWindowSize(std::string_view text);

// Where a played game's window was and how large, remembered in the data directory until the
// next run, as desktop games do.
struct WindowPlace {
    int x = 0;
    int y = 0;
    WindowSize size;
};
// None when nothing is remembered, or when what is there cannot be read (a warning says so).
[[nodiscard]] std::optional<WindowPlace> ReadWindowPlace(const std::string& directory);
void WriteWindowPlace(const std::string& directory, const WindowPlace& place);
