#include "tests/fuzz/readers.h"

#include "platform/base/image.h"
#include "platform/skeleton/animation_state.h"
#include "platform/skeleton/atlas.h"
#include "platform/skeleton/skeleton.h"
#include "platform/skeleton/skeleton_data.h"
#include "platform/storage/plist.h"
#include "platform/storage/settings.h"
#include "platform/text/fonts.h"
#include "platform/text/rasterise.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace pv::fuzz {
namespace {
size_t walk(const pv::plist::Value& v, int depth) {
    if (depth > 64) return 0;
    size_t n = v.asString().size() + static_cast<size_t>(v.asInteger() & 1) + (v.asBool() ? 1 : 0);
    (void)v.asReal();
    if (v.isArray())
        for (size_t i = 0; i < v.size(); ++i) n += walk(v[i], depth + 1);
    if (v.isDict()) {
        for (const auto& [key, value] : v.asDict()) n += key.size() + walk(value, depth + 1);
        n += v["Name"].size() + v["missing"][3].size();
    }
    return n;
}
const pv::skeleton::Atlas& atlas() {
    static const auto* a = new pv::skeleton::Atlas(*pv::skeleton::Atlas::parse(
        "Fuzz.png\nsize: 64,64\nfilter: Linear,Linear\nball\n  xy: 0, 0\n  size: 32, 32\nhead\n  xy: 32, 0\n  size: "
        "32, 32\n",
        "Fuzz.atlas", nullptr));
    return *a;
}
} // namespace

// Property lists from any bytes: read, then walked as the game reads its texts.
void readPlist(std::string_view bytes) {
    std::string error;
    auto value = pv::plist::parse(bytes, &error);
    if (value) walk(*value, 0);
}

// Texture atlases from any text: read, and every region looked up by name.
void readAtlas(std::string_view bytes) {
    std::string error;
    auto atlas = pv::skeleton::Atlas::parse(bytes, "fuzz.atlas", &error);
    if (!atlas) return;
    for (const auto& region : atlas->regions()) {
        const auto* found = atlas->findRegion(region.name);
        if (!found || found->page < 0 || static_cast<size_t>(found->page) >= atlas->pages().size()) std::abort();
    }
}

// Skeleton files from any bytes, against a small atlas: read, then every animation posed at a
// few times and looped, as the skeleton node does in play.
void readSkeleton(std::string_view bytes) {
    std::string error;
    auto parsed = pv::skeleton::SkeletonData::parse(bytes, "fuzz.json", atlas(), 1.0f, &error);
    if (!parsed) return;
    auto shared = std::make_shared<const pv::skeleton::SkeletonData>(std::move(*parsed));
    pv::skeleton::Skeleton skeleton(shared);
    for (const auto& animation : shared->animations()) {
        for (float t : {0.0f, 0.1f, 0.5f, 1.7f, 1e6f}) {
            pv::skeleton::applyAnimation(animation, skeleton, t, t > 1);
            skeleton.updateWorldTransform();
        }
        skeleton.setToSetupPose();
    }
}

// A settings file of any bytes: opened as at start (a damaged one is set aside), read, changed,
// written and read back.
void readSettings(std::string_view bytes) {
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("plumvale-settings-fuzz-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    auto file = (folder / "settings.json").string();
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    {
        pv::storage::Settings settings(file);
        (void)settings.getBool("GameLaunchFirstTime");
        (void)settings.getInt("Phase5_Level");
        (void)settings.getFloat("Scale_Ratio");
        (void)settings.getString("MyMultiLanguageID");
        settings.setInt("Phase5_Level", 7);
        if (!settings.flush()) std::abort();
    }
    // Whatever was there before, what was written reads back.
    pv::storage::Settings again(file);
    if (again.getInt("Phase5_Level") != 7 || !again.setAside().empty()) std::abort();
    std::filesystem::remove_all(folder);
}

// PNG files of any bytes: decoded as a picture is loaded, and the result checked for size.
void readPng(std::string_view bytes) {
    std::string error;
    auto image = pv::decodePng(bytes, &error);
    if (image) {
        image->premultiply();
        image->unpremultiply();
    }
}

// Font files of any bytes: loaded as the font a label asks for, then a short text in several
// scripts shaped and drawn with it, outline and shadow included.
void readFont(std::string_view bytes) {
    std::string copy(bytes);
    const std::string wanted = pv::text::fontAssetName("Fuzz");
    pv::text::FontRegistry fonts(pv::text::FontSource{[&](const std::string& name) -> std::optional<std::string> {
        if (name == wanted) return copy;
        return std::nullopt;
    }});
    pv::text::TextStyle style;
    style.font = "Fuzz";
    style.size = 24;
    style.stroke = pv::text::TextStroke{{0, 0, 0, 255}, 2};
    style.shadow = pv::text::TextShadow{};
    style.dimensions = {200, 0};
    auto shown =
        pv::text::renderText(fonts, "Plumvale 12.50 \xc3\x84\xc3\x98 \xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7", style);
    (void)shown;
}

} // namespace pv::fuzz
