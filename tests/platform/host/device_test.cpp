/*
 * Checks that languageNumberOfTag goes by the language at the start of a tag, whatever its case,
 * region, encoding or modifier, and gives 0 for English as well as for tags it does not know.
 */
#include "platform/host/device.h"

#include <gtest/gtest.h>

namespace pv::host {
namespace {

TEST(DeviceLanguage, TagsOfEveryFormGiveTheGamesNumber) {
    struct Case {
        const char* tag;
        int number;
    };
    // "frx" guards against matching by prefix: it begins like "fr" but must not give 2.
    const Case cases[] = {
        {"fr", 2},      {"fr-CA", 2}, {"pt_BR.UTF-8", 11},
        {"zh-Hans", 1}, {"DE", 4},    {"ar@latin", 12},
        {"de:en", 4}, // a LANGUAGE list: the first one counts
        {"en_GB", 0},   {"sv", 0},    {"C", 0},
        {"C.UTF-8", 0}, {"POSIX", 0}, {"", 0},
        {"frx", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(languageNumberOfTag(c.tag), c.number) << '"' << c.tag << '"';
}

} // namespace
} // namespace pv::host
