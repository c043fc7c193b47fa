#include "platform/sdl/PictureSurfaces.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/Log.h"
#include "platform/sdl/SoftBlend.h"

namespace platform {
namespace {

// Where one output pixel samples its source along one axis: between `first` and the next, so
// much (of 256) of the next. Pixel centres are mapped onto pixel centres.
struct Tap {
    int first = 0;
    int next = 0;
    std::uint32_t weight = 0;
};

std::vector<Tap> taps(int from, int to) {
    std::vector<Tap> out(static_cast<std::size_t>(to));
    const double step = static_cast<double>(from) / to;
    for (int i = 0; i < to; ++i) {
        const double at = std::clamp((i + 0.5) * step - 0.5, 0.0, from - 1.0);
        Tap& tap = out[static_cast<std::size_t>(i)];
        tap.first = static_cast<int>(at);
        tap.next = std::min(tap.first + 1, from - 1);
        tap.weight = static_cast<std::uint32_t>(std::lround((at - tap.first) * 256));
        if (tap.weight == 256) {
            tap = {tap.next, tap.next, 0};
        }
    }
    return out;
}

// Each of the four bytes of two words mixed, `weight` (of 256) of the second.
inline std::uint32_t mix(std::uint32_t a, std::uint32_t b, std::uint32_t weight) {
    if (weight == 0 || a == b) {
        return a;
    }
    const std::uint32_t keep = 256 - weight;
    const std::uint32_t rb = ((a & 0x00FF00FFu) * keep + (b & 0x00FF00FFu) * weight) >> 8;
    const std::uint32_t ag = ((a >> 8) & 0x00FF00FFu) * keep + ((b >> 8) & 0x00FF00FFu) * weight;
    return (rb & 0x00FF00FFu) | (ag & 0xFF00FF00u);
}

// The opaque run through the middle column of a row `width` pixels wide, or an empty run (left
// above right).
template <class Opaque>
void opaqueRunOf(int width, Opaque opaque, int& left, int& right) {
    const int middle = width / 2;
    if (!opaque(middle)) {
        left = 1;
        right = 0;
        return;
    }
    left = middle;
    right = middle;
    while (left > 0 && opaque(left - 1)) {
        --left;
    }
    while (right + 1 < width && opaque(right + 1)) {
        ++right;
    }
}

void opaqueRun(ConstPixelRows picture, int y, int& left, int& right) {
    const std::uint32_t* row = picture.Row(y);
    opaqueRunOf(
        picture.width, [row](int x) { return (row[x] >> 24) == 0xFF; }, left, right);
}

// The largest band of opaque rows about the middle, from each row's run (`run`); rows with the
// same `key` have the same run.
template <class Run, class Key>
PixelRect opaqueCore(int h, Run run, Key key) {
    PixelRect core;
    int left = 0, right = 0;
    run(h / 2, left, right);
    if (left > right) {
        return core;
    }
    int top = h / 2, bottom = h / 2;
    long best = 0;
    // Rows kept once (a panel stretched tall) have the same run: looked at once each way.
    struct Seen {
        decltype(key(0)) row{};
        bool any = false;
        int left = 1, right = 0;
    };
    Seen seen[2];
    for (bool grew = true; grew;) {
        grew = false;
        for (int y : {top - 1, bottom + 1}) {
            if (y < 0 || y >= h) {
                continue;
            }
            Seen& last = seen[y < top ? 0 : 1];
            if (!last.any || key(y) != last.row) {
                last.any = true;
                last.row = key(y);
                run(y, last.left, last.right);
            }
            const int l = last.left, r = last.right;
            const int nl = std::max(left, l), nr = std::min(right, r);
            // Keep growing while the band stays at least half as wide as it started.
            if (nl <= nr && (nr - nl) * 2 >= (right - left)) {
                left = nl;
                right = nr;
                (y < top ? top : bottom) = y;
                grew = true;
            }
        }
        const long area = static_cast<long>(right - left + 1) * (bottom - top + 1);
        if (area > best) {
            best = area;
            core = {left, top, right - left + 1, bottom - top + 1};
        }
    }
    return core;
}

// A linear stretch whole, as the rows that are later drawn would be made: straight alpha.
SharedRows stretchLinear(ConstPixelRows source, int width, int height) {
    return StretchedPicture(source, width, height, false, true).Whole();
}

SDL_Surface* surfaceOf(const SharedRows& rows) {
    SDL_Surface* out =
        SDL_CreateRGBSurfaceWithFormat(0, rows.width, rows.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (out == nullptr) {
        return nullptr;
    }
    const ConstPixelRows view = rows.View();
    for (int y = 0; y < rows.height; ++y) {
        std::memcpy(static_cast<Uint8*>(out->pixels) + static_cast<std::ptrdiff_t>(y) * out->pitch,
                    view.Row(y), static_cast<std::size_t>(rows.width) * 4);
    }
    return out;
}

// Halved until close: what the last stretch starts from, the caller's to free unless it is the
// source itself.
SDL_Surface* halvedUntilClose(SDL_Surface* source, int width, int height) {
    SDL_Surface* current = source;
    while (current->w >= 2 * width && current->h >= 2 * height) {
        SDL_Surface* half =
            surfaceOf(stretchLinear(RowsOf(current), current->w / 2, current->h / 2));
        if (half == nullptr) {
            break;
        }
        if (current != source) {
            SDL_FreeSurface(current);
        }
        current = half;
    }
    return current;
}

}  // namespace

// Each distinct source row is worked out across once: a picture stretched tall has long runs
// of equal rows, and each output row between two equal rows is that row stretched across, kept
// once however many rows show it.
StretchedPicture::StretchedPicture(ConstPixelRows source, int width, int height, bool premultiplied,
                                   bool sourceStays)
    : premultiplied_(premultiplied) {
    const std::vector<Tap> across = taps(source.width, width);
    const std::vector<Tap> down = taps(source.height, height);
    const std::size_t rowBytes = static_cast<std::size_t>(source.width) * 4;
    const std::size_t rowWords = static_cast<std::size_t>(width);
    // First which source rows are equal, so each distinct one is stretched across once.
    std::vector<int> distinct(static_cast<std::size_t>(source.height));
    std::vector<int> firstOf;  // the first source row of each distinct one
    for (int y = 0; y < source.height; ++y) {
        if (y == 0 || std::memcmp(source.Row(y), source.Row(y - 1), rowBytes) != 0) {
            firstOf.push_back(y);
        }
        distinct[static_cast<std::size_t>(y)] = static_cast<int>(firstOf.size()) - 1;
    }
    // At its own width a row stretched across is the row itself: one that stays is used where
    // it is (most pictures are drawn at the size they were pre-decoded at).
    acrossRows_.assign(firstOf.size(), nullptr);
    if (width == source.width && sourceStays) {
        for (std::size_t i = 0; i < firstOf.size(); ++i) {
            acrossRows_[i] = source.Row(firstOf[i]);
        }
    } else {
        taps_.reserve(across.size());
        for (const auto& tap : across) {
            taps_.push_back({tap.first, tap.next, tap.weight});
        }
        across_.resize(firstOf.size() * rowWords);
        for (std::size_t i = 0; i < firstOf.size(); ++i) {
            sourceRows_.push_back(source.Row(firstOf[i]));
        }
        sourceWidth_ = source.width;
        if (!sourceStays) {
            for (std::size_t i = 0; i < firstOf.size(); ++i) {
                this->across(i);
            }
            sourceRows_.clear();
        }
    }
    // Then how each output row is made, and which of them are one kept row.
    rows_.width = width;
    rows_.height = height;
    rows_.offsets.resize(static_cast<std::size_t>(height));
    int lastCopied = -1;
    for (int y = 0; y < height; ++y) {
        const Tap& tap = down[static_cast<std::size_t>(y)];
        Kept row{distinct[static_cast<std::size_t>(tap.first)],
                 distinct[static_cast<std::size_t>(tap.next)], tap.weight};
        if (row.weight == 0 || row.upper == row.lower) {
            row.lower = row.upper;
            row.weight = 0;
            // A run of rows between equal rows is one row.
            if (row.upper == lastCopied) {
                rows_.offsets[static_cast<std::size_t>(y)] =
                    rows_.offsets[static_cast<std::size_t>(y - 1)];
                continue;
            }
            lastCopied = row.upper;
        } else {
            lastCopied = -1;
        }
        rows_.offsets[static_cast<std::size_t>(y)] =
            static_cast<std::int32_t>(kept_.size() * rowWords);
        kept_.push_back(row);
    }
    // Room for every kept row, untouched until a row is made.
    rows_.pixels.resize(kept_.size() * rowWords);
    made_.assign(kept_.size(), false);
    unmade_ = kept_.size();
}

const std::uint32_t* StretchedPicture::across(std::size_t i) const {
    if (acrossRows_[i] == nullptr) {
        const std::uint32_t* from = sourceRows_[i];
        std::uint32_t* to = across_.data() + i * taps_.size();
        for (std::size_t x = 0; x < taps_.size(); ++x) {
            to[x] = mix(from[taps_[x].first], from[taps_[x].next], taps_[x].weight);
        }
        acrossRows_[i] = to;
    }
    return acrossRows_[i];
}

std::uint32_t StretchedPicture::acrossPixel(std::size_t i, int x) const {
    if (const std::uint32_t* row = acrossRows_[i]) {
        return row[x];
    }
    const Sample& tap = taps_[static_cast<std::size_t>(x)];
    return mix(sourceRows_[i][tap.first], sourceRows_[i][tap.next], tap.weight);
}

void StretchedPicture::Make(int first, int end) {
    if (unmade_ == 0) {
        return;
    }
    const std::size_t rowWords = static_cast<std::size_t>(rows_.width);
    for (int y = std::max(first, 0); y < std::min(end, rows_.height); ++y) {
        const std::size_t at = static_cast<std::size_t>(rows_.offsets[static_cast<std::size_t>(y)]);
        const std::size_t k = at / rowWords;
        if (made_[k]) {
            continue;
        }
        made_[k] = true;
        --unmade_;
        const Kept& row = kept_[k];
        const std::uint32_t* a = across(static_cast<std::size_t>(row.upper));
        std::uint32_t* to = rows_.pixels.data() + at;
        if (row.weight == 0) {
            std::memcpy(to, a, rowWords * 4);
        } else {
            const std::uint32_t* b = across(static_cast<std::size_t>(row.lower));
            for (std::size_t x = 0; x < rowWords; ++x) {
                to[x] = mix(a[x], b[x], row.weight);
            }
        }
        if (premultiplied_) {
            Premultiply(to, to, rows_.width);
        }
    }
}

void StretchedPicture::runFromSource(std::size_t row, int& left, int& right) const {
    // Two pixels mixed with some of each are opaque exactly when both are.
    const std::uint32_t* from = sourceRows_[row];
    auto opaqueAt = [from](int x) { return (from[x] >> 24) == 0xFF; };
    auto opaque = [&](int x) {
        const Sample& tap = taps_[static_cast<std::size_t>(x)];
        return opaqueAt(tap.first) && (tap.weight == 0 || opaqueAt(tap.next));
    };
    const int middle = rows_.width / 2;
    if (!opaque(middle)) {
        left = 1;
        right = 0;
        return;
    }
    // The source's own run through what the middle samples: the pixels across that sample only
    // inside it lie together (the samples move one way) and are opaque, so only its ends are
    // looked at pixel by pixel.
    int low = taps_[static_cast<std::size_t>(middle)].first;
    int high = low;
    while (low > 0 && opaqueAt(low - 1)) {
        --low;
    }
    while (high + 1 < sourceWidth_ && opaqueAt(high + 1)) {
        ++high;
    }
    left = static_cast<int>(
        std::partition_point(taps_.begin(), taps_.end(),
                             [low](const Sample& tap) { return tap.first < low; }) -
        taps_.begin());
    right = static_cast<int>(
                std::partition_point(taps_.begin(), taps_.end(),
                                     [high](const Sample& tap) { return tap.next <= high; }) -
                taps_.begin()) -
            1;
    if (left > middle || right < middle) {
        left = right = middle;  // the middle's second sample, weighed for nothing, is not opaque
    }
    while (left > 0 && opaque(left - 1)) {
        --left;
    }
    while (right + 1 < rows_.width && opaque(right + 1)) {
        ++right;
    }
}

PixelRect StretchedPicture::OpaqueCore() const {
    // A row mixed from two others with some of each is opaque exactly where both are, so each
    // row's run is found from the rows it is made of, stretched across, and none is made.
    const std::size_t rowWords = static_cast<std::size_t>(rows_.width);
    std::vector<std::pair<int, int>> runs(acrossRows_.size(), {-1, -1});
    auto runAcross = [&](int i, int& left, int& right) {
        auto& [l, r] = runs[static_cast<std::size_t>(i)];
        if (l < 0) {
            const std::size_t row = static_cast<std::size_t>(i);
            if (const std::uint32_t* made = acrossRows_[row]) {
                opaqueRunOf(
                    rows_.width, [made](int x) { return (made[x] >> 24) == 0xFF; }, l, r);
            } else {
                runFromSource(row, l, r);
            }
        }
        left = l;
        right = r;
    };
    return opaqueCore(
        rows_.height,
        [&](int y, int& left, int& right) {
            const Kept& row =
                kept_[static_cast<std::size_t>(rows_.offsets[static_cast<std::size_t>(y)]) /
                      rowWords];
            runAcross(row.upper, left, right);
            if (row.weight != 0) {
                int l = 0, r = 0;
                runAcross(row.lower, l, r);
                left = std::max(left, l);
                right = std::min(right, r);
            }
        },
        [&](int y) { return rows_.offsets[static_cast<std::size_t>(y)]; });
}

PixelRect StretchedPicture::DrawnBounds() const {
    // A row mixed from two others is clear wherever both are, so the rows it is made of bound
    // it; each distinct row is looked at once.
    const std::size_t rowWords = static_cast<std::size_t>(rows_.width);
    std::vector<PixelRect> across(acrossRows_.size());
    for (std::size_t i = 0; i < acrossRows_.size(); ++i) {
        // Looked for from each end, so a row is seldom worked out whole.
        auto clear = [&](int x) { return (acrossPixel(i, x) >> 24) == 0; };
        int first = 0;
        while (first < rows_.width && clear(first)) {
            ++first;
        }
        if (first < rows_.width) {
            int last = rows_.width - 1;
            while (clear(last)) {
                --last;
            }
            across[i] = {first, 0, last - first + 1, 1};
        }
    }
    int left = rows_.width, right = -1, top = -1, bottom = -1;
    for (int y = 0; y < rows_.height; ++y) {
        const Kept& row =
            kept_[static_cast<std::size_t>(rows_.offsets[static_cast<std::size_t>(y)]) / rowWords];
        PixelRect run = across[static_cast<std::size_t>(row.upper)];
        if (row.weight != 0) {
            run = run.Union(across[static_cast<std::size_t>(row.lower)]);
        }
        if (run.Empty()) {
            continue;
        }
        left = std::min(left, run.x);
        right = std::max(right, run.Right() - 1);
        top = top < 0 ? y : top;
        bottom = y;
    }
    return right < 0 ? PixelRect{} : PixelRect{left, top, right - left + 1, bottom - top + 1};
}

SharedRows StretchedPicture::Whole() && {
    Make(0, rows_.height);
    return std::move(rows_);
}

StretchedPicture StretchSmoothly(SDL_Surface* source, int width, int height, bool premultiplied,
                                 bool sourceStays) {
    SDL_Surface* start = halvedUntilClose(source, width, height);
    StretchedPicture stretched(RowsOf(start), width, height, premultiplied,
                               sourceStays && start == source);
    if (start != source) {
        SDL_FreeSurface(start);
    }
    return stretched;
}

namespace {

// Four bytes of two words mixed, `weight` (of 256) of the second, rounded.
inline std::uint32_t mixRounded(std::uint32_t a, std::uint32_t b, std::uint32_t weight) {
    const std::uint32_t keep = 256 - weight;
    const std::uint32_t rb =
        ((a & 0x00FF00FFu) * keep + (b & 0x00FF00FFu) * weight + 0x00800080u) >> 8;
    const std::uint32_t ag =
        ((a >> 8) & 0x00FF00FFu) * keep + ((b >> 8) & 0x00FF00FFu) * weight + 0x00800080u;
    return (rb & 0x00FF00FFu) | (ag & 0xFF00FF00u);
}

// The colour of a premultiplied pixel divided by its alpha again, rounded.
std::uint32_t straightened(std::uint32_t p) {
    const std::uint32_t a = p >> 24;
    if (a == 0 || a == 255) {
        return a == 0 ? 0 : p;
    }
    auto channel = [&](int shift) {
        return std::min<std::uint32_t>(255, (((p >> shift) & 0xFF) * 255 + a / 2) / a) << shift;
    };
    return a << 24 | channel(16) | channel(8) | channel(0);
}

// Narrows [first, end) to the steps x at which start + x * step lies in [low, high), with a step
// to spare at each end.
void narrowToRun(std::int32_t start, std::int32_t step, std::int64_t low, std::int64_t high,
                 int& first, int& end) {
    if (step == 0) {
        if (start < low || start >= high) {
            end = first;
        }
        return;
    }
    std::int64_t a = (low - start) / step, b = (high - start) / step;
    if (a > b) {
        std::swap(a, b);
    }
    const std::int64_t from = std::max<std::int64_t>(first, a - 1);
    const std::int64_t to = std::min<std::int64_t>(end, b + 2);
    if (to <= from) {
        end = first;  // nothing of the row
        return;
    }
    first = static_cast<int>(from);
    end = static_cast<int>(to);
}

}  // namespace

SDL_Surface* TurnedSurface(SDL_Surface* source, float degrees, bool premultiplied) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(source->w) * source->h);
    for (int y = 0; y < source->h; ++y) {
        Premultiply(RowsOf(source).Row(y), pixels.data() + static_cast<std::size_t>(y) * source->w,
                    source->w);
    }
    return TurnedSurface({pixels.data(), source->w, source->h, source->w}, degrees, premultiplied);
}

