#include "platform/sdl/RedrawRegions.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace platform {
namespace {

// Beyond this share of the view, one whole redraw costs less than many pieces of one.
constexpr long kWholeShareNumerator = 3;
constexpr long kWholeShareDenominator = 5;
// A few regions at most: each one costs a pass over every drawer.
constexpr std::size_t kMostRegions = 16;
// How far on in either frame's list a drawer is looked for past ones that came or went.
constexpr std::size_t kLookAhead = 8;

bool byLook(const DrawnLook& a, const DrawnLook& b) {
    return a.look < b.look;
}

// Pixels a merge would redraw that neither region needed.
long waste(const PixelRect& a, const PixelRect& b) {
    return a.Union(b).Area() - a.Area() - b.Area() + a.Intersection(b).Area();
}

// A join that wastes no more than this many pixels is cheaper than drawing a region more: each
// region costs a pass over every drawer.
constexpr long kFreeWaste = 512;
// At the end, two regions whose union wastes no more than this are drawn as one, however few
// there are: a region costs about as much as drawing this many pixels more.
constexpr long kWorthJoining = 2048;

// Pieces of `r` outside `cut` (which overlaps it): the bands above and below, and beside it.
template <typename Out>
void outside(const PixelRect& r, const PixelRect& cut, Out&& out) {
    const int top = std::max(r.y, cut.y), bottom = std::min(r.Bottom(), cut.Bottom());
    const PixelRect pieces[] = {{r.x, r.y, r.w, top - r.y},
                                {r.x, bottom, r.w, r.Bottom() - bottom},
                                {r.x, top, cut.x - r.x, bottom - top},
                                {cut.Right(), top, r.Right() - cut.Right(), bottom - top}};
    for (const PixelRect& piece : pieces) {
        if (!piece.Empty()) {
            out(piece);
        }
    }
}

// The regions so far, apart from one another. Of a new place only the parts outside every
// region are added, so overlapping changes are drawn as their union and not as the box around
// them; each part joins a region where that wastes next to nothing. A place that must not be
// cut (a scaled drawer) takes in every region it overlaps. Up to a limit of many regions they
// are kept apart; past it a new one joins the region that wastes least with it, so each place
// added costs passes over a bounded number of regions. At the end the two whose union wastes
// least become one until few are left and no join is worth its waste.
class Regions {
public:
    explicit Regions(std::vector<PixelRect>& regions) : regions_(regions) {}

    void Add(PixelRect r, bool uncut = false) {
        pending_.clear();
        pending_.push_back(r);
        while (!pending_.empty()) {
            const PixelRect next = pending_.back();
            pending_.pop_back();
            place(next, uncut);
        }
    }

    void Finish() { reduceTo(kMostRegions); }

private:
    // Regions kept apart while places are added: many more than are drawn in the end, so the
    // choice of which to join is made with most of them in view.
    static constexpr std::size_t kMostKept = 24;
    // Pieces waiting to be placed; past this many a place joins what it overlaps instead.
    static constexpr std::size_t kMostPending = 64;

