// Free-rectangle packing; see packer.h.

#include "packer.h"

#include "job.h"

#include <algorithm>
#include <climits>
#include <numeric>
#include <optional>
#include <string>

namespace pv::bake {

namespace {

// Finds the smallest page that holds a set of padded rectangles and writes each one's position
// back into the caller's list. packRectangles fixes a placing order, then tries candidate pages by
// rising area through packOn, which starts afresh on each. Within a page, the free space is a list
// of rectangles that may overlap, so each placement has to be cut out of all of them.
struct Free {
    int x, y, w, h;
    bool contains(const Free& o) const { return o.x >= x && o.y >= y && o.x + o.w <= x + w && o.y + o.h <= y + h; }
};

/// Tries one page; fills in the places and returns true when everything fits.
bool packOn(int pageW, int pageH, std::vector<PackedRect>& rects, const std::vector<size_t>& order, int padding) {
    // Padding is reserved here on the left and top only; each part claims its own on the right and
    // bottom. With padding 2 on a 16-wide page, 14 remain, so a 12-wide part just fits.
    std::vector<Free> free{{padding, padding, pageW - padding, pageH - padding}};
    for (size_t index : order) {
        auto& r = rects[index];
        const int w = r.width + padding, h = r.height + padding;
        std::optional<size_t> best;
        int bestShort = INT_MAX, bestLong = INT_MAX;
        for (size_t i = 0; i < free.size(); ++i) {
            const auto& f = free[i];
            if (f.w < w || f.h < h) continue;
            int shortSide = std::min(f.w - w, f.h - h), longSide = std::max(f.w - w, f.h - h);
            if (shortSide < bestShort || (shortSide == bestShort && longSide < bestLong)) {
                best = i;
                bestShort = shortSide;
                bestLong = longSide;
            }
        }
        // Parts placed before this keep their x and y, which the next page tried overwrites.
        if (!best) return false;
        const Free used{free[*best].x, free[*best].y, w, h};
        r.x = used.x;
        r.y = used.y;
        // Split every free rectangle that the placed one overlaps into the parts left over.
        std::vector<Free> next;
        for (const auto& f : free) {
            if (used.x >= f.x + f.w || used.x + used.w <= f.x || used.y >= f.y + f.h || used.y + used.h <= f.y) {
                next.push_back(f);
                continue;
            }
            // The leftovers span the full height or width and so overlap: a 6 x 4 claim at the
            // corner of {2,2,14,14} leaves {8,2,8,14} and {2,6,14,10}.
            if (used.x > f.x) next.push_back({f.x, f.y, used.x - f.x, f.h});
            if (used.x + used.w < f.x + f.w) next.push_back({used.x + used.w, f.y, f.x + f.w - used.x - used.w, f.h});
            if (used.y > f.y) next.push_back({f.x, f.y, f.w, used.y - f.y});
            if (used.y + used.h < f.y + f.h) next.push_back({f.x, used.y + used.h, f.w, f.y + f.h - used.y - used.h});
        }
        // Drop free rectangles that lie inside others.
        free.clear();
        for (size_t i = 0; i < next.size(); ++i) {
            bool inside = false;
            for (size_t j = 0; j < next.size() && !inside; ++j) {
                if (i == j) continue;
                // Equal rectangles contain each other; the index test keeps the first, where
                // otherwise both would go.
                inside = next[j].contains(next[i]) && (!next[i].contains(next[j]) || j < i);
            }
            if (!inside) free.push_back(next[i]);
        }
    }
    return true;
}

} // namespace

std::pair<int, int> packRectangles(std::vector<PackedRect>& rects, int padding, int maxSide) {
    std::vector<size_t> order(rects.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Longest side first; sorting indices leaves the caller's order alone, and the index tie-break
    // makes the result repeatable.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        int sa = std::max(rects[a].width, rects[a].height), sb = std::max(rects[b].width, rects[b].height);
        return sa != sb ? sa > sb : a < b;
    });
    // Pages from the smallest area up; of two of one area the square one first.
    std::vector<std::pair<int, int>> pages;
    for (int w = 16; w <= maxSide; w *= 2) {
        for (int h = w / 2; h <= w; h *= 2) pages.emplace_back(w, h);
    }
    std::stable_sort(pages.begin(), pages.end(), [](auto a, auto b) {
        return static_cast<long>(a.first) * a.second < static_cast<long>(b.first) * b.second;
    });
    long area = 0;
    for (const auto& r : rects) area += static_cast<long>(r.width + padding) * (r.height + padding);
    for (auto [w, h] : pages) {
        // A cheap rejection only: enough area does not prove that the parts fit.
        if (static_cast<long>(w) * h < area) continue;
        if (packOn(w, h, rects, order, padding)) return {w, h};
    }
    throw Error("the parts do not fit on one " + std::to_string(maxSide) + " x " + std::to_string(maxSide) + " page");
}

} // namespace pv::bake
