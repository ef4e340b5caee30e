// The treat and uniform chapters played by touch through the scenes' own players, with the
// checks a child's play must pass around them: taps too early, wrong boxes, unwished candies and
// candies on the wrong plate are refused; what the child made comes to the next scene as it
// looked; the photo is saved, handed to the gallery and shared. Things are found on the screen
// by their tags and pictures.

#include "tests/play/game_test.h"

#include "app/globals.h"
#include "chapters/treats_uniform/treat_rules.h"
#include "platform/base/image.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <unistd.h>

namespace play_test {
namespace {

namespace fs = std::filesystem;
namespace tag = treats::tag;
using pv::play::Box;
using pv::play::findScenePlay;
using pv::play::Seen;

/// A cake as the screen shows it: its body's picture, then the layers on it.
using CakeLook = std::vector<std::string>;
/// A box as the screen shows it: the paper and what lies on it (ribbon, card, bow).
using BoxLook = std::multiset<std::string>;

class TreatsPlay : public GameTest, public ::testing::WithParamInterface<ScreenSize> {
protected:
    std::optional<Seen> find(int t) {
        auto found = play().tagged(t);
        if (found.empty()) return std::nullopt;
        return found.front();
    }
    bool tap(int t) {
        auto seen = find(t);
        if (seen) play().tap(seen->box);
        return seen.has_value();
    }
    void finish(const std::string& scene) {
        ASSERT_EQ(play().scene(), scene);
        findScenePlay(scene)->finish(play());
    }
    bool heardAny(std::initializer_list<const char*> effects) {
        return std::any_of(effects.begin(), effects.end(), [&](const char* e) { return play().heard(e); });
    }
    bool hostCalled(const std::string& method) {
        const auto& events = play().events();
        return std::any_of(events.begin(), events.end(),
                           [&](const auto& e) { return e["kind"] == "host" && e["name"] == method; });
    }
    static bool apart(const Box& a, const Box& b) {
        return a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
    }
    /// The panel's chapter buttons leave the whole of the picker's up arrow to the arrow.
    void expectUpArrowUncovered() {
        auto up = find(tag::kUp);
        ASSERT_TRUE(up);
        for (int item : {1005, 1006}) {
            auto button = find(item);
            if (!button) continue;
            const Box &a = up->box, &b = button->box;
            EXPECT_TRUE(apart(a, b)) << "button " << item << " covers the up arrow";
        }
    }
    /// The previous, Done and next buttons at the top right stand apart, wholly on the screen,
    /// as drawn: the panel's buttons are bigger on the wide phones.
    void expectTopRowApart() {
        std::vector<std::pair<int, Box>> row;
        for (int t : {1005, tag::kDone, 1006}) {
            auto seen = find(t);
            if (!seen) continue;
            auto drawn = drawnBox(*seen);
            ASSERT_TRUE(drawn) << seen->picture;
            EXPECT_TRUE(drawn->x >= 0 && drawn->y >= 0 && drawn->x + drawn->w <= 1024 && drawn->y + drawn->h <= 768)
                << "button " << t << " runs off the screen";
            row.push_back({t, *drawn});
        }
        for (size_t i = 0; i < row.size(); ++i)
            for (size_t j = i + 1; j < row.size(); ++j) {
                const Box &a = row[i].second, &b = row[j].second;
                EXPECT_TRUE(apart(a, b)) << "buttons " << row[i].first << " and " << row[j].first << " overlap";
            }
    }
    /// The cakes on the screen: each body ("..._flavour...") with the pictures drawn on it.
    std::vector<std::pair<Box, CakeLook>> cakes() {
        std::vector<std::pair<Box, CakeLook>> found;
        for (const Seen& s : play().pictures()) {
            bool cake = s.picture.starts_with("ph7_cake") || s.picture.starts_with("ph7_Cake");
            if (!cake) continue;
            if (s.picture.find("_flavour") != std::string::npos)
                found.push_back({s.box, {s.picture}});
            else if (!found.empty() && found.back().first.contains(s.box.cx(), s.box.cy()))
                found.back().second.push_back(s.picture);
        }
        return found;
    }
    /// The wrapped boxes on the screen, each with the parts that lie on it.
    std::multiset<BoxLook> boxes() {
        std::vector<BoxLook> found;
        for (const Seen& s : play().nodes()) {
            if (!s.visible || s.kind != "picture") continue;
            if (s.picture.starts_with("ph7_view2_paper0"))
                found.push_back({s.picture});
            else if (!found.empty() &&
                     (s.picture.starts_with("ph7_view2_ribbon0") || s.picture.starts_with("ph7_view2_card0") ||
                      s.picture.starts_with("ph7_view2_bow0")))
                found.back().insert(s.picture);
        }
        return {found.begin(), found.end()};
    }
    /// The candy pockets on the screen, by picture.
    std::multiset<std::string> pockets() {
        std::multiset<std::string> found;
        for (const Seen& s : play().nodes())
            if (s.visible && s.picture.starts_with("bagPackingView_pocket_candy")) found.insert(s.picture);
        return found;
    }
    /// Where the hint hand ends its way, as it last shows before it hides.
    std::optional<Box> hintHandEnd() {
        std::optional<Box> end;
        for (double waited = 0; waited < 6; waited += 0.02) {
            play().wait(0.02);
            auto hand = play().picture("Indication_Hand.png");
            if (hand)
                end = hand->box;
            else if (end)
                break;
        }
        return end;
    }
    /// The middle of the candies of a kind that show, and how many show.
    std::optional<Box> candiesOf(int kind, int* count = nullptr) {
        std::optional<Box> middle;
        int n = 0;
        for (int c = 1; c <= treats::kLastCandy; ++c) {
            auto seen = treats::kindOfCandy(c) == kind ? candy(c) : std::nullopt;
            if (!seen) continue;
            if (!middle) middle = Box{};
            middle->x += seen->cx();
            middle->y += seen->cy();
            ++n;
        }
        if (middle) {
            middle->x /= static_cast<float>(n);
            middle->y /= static_cast<float>(n);
        }
        if (count) *count = n;
        return middle;
    }
    /// The screen as the driver draws it, kept as a shot where shots are asked for.
    pv::Image screenPixels(const std::string& name) {
        const auto file = fs::temp_directory_path() / ("pv_bag_" + std::to_string(::getpid()) + ".png");
        play().run("shot " + file.string());
        auto bytes = pv::readFile(file.string());
        fs::remove(file);
        auto image = bytes ? pv::decodePng(*bytes) : std::nullopt;
        if (!image) throw std::runtime_error("no shot of the screen");
        play().shot(name);
        return *image;
    }
    /// The loose candies that lie where they began after a drag that did not sort them.
    std::optional<Box> candy(int n) {
        auto seen = find(tag::kCandy + n);
        if (!seen) return std::nullopt;
        return seen->box;
    }
};

// The cake path: a tap before the question is over chooses nothing; the first cake is dressed
// and taken on and off by the test, the rest by the player; a bare box is refused; each cake
// comes to the boxing table as it was made, and the boxes go to the belt as they were wrapped.
TEST_P(TreatsPlay, TheCakePath) {
    Play& p = start(GetParam());
    pv::play::openChapter(p, 7);
    ASSERT_EQ(p.scene(), "phase7_selectionView");
    // The shopkeeper walks in behind the candy stand: it reaches down past her feet and her
    // reflection in the floor (the skeletons), or to the screen's bottom edge.
    auto stand = find(tag::kCandyStand);
    ASSERT_TRUE(stand);
    auto standDrawn = drawnBox(*stand);
    ASSERT_TRUE(standDrawn);
    float lowest = 768;
    for (const Seen& s : p.nodes())
        if (s.kind == "skeleton" && s.visible) lowest = std::min(lowest, s.box.y);
    EXPECT_LE(standDrawn->y, std::max(lowest, 0.0f) + 0.5f) << "her feet or reflection show under the candy stand";
    p.forgetEvents();
    ASSERT_TRUE(tap(tag::kCakeStand));
    p.wait(1.9);
    EXPECT_EQ(p.scene(), "phase7_selectionView");
    EXPECT_FALSE(p.heard("TIME TO DO SOME DELICIOUS THINGS.mp3")) << "a tap before the question ends chooses";
    p.wait(2.0);
    p.shot("treats_choice");
    p.setChoice("treat", "cake");
    finish("phase7_selectionView");
    ASSERT_EQ(p.scene(), "phase7_cakeview1");

    p.wait(1.3);
    expectUpArrowUncovered();
    expectTopRowApart();
    // Cake 1: a flavour on, off and on again; something of every kind; page 2 of the texts.
    auto plate = p.picture("ph7_view1_cake_plate.png");
    ASSERT_TRUE(plate);
    auto onPlate = [&]() -> CakeLook {
        for (const auto& [b, look] : cakes())
            if (std::abs(b.cx() - plate->box.cx()) < 40) return look;
        return {};
    };
    ASSERT_TRUE(tap(tag::kOption + 11));
    p.wait(0.7);
    ASSERT_FALSE(onPlate().empty());
    EXPECT_NE(onPlate().front().find("_flavour01"), std::string::npos);
    ASSERT_TRUE(tap(tag::kOption + 11));
    p.wait(0.7);
    EXPECT_EQ(onPlate().front().find("_flavour0"), std::string::npos) << "the same flavour again takes it off";
    for (int category = 1; category <= 4; ++category) {
        if (category > 1) {
            ASSERT_TRUE(tap(tag::kCategory + category)) << "category " << category;
            p.wait(0.6);
        }
        ASSERT_TRUE(tap(tag::kOption + category * 10 + 2)) << "category " << category;
        p.wait(0.7);
    }
    ASSERT_TRUE(tap(tag::kDown));
    p.wait(0.6);
    EXPECT_TRUE(find(tag::kOption + 45) || find(tag::kOption + 46)) << "page 2 of the texts";
    ASSERT_TRUE(tap(tag::kUp));
    p.wait(0.6);
    p.shot("treats_cake_dressed");
    const CakeLook first = onPlate();
    EXPECT_EQ(first.size(), 4u) << "a flavoured body with cream, decoration and text";
    ASSERT_TRUE(tap(tag::kDone));
    p.wait(1.2);
    finish("phase7_cakeview1");

    ASSERT_EQ(p.scene(), "phase7_cakeview2");
    for (double waited = 0; waited < 8 && !find(tag::kBox + 1); waited += 0.5) p.wait(0.5);
    p.wait(3.0); // the bubble opens
    bool seen = false;
    for (const auto& [b, look] : cakes()) seen = seen || look == first;
    EXPECT_TRUE(seen) << "cake 1 comes to the boxing table as it was made";
    expectUpArrowUncovered();
    expectTopRowApart();
    p.shot("treats_box_wish");
    p.forgetEvents();
    ASSERT_TRUE(tap(tag::kDone));
    p.wait(1.0);
    EXPECT_TRUE(heardAny({"NO I DON'T NEED THIS .mp3", "NO .mp3", "NOT THIS 1 .mp3"})) << "a bare box is refused";
    auto box = find(tag::kBox + 1);
    ASSERT_TRUE(box) << "the refused box stays";
    EXPECT_NEAR(box->box.cx(), 432, 60);
    finish("phase7_cakeview2");

    ASSERT_EQ(p.scene(), "Laser_Print_view");
    p.wait(2.5);
    std::multiset<BoxLook> wrapped;
    for (size_t i = 1; i <= 3; ++i) {
        treats::Wrapping w{ph7_paper[i], ph7_ribbon[i], ph7_bow[i], ph7_card[i]};
        for (int category = 1; category <= 4; ++category) EXPECT_NE(w.part(category), 0) << "box " << i;
        wrapped.insert({treats::boxPicture(w.paper), treats::wrappingPicture(2, w.ribbon),
                        treats::wrappingPicture(3, w.bow), treats::wrappingPicture(4, w.card)});
    }
    EXPECT_EQ(boxes(), wrapped) << "the belt shows the boxes as they were wrapped";
    p.shot("treats_cake_belt");
    expectNothingMissing();
}

// The candy path: a candy dropped on another kind's plate goes back; one carried where the hint
// hand shows is sorted; an unwished kind over the ring stays in the fingers and goes back to its
// jar; the bags go to the belt.
TEST_P(TreatsPlay, TheCandyPath) {
    Play& p = start(GetParam());
    pv::play::openChapter(p, 7);
    p.wait(4.5);
    p.setChoice("treat", "candy");
    finish("phase7_selectionView");
    ASSERT_EQ(p.scene(), "phase7_candyView1");
    p.wait(1.5);
    p.shot("treats_sorting");

    // Candy 25 belongs on plate 4; dropped over plate 6 it goes back where it lay.
    auto home = candy(25);
    auto wrongPlate = find(tag::kBowl + 6);
    ASSERT_TRUE(home && wrongPlate);
    p.drag(home->cx(), home->cy(), wrongPlate->box.cx(), wrongPlate->box.cy() - 120);
    p.wait(0.8);
    auto back = candy(25);
    ASSERT_TRUE(back);
    EXPECT_NEAR(back->cx(), home->cx(), 2) << "a candy on the wrong plate goes back";

    // The hint hand shows candy 28 the way to its plate; the finger that follows it sorts it.
    auto handEnd = hintHandEnd();
    ASSERT_TRUE(handEnd) << "the hint hand shows";
    auto hinted = candy(28);
    ASSERT_TRUE(hinted);
    p.forgetEvents();
    p.drag(hinted->cx(), hinted->cy(), handEnd->cx(), handEnd->cy(), 12, false);
    p.shot("treats_sorting_drag");
    p.up(handEnd->cx(), handEnd->cy());
    EXPECT_TRUE(p.heard("put sound.mp3")) << "candy 28 carried where the hand shows is sorted";
    p.wait(0.8);
    finish("phase7_candyView1");

    ASSERT_EQ(p.scene(), "phase7_candyView2");
    std::vector<int> wish;
    for (double waited = 0; waited < 10 && wish.size() != 3; waited += 0.5) {
        p.wait(0.5);
        wish.clear();
        for (int kind = 1; kind <= treats::kCandyKinds; ++kind)
            if (find(tag::kCandyWish + kind)) wish.push_back(kind);
    }
    ASSERT_EQ(wish.size(), 3u) << "the bubble wishes three kinds";
    p.shot("treats_bag_wish");
    for (int kind = 1; kind <= treats::kCandyKinds; ++kind) {
        auto jar = find(tag::kBowl + kind);
        ASSERT_TRUE(jar) << "jar " << kind;
        EXPECT_LE(jar->box.x + jar->box.w, 1024.5f) << "jar " << kind << " runs off the screen";
        // The panel's buttons in the bottom corners stand clear of the jars on the counter.
        for (int button : {1005, 1006}) {
            auto seen = find(button);
            ASSERT_TRUE(seen) << "button " << button;
            auto a = drawnBox(*seen), b = drawnBox(*jar);
            ASSERT_TRUE(a && b);
            EXPECT_TRUE(apart(*a, *b)) << "button " << button << " stands on jar " << kind;
        }
    }
    int other = 1;
    while (std::find(wish.begin(), wish.end(), other) != wish.end()) ++other;
    // The hint hand shows the first wished kind the way to the bag; the finger that follows it
    // puts the handful in.
    auto bagHint = hintHandEnd();
    ASSERT_TRUE(bagHint) << "the hint hand shows";
    auto wished = candiesOf(wish.front());
    ASSERT_TRUE(wished);
    p.forgetEvents();
    // The finger goes where the hand's fingertip, on the left of its picture, points.
    p.drag(wished->x, wished->y, bagHint->x + bagHint->w * 0.1f, bagHint->cy());
    EXPECT_TRUE(p.heard("put sound.mp3")) << "a handful carried where the hand shows goes into the bag";
    p.wait(0.8);
    // An unwished kind over the ring stays in the fingers, and goes back to its jar.
    int inJar = 0;
    auto handful = candiesOf(other, &inJar);
    ASSERT_TRUE(handful);
    p.down(handful->x, handful->y);
    p.wait(0.2);
    auto ring = p.picture("RoundIndication.png");
    ASSERT_TRUE(ring) << "the ring shows while a handful is held";
    const std::string held = treats::fill("candyview2_hand_select_candy0%d.png", other);
    for (int i = 1; i <= 12; ++i)
        p.move(handful->x + (ring->box.cx() - handful->x) * static_cast<float>(i) / 12,
               handful->y + (ring->box.cy() - handful->y) * static_cast<float>(i) / 12);
    p.shot("treats_bag_drag");
    EXPECT_TRUE(p.picture(held)) << "an unwished kind stays in the fingers";
    {
        // The handful held on the ring is not drawn behind the bag.
        auto seen = p.nodes();
        auto at = [&](auto which) { return std::find_if(seen.begin(), seen.end(), which); };
        auto handIt = at([&](const Seen& s) { return s.picture == held && s.touchable(); });
        auto bagIt = at([&](const Seen& s) { return s.tag == tag::kBag; });
        ASSERT_TRUE(handIt != seen.end() && bagIt != seen.end());
        auto hand = drawnBox(*handIt), bag = drawnBox(*bagIt);
        ASSERT_TRUE(hand && bag);
        EXPECT_TRUE(apart(*hand, *bag) || handIt > bagIt) << "the handful on the ring is behind the bag";
    }
    EXPECT_EQ(p.pictures([](const std::string& s) { return s == "candyview2_correct.png"; }).size(), 1u)
        << "only the wish put in the bag is ticked";
    p.up(ring->box.cx(), ring->box.cy());
    p.wait(0.8);
    EXPECT_FALSE(p.picture(held));
    int returned = 0;
    for (int n = 1; n <= treats::kLastCandy; ++n) returned += treats::kindOfCandy(n) == other && candy(n) ? 1 : 0;
    EXPECT_EQ(returned, inJar) << "the handful is back in its jar";
    finish("phase7_candyView2");

    ASSERT_EQ(p.scene(), "Laser_Print_view");
    p.wait(2.5);
    auto belt = pockets();
    EXPECT_EQ(belt.size(), 3u);
    EXPECT_EQ(std::set<std::string>(belt.begin(), belt.end()).size(), 3u) << "three different bags on the belt";
    p.shot("treats_candy_belt");
    expectNothingMissing();
}

// A press on any candy drawn in a jar takes a handful of that jar's kind: what the jars show
// and where a press picks agree.
TEST_P(TreatsPlay, EveryCandyInTheJarsTakesAHandfulOfItsKind) {
    Play& p = start(GetParam());
    findScenePlay("phase7_candyView2")->enter(p);
    p.wait(4.0); // the customer has come and the bubble is open
    for (int c = 1; c <= treats::kLastCandy; ++c) {
        auto seen = find(tag::kCandy + c);
        ASSERT_TRUE(seen) << "candy " << c;
        auto drawn = drawnBox(*seen);
        ASSERT_TRUE(drawn) << seen->picture;
        p.down(drawn->cx(), drawn->cy());
        p.wait(0.1);
        const int kind = treats::kindOfCandy(c);
        EXPECT_TRUE(p.picture(treats::fill("candyview2_hand_select_candy0%d.png", kind)))
            << "a press on candy " << c << " takes no handful of kind " << kind;
        p.up(drawn->cx(), drawn->cy());
        p.wait(0.8); // the pick lock
    }
}

// A handful carried from the jars on the left to the ring over the bag passes across the bag's
// side: it stays in sight all the way, drawn over the bag.
TEST_P(TreatsPlay, AHandfulCarriedToTheBagStaysInSight) {
    Play& p = start(GetParam());
    findScenePlay("phase7_candyView2")->enter(p);
    p.wait(4.0); // the customer has come and the bubble is open
    struct Enforced {
        pv::play::SightRule before = Play::sightRule();
        Enforced() { Play::setSightRule({pv::play::SightRule::Enforce, {}}); }
        ~Enforced() { Play::setSightRule(before); }
    } enforced;
    for (int kind : {4, 5}) {
        auto from = candiesOf(kind);
        ASSERT_TRUE(from) << "jar " << kind;
        const std::string held = treats::fill("candyview2_hand_select_candy0%d.png", kind);
        const float toX = 177, toY = 401; // the handful, held 100 above the finger, on the ring
        p.down(from->x, from->y);
        for (int i = 1; i <= 16; ++i) {
            const float t = static_cast<float>(i) / 16;
            p.move(from->x + (toX - from->x) * t, from->y + (toY - from->y) * t);
            auto hand = p.picture(held);
            if (!hand) break; // it went into the bag
            p.expectInSight(held, hand->box.cx(), hand->box.cy(), pv::play::Moment::Carry);
        }
        p.up(toX, toY);
        p.wait(0.8); // the pick lock
    }
}

// The bag's window low in its front shows the bag's inside and the candies that fall into it,
// never the customer who stands behind the bag: its pixels are the same before she comes and
// while she stands there, and change once a handful is in, whose candies lie inside the bag.
TEST_P(TreatsPlay, TheBagsWindowShowsItsInsideNotTheCustomer) {
    Play& p = start(GetParam());
    findScenePlay("phase7_candyView2")->enter(p);
    p.wait(0.6); // the bag is in; the customer is still on her way from the left
    auto bag = find(tag::kBag);
    ASSERT_TRUE(bag);
    const pv::Image empty = screenPixels("bag_empty");
    p.wait(3.4); // she stands behind the bag
    const pv::Image behind = screenPixels("bag_customer");
    // The window's inside, in the bag's pixels (320 x 400, rows top down), inside its rim.
    const float x0 = 80, x1 = 240, y0 = 272, y1 = 366;
    const float sx = static_cast<float>(empty.width) / 1024, sy = static_cast<float>(empty.height) / 768;
    auto differs = [&](const pv::Image& a, const pv::Image& b) {
        long n = 0;
        for (float by = y0; by < y1; by += 1)
            for (float bx = x0; bx < x1; bx += 1) {
                const float dx = bag->box.x + bx * bag->box.w / 320, dy = bag->box.y + bag->box.h * (1 - by / 400);
                const int px = static_cast<int>(dx * sx), py = static_cast<int>((768 - dy) * sy);
                if (px < 0 || py < 0 || px >= a.width || py >= a.height) continue;
                const uint8_t *pa = a.row(py) + px * 4, *pb = b.row(py) + px * 4;
                int d = 0;
                for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(pa[c] - pb[c]));
                n += d > 24 ? 1 : 0;
            }
        return n;
    };
    EXPECT_EQ(differs(empty, behind), 0) << "the customer shows through the bag's window";
    // A handful of the first wished kind goes in: its candies fall into sight in the window.
    int kind = 0;
    for (int k = 1; k <= treats::kCandyKinds && !kind; ++k)
        if (find(tag::kCandyWish + k)) kind = k;
    ASSERT_NE(kind, 0) << "the bubble wishes";
    auto from = candiesOf(kind);
    ASSERT_TRUE(from);
    p.forgetEvents();
    p.drag(from->x, from->y, 177, 401); // the handful, held 100 above the finger, on the ring
    ASSERT_TRUE(p.heard("put sound.mp3")) << "the handful goes into the bag";
    p.wait(0.5); // the candies have fallen
    EXPECT_GT(differs(behind, screenPixels("bag_candies")), 200) << "the candies in the bag do not show";
    // and none hangs out under the bag.
    auto front = find(tag::kBag);
    ASSERT_TRUE(front);
    auto bagDrawn = drawnBox(*front);
    ASSERT_TRUE(bagDrawn);
    int inBag = 0;
    for (const Seen& s : p.pictures([](const std::string& n) { return n.starts_with("candyview2_pocket_candy"); })) {
        auto drawn = drawnBox(s);
        ASSERT_TRUE(drawn) << s.picture;
        EXPECT_GE(drawn->y, bagDrawn->y) << s.picture << " hangs out under the bag";
        ++inBag;
    }
    EXPECT_EQ(inBag, 3) << "a handful is three candies";
}

// The uniform: shoes from page 2 on and off again, the rest by the player to a photo, which is
// saved, handed to the gallery and shared; the menu leads to the map.
TEST_P(TreatsPlay, TheUniformToASharedPhoto) {
    Play& p = start(GetParam());
    pv::play::openChapter(p, 8);
    ASSERT_EQ(p.scene(), "phase8_dressup");
    p.wait(1.5);
    p.shot("treats_wardrobe");
    ASSERT_TRUE(tap(tag::kCategory + 5));
    p.wait(0.6);
    ASSERT_TRUE(tap(tag::kDown));
    p.wait(0.6);
    ASSERT_TRUE(tap(tag::kOption + 55));
    p.wait(1.2);
    EXPECT_TRUE(p.picture("phase8_shoes05.png")) << "the shoes of page 2 are worn";
    ASSERT_TRUE(tap(tag::kOption + 55));
    p.wait(0.7);
    EXPECT_FALSE(p.picture("phase8_shoes05.png")) << "the worn shoes again take them off";

    p.forgetEvents();
    finish("phase8_dressup");
    EXPECT_TRUE(p.heard("THANK YOU .mp3")) << "every kind was worn";
    EXPECT_FALSE(find(tag::kCategory + 1)) << "the wardrobe is closed";
    p.shot("treats_finish_menu");
    EXPECT_TRUE(hostCalled("SaveImageToGallery"));
    fs::path photo = fs::path(game_->dataFolder()) / "Image_Save.png";
    ASSERT_TRUE(fs::exists(photo));
    auto bytes = pv::readFile(photo.string());
    ASSERT_TRUE(bytes);
    EXPECT_TRUE(pv::decodePng(*bytes)) << "the photo is a picture";

    ASSERT_TRUE(tap(1002));
    p.wait(0.3);
    EXPECT_TRUE(hostCalled("SaveImageAndroidJNI")) << "the share sheet opens";
    p.wait(2.5);
    ASSERT_TRUE(tap(1001));
    EXPECT_TRUE(p.waitForScene("Levelscreen", 3)) << "the menu leads to the chapter map";
    expectNothingMissing();
}

INSTANTIATE_TEST_SUITE_P(Screens, TreatsPlay, ::testing::Values(kIpad, kWidePhone, kFullHd), screenName);

// The question is over before the earliest tap can choose and the answer begins.
class TreatVoices : public GameTest {};

TEST_F(TreatVoices, TheCakeOrCandyQuestionEndsBeforeTheEarliestAnswer) {
    Play& p = start(kIpad);
    pv::play::openChapter(p, 7);
    ASSERT_EQ(p.scene(), "phase7_selectionView");
    for (int tries = 0; tries < 100 && !p.heard("TIME TO DO SOME DELICIOUS THINGS.mp3"); ++tries) {
        auto stand = p.tagged(tag::kCakeStand);
        ASSERT_FALSE(stand.empty());
        p.tap(stand.front().box);
        p.wait(0.1);
    }
    p.wait(0.5);
    EXPECT_TRUE(p.heard("WHAT WOULD YOU PREFR CAKE OR CANDY.mp3"));
    expectVoicesApart({"WHAT WOULD YOU PREFR CAKE OR CANDY.mp3", "TIME TO DO SOME DELICIOUS THINGS.mp3"});
}

} // namespace
} // namespace play_test
