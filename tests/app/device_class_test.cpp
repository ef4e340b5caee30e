/*
 * Checks two startup decisions as pure functions: the device class for a screen's pixel size, and
 * the language number to start with.
 */
#include "app/device_class.h"
#include "app/language.h"

#include <gtest/gtest.h>

namespace {

struct ScreenCase {
    float w, h;
    DeviceClass expected;
};

// Empty braces expect the default class. The last two numbers follow orientation: 1136 by 640
// expects 44 and 0, while 640 by 1136 expects 0 and 44.
TEST(DeviceClass, SortsScreensByExactPixelSize) {
    const ScreenCase cases[] = {
        {1280, 720, {}},
        {1920, 1080, {}},
        {1024, 768, {}},
        {960, 640, {true, false, false, 0, 0}},
        {1136, 640, {false, true, false, 44, 0}},
        {568, 320, {false, true, false, 44, 0}},
        {1334, 750, {false, true, true, 44, 0}},
        {2208, 1242, {false, true, true, 44, 0}},
        {480, 800, {true, false, false, 0, 0}}, // small portrait: a phone
        {768, 1024, {}},                        // tablet portrait
        {640, 1136, {false, true, false, 0, 44}},
        {1242, 2208, {false, true, true, 0, 44}},
        {1536, 900, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(classifyScreen(c.w, c.h), c.expected) << c.w << " x " << c.h;
}

// The first argument says whether a choice is stored; when false, the stored number is ignored and
// the device's number decides.
TEST(Language, StartupMapsLanguagesWithoutTextsToEnglishAndKeepsAStoredChoice) {
    EXPECT_EQ(startupLanguageNumber(false, 0, 2), 2);  // French device
    EXPECT_EQ(startupLanguageNumber(false, 0, 0), 13); // English and unknown
    EXPECT_EQ(startupLanguageNumber(true, 27, 2), 27); // the player's own choice stands
}

} // namespace
