#include "platform/sdl/SoftBlend.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <SDL_cpuinfo.h>
#include <immintrin.h>
#define BERRYKEEP_AVX2_ROWS 1
#endif

namespace platform {
namespace {

// x * f / 255 for x, f in 0..255, rounded, as the usual shift-and-add.
inline std::uint32_t mul255(std::uint32_t x, std::uint32_t f) {
    const std::uint32_t t = x * f + 128;
    return (t + (t >> 8)) >> 8;
}

// dst * (255 - alpha) / 255 on the three colour channels at once (two lanes of 16 bits).
inline std::uint32_t fadeColour(std::uint32_t dst, std::uint32_t keep) {
    std::uint32_t rb = (dst & 0xFF00FFu) * keep + 0x800080u;
    std::uint32_t g = (dst & 0x00FF00u) * keep + 0x008000u;
    rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
    g = ((g + ((g >> 8) & 0x00FF00u)) >> 8) & 0x00FF00u;
    return rb | g;
}

inline std::uint32_t over(std::uint32_t src, std::uint32_t dst) {
    const std::uint32_t alpha = src >> 24;
    if (alpha == 255) {
        return src;
    }
    return 0xFF000000u | ((src & 0xFFFFFFu) + fadeColour(dst, 255 - alpha));
}

// The tint's colour already carries its alpha, as the pixels do: one rounding per channel, the
// same four pixels at a time or one by one, so a pixel comes out alike wherever a clip cuts.
struct Factors {
    std::uint32_t r, g, b, a;
};
inline Factors factorsOf(const Tint8& t) {
    return {mul255(t.r, t.a), mul255(t.g, t.a), mul255(t.b, t.a), t.a};
}

inline std::uint32_t tinted(std::uint32_t p, const Factors& f) {
    return mul255(p >> 24, f.a) << 24 | mul255((p >> 16) & 0xFF, f.r) << 16 |
           mul255((p >> 8) & 0xFF, f.g) << 8 | mul255(p & 0xFF, f.b);
}

#if defined(__SSE2__)
// x * f / 255 rounded, on eight 16-bit lanes: (t + (t >> 8)) >> 8 for t = x * f + 128 is the
// high half of t * 257, one multiply instead of two shifts and an add.
inline __m128i mul255x8(__m128i x, __m128i f) {
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, f), _mm_set1_epi16(128));
    return _mm_mulhi_epu16(t, _mm_set1_epi16(257));
}

// Each pixel's alpha spread over its four 16-bit lanes.
inline __m128i alphas(__m128i pixels16) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(pixels16, _MM_SHUFFLE(3, 3, 3, 3)),
                               _MM_SHUFFLE(3, 3, 3, 3));
}

// Four premultiplied pixels over four frame pixels, tinted by `factor` (B, G, R, A lanes twice).
template <bool kTinted>
inline __m128i over4(__m128i src, __m128i dst, __m128i factor) {
    const __m128i zero = _mm_setzero_si128();
    __m128i srcLo = _mm_unpacklo_epi8(src, zero), srcHi = _mm_unpackhi_epi8(src, zero);
    if constexpr (kTinted) {
        srcLo = mul255x8(srcLo, factor);
        srcHi = mul255x8(srcHi, factor);
    }
    const __m128i full = _mm_set1_epi16(255);
    const __m128i keepLo = _mm_sub_epi16(full, alphas(srcLo));
    const __m128i keepHi = _mm_sub_epi16(full, alphas(srcHi));
    const __m128i lo = _mm_add_epi16(srcLo, mul255x8(_mm_unpacklo_epi8(dst, zero), keepLo));
    const __m128i hi = _mm_add_epi16(srcHi, mul255x8(_mm_unpackhi_epi8(dst, zero), keepHi));
    return _mm_or_si128(_mm_packus_epi16(lo, hi), _mm_set1_epi32(static_cast<int>(0xFF000000u)));
}

