#pragma once
// Skeleton files read once and shared: every character made from "Mom_1.json" with
// "Mom_1.atlas" uses the same SkeletonData. A missing, damaged or unsupported file is
// reported once, by name, with one line saying why; it is not read again until the cache
// is purged.

#include "platform/skeleton/skeleton_data.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pv::skeleton {

class DataCache {
public:
    /// The cache that the game's skeleton nodes load through.
    static DataCache& shared();

    /// The data of a skeleton file and its atlas (asset names) at a load scale, or nothing
    /// if either cannot be had. Picture files of the atlas's pages are named relative to
    /// the atlas's folder; the result names them as assets.
    std::shared_ptr<const SkeletonData> get(std::string_view json, std::string_view atlas, float scale = 1);

    /// Forgets data that no skeleton uses any more, and the files that failed.
    void purgeUnused();
    void clear() { entries_.clear(); }
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::string json;
        std::string atlas;
        float scale = 1;
        std::shared_ptr<const SkeletonData> data; // null when the files failed
    };
    std::vector<Entry> entries_;
};

/// Reads a skeleton from its file texts; on failure returns nothing and sets `error` to one
/// line naming the file at fault. Used by the cache and by tools that check assets.
std::shared_ptr<const SkeletonData> loadSkeleton(std::string_view jsonName, std::string_view jsonText,
                                                 std::string_view atlasName, std::string_view atlasText, float scale,
                                                 std::string* error);

} // namespace pv::skeleton
