// Every file of the baked asset folder, read by the game's own loaders: pictures, particle
// lists, characters with their atlases, fonts and sounds. A file that no loader reads fails too,
// and so does a font that the text layer asks for and the bake does not make.

#include "platform/audio/mp3.h"
#include "platform/base/image.h"
#include "platform/particles/particle_config.h"
#include "platform/skeleton/data_cache.h"
#include "platform/skeleton/skeleton_data.h"
#include "platform/storage/plist.h"
#include "platform/text/fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>

namespace fs = std::filesystem;

namespace {

const fs::path kAssets = BAKED_ASSETS;

std::string read(const fs::path& file) { return pv::readFile(file.string()).value_or(""); }

/// Every baked file by its asset name, grouped by extension.
std::map<std::string, std::vector<std::string>> bakedFiles() {
    std::map<std::string, std::vector<std::string>> files;
    for (const auto& entry : fs::recursive_directory_iterator(kAssets)) {
        if (!entry.is_regular_file()) continue;
        files[entry.path().extension().string()].push_back(entry.path().lexically_relative(kAssets).string());
    }
    return files;
}

class BakedAssets : public ::testing::Test {
protected:
    static void SetUpTestSuite() { files_ = bakedFiles(); }
    const std::vector<std::string>& with(const std::string& extension) { return files_[extension]; }
    static std::map<std::string, std::vector<std::string>> files_;
};
std::map<std::string, std::vector<std::string>> BakedAssets::files_;

TEST_F(BakedAssets, EveryFileIsOfAKindTheGameLoads) {
    ASSERT_TRUE(fs::is_directory(kAssets)) << kAssets << " has not been baked";
    const std::set<std::string> known = {".png", ".plist", ".json", ".atlas", ".ttf", ".ttc", ".mp3"};
    for (const auto& [extension, names] : files_) {
        EXPECT_TRUE(known.count(extension)) << names.front() << " is of no kind the game loads";
    }
}

// The game ships its assets inside an app; they stay under 60 MB together.
TEST_F(BakedAssets, StayUnderSixtyMegabytes) {
    uintmax_t total = 0;
    for (const auto& [extension, names] : files_) {
        for (const auto& name : names) total += fs::file_size(kAssets / name);
    }
    EXPECT_LT(total, 60u * 1000 * 1000) << total << " bytes";
}

TEST_F(BakedAssets, PicturesDecode) {
    for (const auto& name : with(".png")) {
        std::string error;
        auto image = pv::decodePng(read(kAssets / name), &error);
        EXPECT_TRUE(image && !image->empty()) << name << ": " << error;
    }
}

TEST_F(BakedAssets, ParticleListsMakeSystemsWithTheirTextures) {
    for (const auto& name : with(".plist")) {
        std::string error;
        auto list = pv::plist::parse(read(kAssets / name), &error);
        ASSERT_TRUE(list) << name << ": " << error;
        if (!list->contains("textureFileName")) continue; // a text list, not an emitter
        auto config = pv::particles::ParticleConfig::fromPlist(*list, &error);
        ASSERT_TRUE(config) << name << ": " << error;
        EXPECT_GT(config->maxParticles, 0) << name;
        EXPECT_TRUE(fs::exists(kAssets / config->texture)) << name << " shows " << config->texture;
    }
}

TEST_F(BakedAssets, CharactersLoadWithTheirAtlasPages) {
    for (const auto& name : with(".json")) {
        fs::path atlas = kAssets / name;
        atlas.replace_extension(".atlas");
        ASSERT_TRUE(fs::exists(atlas)) << name << " has no atlas";
        std::string error;
        auto data =
            pv::skeleton::loadSkeleton(name, read(kAssets / name), atlas.filename().string(), read(atlas), 1, &error);
        ASSERT_TRUE(data) << error;
        EXPECT_FALSE(data->animations().empty()) << name;
        for (const auto& page : data->pages()) {
            auto image = pv::decodePng(read(kAssets / fs::path(name).parent_path() / page.file));
            ASSERT_TRUE(image) << name << ": page " << page.file;
            EXPECT_EQ(image->width, page.width) << page.file;
            EXPECT_EQ(image->height, page.height) << page.file;
        }
    }
}

TEST_F(BakedAssets, FontsOpenAndTheTextLayerFindsEveryOneItAsksFor) {
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    std::unique_ptr<FT_LibraryRec_, decltype(&FT_Done_FreeType)> done(library, FT_Done_FreeType);
    auto open = [&](const std::string& name, int faceIndex) {
        std::string error;
        auto face =
            pv::text::FontFace::open(library, pv::text::FontFile::held(read(kAssets / name)), faceIndex, name, &error);
        EXPECT_TRUE(face) << name << " face " << faceIndex << ": " << error;
    };
    for (const auto& name : with(".ttf")) open(name, 0);
    for (const auto& name : with(".ttc")) open(name, 0);

    for (const char* font :
         {"GROBOLD", "Cheeseburger", "arial", "Arial", "Arial Bold", "Calibri Bold", "digital-7-regular.ttf"}) {
        EXPECT_TRUE(fs::exists(kAssets / pv::text::fontAssetName(font))) << font;
    }
    for (const auto& fallback : pv::text::kFallbackFonts) {
        std::string name = pv::text::fallbackAssetName(fallback.file);
        ASSERT_TRUE(fs::exists(kAssets / name)) << name;
        open(name, fallback.faceIndex);
    }
}

TEST_F(BakedAssets, SoundsDecode) {
    for (const auto& name : with(".mp3")) {
        std::string error;
        auto pcm = pv::audio::decodeMp3(read(kAssets / name), pv::audio::DecodeDepth::FirstFrame, &error);
        EXPECT_TRUE(pcm) << name << ": " << error;
    }
}

// The title logo's shine lies on its letters. A translucent white stroke none of whose pixels
// touches an opaque one floats over the screen behind the logo (the edges of the letters'
// white outline always touch their solid middle). The splash draws the same logo.
TEST_F(BakedAssets, TheTitleLogosShineStaysOnItsLetters) {
    int logos = 0;
    for (const auto& name : with(".png")) {
        if (name.rfind("Multi_Title_", 0) != 0) continue;
        ++logos;
        auto image = pv::decodePng(read(kAssets / name));
        ASSERT_TRUE(image) << name;
        auto at = [&](int x, int y) { return image->row(y) + static_cast<size_t>(x) * 4; };
        auto opaqueNear = [&](int x, int y) {
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < image->width && ny < image->height && at(nx, ny)[3] >= 240)
                        return true;
                }
            return false;
        };
        int floating = 0;
        for (int y = 0; y < image->height; ++y)
            for (int x = 0; x < image->width; ++x) {
                const uint8_t* p = at(x, y);
                bool whitish = p[0] >= 230 && p[1] >= 230 && p[2] >= 230;
                if (whitish && p[3] >= 48 && p[3] <= 224 && !opaqueNear(x, y)) ++floating;
            }
        EXPECT_LT(floating, 20) << name << " has " << floating << " pixels of white haze off its letters";
    }
    EXPECT_GT(logos, 0);
}

