#include "platform/base/image.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace pv {
namespace {

Image checker() {
    Image img(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            uint8_t* p = img.row(y) + x * 4;
            p[0] = static_cast<uint8_t>(x * 100);
            p[1] = static_cast<uint8_t>(y * 200);
            p[2] = 7;
            p[3] = static_cast<uint8_t>((x + y) % 2 ? 255 : 128);
        }
    return img;
}

TEST(Png, RoundTripsPixelsExactly) {
    Image img = checker();
    auto back = decodePng(encodePng(img));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 3);
    EXPECT_EQ(back->height, 2);
    EXPECT_EQ(back->pixels, img.pixels);
}

TEST(Png, DamagedInputIsRefusedWithAReason) {
    std::string good = encodePng(checker());
    for (const std::string& bad :
         {std::string(), std::string("not a png"), good.substr(0, good.size() / 2), good.substr(0, 20)}) {
        std::string error;
        EXPECT_FALSE(decodePng(bad, &error)) << bad.size();
        EXPECT_FALSE(error.empty());
    }
}

TEST(AtomicWrite, ReplacesTheFileWholeAndLeavesNoTemporary) {
    auto dir = std::filesystem::temp_directory_path() / "pv_atomic_test";
    std::filesystem::create_directories(dir);
    std::string path = (dir / "f.txt").string();
    ASSERT_TRUE(writeFileAtomically(path, "old"));
    ASSERT_TRUE(writeFileAtomically(path, "new contents"));
    EXPECT_EQ(readFile(path).value_or(""), "new contents");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    EXPECT_FALSE(writeFileAtomically((dir / "no/such/dir/f").string(), "x"));
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace pv
