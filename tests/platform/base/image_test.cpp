/*
 * Sends small pictures through encodePng, decodePng and pngSize, premultiplies a picture holding
 * each pair of colour and alpha, and replaces a file in the temp directory. The PNG tests start
 * from valid encoder output and then cut it short or change single bytes, so each refusal has one
 * known cause. pngSize stands for a cheap check that leaves the pixels alone, while decodePng has
 * to inflate them; the tests pin down which damage each of them notices. rowFilters reads the file
 * format by itself with zlib, so the encoder's choice of filters is judged without the decoder.
 */
#include "platform/base/image.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <filesystem>
#include <string>
#include <vector>

namespace pv {
namespace {

// Each pixel differs from its neighbours, so swapped rows, columns or channels would show. Alpha
// is 128 where x + y is even and 255 elsewhere: pixel (2, 1) holds 200, 200, 7, 255. The
// half-transparent pixels would also betray a codec that premultiplied on the way.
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

// A copy of the PNG with one byte of its compressed pixels changed: whole in its chunks.
std::string withDamagedPixels(std::string png) {
    // find() gives the place of the chunk's type; its data starts 4 bytes later, and two more pass
    // the zlib header, so the changed byte lies in the deflate stream. The chunk's checksum is
    // left as it was and no longer matches.
    size_t idat = png.find("IDAT");
    png[idat + 6] = static_cast<char>(png[idat + 6] ^ 0x5a);
    return png;
}

TEST(Png, DamagedInputIsRefusedWithAReason) {
    std::string good = encodePng(checker());
    std::string hugeHeader = good;
    // Byte 16 is the highest byte of the big-endian width: 8 bytes of signature, 4 of chunk length
    // and 4 of chunk type come before it.
    hugeHeader[16] = 0x7f; // a width of about two thousand million
    for (const std::string& bad :
         {std::string(), std::string("not a png"), good.substr(0, good.size() / 2), good.substr(0, 20), hugeHeader}) {
        std::string error;
        EXPECT_FALSE(decodePng(bad, &error)) << bad.size();
        EXPECT_FALSE(error.empty());
    }
    // The header check alone sees these, and a file cut short in its end marker too.
    for (const std::string& bad : {std::string(), std::string("not a png"), good.substr(0, good.size() / 2),
                                   good.substr(0, 20), good.substr(0, good.size() - 1), hugeHeader}) {
        std::string error;
        EXPECT_FALSE(pngSize(bad, &error)) << bad.size();
        EXPECT_FALSE(error.empty());
    }
    auto size = pngSize(good);
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 3);
    EXPECT_EQ(size->height, 2);
    // Damage inside the pixels passes the header check and shows when decoding.
    std::string damaged = withDamagedPixels(good);
    EXPECT_TRUE(pngSize(damaged));
    std::string error;
    EXPECT_FALSE(decodePng(damaged, &error));
    EXPECT_FALSE(error.empty());
}

// The row filters of a PNG: the first byte of each inflated row of its image data.
std::vector<int> rowFilters(const std::string& png, int width, int height) {
    std::string data;
    // Starts after the 8-byte signature. A chunk is 4 bytes of length, 4 of type, the data and 4
    // of checksum, hence the 12 that must still fit and the step of 12 + length. Image data may be
    // split over several chunks that form one zlib stream, so they are joined before inflating.
    for (size_t at = 8; at + 12 <= png.size();) {
        uint32_t length = 0;
        for (int i = 0; i < 4; ++i) length = length << 8 | static_cast<uint8_t>(png[at + i]);
        if (png.compare(at + 4, 4, "IDAT") == 0) data += png.substr(at + 8, length);
        at += 12 + length;
    }
    // One filter byte goes ahead of 4 bytes a pixel: a row 64 pixels wide takes 257 bytes.
    size_t stride = static_cast<size_t>(width) * 4 + 1;
    std::string rows(stride * static_cast<size_t>(height), '\0');
    uLongf size = rows.size();
    // A stream that does not inflate gives an empty list, which cannot equal the 32 zeros the
    // caller expects, so the test fails instead of passing on garbage.
    if (uncompress(reinterpret_cast<Bytef*>(rows.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                   data.size()) != Z_OK)
        return {};
    std::vector<int> filters;
    for (size_t row = 0; row < static_cast<size_t>(height); ++row) filters.push_back(rows[row * stride]);
    return filters;
}

TEST(Png, StoresRowsUnfilteredSinceThatDecodesFastest) {
    // A smooth gradient is where an adaptive encoder would pick a filter for every row.
    Image img(64, 32);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            uint8_t* p = img.row(y) + x * 4;
            p[0] = static_cast<uint8_t>(x * 4);
            p[1] = static_cast<uint8_t>(y * 8);
            p[2] = static_cast<uint8_t>(x + y);
            p[3] = 255;
        }
    std::string png = encodePng(img);
    // Filter type 0 stores a row as it is, so one zero is expected for each of the 32 rows.
    EXPECT_EQ(rowFilters(png, img.width, img.height), std::vector<int>(32, 0));
    EXPECT_EQ(decodePng(png)->pixels, img.pixels);
}

TEST(Premultiply, RoundsEveryChannelAndAlphaToTheNearest) {
    // The column is the colour and the row is the alpha, so one 256 x 256 picture covers all 65536
    // pairs.
    Image img(256, 256);
    for (int a = 0; a < 256; ++a)
        for (int c = 0; c < 256; ++c) {
            uint8_t* p = img.row(a) + c * 4;
            p[0] = p[1] = p[2] = static_cast<uint8_t>(c);
            p[3] = static_cast<uint8_t>(a);
        }
    img.premultiply();
    for (int a = 0; a < 256; ++a)
        for (int c = 0; c < 256; ++c) {
            const uint8_t* p = img.row(a) + c * 4;
            // Adding 127 before dividing by 255 rounds to the nearest; 255 is odd, so there are no
            // ties. Colour 100 at alpha 129 is 12900 / 255 = 50.6, and (12900 + 127) / 255 gives
            // 51.
            ASSERT_EQ(p[0], (c * a + 127) / 255) << "colour " << c << " alpha " << a;
            ASSERT_EQ(p[2], p[0]);
            ASSERT_EQ(p[3], a);
        }
}

TEST(AtomicWrite, ReplacesTheFileWholeAndLeavesNoTemporary) {
    auto dir = std::filesystem::temp_directory_path() / "pv_atomic_test";
    std::filesystem::create_directories(dir);
    std::string path = (dir / "f.txt").string();
    ASSERT_TRUE(writeFileAtomically(path, "old"));
    // The second write meets an existing file, which it must replace rather than refuse or append
    // to.
    ASSERT_TRUE(writeFileAtomically(path, "new contents"));
    EXPECT_EQ(readFile(path).value_or(""), "new contents");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    // Missing folders are not created on the way: the write reports failure.
    EXPECT_FALSE(writeFileAtomically((dir / "no/such/dir/f").string(), "x"));
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace pv