SDL_Surface* TurnedSurface(ConstPixelRows source, float degrees, bool premultiplied) {
    const float radians = degrees * 3.14159265358979f / 180.0f;
    const float c = std::cos(radians), s = std::sin(radians);
    const int w = source.width, h = source.height;
    const int cw = static_cast<int>(std::ceil(std::fabs(w * c) + std::fabs(h * s))) + 1;
    const int ch = static_cast<int>(std::ceil(std::fabs(w * s) + std::fabs(h * c))) + 1;
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, cw, ch, 32, SDL_PIXELFORMAT_ARGB8888);
    if (canvas == nullptr) {
        return nullptr;
    }
    // Sampled between the picture's pixels premultiplied, so a clear pixel's colour adds
    // nothing (no dark fringe), from a copy with a clear pixel all round: every sample inside
    // the picture or within a pixel of it reads four pixels without a test.
    const int pw = w + 2;
    std::vector<std::uint32_t> padded(static_cast<std::size_t>(pw) * (h + 2), 0);
    for (int y = 0; y < h; ++y) {
        std::memcpy(padded.data() + static_cast<std::size_t>(y + 1) * pw + 1, source.Row(y),
                    static_cast<std::size_t>(w) * 4);
    }
    // Where each canvas pixel's centre falls in the picture, taken back through the turn, in
    // steps of 1/65536 of a pixel: one step along a canvas row moves it by (c, -s).
    constexpr float kOne = 65536.0f;
    const auto fixed = [&](float v) { return static_cast<std::int32_t>(std::lround(v * kOne)); };
    const std::int32_t du = fixed(c), dv = fixed(-s);
    for (int y = 0; y < ch; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(canvas->pixels) +
                                              static_cast<std::ptrdiff_t>(y) * canvas->pitch);
        const float dx = 0.5f - cw / 2.0f;
        const float dy = static_cast<float>(y) + 0.5f - ch / 2.0f;
        const std::int32_t u0 = fixed(dx * c + dy * s + w / 2.0f - 0.5f);
        const std::int32_t v0 = fixed(-dx * s + dy * c + h / 2.0f - 0.5f);
        // The canvas is clear already: only the run of the row that falls on the picture, or
        // within a pixel of it, is worked out.
        int first = 0, end = cw;
        narrowToRun(u0, du, -65536, w * 65536, first, end);
        narrowToRun(v0, dv, -65536, h * 65536, first, end);
        std::int32_t u = u0 + first * du, v = v0 + first * dv;
        for (int x = first; x < end; ++x, u += du, v += dv) {
            const std::int32_t x0 = u >> 16, y0 = v >> 16;  // rounded down, also below zero
            if (x0 < -1 || y0 < -1 || x0 >= w || y0 >= h) {
                continue;  // the run's ends, where rounding may fall either side
            }
            const std::uint32_t* at =
                padded.data() + static_cast<std::ptrdiff_t>(y0 + 1) * pw + (x0 + 1);
            const std::uint32_t fx = (static_cast<std::uint32_t>(u) >> 8) & 0xFF;
            const std::uint32_t fy = (static_cast<std::uint32_t>(v) >> 8) & 0xFF;
            const std::uint32_t p =
                mixRounded(mixRounded(at[0], at[1], fx), mixRounded(at[pw], at[pw + 1], fx), fy);
            row[x] = premultiplied ? p : straightened(p);
        }
    }
    return canvas;
}

