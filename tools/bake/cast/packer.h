#pragma once
// Packs the parts of a character onto one atlas page: free-rectangle packing (each part goes
// where it leaves the shortest side over), on the smallest power-of-two page that holds them.

#include <utility>
#include <vector>

namespace pv::bake {

struct PackedRect {
    int width = 0, height = 0; // in: the part's size
    int x = 0, y = 0;          // out: its top-left corner on the page
};

/// Places every rectangle with `padding` transparent pixels around it and returns the page
/// size (width >= height, both powers of two, at most `maxSide`). Throws Error when they do
/// not fit on a page of `maxSide` x `maxSide`.
std::pair<int, int> packRectangles(std::vector<PackedRect>& rects, int padding, int maxSide);

} // namespace pv::bake
