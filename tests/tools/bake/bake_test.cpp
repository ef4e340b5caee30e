// The bake run on a small art folder (a palette, a kit piece, a plain drawing, a family with
// icons, an emitter): what it makes, what it makes again after an edit, and how it fails.

#include "files.h"
#include "looking.h"
#include "runner.h"

#include "platform/base/image.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <array>
#include <fstream>

namespace fs = std::filesystem;

namespace pv::bake {
namespace {

class BakeTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("bake_test_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
        fs::copy(fs::path(BAKE_FIXTURE) / "art", art(), fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path art() const { return root_ / "art"; }
    fs::path assets() const { return root_ / "assets"; }

    Report run(std::optional<std::vector<Kind>> kinds = std::nullopt) {
        Options o;
        o.art = art();
        o.assets = assets();
        o.icons = fs::path(BAKE_FIXTURE) / "icons.json";
        o.threads = 4;
        o.kinds = std::move(kinds);
        o.log = [](const std::string&) {};
        return bake(o);
    }

    void write(const fs::path& relative, const std::string& text) {
        fs::create_directories((art() / relative).parent_path());
        std::ofstream(art() / relative) << text;
    }

    Image picture(const std::string& name) {
        auto bytes = readText(assets() / name);
        EXPECT_TRUE(bytes) << name;
        auto image = decodePng(bytes.value_or(""));
        EXPECT_TRUE(image) << name;
        return image.value_or(Image());
    }

    static std::array<int, 4> pixel(const Image& image, int x, int y) {
        const uint8_t* p = image.row(y) + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }

    static std::string joined(const Report& r) {
        std::string s;
        for (const auto& e : r.errors) s += e + "\n";
        return s;
    }

    fs::path root_;
};

TEST_F(BakeTest, MakesPicturesFamiliesAndParticleLists) {
    auto report = run();
    ASSERT_TRUE(report.ok()) << joined(report);
    EXPECT_EQ(report.made, 5u);

    // The palette fills the plain drawing.
    auto plain = picture("Plain.png");
    EXPECT_EQ(plain.width, 30);
    EXPECT_EQ(plain.height, 20);
    EXPECT_EQ(pixel(plain, 5, 5), (std::array<int, 4>{0, 0, 128, 255}));

    // Each row of the family has its own size and colour; the kit piece lands at the use's
    // x and y without its sheet transform; the icon (by name or alias) is recoloured.
    auto first = picture("Family 1.png");
    auto second = picture("Family_2.png");
    EXPECT_EQ(first.width, 40);
    EXPECT_EQ(second.width, 50);
    EXPECT_EQ(pixel(first, 5, 5), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(pixel(second, 5, 5), (std::array<int, 4>{0, 0, 255, 255}));
    EXPECT_EQ(pixel(first, 18, 8), (std::array<int, 4>{0, 255, 0, 255}));
    EXPECT_EQ(pixel(second, 18, 8), (std::array<int, 4>{0, 255, 0, 255}));
    EXPECT_EQ(pixel(first, 35, 35)[3], 0);

    // The emitter becomes a property list with defaults filled in and colours split.
    pugi::xml_document plist;
    ASSERT_TRUE(plist.load_file((assets() / "Burst.plist").c_str()));
    std::map<std::string, std::pair<std::string, std::string>> keys;
    for (auto key : plist.select_nodes("/plist/dict/key")) {
        auto value = key.node().next_sibling();
        keys[key.node().text().get()] = {value.name(), value.text().get()};
    }
    EXPECT_EQ(keys["textureFileName"], (std::pair<std::string, std::string>{"string", "Plain.png"}));
    EXPECT_EQ(keys["maxParticles"], (std::pair<std::string, std::string>{"integer", "12"}));
    EXPECT_EQ(keys["startColorGreen"], (std::pair<std::string, std::string>{"real", "1"}));
    EXPECT_EQ(keys["startColorRed"], (std::pair<std::string, std::string>{"real", "0"}));
    EXPECT_EQ(keys["particleLifespan"].first, "real");
}

TEST_F(BakeTest, MakesAgainOnlyWhatAnEditTouched) {
    ASSERT_TRUE(run().ok());

    auto again = run();
    EXPECT_EQ(again.made, 0u);
    EXPECT_EQ(again.upToDate, 5u);

    // The kit piece is included by both rows of the family and by nothing else.
    auto piece = readText(art() / "kit" / "piece.svg").value();
    piece.replace(piece.find("width=\"10\""), 10, "width=\"12\"");
    write("kit/piece.svg", piece);
    auto afterKit = run();
    EXPECT_EQ(afterKit.made, 2u);
    EXPECT_EQ(afterKit.upToDate, 3u);

    // One row of a family.
    auto table = readText(art() / "pictures/screen/Family.variants").value();
    table.replace(table.find("#0000FF"), 7, "#00FFFF");
    write("pictures/screen/Family.variants", table);
    auto afterRow = run();
    EXPECT_EQ(afterRow.made, 1u);
    EXPECT_EQ(pixel(picture("Family_2.png"), 5, 5), (std::array<int, 4>{0, 255, 255, 255}));

    // An output deleted by hand comes back; a row taken out takes its picture with it.
    fs::remove(assets() / "Plain.png");
    table.erase(table.find("| Family_2.png"));
    write("pictures/screen/Family.variants", table);
    auto afterRemoval = run();
    EXPECT_EQ(afterRemoval.made, 1u);
    EXPECT_EQ(afterRemoval.removed, 1u);
    EXPECT_TRUE(fs::exists(assets() / "Plain.png"));
    EXPECT_FALSE(fs::exists(assets() / "Family_2.png"));
}

struct BrokenSource {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files; // added to the fixture
    std::vector<std::string> said;                          // each must be in the errors
};

const BrokenSource kBroken[] = {
    {"an SVG that does not parse",
     {{"pictures/screen/Broken.svg",
       "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\">\n<rect>\n</svg>"}},
     {"art/pictures/screen/Broken.svg", "line 3"}},
    {"two drawings with one output",
     {{"pictures/other/Plain.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"/>"}},
     {"two sources make \"Plain.png\"", "art/pictures/screen/Plain.svg", "art/pictures/other/Plain.svg"}},
    {"a variant named like a plain drawing",
     {{"pictures/other/Twin.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"/>"},
      {"pictures/other/Twin.variants", "| name |\n|--|\n| Family_2.png |\n"}},
     {"two sources make \"Family_2.png\"", "art/pictures/screen/Family.svg", "art/pictures/other/Twin.svg"}},
    {"an icon the set lacks",
     {{"pictures/screen/Odd.svg",
       "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"><use href=\"icon:circle\"/></svg>"}},
     {"art/pictures/screen/Odd.svg", "unknown icon \"circle\""}},
    {"a placeholder without a value",
     {{"pictures/screen/Hole.svg",
       "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\" fill=\"{{nothing}}\"/>"}},
     {"art/pictures/screen/Hole.svg", "{{nothing}}"}},
    {"an include of an element that is not there",
     {{"pictures/screen/Lost.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"><use "
                                   "href=\"../../kit/piece.svg#none\"/></svg>"}},
     {"art/pictures/screen/Lost.svg", "no element with id \"none\""}},
    {"a drawing without a size",
     {{"pictures/screen/Sizeless.svg",
       "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"4\" height=\"4\"/></svg>"}},
     {"art/pictures/screen/Sizeless.svg", "width and a height"}},
    {"a variants row with a cell too many",
     {{"pictures/screen/Row.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"/>"},
      {"pictures/screen/Row.variants", "| name | face |\n|--|--|\n| Row.png | #fff | extra |\n"}},
     {"art/pictures/screen/Row.variants", "line 3"}},
    {"an emitter whose texture nothing makes",
     {{"particles/Gone.emitter", "| key | value |\n|--|--|\n| textureFileName | Gone.png |\n"}},
     {"art/particles/Gone.emitter", "needs \"Gone.png\""}},
    {"an animation that moves a bone the rig lacks",
     {{"cast/Box/animations.json", "{ \"Wave\": { \"bones\": { \"hinge\": {} } } }"}},
     {"art/cast/Box/animations.json", "animation \"Wave\": no bone \"hinge\""}},
    {"a second name for no animation",
     {{"cast/Box/animations.json", "{ \"Idle\": {}, \"Idel\": \"Idl\" }"}},
     {"art/cast/Box/animations.json", "\"Idel\" stands for \"Idl\""}},
    {"a slot whose part is not in the drawing",
     {{"cast/Box/slots.table",
       "| slot | bone | parts |\n|--|--|--|\n| body | root | body |\n| lid | lid | lid lid-open handle |\n"}},
     {"art/cast/Box/Box.svg", "part \"handle\" of slot \"lid\""}},
    {"an animation the game cannot play",
     {{"cast/Box/animations.json", "{ \"Bend\": { \"deform\": {} } }"}},
     {"art/cast/Box/Box.svg", "the game would refuse it", "deform"}},
    {"a bone with neither a point nor a marker",
     {{"cast/Box/Box.svg",
       "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"110\"><rect id=\"body\" width=\"9\" "
       "height=\"9\"/><rect id=\"lid\" width=\"9\" height=\"9\"/><rect id=\"lid-open\" width=\"9\" "
       "height=\"9\"/></svg>"}},
     {"art/cast/Box/Box.svg", "bone \"lid\" has no point", "pivot-lid"}},
    {"a bone whose parent comes later",
     {{"cast/Box/rig.table", "| bone | parent | x | y |\n|--|--|--|--|\n| root | | 0 | 0 |\n| lid | arm | 1 | 1 |\n"}},
     {"art/cast/Box/rig.table", "line 4", "parent \"arm\""}},
    {"an emitter with a misspelt key",
     {{"particles/Typo.emitter", "| key | value |\n|--|--|\n| textureFileName | Plain.png |\n| speeed | 3 |\n"}},
     {"art/particles/Typo.emitter", "line 4", "\"speeed\""}},
};

TEST_F(BakeTest, ABrokenSourceFailsTheBakeNamingIt) {
    for (const auto& c : kBroken) {
        SCOPED_TRACE(c.what);
        fs::remove_all(art());
        fs::remove_all(assets());
        fs::copy(fs::path(BAKE_FIXTURE) / "art", art(), fs::copy_options::recursive);
        for (const auto& [file, text] : c.files) write(file, text);
        auto report = run();
        EXPECT_FALSE(report.ok());
        for (const auto& s : c.said)
            EXPECT_NE(joined(report).find(s), std::string::npos) << s << " not in:\n" << joined(report);
    }
}

TEST_F(BakeTest, AFailedPictureLeavesTheOthersAndIsMadeOnceFixed) {
    write("pictures/screen/Broken.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"><g></svg>");
    auto failed = run();
    EXPECT_FALSE(failed.ok());
    EXPECT_EQ(failed.made, 5u);
    EXPECT_FALSE(fs::exists(assets() / "Broken.png"));

    write("pictures/screen/Broken.svg",
          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"><g/></svg>");
    auto fixed = run();
    EXPECT_TRUE(fixed.ok()) << joined(fixed);
    EXPECT_EQ(fixed.made, 1u);
    EXPECT_TRUE(fs::exists(assets() / "Broken.png"));
}

// A table of texts becomes a property list of one array a column; its numbers must count
// the rows, so that a row left out cannot move every later text to another language.
TEST_F(BakeTest, TurnsATableOfTextsIntoAPropertyListAndChecksItsNumbers) {
    write("texts/Words.table", "| number | Hello | Code |\n|---|---|---|\n| 0 | Hi & bye | en |\n| 1 | Γειά | el |\n");
    auto made = run();
    ASSERT_TRUE(made.ok()) << joined(made);
    pugi::xml_document plist;
    ASSERT_TRUE(plist.load_file((assets() / "Words.plist").c_str()));
    auto dict = plist.child("plist").child("dict");
    EXPECT_STREQ(dict.child("key").text().get(), "Hello"); // in the order of the columns
    std::vector<std::string> hello;
    for (auto key = dict.child("key"); key; key = key.next_sibling("key"))
        if (std::string(key.text().get()) == "Hello")
            for (auto text : key.next_sibling("array").children("string")) hello.push_back(text.text().get());
    EXPECT_EQ(hello, (std::vector<std::string>{"Hi & bye", "Γειά"}));
    for (auto key = dict.child("key"); key; key = key.next_sibling("key")) EXPECT_STRNE(key.text().get(), "number");

    write("texts/Words.table", "| number | Hello |\n|---|---|\n| 0 | Hi |\n| 2 | Hej |\n");
    auto failed = run();
    EXPECT_FALSE(failed.ok());
    EXPECT_NE(joined(failed).find("Words.table"), std::string::npos) << joined(failed);
}

// A character drawn whole is cut into parts on one atlas page; its skeleton puts each part
// back where it was drawn, relative to the bone it hangs on.
TEST_F(BakeTest, CutsACharacterIntoAnAtlasAndASkeleton) {
    // A second character of the same build shares the first one's rig.
    // Its lid turns about another point, which its own drawing marks.
    write("cast/Crate/shares", "../Box\n");
    auto box = readText(art() / "cast/Box/Box.svg").value();
    box.replace(box.find("cx=\"20\""), 7, "cx=\"30\"");
    write("cast/Crate/Crate.svg", box);
    auto report = run();
    ASSERT_TRUE(report.ok()) << joined(report);

    auto atlas = readText(assets() / "Box.atlas").value_or("");
    EXPECT_EQ(atlas.rfind("Box.png\nsize: ", 0), 0u) << atlas;
    // Each part is cut to what it covers plus a pixel around.
    EXPECT_NE(atlas.find("body\n  rotate: false\n  xy: "), std::string::npos);
    EXPECT_NE(atlas.find("size: 62, 62"), std::string::npos);
    EXPECT_NE(atlas.find("lid\n  rotate: false"), std::string::npos);
    EXPECT_NE(atlas.find("size: 70, 12"), std::string::npos);
    EXPECT_NE(atlas.find("size: 12, 32"), std::string::npos); // the hidden open lid too

    auto json = nlohmann::json::parse(readText(assets() / "Box.json").value_or("{}"));
    // The lid bone turns about (20, 35) of the drawing, where its marker stands; the origin is
    // the root's point (50, 100).
    EXPECT_EQ(json["bones"][1]["name"], "lid");
    EXPECT_DOUBLE_EQ(json["bones"][1]["x"].get<double>(), -30);
    EXPECT_DOUBLE_EQ(json["bones"][1]["y"].get<double>(), 65);
    const auto& skin = json["skins"]["default"];
    EXPECT_DOUBLE_EQ(skin["body"]["body"]["y"].get<double>(), 30);
    EXPECT_DOUBLE_EQ(skin["lid"]["lid"]["x"].get<double>(), 30);
    EXPECT_DOUBLE_EQ(skin["lid"]["lid"]["y"].get<double>(), 0);
    EXPECT_DOUBLE_EQ(skin["lid"]["lid-open"]["x"].get<double>(), 1);
    EXPECT_DOUBLE_EQ(skin["lid"]["lid-open"]["y"].get<double>(), 10);
    EXPECT_EQ(json["slots"][1]["attachment"], "lid");
    EXPECT_EQ(json["animations"]["Opne"], json["animations"]["Open"]);

    auto page = picture("Box.png");
    EXPECT_EQ(atlas.find("size: " + std::to_string(page.width) + "," + std::to_string(page.height)), 8u);

    auto crate = nlohmann::json::parse(readText(assets() / "Crate.json").value_or("{}"));
    EXPECT_DOUBLE_EQ(crate["bones"][1]["x"].get<double>(), -20);
    EXPECT_DOUBLE_EQ(crate["skins"]["default"]["lid"]["lid"]["x"].get<double>(), 20);
    EXPECT_TRUE(fs::exists(assets() / "Crate.atlas"));

    // Its strip poses it with the game's skeleton code: the lid swings open.
    writeAnimationStrip(assets() / "Box.json", "Open", 4, root_ / "strip.png");
    auto strip = decodePng(readText(root_ / "strip.png").value_or(""));
    ASSERT_TRUE(strip);
    EXPECT_GT(strip->width, 2 * strip->height); // four poses in a row
    EXPECT_THROW(writeAnimationStrip(assets() / "Box.json", "Close", 4, root_ / "x.png"), Error);

    // The shared animations remake both characters.
    write("cast/Box/animations.json", "{ \"Idle\": {} }");
    auto after = run();
    EXPECT_EQ(after.made, 2u);
}

// A faint copy (a reflection) with a fade table keeps its opacity only in the slots the table
// names, each by its share; the others draw nothing. A slot the rig lacks fails the bake.
TEST_F(BakeTest, AReflectionFadesAsItsTableSays) {
    write("cast/Mirror/shares", "../Box\n");
    write("cast/Mirror/opacity", "0.5\n");
    write("cast/Mirror/fade.table", "| slot | share |\n|---|---|\n| lid | 0.5 |\n");
    auto report = run();
    ASSERT_TRUE(report.ok()) << joined(report);
    auto json = nlohmann::json::parse(readText(assets() / "Mirror.json").value_or("{}"));
    EXPECT_EQ(json["slots"][0]["color"], "ffffff00"); // the body
    EXPECT_EQ(json["slots"][1]["color"], "ffffff40"); // the lid, at a quarter

    write("cast/Mirror/fade.table", "| slot | share |\n|---|---|\n| tail | 1 |\n");
    auto failed = run();
    EXPECT_FALSE(failed.ok());
    EXPECT_NE(joined(failed).find("no slot tail"), std::string::npos) << joined(failed);
}

// The pictures to look at: a sheet of what was baked and a strip of numbered frames.
TEST_F(BakeTest, DrawsAContactSheetAFilmStripAndAStage) {
    ASSERT_TRUE(run().ok());
    writeContactSheet(assets(), "Family", 0, 0, root_ / "sheet.png");
    auto sheet = decodePng(readText(root_ / "sheet.png").value_or(""));
    ASSERT_TRUE(sheet);
    EXPECT_GT(sheet->width, sheet->height); // two pictures in one row
    writeContactSheet(assets(), "Family", 0, 100, root_ / "small.png");
    auto small = decodePng(readText(root_ / "small.png").value_or(""));
    ASSERT_TRUE(small);
    EXPECT_LT(small->width, sheet->width); // smaller cells
    EXPECT_THROW(writeContactSheet(assets(), "Nothing", 0, 0, root_ / "none.png"), Error);

    for (int n = 1; n <= 3; ++n) fs::copy_file(assets() / "Plain.png", root_ / ("frame0" + std::to_string(n) + ".png"));
    writeFilmStrip((root_ / "frame%02d.png").string(), root_ / "strip.png");
    auto strip = decodePng(readText(root_ / "strip.png").value_or(""));
    ASSERT_TRUE(strip);
    EXPECT_GT(strip->width, 3 * 30);
    EXPECT_THROW(writeFilmStrip((root_ / "missing%d.png").string(), root_ / "x.png"), Error);

    // A stage: the character where a scene puts it, and a child that counts from its parent.
    const std::string header =
        "| name | skeleton | parent | x | y | sx | sy | animation | time |\n|-|-|-|-|-|-|-|-|-|\n";
    std::ofstream(root_ / "stage.table") << header << "| crate | Box | | 200 | 300 | 1 | 1 | | |\n"
                                         << "| small | Box | crate | 100 | 0 | -0.5 | 0.5 | | |\n";
    writeStage(root_ / "stage.table", assets(), root_ / "stage.png");
    auto stage = decodePng(readText(root_ / "stage.png").value_or(""));
    ASSERT_TRUE(stage);
    EXPECT_EQ(stage->width, 1024);
    EXPECT_EQ(pixel(*stage, 200, 768 - 365), (std::array<int, 4>{255, 0, 0, 255})); // the lid, y up
    EXPECT_EQ(pixel(*stage, 300, 768 - 333), (std::array<int, 4>{255, 0, 0, 255})); // the child's lid, half size
    std::ofstream(root_ / "orphan.table") << header << "| lost | Box | nobody | 0 | 0 | 1 | 1 | | |\n";
    EXPECT_THROW(writeStage(root_ / "orphan.table", assets(), root_ / "x.png"), Error);
}

// A kind registered from outside, as the sound jobs are: its jobs run programs, and a program
// that fails fails the bake with the job's source and the program's own words.
TEST_F(BakeTest, AKindOfJobRunsProgramsAndReportsTheirFailure) {
    auto plan = [this](Plan& p) {
        Job ok;
        ok.source = art() / "sounds.table";
        ok.outputs = {"sub/hello.txt"};
        ok.make = [](JobContext& ctx) { ctx.run({"sh", "-c", "printf hi > \"$0\"", ctx.output(0).string()}); };
        p.add(std::move(ok));
        Job bad;
        bad.source = art() / "sounds.table";
        bad.outputs = {"bad.txt"};
        bad.make = [](JobContext& ctx) { ctx.run({"sh", "-c", "echo no voice here >&2; exit 3"}); };
        p.add(std::move(bad));
    };
    auto report = run(std::vector<Kind>{{"test", 1, plan}});
    EXPECT_EQ(readText(assets() / "sub/hello.txt").value_or(""), "hi");
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_NE(report.errors[0].find("art/sounds.table"), std::string::npos) << report.errors[0];
    EXPECT_NE(report.errors[0].find("exit 3"), std::string::npos) << report.errors[0];
    EXPECT_NE(report.errors[0].find("no voice here"), std::string::npos) << report.errors[0];
}

} // namespace
} // namespace pv::bake