// A pair of shoes put on hides the cashier's own: the dress-up lays each shoes picture on her
// body picture with its left edge at the body's x 22 and its top at the body's y 696 (both
// picture rows top down), so every opaque pixel of her feet lies under an opaque one of the shoes.
TEST_F(BakedAssets, TheShoesPutOnHideTheCashiersOwn) {
    auto body = pv::decodePng(read(kAssets / "phase8_character_body.png"));
    ASSERT_TRUE(body);
    constexpr int kLeft = 22, kTop = 696, kFeetFrom = 712; // her legs go on under the shoes' tops
    for (int pair = 1; pair <= 6; ++pair) {
        const std::string name = "phase8_shoes0" + std::to_string(pair) + ".png";
        auto shoes = pv::decodePng(read(kAssets / name));
        ASSERT_TRUE(shoes) << name;
        int showing = 0;
        for (int y = kFeetFrom; y < body->height; ++y)
            for (int x = 0; x < body->width; ++x) {
                if (body->row(y)[static_cast<size_t>(x) * 4 + 3] < 128) continue;
                const int sx = x - kLeft, sy = y - kTop;
                const bool covered = sx >= 0 && sy >= 0 && sx < shoes->width && sy < shoes->height &&
                                     shoes->row(sy)[static_cast<size_t>(sx) * 4 + 3] >= 128;
                if (!covered) ++showing;
            }
        EXPECT_EQ(showing, 0) << name << " leaves " << showing << " pixels of her own shoes in sight";
    }
}

} // namespace
