// A program of play tests run whole, as a developer runs one by hand: every test's game starts
// as on a device and leads to the chapter map, the second as surely as the first.
#include "game_test.h"

#include <gtest/gtest.h>

namespace play_test {
namespace {

class RunWhole : public GameTest, public ::testing::WithParamInterface<int> {};

TEST_P(RunWhole, EachTestsGameLeadsToTheMap) {
    Play& p = start(kIpad, static_cast<uint64_t>(GetParam()));
    EXPECT_TRUE(pv::play::playToMap(p)) << "the game of test " << GetParam() << " shows " << p.scene();
}

INSTANTIATE_TEST_SUITE_P(Games, RunWhole, ::testing::Values(1, 2));

} // namespace
} // namespace play_test
