#pragma once
// The game's font names mapped onto the system's font folders, so that text tests run without
// a baked asset folder.

#include "platform/base/image.h"
#include "platform/text/fonts.h"

#include <map>
#include <string>

namespace pv::text::testing {

inline std::string systemFontPath(const std::string& assetName) {
    static const std::map<std::string, std::string> named = {
        {"fonts/Cheeseburger.ttf", "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf"},
        {"fonts/Arial.ttf", "/usr/share/fonts/truetype/quicksand/Quicksand-Medium.ttf"},
        {"fonts/digital-7-regular.ttf", "/usr/share/fonts/truetype/dseg/DSEG7Classic-Bold.ttf"},
    };
    if (auto it = named.find(assetName); it != named.end()) return it->second;
    const std::string prefix = "fonts/fallback/";
    if (assetName.rfind(prefix, 0) == 0) {
        std::string file = assetName.substr(prefix.size());
        bool collection = file.size() > 4 && file.substr(file.size() - 4) == ".ttc";
        return (collection ? "/usr/share/fonts/opentype/noto/" : "/usr/share/fonts/truetype/noto/") + file;
    }
    return {};
}

/// Reads game font names from the system folders; `extra` adds or overrides files by bytes.
inline FontSource systemFonts(std::map<std::string, std::string> extra = {}) {
    return {[extra = std::move(extra)](const std::string& assetName) -> std::optional<std::string> {
        if (auto it = extra.find(assetName); it != extra.end()) return it->second;
        std::string path = systemFontPath(assetName);
        if (path.empty()) return std::nullopt;
        return readFile(path);
    }};
}

} // namespace pv::text::testing