namespace {

// Marks a surface whose pixels are a pre-decoded file's own pages, to be unmapped with it.
char mappedPicture;
constexpr std::size_t kPredecodedHeader = 12;

}  // namespace

SDL_Surface* ReadPredecoded(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return nullptr;
    }
    // The pixels are mapped, not read: they stay the system's cached pages of the file, so a
    // picture costs neither a copy nor fresh memory (at the start, where most of its time went
    // to the pages of those copies). The build replaces these files whole, never rewrites them.
    struct stat info {};
    void* mapped = MAP_FAILED;
    std::size_t length = 0;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
        static_cast<std::size_t>(info.st_size) >= kPredecodedHeader) {
        length = static_cast<std::size_t>(info.st_size);
        mapped = mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    }
    close(fd);
    const auto* bytes = static_cast<const unsigned char*>(mapped);
    auto word = [&](std::size_t at) {
        return std::uint32_t{bytes[at]} | std::uint32_t{bytes[at + 1]} << 8 |
               std::uint32_t{bytes[at + 2]} << 16 | std::uint32_t{bytes[at + 3]} << 24;
    };
    constexpr std::uint32_t kLargest = 8192;
    SDL_Surface* surface = nullptr;
    if (mapped != MAP_FAILED && std::memcmp(bytes, "BKPX", 4) == 0 && word(4) > 0 &&
        word(4) <= kLargest && word(8) > 0 && word(8) <= kLargest &&
        length == kPredecodedHeader + std::size_t{word(4)} * word(8) * 4) {
        const int width = static_cast<int>(word(4)), height = static_cast<int>(word(8));
        surface = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<unsigned char*>(bytes) + kPredecodedHeader, width, height, 32, width * 4,
            SDL_PIXELFORMAT_ARGB8888);
    }
    if (surface != nullptr) {
        surface->userdata = &mappedPicture;
        return surface;
    }
    if (mapped != MAP_FAILED) {
        munmap(mapped, length);
    }
    Log::Warning("sprite file " + path + " is damaged; its PNG is read instead");
    return nullptr;
}

