/*
 * Parses window sizes and keeps the window's last place in a small text file in the given
 * directory. Reading and parsing share the same strict number and side checks, so a remembered
 * size is held to the same limits as one given as text.
 */
#include "app/WindowPlace.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/Log.h"

namespace {

// One line: x, y, width and height, apart by spaces.
constexpr const char* kFileName = "window.txt";

std::string pathIn(const std::string& directory) {
    return directory + "/" + kFileName;
}

// The whole text must be a number that fits an int: `-20` passes, while `+20`, `12px` and an
// overflowing value fail. `stop == end` is what catches trailing characters.
bool wholeNumber(std::string_view text, int& value) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc() && stop == end;
}

bool sideFits(int side) {
    return side >= kSmallestWindowSide && side <= kLargestWindowSide;
}

}  // namespace

std::optional<WindowSize> ParseWindowSize(std::string_view text) {
    // Splits at the first `x`, so `800x600x2` leaves `600x2` as the height and is refused.
    const std::size_t by = text.find('x');
    WindowSize size;
    if (by == std::string_view::npos || !wholeNumber(text.substr(0, by), size.width) ||
        !wholeNumber(text.substr(by + 1), size.height) || !sideFits(size.width) ||
        !sideFits(size.height)) {
        return std::nullopt;
    }
    return size;
}

std::optional<WindowPlace> ReadWindowPlace(const std::string& directory) {
    std::ifstream in(pathIn(directory));
    if (!in) {
        return std::nullopt;  // a first run
    }
    std::string line;
    std::getline(in, line);
    std::istringstream words(line);
    std::vector<std::string> parts;
    for (std::string word; words >> word;) {
        parts.push_back(word);
    }
    WindowPlace place;
    // A place far off any display is still read: the window is then opened where it shows.
    constexpr int kFarthest = 1000000;
    // The count is checked first, as the four parts are indexed after it. The limits on x and y
    // are exclusive, so 999999 is the farthest accepted.
    if (parts.size() == 4 && wholeNumber(parts[0], place.x) && wholeNumber(parts[1], place.y) &&
        wholeNumber(parts[2], place.size.width) && wholeNumber(parts[3], place.size.height) &&
        place.x > -kFarthest && place.x < kFarthest && place.y > -kFarthest &&
        place.y < kFarthest && sideFits(place.size.width) && sideFits(place.size.height)) {
        return place;
    }
    platform::Log::Warning("[Window] The window's last place in " + pathIn(directory) +
                           " cannot be read; the window opens as on a first run.");
    return std::nullopt;
}

void WriteWindowPlace(const std::string& directory, const WindowPlace& place) {
    // Written beside and moved over the old one, so that it is never read half written.
    const std::string path = pathIn(directory);
    const std::string fresh = path + ".new";
    {
        std::ofstream out(fresh, std::ios::trunc);
        out << place.x << ' ' << place.y << ' ' << place.size.width << ' ' << place.size.height
            << '\n';
        // Flushing here brings a write error to light before the old file is replaced. The end of
        // the block then closes the file ahead of the rename.
        if (!out.flush()) {
            platform::Log::Warning("[Window] The window's place could not be written to " + fresh +
                                   ".");
            return;
        }
    }
    if (std::rename(fresh.c_str(), path.c_str()) != 0) {
        platform::Log::Warning("[Window] The window's place could not be kept in " + path + ".");
        std::remove(fresh.c_str());
    }
}
