/*
 * Writes a patterned file and an empty one, then checks that a mapping shows the exact bytes and
 * that a path with nothing to map gives no mapping.
 */
#include "platform/base/image.h"
#include "platform/base/mapped_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace pv {
namespace {

TEST(MappedFile, ShowsTheFileAsItIsOrNothing) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / "pv_mapped_file_test";
    fs::create_directories(dir);
    std::string bytes(100000, '\0');
    // The low byte of i * 7 runs through all 256 values, zero included, so a view that stopped at
    // a zero byte would be caught.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
    ASSERT_TRUE(writeFileAtomically((dir / "font.ttf").string(), bytes));
    ASSERT_TRUE(writeFileAtomically((dir / "empty").string(), ""));

    auto mapped = MappedFile::open((dir / "font.ttf").string());
    ASSERT_TRUE(mapped);
    EXPECT_EQ(mapped->bytes(), bytes);
    // Joining the empty name yields the folder's own path, so the last case tries to map a
    // directory.
    for (const char* none : {"missing", "empty", ""}) EXPECT_FALSE(MappedFile::open((dir / none).string())) << none;
    fs::remove_all(dir);
}

} // namespace
} // namespace pv
