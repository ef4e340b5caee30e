// Reading skeleton and atlas files: damaged or unsupported input is refused with one line
// naming the file and the fault, and the shared cache reads each file once.

#include "fixture.h"

#include "platform/base/assets.h"
#include "platform/base/events.h"

#include <vector>

namespace pv::skeleton {
namespace {

using test::fixtureText;

// Feeds text straight to the loader and hands back the message for the caller to match. The two
// file names are only labels for that message, and they differ so that a test can tell which file
// was blamed. EXPECT is used because ASSERT cannot stand in a function that returns a value. The
// default atlas is read again at each call that leaves it out.
std::string refusal(const std::string& json, const std::string& atlas = fixtureText("chain.atlas")) {
    std::string error;
    auto data = loadSkeleton("Mom_9.json", json, "Mom_9.atlas", atlas, 1, &error);
    EXPECT_FALSE(data) << json;
    return error;
}

/// A one-bone skeleton with `extra` spliced into its top level and `attachment` as its one region.
std::string skeletonWith(const std::string& extra, const std::string& attachment = R"({"width": 4, "height": 4})") {
    // Both arguments are pasted in as raw JSON. `attachment` becomes the value of "body", and the
    // three braces after it close "s", "default" and "skins". `extra` lands just behind them, so
    // it must be empty or begin with a comma, as in `, "ik": [...]`.
    return R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root", "attachment": "body"}],
               "skins": {"default": {"s": {"body": )" +
           attachment + "}}}" + extra + "}";
}

TEST(SkeletonLoading, UnsupportedFeaturesAreRefusedByName) {
    struct Case {
        std::string json;
        const char* says;
    };
    // Each row holds one unsupported feature. Rows that change the bones, slots or skins spell out
    // the whole file, since skeletonWith can only add top-level keys or replace the attachment.
    const Case cases[] = {
        {skeletonWith("", R"({"type": "mesh", "uvs": []})"), "meshes are not supported"},
        {skeletonWith(R"(, "ik": [{"name": "leg"}])"), "IK constraints are not supported"},
        {skeletonWith(R"(, "transform": [{"name": "t"}])"), "transform constraints are not supported"},
        {skeletonWith(R"(, "events": {"step": {}})"), "events are not supported"},
        {skeletonWith(R"(, "animations": {"a": {"deform": {}}})"), "mesh deformations are not supported"},
        {skeletonWith(R"(, "animations": {"a": {"bones": {"root": {"shear": []}}}})"), "shear is not supported"},
        {R"({"bones": [{"name": "root", "transform": "noScale"}]})", "transform mode 'noScale' is not supported"},
        {R"({"bones": [{"name": "root"}], "skins": {"default": {}, "red": {}}})", "only the skin named default"},
        {R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root", "blend": "additive"}]})",
         "blend mode 'additive' is not supported"},
        {R"({"bones": [{"name": "root", "wobble": 1}]})", "'wobble' is not supported"},
    };
    for (const Case& c : cases) {
        std::string error = refusal(c.json);
        // rfind with position 0 can match only at the very start, so this tests for a prefix: the
        // message must open with the skeleton's file name, not merely contain it.
        EXPECT_EQ(error.rfind("Mom_9.json: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(SkeletonLoading, FaultsInTheFileAreNamed) {
    struct Case {
        std::string json;
        const char* says;
    };
    // Some rows are well-formed JSON that breaks a rule of order or range. Bone 'a' names 'b',
    // which does exist but comes second; key times run 1 then 0.5; the curve's first number is 2,
    // beyond the limit of 1; the colour "fff" has three digits instead of eight.
    const Case cases[] = {
        {"", "not valid JSON"},
        {R"({"bones": [{"name": "root"})", "not valid JSON"},
        {"[1, 2]", "the file must be an object"},
        {R"({"bones": []})", "no bones"},
        {R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})", "parent 'b' must be listed before it"},
        {R"({"bones": [{"name": "root", "x": "ten"}]})", "x must be a number"},
        {R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "hip"}]})", "no bone 'hip'"},
        {skeletonWith("", R"({"name": "nose", "width": 4, "height": 4})"), "the atlas has no region 'nose'"},
        {skeletonWith("", R"({"width": 0, "height": 4})"), "needs a positive width and height"},
        {skeletonWith(R"(, "animations": {"a": {"bones": {"root": {"rotate": [{"time": 1}, {"time": 0.5}]}}}})"),
         "times must not go back"},
        {skeletonWith(R"(, "animations": {"a": {"bones": {"root": {"rotate": [{"curve": [2, 0, 1, 1]}]}}}})"),
         "cx1 and cx2 must lie between 0 and 1"},
        {skeletonWith(R"(, "animations": {"a": {"slots": {"s": {"attachment": [{"name": "fist"}]}}}})"),
         "no attachment 'fist' for this slot"},
        {skeletonWith(R"(, "animations": {"a": {"slots": {"s": {"color": [{"color": "fff"}]}}}})"), "eight hex digits"},
    };
    for (const Case& c : cases) {
        std::string error = refusal(c.json);
        EXPECT_EQ(error.rfind("Mom_9.json: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error; // one line
    }
}

TEST(SkeletonLoading, AtlasFaultsNameTheLine) {
    struct Case {
        const char* atlas;
        const char* says;
    };
    const Case cases[] = {
        {"", "no pages"},
        {"page.png\nsize: 64,64\nhead\n  xy: 60, 0\n  size: 8, 8\n", "line 5: region 'head' lies outside its page"},
        {"page.png\nsize: 64,64\nhead\n  xy: 0, 0\n", "region 'head' lacks xy or size"},
        {"page.png\nsize: 64\n", "line 2: page size must be two positive numbers"},
        {"page.png\nhead\n  xy: 0, 0\n", "page 'page.png' has no size"},
        {"page.png\nsize: 8,8\nrepeat: xy\n", "repeating pages are not supported"},
        {"page.png\nsize: 8,8\nhead\n  xy: 0, 0\n  size: 8, 8\n  split: 1, 1, 1, 1\n", "unknown property 'split'"},
        {"page.png\nsize: 8,8\nhead\n  xy: 0, 0\n  size: 8, 8\n  index: 3\n", "frame sequences are not supported"},
        {"  xy: 1, 1\n", "expected the file name of a page picture"},
    };
    for (const Case& c : cases) {
        // The JSON is the plain one-bone skeleton with nothing added, so the fault to report is
        // the atlas's and the message must open with the atlas's name. The empty atlas of the
        // first row is passed explicitly and does not fall back to chain.atlas.
        std::string error = refusal(skeletonWith(""), c.atlas);
        EXPECT_EQ(error.rfind("Mom_9.atlas: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(SkeletonLoading, EveryTruncationIsRefusedOrReadWithoutCrashing) {
    std::string json = fixtureText("chain.json");
    std::string atlas = fixtureText("chain.atlas");
    // substr(0, cut) leaves out the character at `cut`, so even a cut at the last brace drops that
    // brace. This is why every length tried here must be refused. Steps of 7 sample the text
    // instead of trying each length.
    for (size_t cut = 0; cut <= json.rfind('}'); cut += 7) {
        std::string error;
        auto data = loadSkeleton("chain.json", json.substr(0, cut), "chain.atlas", atlas, 1, &error);
        ASSERT_FALSE(data) << cut; // a cut JSON object never closes
        ASSERT_EQ(error.rfind("chain.json: ", 0), 0u) << error;
    }
    // A shortened atlas may still be complete, for instance when the cut falls between two
    // entries, so success is allowed here. What is required is that a refusal comes with a
    // message.
    for (size_t cut = 0; cut < atlas.size(); cut += 3) {
        std::string error;
        auto data = loadSkeleton("chain.json", json, "chain.atlas", atlas.substr(0, cut), 1, &error);
        if (!data) {
            ASSERT_FALSE(error.empty()) << cut;
        }
    }
    // The length is given because the text contains a zero byte, at which a plain C string would
    // end. The 21 bytes are 9 for the first line, 10 for the second, then the zero and 0xff. Keep
    // the count in step when changing the text.
    std::string binary("page.png\nsize: 8,8\n\0\xff", 21);
    EXPECT_NE(refusal(skeletonWith(""), binary).find("not a text file"), std::string::npos);
}

TEST(SkeletonLoading, LoadScaleMultipliesLengthsNotScales) {
    std::string error;
    auto data =
        loadSkeleton("chain.json", fixtureText("chain.json"), "chain.atlas", fixtureText("chain.atlas"), 0.5f, &error);
    ASSERT_TRUE(data) << error;
    // With a load scale of 0.5 the root's x of 100 becomes 50, while its stretch of 2 is a ratio
    // and stays 2.
    EXPECT_FLOAT_EQ(data->bones()[0].x, 50);
    EXPECT_FLOAT_EQ(data->bones()[1].length, 10);
    EXPECT_FLOAT_EQ(data->bones()[0].scaleX, 2);
    for (const Timeline& t : data->findAnimation("linear")->timelines) {
        // The second key of "linear" moves by 40, which is halved to 20. Scale factors and the 90
        // degree turn are not lengths and keep their values. Colour keys are left out because the
        // expected value here covers only the other kinds.
        float expected = t.kind == Timeline::Kind::Translate ? 20 : t.kind == Timeline::Kind::Scale ? 2 : 90;
        if (t.kind != Timeline::Kind::Color) {
            EXPECT_FLOAT_EQ(t.keys[1].values[0], expected);
        }
    }
}

TEST(SkeletonLoading, CacheSharesDataAndReportsAMissingFileOnce) {
    ASSERT_TRUE(assets::setRoot(test::dataFolder()));
    // A cache of the test's own, so that the entries counted at the end are not mixed with those
    // of the shared one.
    DataCache cache;
    auto first = cache.get("chain.json", "chain.atlas");
    ASSERT_TRUE(first);
    // Comparing shared pointers compares addresses, so this demands the same object and not just
    // equal data.
    EXPECT_EQ(cache.get("chain.json", "chain.atlas"), first);
    EXPECT_EQ(first->pages()[0].file, "chain.png");

    std::vector<events::Event> seen;
    // A missing name is reported once, so names reported by earlier tests must be forgotten first
    // or the expected event might not come.
    events::resetMissing();
    events::setListener([&](const events::Event& e) { seen.push_back(e); });
    EXPECT_FALSE(cache.get("Nobody.json", "Nobody.atlas"));
    EXPECT_FALSE(cache.get("Nobody.json", "Nobody.atlas"));
    // The listener holds a reference to the local `seen` and must be removed before that goes out
    // of scope.
    events::setListener(nullptr);
    // Two failed requests give one event, and it names the skeleton file, not the atlas that is
    // absent as well.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].name, "Nobody.json");

    EXPECT_TRUE(cache.get("Ball.json", "Ball.atlas")); // the example of the format's description

    // The purge drops only data nobody else holds, so the test's own pointer has to go first. The
    // ball's pointer was a temporary and is already gone, and the failed requests must not count
    // as entries either.
    first.reset();
    cache.purgeUnused();
    EXPECT_EQ(cache.size(), 0u);
}

} // namespace
} // namespace pv::skeleton
