#include "platform/sdl/FontFace.h"

#include <fcntl.h>
#include <stb_truetype.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
// Glyphs are drawn at quarter pixels: close enough to their exact place that spacing looks even,
// and few enough variants that each is drawn once and then copied.
constexpr int kSubPixelSteps = 4;
constexpr std::size_t kBitmapBytes = std::size_t{1} << 20;

// The next code point of a UTF-8 text; a broken sequence is one replacement character per byte,
// so a stray byte never swallows the letters after it.
char32_t nextCodePoint(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80) {
        return lead;
    }
    int more = 0;
    char32_t code = 0;
    if ((lead & 0xE0) == 0xC0) {
        more = 1;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        more = 2;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        more = 3;
        code = lead & 0x07;
    } else {
        return kReplacement;
    }
    if (at + more > text.size()) {
        return kReplacement;
    }
    for (int i = 0; i < more; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) {
            return kReplacement;
        }
        code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms and surrogates are broken sequences too.
    static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[more] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return kReplacement;
    }
    at += more;
    return code;
}

std::uint32_t readU32(const unsigned char* bytes, std::size_t at) {
    return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
           std::uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

// stb_truetype trusts the file's table directory; checking that every table lies inside the
// file keeps a truncated or foreign file from sending it reading beyond the bytes.
bool tablesFit(const unsigned char* bytes, std::size_t size) {
    if (size < 12 || stbtt_GetFontOffsetForIndex(bytes, 0) != 0) {
        return false;  // not a single TrueType font (collections are not expected)
    }
    const std::size_t tables = std::size_t{bytes[4]} << 8 | bytes[5];
    if (12 + tables * 16 > size) {
        return false;
    }
    for (std::size_t i = 0; i < tables; ++i) {
        const std::size_t record = 12 + i * 16;
        const std::uint64_t offset = readU32(bytes, record + 8);
        const std::uint64_t length = readU32(bytes, record + 12);
        if (offset + length > size) {
            return false;
        }
    }
    return true;
}

}  // namespace

FontFace::FontFace(const std::string& path) {
    // Mapped, not read: a text touches only the few tables and glyphs it needs, so most of the
    // file is never paged in.
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        return;
    }
    struct stat status {};
    if (::fstat(file, &status) == 0 && status.st_size > 0) {
        void* mapped = ::mmap(nullptr, static_cast<std::size_t>(status.st_size), PROT_READ,
                              MAP_PRIVATE, file, 0);
        if (mapped != MAP_FAILED) {
            bytes_ = static_cast<const unsigned char*>(mapped);
            size_ = static_cast<std::size_t>(status.st_size);
        }
    }
    ::close(file);
    if (bytes_ == nullptr || !tablesFit(bytes_, size_)) {
        return;
    }
    auto info = std::make_unique<stbtt_fontinfo>();
    if (stbtt_InitFont(info.get(), bytes_, 0) == 0) {
        return;
    }
    int descent = 0;
    int lineGap = 0;
    stbtt_GetFontVMetrics(info.get(), &ascent_, &descent, &lineGap);
    lineSkip_ = std::max(ascent_ - descent + lineGap, 1);
    info_ = std::move(info);
}

FontFace::~FontFace() {
    if (bytes_ != nullptr) {
        ::munmap(const_cast<unsigned char*>(bytes_), size_);
    }
}

float FontFace::scaleFor(int lineHeight) const {
    // What stbtt_ScaleForPixelHeight gives for the height that makes the line skip (ascent,
    // descent and line gap) exactly `lineHeight` pixels.
    return static_cast<float>(lineHeight) / static_cast<float>(lineSkip_);
}