template <bool kTinted>
void blendRow(const std::uint32_t* from, std::uint32_t* to, int count, const Factors& f,
              int /*room*/) {
    const auto lane = [](std::uint32_t v) { return static_cast<short>(v); };
    const __m128i factor = _mm_setr_epi16(lane(f.b), lane(f.g), lane(f.r), lane(f.a), lane(f.b),
                                          lane(f.g), lane(f.r), lane(f.a));
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(src, _mm_setzero_si128())) == 0xFFFF) {
            continue;  // nothing of the picture here
        }
        if (!kTinted &&
            _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(src, opaque), opaque)) == 0xFFFF) {
            // Solid: nothing under it shows, and blending would give these very pixels.
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), src);
            continue;
        }
        const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), over4<kTinted>(src, dst, factor));
    }
    for (; i < count; ++i) {
        if (const std::uint32_t p = from[i]; p != 0) {
            to[i] = over(kTinted ? tinted(p, f) : p, to[i]);
        }
    }
}
#if defined(BERRYKEEP_AVX2_ROWS)
// The same blend eight pixels at a time, for processors that have AVX2 (chosen as the program
// runs, since the build targets every x86-64): the very same arithmetic in each lane, so a
// pixel comes out alike on any processor.
__attribute__((target("avx2"))) inline __m256i mul255x16(__m256i x, __m256i f) {
    const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(x, f), _mm256_set1_epi16(128));
    return _mm256_mulhi_epu16(t, _mm256_set1_epi16(257));
}

__attribute__((target("avx2"))) inline __m256i alphas16(__m256i pixels16) {
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(pixels16, _MM_SHUFFLE(3, 3, 3, 3)),
                                  _MM_SHUFFLE(3, 3, 3, 3));
}

// Eight premultiplied pixels over eight frame pixels, tinted by `factor` (B, G, R, A lanes
// four times).
template <bool kTinted>
__attribute__((target("avx2"))) inline __m256i over8(__m256i src, __m256i dst, __m256i factor) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i full = _mm256_set1_epi16(255);
    __m256i srcLo = _mm256_unpacklo_epi8(src, zero), srcHi = _mm256_unpackhi_epi8(src, zero);
    if constexpr (kTinted) {
        srcLo = mul255x16(srcLo, factor);
        srcHi = mul255x16(srcHi, factor);
    }
    const __m256i keepLo = _mm256_sub_epi16(full, alphas16(srcLo));
    const __m256i keepHi = _mm256_sub_epi16(full, alphas16(srcHi));
    const __m256i lo = _mm256_add_epi16(srcLo, mul255x16(_mm256_unpacklo_epi8(dst, zero), keepLo));
    const __m256i hi = _mm256_add_epi16(srcHi, mul255x16(_mm256_unpackhi_epi8(dst, zero), keepHi));
    return _mm256_or_si256(_mm256_packus_epi16(lo, hi),
                           _mm256_set1_epi32(static_cast<int>(0xFF000000u)));
}

