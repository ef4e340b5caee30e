#include "hosts/jni/java_string.h"

#include <gtest/gtest.h>

namespace pv::jni {
namespace {

TEST(JavaString, CharactersOutsideTheBasicPlaneCrossAsSurrogatePairs) {
    std::string text = "Фото 😀.png";
    std::u16string units = utf8ToUtf16(text);
    EXPECT_EQ(units, u"Фото 😀.png");
    EXPECT_EQ(utf16ToUtf8(units), text);
}

TEST(JavaString, WhatIsNotACharacterBecomesTheReplacementCharacter) {
    struct Case {
        std::string utf8;
        std::u16string expected;
    };
    const Case cases[] = {
        {"a\xFF"
         "b",
         u"a\uFFFDb"},                                     // a byte that starts nothing
        {"a\xE2\x82", u"a\uFFFD\uFFFD"},                   // cut short at the end
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                     // an overlong '/'
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},           // a surrogate written as UTF-8
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"}, // past U+10FFFF
    };
    for (const Case& c : cases) EXPECT_EQ(utf8ToUtf16(c.utf8), c.expected) << c.utf8;
    EXPECT_EQ(utf16ToUtf8(u"x\xD800y"), "x\uFFFDy"); // an unpaired surrogate from Java
}

} // namespace
} // namespace pv::jni
