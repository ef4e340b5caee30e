// The real cast: every character bakes, the game's loader takes it, and every animation that a
// scene asks of it (art/cast/uses.table) is there and plays; second spellings copy the real one;
// the idle loops of the scenes play out within their repeat times.

#include "files.h"
#include "runner.h"
#include "table.h"

#include "platform/skeleton/animation_state.h"
#include "platform/skeleton/data_cache.h"
#include "platform/skeleton/skeleton.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

namespace fs = std::filesystem;

namespace pv::bake {
namespace {

class CastTest : public ::testing::Test {
protected:
    // Bakes once for the whole suite, since the tests only read the result. A failed bake doesn't
    // stop here: it is kept in report_, and each test checks report_.ok() before it loads a
    // character.
    static void SetUpTestSuite() {
        // The process id keeps test processes that run at the same time out of each other's
        // folder. Clearing it first drops files left by an earlier process with the same id, which
        // could otherwise stand in for a character that no longer bakes.
        assets_ = fs::temp_directory_path() / ("cast_test_" + std::to_string(::getpid()));
        fs::remove_all(assets_);
        Options o;
        o.art = ART_DIR;
        o.assets = assets_;
        o.threads = 6;
        std::vector<Kind> kinds;
        // Just the characters are baked; pictures, sounds and the other kinds would cost time and
        // are not looked at here.
        for (auto& k : registeredKinds())
            if (k.name == "characters") kinds.push_back(k);
        o.kinds = kinds;
        o.log = [](const std::string&) {};
        report_ = bake(o);
    }
    static void TearDownTestSuite() { fs::remove_all(assets_); }

    // Returns null without a message when either file is missing, and null with the loader's error
    // when the loader refuses them. Callers must assert the result before they use it.
    static std::shared_ptr<const skeleton::SkeletonData> load(const std::string& name) {
        auto json = readText(assets_ / (name + ".json"));
        auto atlas = readText(assets_ / (name + ".atlas"));
        if (!json || !atlas) return nullptr;
        std::string error;
        auto data = skeleton::loadSkeleton(name + ".json", *json, name + ".atlas", *atlas, 1, &error);
        EXPECT_TRUE(data) << error;
        return data;
    }

    /// The total length of a queue of animations, as a scene queues them.
    static float lengthOf(const skeleton::SkeletonData& data, const std::string& names) {
        // Names are split at white space, and a name that comes twice counts twice. A missing
        // animation adds nothing to the total but fails the test, so a queue can't pass by being
        // short of one.
        std::istringstream in(names);
        float total = 0;
        for (std::string n; in >> n;) {
            auto* a = data.findAnimation(n);
            EXPECT_TRUE(a) << n;
            if (a) total += a->duration;
        }
        return total;
    }

