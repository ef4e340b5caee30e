/*
 * Feeds small property lists to the parser and checks both the values read and the way failure
 * shows. The first two tests work on strings in memory: a sound list is walked through its typed
 * accessors, and broken ones must return nothing and fill the error string. The last test goes
 * through the asset root and the event listener, which outlive a single call, so it writes the
 * file, sets the root, clears old reports and only then loads.
 */
#include "platform/storage/plist.h"

#include "platform/base/assets.h"
#include "platform/base/events.h"
#include "platform/base/image.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace pv::plist {
namespace {

TEST(Plist, ReadsEveryKindOfValue) {
    auto v = parse(R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist>
<plist version="1.0">
<dict>
    <key>maxParticles</key><integer>-42</integer>
    <key>angle</key><real> 90.5 </real>
    <key>on</key><true/>
    <key>off</key><false/>
    <key>name</key><string>Tom &amp; Jerry &lt;3</string>
    <key>blank</key><string/>
    <key>made</key><date>2024-01-02T03:04:05Z</date>
    <key>textureImageData</key><data>
        aGVs
        bG8=
    </data>
    <key>MultiTitle</key><array><string>Plumvale</string><string>Prunier</string></array>
    <key>nested</key><dict><key>inner</key><array><dict/></array></dict>
</dict>
</plist>)");
    ASSERT_TRUE(v);
    EXPECT_EQ((*v)["maxParticles"].asInteger(), -42);
    EXPECT_DOUBLE_EQ((*v)["maxParticles"].asReal(), -42.0);
    EXPECT_DOUBLE_EQ((*v)["angle"].asReal(), 90.5);
    // The fraction is dropped: 90.5 reads as 90. The blanks around the number in the XML do not
    // count as stray text.
    EXPECT_EQ((*v)["angle"].asInteger(), 90);
    EXPECT_TRUE((*v)["on"].asBool());
    EXPECT_TRUE((*v)["off"].isBool());
    // The fallback is true on purpose: a stored false must win over it, so a key that is present
    // and off differs from a missing one.
    EXPECT_FALSE((*v)["off"].asBool(true));
    EXPECT_EQ((*v)["name"].asString(), "Tom & Jerry <3");
    EXPECT_TRUE((*v)["blank"].isString());
    EXPECT_EQ((*v)["made"].asString(), "2024-01-02T03:04:05Z");
    // The data stays in base64. Only the white space goes, so the two lines "aGVs" and "bG8=" join
    // into one string.
    EXPECT_EQ((*v)["textureImageData"].asString(), "aGVsbG8=");
    EXPECT_EQ((*v)["MultiTitle"].size(), 2u);
    EXPECT_EQ((*v)["MultiTitle"][1].asString(), "Prunier");
    EXPECT_TRUE((*v)["nested"]["inner"][0].isDict());
    // What is not there reads as empty, whatever the path to it.
    EXPECT_TRUE((*v)["MultiTitle"][55].isNull());
    EXPECT_TRUE((*v)["absent"]["deeper"][3].isNull());
    // Text does not read as a number, so the caller's fallback of 7 comes back.
    EXPECT_EQ((*v)["name"].asInteger(7), 7);
    EXPECT_EQ((*v)["absent"].asString(), "");
}

TEST(Plist, MalformedInputIsRefusedWithAReason) {
    // Builds 300 arrays one inside the other and closes them again, so this input is balanced,
    // unlike the one cut short below.
    std::string deep;
    for (int i = 0; i < 300; ++i) deep += "<array>";
    for (int i = 0; i < 300; ++i) deep += "</array>";
    const char* cases[] = {
        "",
        "not xml at all",
        "<plist><dict><key>a</key><integer>1</integer>",  // cut short
        "<plist><dict><key>a</key></dict></plist>",       // key without value
        "<plist><dict><string>a</string></dict></plist>", // value without key
        "<plist><dict><key>a</key><integer>12x</integer></dict></plist>",
        "<plist><dict><key>a</key><integer>99999999999999999999</integer></dict></plist>",
        "<plist><real>one</real></plist>",
        "<plist><real/></plist>",
        "<plist><colour>red</colour></plist>",
        "<plist></plist>",
    };
    std::vector<std::string> inputs(std::begin(cases), std::end(cases));
    inputs.push_back(deep);
    for (const std::string& xml : inputs) {
        std::string error;
        // Prints only the first 60 characters, since the nested input is 300 * 7 + 300 * 8 = 4500
        // long.
        EXPECT_FALSE(parse(xml, &error)) << xml.substr(0, 60);
        EXPECT_FALSE(error.empty()) << xml.substr(0, 60);
    }
}

TEST(Plist, ADamagedAssetIsReportedOnceByName) {
    namespace fs = std::filesystem;
    // The process id keeps two runs at the same time out of each other's folder.
    fs::path folder = fs::temp_directory_path() / ("plist_test_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    ASSERT_TRUE(writeFileAtomically(folder / "Broken.plist", "<plist><dict><key>x</key>"));
    ASSERT_TRUE(assets::setRoot(folder));
    events::resetMissing();
    std::vector<std::string> reported;
    events::setListener([&](const events::Event& e) { reported.push_back(e.name + ": " + e.detail); });
    EXPECT_FALSE(load("Broken.plist"));
    // The second load fails like the first but adds no report, so three failing loads leave two
    // entries.
    EXPECT_FALSE(load("Broken.plist"));
    EXPECT_FALSE(load("Absent.plist"));
    // The listener holds a reference to the local vector, so it must go before the vector does.
    events::setListener(nullptr);
    fs::remove_all(folder);
    ASSERT_EQ(reported.size(), 2u);
    // A search that may match only at position 0 is a test for a prefix; the reason after it is
    // left open.
    EXPECT_EQ(reported[0].rfind("Broken.plist: malformed property list", 0), 0u) << reported[0];
    EXPECT_EQ(reported[1], "Absent.plist: ");
}

} // namespace
} // namespace pv::plist
