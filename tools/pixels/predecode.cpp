// Writes a PNG's pixels as the desktop game reads them fastest: no inflating, no filtering and
// no reordering of channels at start-up.
//
//   predecode IN.png OUT.pix
//
// OUT.pix: "BKPX", width and height as 32-bit little-endian, then width × height pixels as
// 32-bit little-endian 0xAARRGGBB words (straight alpha), row by row from the top.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: predecode IN.png OUT.pix\n", stderr);
        return 2;
    }
    int width = 0, height = 0, channels = 0;
    stbi_uc* rgba = stbi_load(argv[1], &width, &height, &channels, 4);
    if (rgba == nullptr) {
        std::fprintf(stderr, "predecode: %s: %s\n", argv[1], stbi_failure_reason());
        return 1;
    }
    std::vector<std::uint8_t> out;
    auto word = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    };
    for (const char c : {'B', 'K', 'P', 'X'}) {
        out.push_back(static_cast<std::uint8_t>(c));
    }
    word(static_cast<std::uint32_t>(width));
    word(static_cast<std::uint32_t>(height));
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    for (std::size_t i = 0; i < count; ++i) {
        const stbi_uc* p = rgba + i * 4;
        word(std::uint32_t{p[3]} << 24 | std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 |
             p[2]);
    }
    stbi_image_free(rgba);
    // Written beside it and put in its place whole: a running game maps these files, and one
    // cut short under it would fault where its pixels were.
    const std::string target = argv[2];
    const std::string part = target + ".part";
    std::FILE* file = std::fopen(part.c_str(), "wb");
    bool written = file != nullptr && std::fwrite(out.data(), 1, out.size(), file) == out.size();
    written = file != nullptr && std::fclose(file) == 0 && written;
    if (!written || std::rename(part.c_str(), target.c_str()) != 0) {
        std::remove(part.c_str());
        std::fprintf(stderr, "predecode: %s could not be written\n", argv[2]);
        return 1;
    }
    return 0;
}