// `room` is how many of the frame's pixels from `to` on lie in its row, `count` of them or more.
template <bool kTinted>
__attribute__((target("avx2"))) void blendRowAvx2(const std::uint32_t* from, std::uint32_t* to,
                                                  int count, const Factors& f, int room) {
    const auto lane = [](std::uint32_t v) { return static_cast<short>(v); };
    const __m256i factor = _mm256_setr_epi16(
        lane(f.b), lane(f.g), lane(f.r), lane(f.a), lane(f.b), lane(f.g), lane(f.r), lane(f.a),
        lane(f.b), lane(f.g), lane(f.r), lane(f.a), lane(f.b), lane(f.g), lane(f.r), lane(f.a));
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    // A row of eight pixels or more ends with its last eight blended again over the frame's
    // pixels as they were before the row: those already blended come out the same once more,
    // and no mask is needed (masked stores are slow on many processors).
    const bool lastEight = count >= 8 && count % 8 != 0;
    const __m256i before =
        lastEight ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(to + count - 8))
                  : _mm256_setzero_si256();
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i src = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i));
        if (_mm256_testz_si256(src, src)) {
            continue;  // nothing of the picture here
        }
        if (!kTinted &&
            _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(src, opaque), opaque)) == -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + i), src);
            continue;
        }
        const __m256i dst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(to + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + i), over8<kTinted>(src, dst, factor));
    }
    if (i == count) {
        return;
    }
    if (lastEight) {
        const __m256i src = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + count - 8));
        if (_mm256_testz_si256(src, src)) {
            return;
        }
        // A pixel with nothing of the picture keeps its frame pixel as it is, as one by one.
        const __m256i clear = _mm256_cmpeq_epi32(src, _mm256_setzero_si256());
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + count - 8),
                            _mm256_blendv_epi8(over8<kTinted>(src, before, factor), before, clear));
        return;
    }
    // Fewer than eight pixels (a picture's edges, the narrow strips beside what covers it) in
    // one go: the picture's through a mask, the frame's eight at once where its row has them,
    // written back as they were beyond the row's end.
    const __m256i mask =
        _mm256_cmpgt_epi32(_mm256_set1_epi32(count - i), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    const __m256i src = _mm256_maskload_epi32(reinterpret_cast<const int*>(from + i), mask);
    if (_mm256_testz_si256(src, src)) {
        return;
    }
    if (room - i >= 8) {
        const __m256i dst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(to + i));
        const __m256i clear = _mm256_cmpeq_epi32(src, _mm256_setzero_si256());
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + i),
                            _mm256_blendv_epi8(over8<kTinted>(src, dst, factor), dst, clear));
        return;
    }
    // A pixel with nothing of the picture keeps its frame pixel as it is, as one by one.
    const __m256i drawn =
        _mm256_andnot_si256(_mm256_cmpeq_epi32(src, _mm256_setzero_si256()), mask);
    const __m256i dst = _mm256_maskload_epi32(reinterpret_cast<const int*>(to + i), drawn);
    _mm256_maskstore_epi32(reinterpret_cast<int*>(to + i), drawn, over8<kTinted>(src, dst, factor));
}

bool hasAvx2() {
    // SDL asked the processor what it has while it opened the window. The compiler's own check
    // would ask again from a constructor before main, a dozen questions that each cost a
    // virtual machine's processor microseconds.
    static const bool has = SDL_HasAVX2() == SDL_TRUE;
    return has;
}
#endif
#else
template <bool kTinted>
void blendRow(const std::uint32_t* from, std::uint32_t* to, int count, const Factors& f,
              int /*room*/) {
    for (int i = 0; i < count; ++i) {
        if (const std::uint32_t p = from[i]; p != 0) {
            to[i] = over(kTinted ? tinted(p, f) : p, to[i]);
        }
    }
}
#endif

}  // namespace

void BlendPicture(PixelRows frame, const PixelRect& clip, ConstPixelRows picture, int x, int y,
                  Tint8 tint, const PixelRect& solid) {
    const PixelRect area =
        PixelRect{x, y, picture.width, picture.height}.Intersection(clip).Intersection(
            {0, 0, frame.width, frame.height});
    if (area.Empty() || tint.a == 0) {
        return;
    }
    const bool plain = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
    const Factors factors = factorsOf(tint);
    // Untinted, the solid middle is the picture's pixels as they are: copied, not looked at.
    const PixelRect copied =
        plain ? PixelRect{x + solid.x, y + solid.y, solid.w, solid.h}.Intersection(area)
              : PixelRect{};
    auto rows = [&](auto blendRows) {
        for (int row = area.y; row < area.Bottom(); ++row) {
            const std::uint32_t* from = picture.Row(row - y) + (area.x - x);
            std::uint32_t* to =
                frame.pixels + static_cast<std::ptrdiff_t>(row) * frame.pitch + area.x;
            const int room = frame.width - area.x;
            if (row < copied.y || row >= copied.Bottom()) {
                blendRows(from, to, area.w, factors, room);
                continue;
            }
            const int before = copied.x - area.x, after = area.Right() - copied.Right();
            blendRows(from, to, before, factors, room);
            std::memcpy(to + before, from + before, static_cast<std::size_t>(copied.w) * 4);
            blendRows(from + before + copied.w, to + before + copied.w, after, factors,
                      room - before - copied.w);
        }
    };
#if defined(BERRYKEEP_AVX2_ROWS) && defined(__SSE2__)
    if (hasAvx2()) {
        plain ? rows(blendRowAvx2<false>) : rows(blendRowAvx2<true>);
        return;
    }
#endif
    plain ? rows(blendRow<false>) : rows(blendRow<true>);
}

