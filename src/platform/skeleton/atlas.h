#pragma once
// The text atlas that goes with a skeleton: which picture files (pages) hold its parts and
// where each part (region) lies in them. docs/skeleton-format.md describes the layout.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pv::skeleton {

struct AtlasPage {
    std::string file; // the picture's asset name, from the atlas's folder
    int width = 0;
    int height = 0;
};

/// One part packed into a page. Pixel coordinates count from the page's top-left corner.
struct AtlasRegion {
    std::string name;
    int page = 0;
    int x = 0, y = 0;          // top-left corner of the packed rectangle
    int width = 0, height = 0; // the picture as packed, before any rotation
    int originalWidth = 0;     // the picture before its transparent margins were cut
    int originalHeight = 0;
    int offsetX = 0, offsetY = 0; // where the packed picture sits in the untrimmed one, from its bottom left
    bool rotated = false;         // stored turned 90 degrees clockwise
};

/// A parsed atlas. Regions are looked up by name while a skeleton file is read.
class Atlas {
public:
    /// Parses atlas text. On bad input returns nothing and sets `error` to one line that
    /// names the file, the line number and what is wrong.
    static std::optional<Atlas> parse(std::string_view text, std::string_view fileName, std::string* error);

    const std::vector<AtlasPage>& pages() const { return pages_; }
    const std::vector<AtlasRegion>& regions() const { return regions_; }
    const AtlasRegion* findRegion(std::string_view name) const;

private:
    std::vector<AtlasPage> pages_;
    std::vector<AtlasRegion> regions_;
};

} // namespace pv::skeleton
