/*
 * Feeds the desktop bridge the same static Java calls a game would make, each given as class,
 * method, signature and arguments, and checks what comes of them. Photo calls are judged by the
 * files in a pictures folder, the others by callbacks handed to the bridge's constructor. Every
 * test works in a temporary folder that starts with one photo in its data part and is deleted
 * afterwards.
 */
#include "hosts/desktop/desktop_bridge.h"

#include "platform/base/assets.h"
#include "platform/base/image.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace pv::desktop {
namespace {
namespace fs = std::filesystem;

class DesktopBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("plumvale-desktop-" + std::to_string(::getpid()));
        // Clears what an interrupted run with the same process id may have left, since a stray
        // picture would upset the exact comparisons.
        fs::remove_all(root);
        // This setting is global to the process, so each test points it at its own folder before a
        // photo is asked for by bare name.
        assets::setWritableFolder((root / "data").string());
        ASSERT_TRUE(writeFileAtomically((root / "data" / "Image_Save.png").string(), "first photo"));
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path root;
};

TEST_F(DesktopBridgeTest, PhotosAreCopiedIntoThePicturesFolderWithoutOverwritingEarlierOnes) {
    DesktopBridge bridge((root / "Pictures").string(), {});
    // This call passes a bare file name, which has to be found in the writable folder; the later
    // one passes a full path. Both forms must work.
    bridge.callStatic({"com/quorvelapps/plumvaleTown/AndroidJNI",
                       "SaveImageAndroidJNI",
                       "(Ljava/lang/String;)V",
                       {"Image_Save.png"},
                       {}});
    // Reuses the same source name with new contents, so a copy made simply under that name would
    // replace the first photo.
    ASSERT_TRUE(writeFileAtomically((root / "data" / "Image_Save.png").string(), "second photo"));
    bridge.callStatic({"com/quorvelapps/plumvaleTown/AndroidJNI",
                       "SaveImageToGallery",
                       "(Ljava/lang/String;)V",
                       {(root / "data" / "Image_Save.png").string()},
                       {}});

    std::vector<std::string> kept;
    for (const auto& entry : fs::directory_iterator(root / "Pictures"))
        kept.push_back(readFile(entry.path().string()).value_or(""));
    // Directory iteration has no fixed order, so the contents are sorted. The comparison is exact:
    // a lost photo, a leftover extra file or an unreadable one, read as empty, fails it.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"first photo", "second photo"}));
}

TEST_F(DesktopBridgeTest, AMissingPhotoIsReportedNotCopied) {
    DesktopBridge bridge((root / "Pictures").string(), {});
    // An empty string is the sign of failure, and a failed copy must not leave an empty pictures
    // folder behind.
    EXPECT_EQ(bridge.keepPhoto("no such photo.png"), "");
    EXPECT_FALSE(fs::exists(root / "Pictures"));
}

TEST_F(DesktopBridgeTest, TheTitleScreensBackKeyEndsTheProgramAndOtherCallsDoNot) {
    int quits = 0;
    DesktopBridge bridge((root / "Pictures").string(), [&] { ++quits; });
    // Shares its class and signature with the getInstance call below, so the bridge can tell the
    // two apart only by method name.
    bridge.callStatic({"com/quorvelapps/plumvaleTown/plumvaletown",
                       "showMore",
                       "()Lcom/quorvelapps/plumvaleTown/plumvaletown;",
                       {},
                       {}});
    EXPECT_EQ(quits, 0);
    bridge.callStatic({"com/quorvelapps/plumvaleTown/plumvaletown",
                       "getInstance",
                       "()Lcom/quorvelapps/plumvaleTown/plumvaletown;",
                       {},
                       {}});
    EXPECT_EQ(quits, 1);
}

TEST_F(DesktopBridgeTest, TheEnginesMessageBoxIsTheWindowsDialog) {
    std::vector<std::string> shown;
    DesktopBridge bridge((root / "Pictures").string(), {}, [&](const std::string& title, const std::string& text) {
        shown.push_back(title + ": " + text);
    });
    bridge.callStatic({"town/plumvale/engine/PlumvaleActivity",
                       "showMessageBox",
                       "(Ljava/lang/String;Ljava/lang/String;)V",
                       {"Video", "Video ready"},
                       {}});
    // Comes from the same class as the message box, yet must open no dialog: the list still has
    // one entry.
    bridge.callStatic({"town/plumvale/engine/PlumvaleActivity", "openURL", "(Ljava/lang/String;)V", {"x"}, {}});
    EXPECT_EQ(shown, std::vector<std::string>{"Video: Video ready"});
}

} // namespace
} // namespace pv::desktop
