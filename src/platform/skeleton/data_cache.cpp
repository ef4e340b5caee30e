/*
 * Loads skeletons from their two texts and remembers the outcome by file names and scale.
 * DataCache::get looks for an entry first and otherwise reads both assets and passes them to
 * loadSkeleton, which parses the atlas before the skeleton that refers to it. Failures are stored
 * too, as entries without data, so asking again costs only the search until purgeUnused or clear
 * removes them.
 */
#include "platform/skeleton/data_cache.h"

#include "platform/base/assets.h"
#include "platform/base/events.h"

#include <algorithm>

namespace pv::skeleton {

std::shared_ptr<const SkeletonData> loadSkeleton(std::string_view jsonName, std::string_view jsonText,
                                                 std::string_view atlasName, std::string_view atlasText, float scale,
                                                 std::string* error) {
    auto atlas = Atlas::parse(atlasText, atlasName, error);
    if (!atlas) return nullptr;
    auto data = SkeletonData::parse(jsonText, jsonName, *atlas, scale, error);
    if (!data) return nullptr;
    // The atlas can go away here, because the parsed data keeps its own copy of the page list and
    // has resolved its regions.
    return std::make_shared<const SkeletonData>(std::move(*data));
}

DataCache& DataCache::shared() {
    static DataCache cache;
    return cache;
}

std::shared_ptr<const SkeletonData> DataCache::get(std::string_view json, std::string_view atlas, float scale) {
    // Scale is part of the key since it is worked into the stored positions and sizes. A failed
    // entry matches as well and returns null without another read.
    for (const Entry& e : entries_)
        if (e.json == json && e.atlas == atlas && e.scale == scale) return e.data;

    Entry entry{std::string(json), std::string(atlas), scale, nullptr};
    auto jsonText = assets::read(json);
    auto atlasText = jsonText ? assets::read(atlas) : std::nullopt;
    if (jsonText && atlasText) {
        std::string error;
        entry.data = loadSkeleton(json, *jsonText, atlas, *atlasText, scale, &error);
        if (!entry.data) {
            // Name the file at fault: the message starts with it.
            std::string_view culprit = error.compare(0, atlas.size(), atlas) == 0 ? atlas : json;
            // Cuts the file name and the ": " after it from the message, as the name is reported
            // separately. "a.atlas: no pages" becomes "no pages".
            std::string_view reason = error;
            if (reason.size() > culprit.size() + 2) reason.remove_prefix(culprit.size() + 2);
            events::reportMissing(culprit, reason);
        }
    }
    entries_.push_back(std::move(entry));
    return entries_.back().data;
}

void DataCache::purgeUnused() {
    // A count of one means that only the cache still holds the data.
    std::erase_if(entries_, [](const Entry& e) { return !e.data || e.data.use_count() == 1; });
}

} // namespace pv::skeleton