    static inline fs::path assets_;
    static inline Report report_;
};

TEST_F(CastTest, EveryCharacterBakesAndPlaysEveryAnimationTheScenesAskFor) {
    std::string errors;
    for (const auto& e : report_.errors) errors += e + "\n";
    ASSERT_TRUE(report_.ok()) << errors;

    // Each row gives an animation, the characters that need it, separated by spaces, and in plays
    // the animation it must copy, or nothing when it is one of its own.
    auto table = readTable(fs::path(ART_DIR) / "cast" / "uses.table");
    std::map<std::string, std::shared_ptr<const skeleton::SkeletonData>> cast;
    std::map<std::string, nlohmann::json> files;
    for (const auto& row : table.rows) {
        std::istringstream names(row["characters"]);
        for (std::string who; names >> who;) {
            SCOPED_TRACE(who + " " + row["animation"]);
            // A character stands in many rows, so it is loaded and parsed once. If its JSON is
            // missing, "{}" keeps the parser from throwing, and the assertion on data below
            // reports the character instead.
            if (!cast.count(who)) {
                cast[who] = load(who);
                files[who] = nlohmann::json::parse(readText(assets_ / (who + ".json")).value_or("{}"));
            }
            auto data = cast[who];
            ASSERT_TRUE(data);
            const auto* animation = data->findAnimation(row["animation"]);
            ASSERT_TRUE(animation);
            EXPECT_GT(animation->duration, 0.2f);
            // The comparison is on the baked JSON, so all timelines must match. Equal lengths
            // alone would not show that one spelling plays the same as the other.
            if (!row["plays"].empty()) {
                const auto& anims = files[who]["animations"];
                EXPECT_EQ(anims[row["animation"]], anims[row["plays"]]) << "not a copy of " << row["plays"];
            }
            skeleton::Skeleton body(data);
            skeleton::AnimationState state(data);
            ASSERT_TRUE(state.setAnimation(0, row["animation"], false));
            // Steps of 0.1 s run a little past the end, so the last keys and the time after them
            // are applied too. Each step moves the time, then sets the pose from it, then works
            // out the world positions from that pose.
            for (float t = 0; t < animation->duration + 0.1f; t += 0.1f) {
                state.update(0.1f);
                state.apply(body);
                body.updateWorldTransform();
            }
        }
    }
    // cast holds distinct names. Without this floor, an empty or shortened table would pass with
    // little or nothing checked.
    EXPECT_GE(cast.size(), 13u);
}

TEST_F(CastTest, IdleLoopsPlayOutBeforeTheyRepeat) {
    ASSERT_TRUE(report_.ok());
    // names is a queue in playing order, and repeat is the number of seconds after which the scene
    // queues it again. Spellings such as Idel are looked up as they stand, so the bake has to
    // supply them.
    struct Loop {
        const char* who;
        const char* names;
        float repeat;
    };
    const Loop loops[] = {
        {"Mom_1",
         "Idle Idle Idle_EB Idle Idle_EB Left Idle Idle_EB Down Idle Idle_EB Idle Up Idle Idle_EB Right Idle Idle_EB",
         15},
        {"Mom_1", "Idle_EB Idle Idle_EB Idle Idle Idle_EB Idle Idle", 8.5f},
        {"Mom_1", "Idle Idle_EB Idle Idle Idle_EB Idel Idle", 8.5f},
        {"Shopkeeper_stand", "Idle_EB Idle Suggest Idle_EB Idle Idle Idle_EB Suggest Idel Idle", 8.5f},
        {"Shopkeeper_stand",
         "Down Idle Idle_EB Suggest Idle Idle_EB Happy Idle Idle_EB Down Idle Idle_EB Right Idle Idle_EB Happy Idle "
         "Idle_EB",
         15},
        {"Shopkeeper_drive", "Idle_EB Idle Idle Idle_EB Idle Idle Idle_EB Idle Idel Right Idle_EB", 8.5f},
        {"Shopkeeper_drive",
         "Down Idle Idle_EB Happy Idle Idle_EB Left Idle Idle_EB Right Idle Idle_EB Left_Happy Idle Idle_EB Happy Idle "
         "Idle_EB",
         15},
        {"man1",
         "Idle Idle Idle_EB Idle Idle_EB Left Idle Idle_EB Down Idle Idle_EB Idle Up Idle Idle_EB Right Idle Idle_EB",
         15},
        {"Baby",
         "Idle_Happy Idle_Happy_EB Idle_Happy Idle_Down_Normal_Lips Idle_Happy Idle_Happy_EB happy Idle_Happy "
         "Idle_Happy_Down Idle_Happy Idle_Happy_EB Idle_Happy Idle_Happy_Left Idle_Happy Idle_Happy_EB Idle_Happy "
         "Idle_Happy_Right Idle_Happy Idle_Happy_EB Idle_Happy Idle_Happy_Up Idle_Happy Idle_Happy "
         "Idle_Left_Normal_Lips Idle_Happy Idle_Happy Idle_Norml_Lips Idle_Norml_Lips_EB Idle_Happy Idle_Happy "
         "Idle_Right_Normal_Lips Idle_Happy Idle_Happy Idle_Up_Normal_Lips Idle_Happy Idle_Happy_EB Idle_Happy",
         45},
    };
    for (const auto& loop : loops) {
        auto data = load(loop.who);
        ASSERT_TRUE(data) << loop.who;
        // The lengths are added up without any pause between animations. The second Mom_1 queue
        // has 8 names for 8.5 s, so they may last 1.06 s each on average; making Idle longer can
        // break several rows at once.
        EXPECT_LE(lengthOf(*data, loop.names), loop.repeat) << loop.who << ": " << loop.names;
    }
    // A walk in of four steps fills the scenes' three seconds.
    auto mom = load("Mom_1");
    ASSERT_TRUE(mom);
    // Walk_Step_2 is played twice and counts twice, so a change to its length moves the total by
    // double. The sum must stay between 2.95 and 3.05 s.
    EXPECT_NEAR(lengthOf(*mom, "Walk_Step_1 Walk_Step_2 Walk_Step_2 Walk_Step_3"), 3.0f, 0.05f);
}

// Walk steps are queued one after another: each ends in the pose the next begins with, so the
// walk plays on without a jump.
TEST_F(CastTest, WalkStepsJoin) {
    ASSERT_TRUE(report_.ok());
    // The steps stand in playing order. Where step 2 comes twice in a row, it must also join onto
    // itself, ending in the pose it starts with.
    struct Walk {
        const char* who;
        const char* steps[4];
    };
    const Walk walks[] = {
        {"Mom_1", {"Walk_Step_1", "Walk_Step_2", "Walk_Step_2", "Walk_Step_3"}},
        {"Mom_3", {"Walk_Step_1_Withboy", "Walk_Step_2_Withboy", "Walk_Step_2_Withboy_Eb", "Walk_Step_3_Withboy"}},
        {"man1", {"Walk_step_1", "Walk_step_2", "Walk_step_2", "Walk_step_3"}},
        {"man2", {"Walk_step_1_withboy", "Walk_step_2_withboy", "Walk_step_2_withboy", "Walk_step_3_withboy"}},
        {"Shopkeeper_drive", {"Walk_step_1", "Walk_step_2", "Walk_step_2", "Walk_step_3"}},
    };
    for (const auto& walk : walks) {
        auto data = load(walk.who);
        ASSERT_TRUE(data) << walk.who;
        // Builds the pose at the first or last moment of an animation. It takes a new skeleton in
        // the setup pose each time, so bones that the animation doesn't key have the same place on
        // both sides of a join. A missing animation fails the test and leaves the setup pose.
        auto poseAt = [&](const char* name, bool end) {
            const auto* anim = data->findAnimation(name);
            EXPECT_TRUE(anim) << walk.who << " " << name;
            skeleton::Skeleton body(data);
            body.setToSetupPose();
            if (anim) skeleton::applyAnimation(*anim, body, end ? anim->duration : 0, false);
            // World positions follow from the local pose just applied; without this call the
            // comparison below would not see it.
            body.updateWorldTransform();
            return body;
        };
        // Four steps have three joins: 1 to 2, 2 to 3 and 3 to 4.
        for (int i = 0; i + 1 < 4; ++i) {
            auto before = poseAt(walk.steps[i], true);
            auto after = poseAt(walk.steps[i + 1], false);
            // Both skeletons come from the same data, so index b is the same bone in each. World
            // positions also carry the turns of the parent bones, so a jump high up shows in the
            // bones below it.
            for (size_t b = 0; b < before.bones().size(); ++b) {
                EXPECT_NEAR(before.bones()[b].worldX, after.bones()[b].worldX, 0.5f)
                    << walk.who << ": " << walk.steps[i] << " to " << walk.steps[i + 1] << ", bone " << b;
                EXPECT_NEAR(before.bones()[b].worldY, after.bones()[b].worldY, 0.5f)
                    << walk.who << ": " << walk.steps[i] << " to " << walk.steps[i + 1] << ", bone " << b;
            }
        }
    }
}

} // namespace
} // namespace pv::bake