#if defined(BERRYKEEP_AVX2_ROWS)
namespace {

__attribute__((target("avx2"))) void fillAvx2(PixelRows frame, const PixelRect& r,
                                              std::uint32_t pixel) {
    const __m256i eight = _mm256_set1_epi32(static_cast<int>(pixel));
    const __m256i mask =
        _mm256_cmpgt_epi32(_mm256_set1_epi32(r.w % 8), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    for (int y = r.y; y < r.Bottom(); ++y) {
        std::uint32_t* row = frame.pixels + static_cast<std::ptrdiff_t>(y) * frame.pitch + r.x;
        int i = 0;
        for (; i + 8 <= r.w; i += 8) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + i), eight);
        }
        if (i < r.w && r.w >= 8) {
            // The last eight again, over pixels already filled: no slow masked store.
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + r.w - 8), eight);
        } else if (i < r.w && r.x + 8 <= frame.width) {
            // Eight of the row's pixels, those beyond the fill written back as they were.
            const __m256i was = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(row),
                                _mm256_blendv_epi8(was, eight, mask));
        } else if (i < r.w) {
            _mm256_maskstore_epi32(reinterpret_cast<int*>(row + i), mask, eight);
        }
    }
}

}  // namespace
#endif

void FillPixels(PixelRows frame, const PixelRect& area, std::uint32_t pixel) {
    const PixelRect r = area.Intersection({0, 0, frame.width, frame.height});
#if defined(BERRYKEEP_AVX2_ROWS) && defined(__SSE2__)
    if (hasAvx2()) {
        fillAvx2(frame, r, pixel);  // eight pixels to a store
        return;
    }
#endif
    for (int y = r.y; y < r.Bottom(); ++y) {
        std::uint32_t* row = frame.pixels + static_cast<std::ptrdiff_t>(y) * frame.pitch + r.x;
        int i = 0;
#if defined(__SSE2__)
        const __m128i four = _mm_set1_epi32(static_cast<int>(pixel));
        for (; i + 4 <= r.w; i += 4) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), four);
        }
#endif
        for (; i < r.w; ++i) {
            row[i] = pixel;
        }
    }
}

void Premultiply(const std::uint32_t* from, std::uint32_t* to, int count) {
    int i = 0;
#if defined(__SSE2__)
    // Four at a time, every channel times its alpha on 16-bit lanes; the alpha itself is kept.
    // A clear pixel comes out all 0 and an opaque one as it was, as one at a time.
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    for (; i + 4 <= count; i += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        const __m128i lo = _mm_unpacklo_epi8(p, zero);
        const __m128i hi = _mm_unpackhi_epi8(p, zero);
        const __m128i madeLo = mul255x8(lo, alphas(lo));
        const __m128i madeHi = mul255x8(hi, alphas(hi));
        const __m128i keptLo =
            _mm_or_si128(_mm_and_si128(alphaLanes, lo), _mm_andnot_si128(alphaLanes, madeLo));
        const __m128i keptHi =
            _mm_or_si128(_mm_and_si128(alphaLanes, hi), _mm_andnot_si128(alphaLanes, madeHi));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_packus_epi16(keptLo, keptHi));
    }
#endif
    for (; i < count; ++i) {
        const std::uint32_t p = from[i];
        const std::uint32_t a = p >> 24;
        to[i] = a == 0     ? 0
                : a == 255 ? p
                           : a << 24 | mul255((p >> 16) & 0xFF, a) << 16 |
                                 mul255((p >> 8) & 0xFF, a) << 8 | mul255(p & 0xFF, a);
    }
}

}  // namespace platform
