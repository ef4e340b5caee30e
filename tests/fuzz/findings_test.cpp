// Inputs the fuzzers found, read again by their reader: the faults they once found, and a few
// odd inputs they kept that reach the readers' paths for bad bytes. Each file in
// tests/data/fuzz/<reader>/ must be taken without a crash or a sanitizer's report.
#include "tests/fuzz/readers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace {
namespace fs = std::filesystem;

struct Reader {
    const char* folder;
    void (*read)(std::string_view);
};

class FuzzFindings : public ::testing::TestWithParam<Reader> {};

TEST_P(FuzzFindings, AreReadWithoutFault) {
    fs::path folder = fs::path(PLUMVALE_FUZZ_FINDINGS) / GetParam().folder;
    if (!fs::is_directory(folder)) GTEST_SKIP() << "no findings for " << GetParam().folder;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        SCOPED_TRACE(entry.path().filename().string());
        GetParam().read(bytes.str());
    }
}

INSTANTIATE_TEST_SUITE_P(Readers, FuzzFindings,
                         ::testing::Values(Reader{"plist", pv::fuzz::readPlist}, Reader{"atlas", pv::fuzz::readAtlas},
                                           Reader{"skeleton", pv::fuzz::readSkeleton},
                                           Reader{"settings", pv::fuzz::readSettings}, Reader{"png", pv::fuzz::readPng},
                                           Reader{"font", pv::fuzz::readFont}),
                         [](const auto& param) { return std::string(param.param.folder); });

} // namespace