FontFace::Layout FontFace::Lay(std::string_view utf8, int lineHeight, TextAlign align) const {
    Layout layout;
    if (!Valid()) {
        return layout;
    }
    layout.lineHeight = lineHeight;
    const float scale = scaleFor(lineHeight);
    const int ascent = static_cast<int>(std::lround(static_cast<float>(ascent_) * scale));

    struct Line {
        std::size_t first = 0;
        int left = 0;  // ink left of the pen's start, as a negative offset
        int width = 0;
    };
    std::vector<Line> lines;
    Line line;
    float pen = 0;
    int inkLeft = 0;
    int inkRight = 0;
    int previous = -1;
    auto endLine = [&] {
        line.left = inkLeft;
        line.width = std::max(static_cast<int>(std::ceil(pen)), inkRight) - inkLeft;
        lines.push_back(line);
        line = Line{layout.glyphs.size()};
        pen = 0;
        inkLeft = inkRight = 0;
        previous = -1;
    };
    for (std::size_t at = 0; at < utf8.size();) {
        const char32_t code = nextCodePoint(utf8, at);
        if (code == U'\n') {
            endLine();
            continue;
        }
        // An unknown code point is glyph 0, the font's own missing-glyph box.
        const int glyph = stbtt_FindGlyphIndex(info_.get(), static_cast<int>(code));
        if (previous >= 0) {
            pen +=
                scale * static_cast<float>(stbtt_GetGlyphKernAdvance(info_.get(), previous, glyph));
        }
        // The pen keeps its exact position; the glyph goes to the nearest sub-pixel step.
        const int steps = static_cast<int>(std::lround(pen * kSubPixelSteps));
        const int whole = static_cast<int>(std::floor(static_cast<float>(steps) / kSubPixelSteps));
        const int step = steps - whole * kSubPixelSteps;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBoxSubpixel(info_.get(), glyph, scale, scale,
                                        static_cast<float>(step) / kSubPixelSteps, 0, &x0, &y0, &x1,
                                        &y1);
        if (x1 > x0) {
            inkLeft = std::min(inkLeft, whole + x0);
            inkRight = std::max(inkRight, whole + x1);
        }
        const int baseline = static_cast<int>(lines.size()) * lineHeight + ascent;
        layout.glyphs.push_back({glyph, whole, step, baseline});
        int advance = 0;
        int bearing = 0;
        stbtt_GetGlyphHMetrics(info_.get(), glyph, &advance, &bearing);
        pen += scale * static_cast<float>(advance);
        previous = glyph;
    }
    endLine();

    for (const Line& each : lines) {
        layout.width = std::max(layout.width, each.width);
    }
    layout.height = static_cast<int>(lines.size()) * lineHeight;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int spare = layout.width - lines[i].width;
        const int shift = -lines[i].left + (align == TextAlign::Left    ? 0
                                            : align == TextAlign::Right ? spare
                                                                        : spare / 2);
        const std::size_t end = i + 1 < lines.size() ? lines[i + 1].first : layout.glyphs.size();
        for (std::size_t g = lines[i].first; g < end; ++g) {
            layout.glyphs[g].x += shift;
        }
    }
    return layout;
}

const FontFace::Bitmap& FontFace::bitmap(int glyph, int lineHeight, int step) {
    const std::uint64_t key = static_cast<std::uint64_t>(glyph) << 32 |
                              static_cast<std::uint64_t>(lineHeight) << 8 |
                              static_cast<std::uint64_t>(step);
    if (auto it = bitmaps_.find(key); it != bitmaps_.end()) {
        return it->second;
    }
    // Labels come in a handful of sizes; a cache grown past that (a label swept through many
    // sizes) starts again rather than keeping the sizes no longer drawn.
    if (bitmapBytes_ > kBitmapBytes) {
        bitmaps_.clear();
        bitmapBytes_ = 0;
    }
    Bitmap made;
    const float scale = scaleFor(lineHeight);
    const float shift = static_cast<float>(step) / kSubPixelSteps;
    int x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBoxSubpixel(info_.get(), glyph, scale, scale, shift, 0, &made.left,
                                    &made.top, &x1, &y1);
    made.width = std::max(x1 - made.left, 0);
    made.height = std::max(y1 - made.top, 0);
    made.coverage.assign(static_cast<std::size_t>(made.width) * made.height, 0);
    if (!made.coverage.empty()) {
        stbtt_MakeGlyphBitmapSubpixel(info_.get(), made.coverage.data(), made.width, made.height,
                                      made.width, scale, scale, shift, 0, glyph);
    }
    bitmapBytes_ += made.coverage.size() + sizeof(Bitmap);
    return bitmaps_.emplace(key, std::move(made)).first->second;
}

void FontFace::Draw(const Layout& layout, std::uint32_t* pixels, int pitchInPixels) {
    if (!Valid()) {
        return;
    }
    for (const Layout::Glyph& glyph : layout.glyphs) {
        const Bitmap& drawn = bitmap(glyph.index, layout.lineHeight, glyph.step);
        const int left = glyph.x + drawn.left;
        const int top = glyph.baseline + drawn.top;
        // Accents and descenders may reach past the line's box; what is outside is cut.
        const int firstRow = std::max(0, -top);
        const int endRow = std::min(drawn.height, layout.height - top);
        const int firstCol = std::max(0, -left);
        const int endCol = std::min(drawn.width, layout.width - left);
        for (int row = firstRow; row < endRow; ++row) {
            std::uint32_t* out =
                pixels + static_cast<std::size_t>(top + row) * pitchInPixels + left;
            const unsigned char* in =
                drawn.coverage.data() + static_cast<std::size_t>(row) * drawn.width;
            for (int col = firstCol; col < endCol; ++col) {
                const std::uint32_t alpha = std::max<std::uint32_t>(out[col] >> 24, in[col]);
                out[col] = alpha * 0x01010101u;
            }
        }
    }
}

}  // namespace platform
