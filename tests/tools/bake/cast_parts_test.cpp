// The rig tool's own pieces: poses and key frames made into animations, and the page packer.

#include "motion.h"
#include "packer.h"

#include "job.h"

#include <gtest/gtest.h>

#include <random>

namespace pv::bake {
namespace {

// Values set a bone's angle, a bone's offset such as body.y, or the part that a slot shows. A
// leading + brings in another pose, so wave comes out as body=10 body.y=-4 arm=90 hand=hand_open.
// The empty stand row is a pose as well: its bones are at 0 and its slots show their standing
// parts.
const char* kPoses = R"(
| pose   | values                               |
|--------|--------------------------------------|
| stand  |                                      |
| lean   | body=10 body.y=-4                    |
| wave   | +lean arm=90 hand=hand_open          |
| blink  | eyes=eyes_shut                       |
| open   | eyes=eyes_open                       |
)";

RigNames rig() {
    RigNames r;
    r.root = "root";
    r.bones = {"root", "body", "arm"};
    // The first part listed is the one a slot stands with: stand names no hand, yet hand_fist is
    // expected at time 0.
    r.slotParts = {{"hand", {"hand_fist", "hand_open"}}, {"eyes", {"eyes_open", "eyes_shut"}}};
    return r;
}

TEST(Motion, KeysBecomeTimelinesWithPosesAddedUp) {
    auto anims = makeAnimations(kPoses, R"(
| animation | keys                        | faces            |
|-----------|-----------------------------|------------------|
| Wave      | 0:stand~ 0.4:wave 0.8:lean! 1:stand | 0.2:blink 0.3:open |
| Wave_2    | =Wave                       |                  |
| Still     | 0:stand 0.8:stand           | 0.3:blink 0.4:open |
)",
                                rig());
    const auto& wave = anims["Wave"];
    // Every key time keys every bone that any key moves, the pose brought in included.
    const auto& body = wave["bones"]["body"]["rotate"];
    // Key times 0, 0.4, 0.8 and 1 give four keys. stand names no body angle, but its keys must
    // still be written as 0, or the body would keep its lean at the end.
    ASSERT_EQ(body.size(), 4u);
    EXPECT_EQ(body[1]["angle"], 10);
    EXPECT_EQ(body[2]["angle"], 10);
    EXPECT_EQ(body[3]["angle"], 0);
    EXPECT_FALSE(body[0].contains("curve")); // "~": even
    EXPECT_EQ(body[1]["curve"].size(), 4u);  // eased
    EXPECT_EQ(body[2]["curve"], "stepped");  // "!": held
    EXPECT_EQ(wave["bones"]["body"]["translate"][1]["y"], -4);
    EXPECT_EQ(wave["bones"]["arm"]["rotate"][1]["angle"], 90);
    // Parts step with the keys, faces over them, and go back to the standing part.
    const auto& hand = wave["slots"]["hand"]["attachment"];
    EXPECT_EQ(hand[0]["name"], "hand_fist");
    const auto& eyes = wave["slots"]["eyes"]["attachment"];
    // Index 0 is the standing part at time 0, so the blink at 0.2 comes second and the open eyes
    // at 0.3 third.
    EXPECT_EQ(eyes[1]["time"], 0.2);
    EXPECT_EQ(eyes[1]["name"], "eyes_shut");
    EXPECT_EQ(eyes[2]["name"], "eyes_open");
    EXPECT_EQ(anims["Wave_2"], wave);
    // Parts alone still last until the last key.
    EXPECT_EQ(anims["Still"]["bones"]["root"]["rotate"][1]["time"], 0.8);
    // The last face is at 0.4, but the slot gets a closing key at 0.8, the time of the last pose
    // key.
    EXPECT_EQ(anims["Still"]["slots"]["eyes"]["attachment"].back()["time"], 0.8);
}

TEST(Motion, FaultsNameTheirTableAndLine) {
    struct Case {
        const char* poses;
        const char* animations;
        const char* says;
    };
    // Case holds bare pointers, so this string has to outlive the cases that point into it. lean
    // moves a bone, which a face may not do.
    static const std::string withFaces =
        "| animation | keys | faces |\n|---|---|---|\n| A | 0:stand 1:stand | 0.5:lean |\n";
    const Case cases[] = {
        {"| pose | values |\n|---|---|\n| a | leg=3 |\n", "| animation | keys |\n|---|---|\n| A | 0:a |\n",
         "poses.table line 3: no bone \"leg\""},
        {"| pose | values |\n|---|---|\n| a | hand=claw |\n", "| animation | keys |\n|---|---|\n| A | 0:a |\n",
         "slot \"hand\" has no part \"claw\""},
        {"| pose | values |\n|---|---|\n| a | +b |\n| b | +a |\n", "| animation | keys |\n|---|---|\n| A | 0:a |\n",
         "brings in itself"},
        {kPoses, "| animation | keys |\n|---|---|\n| A | 0:stand 0.5:nope |\n",
         "animations.table line 3: no pose \"nope\""},
        {kPoses, "| animation | keys |\n|---|---|\n| A | 0.5:stand 0.2:lean |\n", "go back in time"},
        {kPoses, "| animation | keys |\n|---|---|\n| A | =B |\n", "which is no animation"},
        {kPoses, withFaces.c_str(), "faces show parts only"},
    };
    for (const auto& c : cases) {
        try {
            makeAnimations(c.poses, c.animations, rig());
            // Reached when makeAnimations returns without throwing. The loop then goes on, so one
            // run reports each case that fails.
            ADD_FAILURE() << "no fault: " << c.says;
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

TEST(Packer, PlacesEveryPartApartInsideThePage) {
    // The fixed seed gives the same 60 sizes on each run: widths 4 to 123, heights 4 to 203.
    std::mt19937 random(7);
    std::vector<PackedRect> rects;
    for (int i = 0; i < 60; ++i)
        rects.push_back({static_cast<int>(random() % 120 + 4), static_cast<int>(random() % 200 + 4)});
    // Writes x and y into rects and returns the page size. The 2 is the gap between parts and
    // along the page edges; 4096 is the limit that the 5000 wide part below goes over.
    auto [w, h] = packRectangles(rects, 2, 4096);
    long area = 0;
    for (size_t i = 0; i < rects.size(); ++i) {
        const auto& a = rects[i];
        area += static_cast<long>(a.width) * a.height;
        EXPECT_GE(a.x, 2);
        EXPECT_GE(a.y, 2);
        EXPECT_LE(a.x + a.width + 2, w);
        EXPECT_LE(a.y + a.height + 2, h);
        for (size_t j = 0; j < i; ++j) {
            const auto& b = rects[j];
            // The gap on one axis is enough: beside a part at x 2 that is 10 wide, the next may
            // start at x 14.
            bool apart = a.x >= b.x + b.width + 2 || b.x >= a.x + a.width + 2 || a.y >= b.y + b.height + 2 ||
                         b.y >= a.y + a.height + 2;
            EXPECT_TRUE(apart) << i << " and " << j;
        }
    }
    // Not wasteful: the parts cover a good share of the page.
    EXPECT_GT(static_cast<double>(area) / (static_cast<double>(w) * h), 0.45);
    std::vector<PackedRect> tooBig{{5000, 10}};
    EXPECT_THROW(packRectangles(tooBig, 2, 4096), Error);
}

} // namespace
} // namespace pv::bake
