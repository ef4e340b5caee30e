// The panel played by touch through the headless driver, on a real GL surface: the gear is
// found on the screen, the column opened, the share tapped, and the photo checked.

#include "hosts/headless/driver.h"
#include "shell/base_scene.h"
#include "shell/setting_panel.h"

#include "app/globals.h"
#include "platform/base/image.h"
#include "platform/scene/director.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;
using nlohmann::json;

// A room of one colour with a red mark in its top-right corner, and the panel.
constexpr pv::Color4B kRoom{0x46, 0xC0, 0x6B, 255};
constexpr pv::Color4B kMark{0xF4, 0x62, 0x6B, 255};

class PhotoRoom : public BaseScene {
protected:
    bool build() override {
        runningViewForShare = 11;
        // As most scenes do on the wide phones, the room moves right and is wider than the screen.
        setX(static_cast<float>(I5_Width));
        auto room = add(pv::LayerColor::create(kRoom), -10);
        room->setContentSize({1224, 768});
        room->setPosition(-100, 0);
        auto mark = add(pv::LayerColor::create(kMark), -5);
        mark->setContentSize({100, 100});
        mark->setPosition(900, 640);
        addSettingPanel();
        return true;
    }
};

class PhotoRoomApp : public pv::Application {
public:
    bool launchFinished() override {
        auto& d = pv::director();
        My_ScreenSize = {1024, 768};
        isIphone5 = d.surfaceWidth() == 1136 && d.surfaceHeight() == 640;
        I5_Width = isIphone5 ? 44 : 0;
        Phase_runningView = 3;
        d.run(BaseScene::sceneOf<PhotoRoom>());
        return true;
    }
    void didEnterBackground() override {}
    void willEnterForeground() override {}
};

class PanelDriveTest : public ::testing::TestWithParam<pv::hosts::PixelSize> {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("pv_panel_drive_" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        pv::headless::DriverOptions options;
        options.size = GetParam();
        options.seed = 3;
        options.assets = PLUMVALE_BAKED_ASSETS;
        options.data = (folder_ / "data").string();
        pv::hosts::Game game;
        game.makeApplication = [] { return std::make_unique<PhotoRoomApp>(); };
        std::string error;
        driver_ = pv::headless::Driver::start(options, game, &error);
        if (!driver_) GTEST_SKIP() << error;
    }
    void TearDown() override {
        driver_.reset();
        fs::remove_all(folder_);
    }

    json run(const std::string& line) { return driver_->run(line); }
    /// The visible picture that carries the tag, as the screen lists it.
    std::optional<json> find(int tag) {
        json screen = run("nodes");
        for (const json& node : screen["nodes"])
            if (node["tag"] == tag && node["visible"] == true) return node;
        return std::nullopt;
    }
    json tap(const json& node) {
        const json& box = node["box"];
        float x = box[0].get<float>() + box[2].get<float>() / 2, y = box[1].get<float>() + box[3].get<float>() / 2;
        run("down " + std::to_string(x) + " " + std::to_string(y));
        return run("up " + std::to_string(x) + " " + std::to_string(y));
    }
    static bool hostCalled(const json& answer, const std::string& name, const std::string& detail) {
        for (const json& e : answer["events"])
            if (e["kind"] == "host" && e["name"] == name && e["detail"] == detail) return true;
        return false;
    }

    fs::path folder_;
    std::unique_ptr<pv::headless::Driver> driver_;
};

std::array<uint8_t, 4> pixel(const pv::Image& image, float fx, float fyFromTop) {
    int x = static_cast<int>(fx * static_cast<float>(image.width));
    int y = static_cast<int>(fyFromTop * static_cast<float>(image.height));
    const uint8_t* p = image.row(y) + static_cast<size_t>(x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

TEST_P(PanelDriveTest, TheShareButtonSavesAPhotoOfTheWholeSceneWithoutThePanel) {
    run("wait 1.5");
    auto gear = find(SettingPanel::kGear);
    ASSERT_TRUE(gear) << "the gear is on the screen";
    EXPECT_FALSE(find(SettingPanel::kShare)) << "the share waits inside the gear";
    tap(*gear);
    run("wait 1.2");
    auto share = find(SettingPanel::kShare);
    ASSERT_TRUE(share);
    EXPECT_LT((*share)["box"][1].get<float>(), (*gear)["box"][1].get<float>()) << "the column hangs below the gear";

    json answer = tap(*share);
    EXPECT_TRUE(hostCalled(answer, "SaveImageAndroidJNI", "Image_Save.png"));
    auto bytes = pv::readFile((folder_ / "data" / "Image_Save.png").string());
    ASSERT_TRUE(bytes);
    auto photo = pv::decodePng(*bytes);
    ASSERT_TRUE(photo);
    bool phone = GetParam().width == 1136;
    EXPECT_EQ(photo->width, phone ? 568 : 1024);
    EXPECT_EQ(photo->height, phone ? 320 : 768);

    // The room fills the photo, the mark is in its top-right corner, and where the gear is
    // on the screen the photo shows the room.
    auto room = std::array<uint8_t, 4>{kRoom.r, kRoom.g, kRoom.b, 255};
    auto mark = std::array<uint8_t, 4>{kMark.r, kMark.g, kMark.b, 255};
    float shift = phone ? 44.0f : 0.0f;
    EXPECT_EQ(pixel(*photo, 0.5f, 0.5f), room);
    EXPECT_EQ(pixel(*photo, (950 + shift) / 1024, 1 - 690.0f / 768), mark) << "the whole scene, not a corner";
    EXPECT_EQ(pixel(*photo, (55 + shift) / 1024, 1 - 715.0f / 768), room) << "the panel is not in the photo";

    // The panel is back, and its buttons answer again 2 s later.
    EXPECT_TRUE(find(SettingPanel::kGear));
    run("wait 2.1");
    answer = tap(*find(SettingPanel::kShare));
    EXPECT_TRUE(hostCalled(answer, "SaveImageAndroidJNI", "Image_Save.png"));

    // A photo that cannot be written is not handed to the host, which would share an old one.
    fs::path file = folder_ / "data" / "Image_Save.png";
    fs::remove(file);
    fs::create_directories(file / "in the way");
    run("wait 2.1");
    answer = tap(*find(SettingPanel::kShare));
    EXPECT_FALSE(hostCalled(answer, "SaveImageAndroidJNI", "Image_Save.png"));
    EXPECT_TRUE(fs::is_directory(file));
}

// One driver a process: each screen runs as a test of its own (see CMakeLists.txt).
INSTANTIATE_TEST_SUITE_P(Screens, PanelDriveTest,
                         ::testing::Values(pv::hosts::PixelSize{1024, 768}, pv::hosts::PixelSize{1136, 640}));

} // namespace
