#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/TextLabel.h"

struct stbtt_fontinfo;

namespace platform {

// One TrueType font file, mapped into memory for as long as the face lives: stb_truetype reads
// the glyphs from those bytes whenever it lays out or draws a text.
class FontFace {
public:
    // Empty (Valid() false) when the file cannot be read or is not a font.
    explicit FontFace(const std::string& path);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    [[nodiscard]] bool Valid() const { return info_ != nullptr; }

    // Where each glyph of a text goes, lines broken only at '\n', every line `lineHeight` pixels
    // below the one before and placed in the block as `align` says.
    struct Layout {
        struct Glyph {
            int index = 0;
            int x = 0;     // whole pixels of the pen's position on the baseline
            int step = 0;  // and the sub-pixel step beyond it, drawn rather than rounded away
            int baseline = 0;
        };
        std::vector<Glyph> glyphs;
        int lineHeight = 0;
        int width = 0;  // the widest line, with the ink that reaches beyond its advances
        int height = 0;
    };
    [[nodiscard]] Layout Lay(std::string_view utf8, int lineHeight, TextAlign align) const;

    // Draws the laid-out glyphs white into clear 32-bit ARGB pixels (layout.width by
    // layout.height), premultiplied: their coverage as alpha and as each colour. Where two glyphs
    // overlap the stronger coverage wins, so a kerned pair has no brighter seam.
    void Draw(const Layout& layout, std::uint32_t* pixels, int pitchInPixels);

private:
    // A glyph's coverage at one size and sub-pixel step, placed from the pen on the baseline.
    struct Bitmap {
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
        std::vector<unsigned char> coverage;
    };
    const Bitmap& bitmap(int glyph, int lineHeight, int step);
    [[nodiscard]] float scaleFor(int lineHeight) const;

    const unsigned char* bytes_ = nullptr;
    std::size_t size_ = 0;
    std::unique_ptr<stbtt_fontinfo> info_;
    int ascent_ = 0;  // font units
    int lineSkip_ = 1;
    // Rasterising is most of a text's cost, and digits and letters repeat from text to text.
    std::unordered_map<std::uint64_t, Bitmap> bitmaps_;
    std::size_t bitmapBytes_ = 0;
};

}  // namespace platform