void FreePicture(SDL_Surface* surface) {
    if (surface != nullptr && surface->userdata == &mappedPicture) {
        munmap(static_cast<unsigned char*>(surface->pixels) - kPredecodedHeader,
               kPredecodedHeader + static_cast<std::size_t>(surface->pitch) * surface->h);
    }
    SDL_FreeSurface(surface);
}

bool IsFullyTransparent(SDL_Surface* surface) {
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            if ((row[x] >> 24) != 0) {
                return false;
            }
        }
    }
    return true;
}

ConstPixelRows RowsOf(const SDL_Surface* surface) {
    return {static_cast<const std::uint32_t*>(surface->pixels), surface->w, surface->h,
            surface->pitch / 4};
}

SharedRows ScaleToSharedRows(SDL_Surface* source, int width, int height) {
    return StretchSmoothly(source, width, height, false, true).Whole();
}

SDL_Surface* ScaleSmoothly(SDL_Surface* source, int width, int height) {
    return surfaceOf(ScaleToSharedRows(source, width, height));
}

PixelRect OpaqueCore(ConstPixelRows picture) {
    return opaqueCore(
        picture.height, [&](int y, int& left, int& right) { opaqueRun(picture, y, left, right); },
        [&](int y) { return picture.Row(y); });
}

PixelRect DrawnBounds(ConstPixelRows picture) {
    int left = picture.width, right = -1, top = -1, bottom = -1;
    for (int y = 0; y < picture.height; ++y) {
        const std::uint32_t* row = picture.Row(y);
        int first = 0;
        while (first < picture.width && (row[first] >> 24) == 0) {
            ++first;
        }
        if (first == picture.width) {
            continue;
        }
        int last = picture.width - 1;
        while ((row[last] >> 24) == 0) {
            --last;
        }
        left = std::min(left, first);
        right = std::max(right, last);
        top = top < 0 ? y : top;
        bottom = y;
    }
    return right < 0 ? PixelRect{} : PixelRect{left, top, right - left + 1, bottom - top + 1};
}

}  // namespace platform
