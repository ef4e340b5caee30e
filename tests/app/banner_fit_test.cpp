/*
 * Checks how a banner height reported as text becomes a vertical scale and an anchored edge. Plain
 * tests cover the fit arithmetic and the text parsing; the fixture tests send a value through the
 * callback into a running scene, then read the result from globals, stored settings and the scene
 * itself. The globals outlive a scene, so the fixture sets them before its tests.
 */
#include "app/globals.h"
#include "app/host_callbacks.h"
#include "platform/base/assets.h"
#include "platform/scene/director.h"
#include "platform/scene/layer.h"
#include "platform/storage/settings.h"
#include "shell/banner_fit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

TEST(BannerFit, LayerKeepsTheEdgeThatTheSignNamesAndNeverMirrors) {
    struct Case {
        float scalePixels;
        float anchorY, scaleY;
    } cases[] = {
        {90, 1, 0.9f}, {-90, 0, 0.9f}, {100, 1, 1}, {5000, 1, 1}, {-5000, 0, 1}, {1, 1, 0.01f}, {0, 1, 0.01f},
    };
    for (auto c : cases) {
        BannerFit fit = layerFit(c.scalePixels);
        EXPECT_FLOAT_EQ(fit.anchor.y, c.anchorY) << c.scalePixels;
        EXPECT_FLOAT_EQ(fit.scaleY, c.scaleY) << c.scalePixels;
    }
    EXPECT_GT(wholeSceneFit(true, -90).scaleY, 0);
    EXPECT_GT(wholeSceneFit(false, 90).scaleY, 0);
    EXPECT_FLOAT_EQ(wholeSceneFit(false, -90).scaleY, 0.91f);
}

// Text without a number, empty text and null read as 0; 5000 nines, too long for an integer type,
// stop at one million with the sign kept.
TEST(BannerFit, HostTextOfAnyLengthOrSignReadsAsABoundedNumber) {
    EXPECT_EQ(parseBannerValue("89"), 89);
    EXPECT_EQ(parseBannerValue("-91"), -91);
    EXPECT_EQ(parseBannerValue("banner"), 0);
    EXPECT_EQ(parseBannerValue(""), 0);
    EXPECT_EQ(parseBannerValue(nullptr), 0);
    EXPECT_EQ(parseBannerValue(std::string(5000, '9').c_str()), 1000000);
    EXPECT_EQ(parseBannerValue(("-" + std::string(5000, '9')).c_str()), -1000000);
}

class BannerCallback : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("pv_banner_test_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        pv::assets::setWritableFolder(dir_.string());
        pv::storage::closeSettings();
        pv::storage::settings().setBool("Ad_Gravity_Bottom", true);
        pv::director().reset();
        layer_ = pv::Layer::create();
        scene_ = pv::Scene::with(layer_);
        pv::director().run(scene_);
        pv::director().step(1.0 / 60);
        ScalePixels = 100;
        IsScaleWithAnimation = false;
    }
    void TearDown() override {
        pv::director().reset();
        pv::storage::closeSettings();
        std::filesystem::remove_all(dir_);
    }
    // Steps simulated frames, not real time; 0.6 seconds is 36 steps.
    void wait(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) pv::director().step(1.0 / 60);
    }
    std::filesystem::path dir_;
    pv::Ref<pv::Layer> layer_;
    pv::Ref<pv::Scene> scene_;
};

TEST_F(BannerCallback, ShrinksTheSceneAboutItsTopEdgeAndStoresTheRatioOnce) {
    onBannerRoom("89");
    EXPECT_FLOAT_EQ(ScalePixels, 90);
    EXPECT_TRUE(IsScaleWithAnimation);
    wait(0.6);
    EXPECT_NEAR(scene_->scaleY(), 0.9f, 1e-4);
    EXPECT_FLOAT_EQ(scene_->anchor().y, 1.0f);
    EXPECT_FLOAT_EQ(pv::storage::settings().getFloat("Scale_Ratio"), 0.9f);

    // The same value again finds the scene fitted: no new action, the scale stays.
    pv::storage::settings().setFloat("Scale_Ratio", 0.5f);
    onBannerRoom("89");
    EXPECT_EQ(scene_->runningActionCount(), 0);
    // Still the planted 0.5: storing again would have put 0.9 back.
    EXPECT_FLOAT_EQ(pv::storage::settings().getFloat("Scale_Ratio"), 0.5f);

    // A scene's own layer follows the flag, and clears it.
    animateBannerFit(*layer_);
    EXPECT_FALSE(IsScaleWithAnimation);
    wait(0.6);
    EXPECT_NEAR(layer_->scaleY(), 0.9f, 1e-4);
}

// No frame is stepped here, so the scale must be set within the call itself.
TEST_F(BannerCallback, AFreshSceneStartsFittedWithoutAnimation) {
    ScalePixels = -90;
    auto fresh = pv::Layer::create();
    applyBannerFit(*fresh);
    EXPECT_FLOAT_EQ(fresh->scaleY(), 0.9f);
    EXPECT_FLOAT_EQ(fresh->anchor().y, 0.0f);
    EXPECT_FALSE(IsScaleWithAnimation);
}

} // namespace