    void place(PixelRect r, bool uncut) {
        if (uncut || pending_.size() >= kMostPending) {
            absorb(r);
            return;
        }
        // One pass over the regions: the first that overlaps the place stops it (only what no
        // region holds yet is added, so the parts outside it are placed in its stead); until
        // then the one it would join wasting least is kept in view. Neither the place nor any
        // region is ever empty, so the plain comparisons serve.
        const int left = r.x, top = r.y, right = r.Right(), bottom = r.Bottom();
        const long area = static_cast<long>(r.w) * r.h;
        std::size_t best = regions_.size();
        long least = kFreeWaste + 1;
        for (std::size_t i = 0; i < regions_.size(); ++i) {
            const PixelRect& region = regions_[i];
            const int rRight = region.Right(), rBottom = region.Bottom();
            if (region.x < right && left < rRight && region.y < bottom && top < rBottom) {
                if (region.x <= left && region.y <= top && right <= rRight && bottom <= rBottom) {
                    return;
                }
                outside(r, region, [&](const PixelRect& piece) { pending_.push_back(piece); });
                return;
            }
            // Apart, so nothing of the two is counted twice.
            const long joined =
                static_cast<long>(std::max(right, rRight) - std::min(left, region.x)) *
                (std::max(bottom, rBottom) - std::min(top, region.y));
            if (const long w = joined - static_cast<long>(region.w) * region.h - area; w < least) {
                least = w;
                best = i;
            }
        }
        // Apart from every region: it joins the nearest where that wastes next to nothing and
        // the two together reach no other.
        if (best < regions_.size()) {
            const PixelRect joined = regions_[best].Union(r);
            bool alone = true;
            for (std::size_t i = 0; i < regions_.size() && alone; ++i) {
                alone = i == best || !regions_[i].Overlaps(joined);
            }
            if (alone) {
                regions_[best] = joined;
                return;
            }
        }
        keep(r);
    }

    // A place that must not be cut takes in every region it overlaps.
    void absorb(PixelRect r) {
        for (std::size_t i = 0; i < regions_.size();) {
            if (regions_[i].Overlaps(r)) {
                r = r.Union(regions_[i]);
                takeOut(i);
                i = 0;  // the larger region may reach ones passed before
            } else {
                ++i;
            }
        }
        keep(r);
    }

    void keep(const PixelRect& r) {
        if (regions_.size() < kMostKept) {
            regions_.push_back(r);
            return;
        }
        std::size_t best = 0;
        long least = waste(regions_[0], r);
        for (std::size_t i = 1; i < regions_.size(); ++i) {
            if (const long w = waste(regions_[i], r); w < least) {
                least = w;
                best = i;
            }
        }
        const PixelRect joined = r.Union(regions_[best]);
        takeOut(best);
        absorb(joined);  // one region fewer, which takes in whatever it now overlaps
    }

    // Joins the two regions whose union wastes least until `most` are left (of equals, the
    // first pair in order). What each pair wastes is worked out once, and again only for the
    // region a join makes; each region keeps its best partner among those after it, so a join
    // costs a pass over the regions and not over every pair.
    void reduceTo(std::size_t most) {
        const std::size_t n = regions_.size();
        if (n < 2) {
            return;
        }
        wastes_.assign(n * n, 0);
        alive_.assign(n, 1);
        partner_.assign(n, n);
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t j = i + 1; j < n; ++j) {
                wastes_[i * n + j] = wastes_[j * n + i] = waste(regions_[i], regions_[j]);
            }
        }
        for (std::size_t i = 0; i < n; ++i) {
            findPartner(i, n);
        }
        for (std::size_t left = n; left > 1; --left) {
            std::size_t bestI = n;
            for (std::size_t i = 0; i < n; ++i) {
                if (alive_[i] && partner_[i] < n &&
                    (bestI == n ||
                     wastes_[i * n + partner_[i]] < wastes_[bestI * n + partner_[bestI]])) {
                    bestI = i;
                }
            }
            const std::size_t bestJ = partner_[bestI];
            if (left <= most && wastes_[bestI * n + bestJ] > kWorthJoining) {
                break;
            }
            regions_[bestI] = regions_[bestI].Union(regions_[bestJ]);
            alive_[bestJ] = 0;
            for (std::size_t k = 0; k < n; ++k) {
                if (alive_[k] && k != bestI) {
                    wastes_[bestI * n + k] = wastes_[k * n + bestI] =
                        waste(regions_[bestI], regions_[k]);
                }
            }
            for (std::size_t k = 0; k < n; ++k) {
                if (!alive_[k] || partner_[k] == n) {
                    continue;
                }
                if (k == bestI || partner_[k] == bestI || partner_[k] == bestJ) {
                    findPartner(k, n);
                } else if (k < bestI) {
                    const long w = wastes_[k * n + bestI];
                    const long held = wastes_[k * n + partner_[k]];
                    if (w < held || (w == held && bestI < partner_[k])) {
                        partner_[k] = bestI;
                    }
                }
            }
        }
        std::size_t kept = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (alive_[i]) {
                regions_[kept++] = regions_[i];
            }
        }
        regions_.resize(kept);
    }

    // The live region after `i` whose union with it wastes least (the first of equals).
    void findPartner(std::size_t i, std::size_t n) {
        partner_[i] = n;
        for (std::size_t j = i + 1; j < n; ++j) {
            if (alive_[j] &&
                (partner_[i] == n || wastes_[i * n + j] < wastes_[i * n + partner_[i]])) {
                partner_[i] = j;
            }
        }
    }

    void takeOut(std::size_t i) {
        regions_[i] = regions_.back();
        regions_.pop_back();
    }

    // Room for the work, kept from one frame's plan to the next so that planning allocates
    // nothing once the first frames have grown it.
    struct Room {
        std::vector<PixelRect> pending;
        std::vector<long> wastes;
        std::vector<char> alive;
        std::vector<std::size_t> partner;
    };
    static Room& room() {
        static thread_local Room kept;
        return kept;
    }

    std::vector<PixelRect>& regions_;
    std::vector<PixelRect>& pending_ = room().pending;
    std::vector<long>& wastes_ = room().wastes;
    std::vector<char>& alive_ = room().alive;
    std::vector<std::size_t>& partner_ = room().partner;
};

}  // namespace

