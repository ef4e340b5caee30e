#pragma once
// The hand-written test skeletons under tests/data/skeleton/.

#include "platform/base/image.h"
#include "platform/skeleton/data_cache.h"

#include <gtest/gtest.h>

#include <string>

namespace pv::skeleton::test {

inline std::string dataFolder() { return std::string(PLUMVALE_TEST_DATA) + "/skeleton"; }

inline std::string fixtureText(const std::string& name) {
    auto text = readFile(dataFolder() + "/" + name);
    EXPECT_TRUE(text) << name;
    return text.value_or("");
}

/// A fixture's data, read straight from its files (not through the shared cache).
inline std::shared_ptr<const SkeletonData> loadFixture(const std::string& base) {
    std::string error;
    auto data = loadSkeleton(base + ".json", fixtureText(base + ".json"), base + ".atlas", fixtureText(base + ".atlas"),
                             1, &error);
    EXPECT_TRUE(data) << error;
    return data;
}

} // namespace pv::skeleton::test
