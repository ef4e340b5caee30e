/*
 * Launches the real application object against a temporary settings folder and checks what startup
 * leaves in the globals, in the store and in the calls to the host. Closing the store between
 * launches within a test stands for a restart, since the next access has to read the file again.
 */
#include "app/game_application.h"
#include "app/globals.h"
#include "platform/base/assets.h"
#include "platform/base/events.h"
#include "platform/host/device.h"
#include "platform/scene/director.h"
#include "platform/storage/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>
#include <vector>

namespace {

class Startup : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("pv_startup_test_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        pv::assets::setWritableFolder(dir_.string());
        pv::storage::closeSettings();
        // Keeps host calls as name, space and detail, the form the tests search for, such as
        // "call_multilang 2".
        pv::events::setListener([this](const pv::events::Event& e) {
            if (e.kind == pv::events::Kind::Host) hostCalls_.push_back(e.name + " " + e.detail);
        });
    }
    void TearDown() override {
        // The listener goes first because it captures this fixture, which is destroyed after the
        // test.
        pv::events::setListener(nullptr);
        pv::director().reset();
        pv::storage::closeSettings();
        std::filesystem::remove_all(dir_);
    }
    // The surface size is set before the launch because startup sorts the device by it. A failed
    // assertion here leaves only this helper, not the calling test.
    void launch(int w, int h) {
        pv::director().reset();
        pv::director().setSurfaceSize(w, h);
        GameApplication app;
        ASSERT_TRUE(app.launchFinished());
    }
    std::filesystem::path dir_;
    std::vector<std::string> hostCalls_;
};

TEST_F(Startup, FirstLaunchUnlocksLevelOneAndTellsTheHostTheDeviceLanguage) {
    pv::host::setDeviceLanguage(2); // French
    launch(1136, 640);
    EXPECT_TRUE(isIphone5);
    EXPECT_EQ(I5_Width, 44);
    // The device's number 2 goes to the host, while the global holds 13 after the launch.
    EXPECT_EQ(LanguageID, 13);
    EXPECT_EQ(Phase5_Level, 1);
    auto& store = pv::storage::settings();
    EXPECT_TRUE(store.getBool("GameLaunchFirstTime"));
    EXPECT_EQ(store.getInt("Phase5_Level"), 1);
    EXPECT_TRUE(store.getBool("Ad_Gravity_Bottom"));
    EXPECT_EQ(store.getInt("SpineResetData"), 1000);
    EXPECT_NE(std::find(hostCalls_.begin(), hostCalls_.end(), "call_multilang 2"), hostCalls_.end());

    // Both first-launch keys reach the file together.
    pv::storage::closeSettings();
    EXPECT_TRUE(pv::storage::settings().getBool("GameLaunchFirstTime"));
    EXPECT_EQ(pv::storage::settings().getInt("Phase5_Level"), 1);
}

TEST_F(Startup, ALaterLaunchLoadsTheStoredParkingProgress) {
    pv::host::setDeviceLanguage(0);
    launch(1024, 768);
    pv::storage::settings().setInt("Phase5_Level", 21);
    // Flushed so that the 21 is in the file before the store closes and the second launch reads
    // it.
    pv::storage::settings().flush();
    pv::storage::closeSettings();
    launch(1920, 1080);
    EXPECT_EQ(Phase5_Level, 21);
    EXPECT_FALSE(isIphone5);
    EXPECT_EQ(I5_Width, 0);
    EXPECT_NE(std::find(hostCalls_.begin(), hostCalls_.end(), "call_multilang 13"), hostCalls_.end());
}

// A store whose skeleton-flag bound is far beyond the one name the game writes (damaged, or
// written by something else) still starts the game at once, and the bound is put back.
TEST_F(Startup, AHugeSkeletonFlagBoundDoesNotHoldUpTheLaunch) {
    pv::host::setDeviceLanguage(0);
    // An ordinary launch comes first, so the damaged values meet a store that is already set up.
    launch(1024, 768);
    auto& store = pv::storage::settings();
    // The largest 32-bit int: a launch that walked the numbers up to it would show as a test that
    // hangs, as no time is measured.
    store.setInt("SpineResetData", 2147483647);
    store.setString("1000", "Mom_1");
    store.setBool("SpineDataFlag_Mom_1", true);
    store.flush();
    pv::storage::closeSettings();
    launch(1024, 768);
    EXPECT_EQ(pv::storage::settings().getInt("SpineResetData"), 1000);
    EXPECT_FALSE(pv::storage::settings().getBool("SpineDataFlag_Mom_1"));
}

} // namespace