PixelRect PixelsTouched(float x, float y, float width, float height, float degrees) {
    float halfW = width / 2, halfH = height / 2;
    if (std::fmod(degrees, 180.0f) != 0) {
        const float radians = degrees * 3.14159265358979f / 180.0f;
        const float c = std::fabs(std::cos(radians)), s = std::fabs(std::sin(radians));
        const float w = halfW * c + halfH * s, h = halfW * s + halfH * c;
        halfW = w;
        halfH = h;
    }
    // Turned pictures are resampled onto a box of their own, which can stand a pixel further out.
    const int spare = std::fmod(degrees, 360.0f) == 0 ? 1 : 2;
    const float cx = x + width / 2, cy = y + height / 2;
    const int left = static_cast<int>(std::floor(cx - halfW)) - spare;
    const int top = static_cast<int>(std::floor(cy - halfH)) - spare;
    const int right = static_cast<int>(std::ceil(cx + halfW)) + spare;
    const int bottom = static_cast<int>(std::ceil(cy + halfH)) + spare;
    return {left, top, right - left, bottom - top};
}

void PieceGroups::Add(std::uint64_t look, const PixelRect& bounds, bool whole) {
    if (open_) {
        const PixelRect joined = group_.bounds.Union(bounds);
        const long pieces = piecesArea_ + bounds.Area();
        if (joined.Area() - pieces <= std::max(kFreeWaste, pieces / 2)) {
            group_.look = (group_.look ^ look) * 0x100000001B3ull;
            group_.bounds = joined;
            group_.whole = group_.whole || whole;
            piecesArea_ = pieces;
            return;
        }
        Finish();
    }
    // The n-th group of a drawer pairs with its n-th group on the frame before, most often
    // the same burst.
    group_ = {look, bounds, whole, drawer_ ^ (++groups_ * 0x9E3779B97F4A7C15ull)};
    piecesArea_ = bounds.Area();
    open_ = true;
}

void PieceGroups::Finish() {
    if (open_) {
        looks_.push_back(group_);
        open_ = false;
    }
}

bool PlanRedraw(const std::vector<DrawnLook>& before, const std::vector<DrawnLook>& now,
                const PixelRect& view, std::vector<PixelRect>& regions) {
    regions.clear();
    Regions merged(regions);
    auto add = [&](const PixelRect& bounds) {
        const PixelRect seen = bounds.Intersection(view);
        if (!seen.Empty()) {
            merged.Add(seen);
        }
    };
    // Looks found in both frames are unchanged drawers; the rest changed, came or went.
    // Most drawers stand where they stood in the list, or a few places on where some came or
    // went before them: those are passed over in one walk and only the rest are sorted to be
    // told apart.
    static thread_local std::vector<DrawnLook> was, is, gone, came;
    was.clear();
    is.clear();
    gone.clear();
    came.clear();
    std::size_t i = 0, j = 0;
    while (i < before.size() && j < now.size()) {
        if (before[i].look == now[j].look) {
            ++i;
            ++j;
            continue;
        }
        std::size_t skip = 1;
        for (; skip <= kLookAhead; ++skip) {
            if (j + skip < now.size() && now[j + skip].look == before[i].look) {
                is.insert(is.end(), now.begin() + static_cast<std::ptrdiff_t>(j),
                          now.begin() + static_cast<std::ptrdiff_t>(j + skip));
                j += skip;
                break;
            }
            if (i + skip < before.size() && before[i + skip].look == now[j].look) {
                was.insert(was.end(), before.begin() + static_cast<std::ptrdiff_t>(i),
                           before.begin() + static_cast<std::ptrdiff_t>(i + skip));
                i += skip;
                break;
            }
        }
        if (skip > kLookAhead) {
            was.push_back(before[i++]);
            is.push_back(now[j++]);
        }
    }
    was.insert(was.end(), before.begin() + static_cast<std::ptrdiff_t>(i), before.end());
    is.insert(is.end(), now.begin() + static_cast<std::ptrdiff_t>(j), now.end());
    std::sort(was.begin(), was.end(), byLook);
    std::sort(is.begin(), is.end(), byLook);
    i = 0;
    j = 0;
    while (i < was.size() || j < is.size()) {
        if (j == is.size() || (i < was.size() && was[i].look < is[j].look)) {
            gone.push_back(was[i++]);
        } else if (i == was.size() || is[j].look < was[i].look) {
            came.push_back(is[j++]);
        } else {
            ++i;
            ++j;
        }
    }
    // A drawer that moved or grew a little is one place, where it was and where it is
    // together: fewer places to merge, and none cut apart against the other.
    auto byDrawer = [](const DrawnLook& a, const DrawnLook& b) { return a.drawer < b.drawer; };
    std::sort(gone.begin(), gone.end(), byDrawer);
    std::sort(came.begin(), came.end(), byDrawer);
    i = 0;
    j = 0;
    while (i < gone.size() || j < came.size()) {
        if (j == came.size() || (i < gone.size() && gone[i].drawer < came[j].drawer)) {
            add(gone[i++].bounds);
        } else if (i == gone.size() || came[j].drawer < gone[i].drawer) {
            add(came[j++].bounds);
        } else {
            const PixelRect& was = gone[i++].bounds;
            const PixelRect& is = came[j++].bounds;
            if (was.Overlaps(is) || waste(was, is) <= kFreeWaste) {
                add(was.Union(is));
            } else {
                add(was);
                add(is);
            }
        }
    }
    // A whole drawer a region touches joins it, until no region cuts through one. A pass that
    // changes anything makes a region larger or joins two, which can happen only so often.
    for (bool grew = true; grew;) {
        merged.Finish();
        grew = false;
        for (const DrawnLook& drawer : now) {
            if (!drawer.whole) {
                continue;
            }
            const PixelRect seen = drawer.bounds.Intersection(view);
            for (const PixelRect& region : regions) {
                if (region.Overlaps(seen) && !region.Contains(seen)) {
                    merged.Add(seen, true);
                    grew = true;
                    break;
                }
            }
        }
    }
    long area = 0;
    for (const PixelRect& region : regions) {
        area += region.Area();
    }
    if (area * kWholeShareDenominator > view.Area() * kWholeShareNumerator) {
        regions.clear();
        return false;
    }
    return true;
}

}  // namespace platform
