/*
 * Plays the menu screens without a display and checks what a tap, a key or a stretch of time
 * changes. The Menus fixture gives each test an empty data folder, a reset director and known
 * globals, with pictures that have a size but no pixels. A test runs a scene, sends touches and
 * steps the director by sixtieths of a second, then reads globals, node positions, the scene's
 * title or the recorded host calls. Time is therefore counted in frames, and tests place their
 * checks just before and just after a delay ends. The last test also talks to a real socket on
 * loopback.
 */
#include "app/globals.h"
#include "menus/chapter_map.h"
#include "menus/content_layer.h"
#include "menus/google_analytics.h"
#include "menus/language_selection.h"
#include "menus/main_screen.h"
#include "menus/scroll_view.h"
#include "menus/splash_screen.h"
#include "platform/base/assets.h"
#include "platform/base/events.h"
#include "platform/render/texture.h"
#include "platform/scene/director.h"
#include "platform/storage/plist.h"
#include "platform/storage/settings.h"
#include "platform/text/fonts.h"
#include "platform/text/rasterise.h"
#include "tests/shell/shell_fixture.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A picture of the baked asset's size, read from its PNG header, so that hit boxes are real.
pv::render::TextureRef loadSized(const std::string& name) {
    std::ifstream in(fs::path(PLUMVALE_ASSETS) / name, std::ios::binary);
    // Enough for the 8-byte PNG signature, the 8 bytes of length and type that open the first
    // chunk, and then the width at 16 and the height at 20.
    unsigned char header[24] = {};
    // A missing file, or one shorter than the header, gives no picture at all.
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return nullptr;
    // PNG stores numbers with the high byte first: 00 00 04 00 reads as 1024.
    auto be = [&](int at) {
        return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
    };
    return std::make_shared<FakePicture>(name, be(16), be(20));
}

// The game's engine without a screen: baked pictures by size, a fresh store, host calls
// and scene changes recorded.
class Menus : public ::testing::Test {
protected:
    void SetUp() override {
        // The process number keeps test processes that run side by side out of each other's
        // folders.
        dir_ = fs::temp_directory_path() / ("pv_menus_test_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        pv::assets::setRoot(PLUMVALE_ASSETS);
        pv::assets::setWritableFolder(dir_.string());
        // Closed once the writable folder is set, so that settings left open by an earlier test
        // are not carried into this one.
        pv::storage::closeSettings();
        pv::setTextureLoader(loadSized);
        pv::events::setListener([this](const pv::events::Event& e) {
            // Name and detail are joined by a space, so a call without a detail is recorded with a
            // space at its end; that is why tests look for "hideMore " and not "hideMore".
            if (e.kind == pv::events::Kind::Host) hostCalls.push_back(e.name + " " + e.detail);
        });
        pv::director().reset();
        My_ScreenSize = {1024, 768};
        isIphone5 = false;
        I5_Width = 0;
        isMultiLanguagePopupOpen = false;
        LanguageID = 13;
    }
    void TearDown() override {
        // The listener holds this fixture's address, so it has to go before the fixture does.
        // Going first, it also keeps calls made during the reset out of the list.
        pv::events::setListener(nullptr);
        pv::director().reset();
        pv::setTextureLoader(nullptr);
        pv::storage::closeSettings();
        fs::remove_all(dir_);
    }
    static void wait(double seconds) {
        // Rounded to the nearest frame, so that a product that falls a hair under a whole number
        // does not lose one: 0.9 s is 54 steps. No real time passes.
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i) pv::director().step(1.0 / 60);
    }
    static void tap(pv::Vec2 p) {
        pv::director().touch(pv::TouchPhase::Began, 0, p);
        // The finger stays down for one frame. With the step after the lift, a tap takes two
        // frames, which count towards any delay measured after it.
        pv::director().step(1.0 / 60);
        pv::director().touch(pv::TouchPhase::Ended, 0, p);
        pv::director().step(1.0 / 60);
    }
    static std::string sceneName() {
        auto* s = pv::director().runningScene();
        return s ? s->title() : "";
    }
    bool told(const std::string& call) const {
        // Looks through everything recorded since SetUp(), so it tells that a call was made but
        // not when or how often.
        return std::find(hostCalls.begin(), hostCalls.end(), call) != hostCalls.end();
    }
    fs::path dir_;
    std::vector<std::string> hostCalls;
};

// The map ----------------------------------------------------------------------------------

TEST_F(Menus, ATapOnTheMapChoosesTheFirstTileWhoseBoxHoldsIt) {
    // Tile 0 means that no box holds the point. The first two points lie 100 apart on one row and
    // both belong to tile 1.
    struct Case {
        pv::Vec2 at;
        int tile;
    };
    for (auto [at, tile] : {Case{{411, 203}, 1}, Case{{511, 203}, 1}, Case{{871, 286}, 8}, Case{{907, 495}, 7},
                            // Tiles 6 and 7 share a strip of their boxes: the lower number wins.
                            Case{{850, 580}, 6}, Case{{1000, 10}, 0}, Case{{300, 400}, 0}})
        EXPECT_EQ(Levelscreen::tileAt(at), tile) << at.x << "," << at.y;
}

TEST_F(Menus, ATileOpensItsChapterASecondLaterAndTheBackKeyWaitsForTheAd) {
    pv::director().run(Levelscreen::scene());
    wait(0.5);
    pv::director().backKey(); // still off: the ad call switches it on at 1.5 s
    pv::director().step(1.0 / 60);
    EXPECT_EQ(sceneName(), "Levelscreen");
    wait(1.5);
    EXPECT_TRUE(told("showInterstitialAd "));

    // Both start at 1, so that the 8 checked below can come just from the tap. The value set is
    // the chapter's number and not the tile's: tile 5 opens 8.
    Phase_runningView = runningView = 1;
    tap({571, 496}); // tile 5: the uniform and photo
    EXPECT_TRUE(told("hideMore "));
    // The tap's 2 frames and these 54 make 56, just short of the 60 in a second; the 12 frames of
    // the next wait take it past.
    wait(0.9);
    EXPECT_EQ(Phase_runningView, 1);
    wait(0.2);
    EXPECT_EQ(Phase_runningView, 8);
    EXPECT_EQ(runningView, 8);
    if (sceneName() == "Levelscreen") {
        // No chapter there to open: the map still answers taps and the back key.
        Phase_runningView = 1;
        tap({571, 496});
        wait(1.1);
        EXPECT_EQ(Phase_runningView, 8);
        pv::director().backKey();
        wait(1.5);
        EXPECT_EQ(sceneName(), "mainscreen");
    }
}

TEST_F(Menus, TheHomeButtonTakesNoTapUntilItHasSlidIntoItsCorner) {
    pv::director().run(Levelscreen::scene());
    const pv::Vec2 parking{410, 700}; // chapter 5's place, which the button crosses as it slides
    // If no tile lay at this point, the tap below could choose nothing and the test would say
    // nothing about the button.
    ASSERT_NE(Levelscreen::tileAt(parking), 0);
    wait(0.8); // touch is on; the button has set off
    auto* map = dynamic_cast<Levelscreen*>(pv::director().runningScene()->children().front().get());
    ASSERT_NE(map, nullptr);
    // Steps until the sliding button covers the point, giving up after 30 frames (half a second);
    // the assertion below catches that case.
    for (int frame = 0; frame < 30 && !map->homeButton->boundingBox().contains(parking); ++frame)
        pv::director().step(1.0 / 60);
    ASSERT_TRUE(map->homeButton->boundingBox().contains(parking)) << "the button passes over the place";
    Phase_runningView = 1;
    tap(parking);
    wait(1.2);
    EXPECT_EQ(Phase_runningView, 5) << "the place was chosen";
    EXPECT_NE(sceneName(), "mainscreen");
}

TEST_F(Menus, TheMapIgnoresTapsWhileThePickerIsOpenAndItsBackKeyLeadsHome) {
    pv::director().run(Levelscreen::scene());
    wait(2);
    // Just the flag is set, with no picker on the screen, so the flag alone must be what holds
    // back the tap.
    isMultiLanguagePopupOpen = true;
    Phase_runningView = 1;
    tap({571, 496});
    // Longer than the second a chosen tile takes to open, so a tap that had counted would show by
    // now.
    wait(1.2);
    EXPECT_EQ(Phase_runningView, 1);
    isMultiLanguagePopupOpen = false;
    pv::director().backKey();
    wait(0.1);
    EXPECT_EQ(sceneName(), "mainscreen");
}

// On the wide screens the layers move right by 44 and the corner buttons, the mother and the
// pram left by as much, so that they keep their place on the screen.
TEST_F(Menus, OnWideScreensTheCornerButtonsKeepTheirPlaceOnTheScreen) {
    isIphone5 = true;
    I5_Width = 44;
    pv::director().run(Levelscreen::scene());
    wait(1.5);
    auto* map = dynamic_cast<Levelscreen*>(pv::director().runningScene()->children().front().get());
    ASSERT_NE(map, nullptr);
    EXPECT_FLOAT_EQ(map->x(), 44);
    // The layer is moved by 44, so the button must sit at 26 within it to come out at 70.
    EXPECT_NEAR(map->homeButton->worldBox().center().x, 70, 0.01);
    // The tiles are not moved back, so they go along with the layer, from 411 to 455.
    EXPECT_NEAR(map->tiles[0]->worldBox().center().x, 411 + 44, 0.01);

    pv::director().run(mainscreen::scene());
    wait(0.1);
    auto* title = dynamic_cast<mainscreen*>(pv::director().runningScene()->children().front().get());
    ASSERT_NE(title, nullptr);
    EXPECT_NEAR(title->soundButton->worldBox().center().x, 54, 0.01);
    EXPECT_NEAR(title->moreAppsButton->worldBox().center().x, 54, 0.01);
    // The mother and the pram stand where they stand on the 4:3 screen, clear of its right
    // edge, once they have come in.
    wait(3.1);
    // A position is relative to the parent, so the parent converts it; the layer's shift is then
    // included.
    pv::Vec2 mother = title->mother->parent()->toWorld(title->mother->position());
    EXPECT_NEAR(mother.x, 995, 5);
    const auto& pram = *title->pramLayer->children().front();
    EXPECT_NEAR(pram.parent()->toWorld(pram.position()).x, 790, 0.01);
    isIphone5 = false;
    I5_Width = 0;
}

// The title screen ---------------------------------------------------------------------------

TEST(TitleLanguages, ElevenLanguagesHaveADrawnTitleAndTheOthersAFontSize) {
    // Counted over all the languages, so that adding or dropping a drawn title without changing
    // this number is noticed.
    int pictures = 0;
    for (int n = 0; n < LanguageSelection::kLanguages; ++n) pictures += mainscreen::hasTitlePicture(n) ? 1 : 0;
    EXPECT_EQ(pictures, 11);
    EXPECT_TRUE(mainscreen::hasTitlePicture(13));
    EXPECT_EQ(mainscreen::titleFontSize(0), 76);
    EXPECT_EQ(mainscreen::titleFontSize(1), 65);
    EXPECT_EQ(mainscreen::titleFontSize(5), 50);
    EXPECT_EQ(mainscreen::titleFontSize(3), 85);
    for (int n = 0; n < LanguageSelection::kLanguages; ++n)
        if (mainscreen::hasTitlePicture(n)) {
            // Ties the table to the files: a language said to have a drawing needs one under its
            // own number, such as Multi_Title_13.png for 13.
            EXPECT_TRUE(fs::exists(fs::path(PLUMVALE_ASSETS) / ("Multi_Title_" + std::to_string(n) + ".png"))) << n;
        }
}

TEST_F(Menus, ThePlayButtonWaitsForTheLockThenOpensTheMap) {
    pv::director().run(mainscreen::scene());
    wait(2);
    tap({515, 328});
    // Long enough for an accepted tap to have opened the map, which takes no more than about a
    // second below. Still being on the title screen therefore means that the first tap was ignored
    // and not just slow.
    wait(2);
    EXPECT_EQ(sceneName(), "mainscreen"); // still locked at 2 s
    wait(1);
    tap({515, 328});
    wait(1.05);
    EXPECT_EQ(sceneName(), "Levelscreen");
}

TEST_F(Menus, TwoQuickTapsOnTheSoundButtonToggleTheMusicOnce) {
    music = 1;
    pv::director().run(mainscreen::scene());
    // Waits past the time during which the title screen is locked, so that the first tap counts.
    wait(5);
    tap({54, 471});
    wait(0.3);
    tap({54, 471});
    wait(0.5);
    // Had both taps counted, the music would be back at 1. The third tap, after a longer pause,
    // does count and turns it on again.
    EXPECT_EQ(music, 0);
    wait(1);
    tap({54, 471});
    wait(0.3);
    EXPECT_EQ(music, 1);
}

TEST_F(Menus, TheSplashHidesThePromotionAndOpensTheTitleHalfASecondLater) {
    // Set beforehand, so that the splash screen has something to clear in its first frame.
    isMainScreen = true;
    pv::director().run(SplashScreen::scene());
    pv::director().step(1.0 / 60);
    EXPECT_FALSE(isMainScreen);
    EXPECT_TRUE(told("hideMore ") && told("mainScreenFalse "));
    // With the single step above this makes 25 frames, short of the 30 in half a second; the next
    // wait brings it to 37.
    wait(0.4);
    EXPECT_EQ(sceneName(), "SplashScreen");
    wait(0.2);
    EXPECT_EQ(sceneName(), "mainscreen");
}

// The language picker -----------------------------------------------------------------------

// Every language name and title is drawn by the game's fonts or their fallbacks: no boxes.
TEST_F(Menus, EveryLanguageNameAndTitleRendersWithoutAMissingGlyph) {
    pv::text::FontRegistry fonts(pv::text::FontSource::assets());
    auto names = pv::plist::load("LanguageName.plist");
    auto texts = pv::plist::load("MultiLanguage.plist");
    ASSERT_TRUE(names && texts);
    // The three lists are read side by side, so index n must stand for the same language in each;
    // equal lengths are the least that takes.
    ASSERT_EQ((*names)["Name"].size(), 55u);
    ASSERT_EQ((*names)["LanguageCode"].size(), 55u);
    ASSERT_EQ((*texts)["MultiTitle"].size(), 55u);
    for (size_t n = 0; n < 55; ++n) {
        for (auto [text, font] : {std::pair{(*names)["Name"][n].asString(), "Arial"},
                                  std::pair{(*names)["LanguageCode"][n].asString(), "Arial Bold"},
                                  std::pair{(*texts)["MultiTitle"][n].asString(), "Cheeseburger"}}) {
            // An empty text has no glyph to miss and would pass the check below unnoticed.
            ASSERT_FALSE(text.empty()) << n;
            pv::text::TextStyle style;
            style.font = font;
            style.size = 30;
            auto drawn = pv::text::renderText(fonts, text, style);
            EXPECT_EQ(drawn.missingGlyphs, 0) << "language " << n << ": " << text;
            EXPECT_GT(drawn.size.width, 0) << n;
        }
    }
}

// The picker, opened over the title screen as a popup.
class Picker : public Menus {
protected:
    void SetUp() override {
        // Runs first because it resets the director and the flags; a scene started before it would
        // be thrown away.
        Menus::SetUp();
        screen = mainscreen::create();
        pv::director().run(pv::Scene::with(screen));
        wait(0.1);
        picker = LanguageSelection::create();
        // The high order puts the picker above the title screen's own nodes.
        screen->add(picker, 100);
        wait(0.1);
    }
    // Holding the first title screen keeps it alive after the scene changes, so a new screen
    // cannot be given the same address and the pointer comparison in the test means something. The
    // picker is held for the same reason: its parent is asked for after it has closed.
    pv::Ref<mainscreen> screen;
    pv::Ref<LanguageSelection> picker;
};

TEST_F(Picker, ChoosingARowKeepsTheLanguageAndOpensTheTitleInIt) {
    EXPECT_TRUE(isMultiLanguagePopupOpen);
    // The third row, French, by touch.
    const auto& rows = picker->scrollView->getAllCells();
    ASSERT_EQ(rows.size(), 55u);
    // Rows count from 0, so index 2 is language 2. The world box is used because the row's own
    // position is relative to the list that holds it.
    pv::Rect third = rows[2]->worldBox();
    tap(third.center());
    wait(0.2);
    auto& store = pv::storage::settings();
    EXPECT_TRUE(store.getBool("IsLocalAppLanguage"));
    EXPECT_EQ(store.getInt("MyMultiLanguageID"), 2);
    EXPECT_TRUE(told("call_multilang 2"));
    EXPECT_FALSE(isMultiLanguagePopupOpen);
    EXPECT_EQ(sceneName(), "mainscreen");
    auto* title = dynamic_cast<mainscreen*>(pv::director().runningScene()->children().front().get());
    ASSERT_NE(title, nullptr);
    // The language is shown by building a new title screen, not by changing the one under the
    // picker.
    EXPECT_NE(title, screen.get());
    EXPECT_EQ(LanguageID, 2);
    wait(0.2);
    EXPECT_EQ(title->title->pictureName(), "Multi_Title_2.png");
}

TEST_F(Picker, ClosingItChangesNothingButItsOwnFlag) {
    tap({850, 680});
    EXPECT_FALSE(isMultiLanguagePopupOpen);
    EXPECT_EQ(picker->parent(), nullptr);
    EXPECT_FALSE(pv::storage::settings().getBool("IsLocalAppLanguage"));
    // Still the value that SetUp() gave it.
    EXPECT_EQ(LanguageID, 13);
}

// The scroll view ------------------------------------------------------------------------------

class Scrolling : public Menus {
protected:
    // A vertical list of `count` rows of 100 x 80 in a 300 x 568 window at the screen centre.
    void make(int count) {
        auto layer = pv::Layer::create();
        view = VEScrollView::create();
        view->setScrollType(VEScrollView::Vertical);
        view->setViewSize({300, 568});
        view->setPosition(512, 384);
        for (int i = 0; i < count; ++i) {
            auto cell = pv::Node::create();
            cell->setContentSize({100, 80});
            // The tag is the row's index, so `tapped` tells which row was hit, and -1 that none
            // was.
            cell->setTag(i);
            view->addCell(cell);
        }
        view->setTapHandler([this](pv::Node& cell) { tapped = cell.tag(); });
        layer->add(view);
        pv::director().run(pv::Scene::with(layer));
        // One frame for the scene to start before the first touch arrives.
        pv::director().step(1.0 / 60);
    }
    // The first value puts the finger down and each later one moves it, one frame apart, so the
    // gap between two values is the finger's speed per frame. The touch stays down until
    // release().
    void drag(std::initializer_list<float> ys) {
        auto it = ys.begin();
        pv::director().touch(pv::TouchPhase::Began, 0, {512, *it});
        pv::director().step(1.0 / 60);
        for (++it; it != ys.end(); ++it) {
            pv::director().touch(pv::TouchPhase::Moved, 0, {512, *it});
            pv::director().step(1.0 / 60);
        }
    }
    void release(float y) {
        pv::director().touch(pv::TouchPhase::Ended, 0, {512, y});
        pv::director().step(1.0 / 60);
    }
    pv::Ref<VEScrollView> view;
    int tapped = -1;
};

TEST_F(Scrolling, AFlickGlidesOnOnePointSlowerEachFrame) {
    make(20);
    drag({300, 310, 322});
    float before = view->getContentOffset().y;
    release(322);
    // Reading the offset after release() already includes one step of the glide, because release()
    // steps a frame.
    float after = view->getContentOffset().y; // this frame's glide: 11
    EXPECT_FLOAT_EQ(after - before, 11);
    pv::director().step(1.0 / 60);
    EXPECT_FLOAT_EQ(view->getContentOffset().y - after, 10);
    // Sixty frames, far more than the nine the glide still needs after 11 and 10. The whole way is
    // 11 * 12 / 2 = 66, so a list that glided on any further would fail.
    wait(1);
    EXPECT_FLOAT_EQ(view->getContentOffset().y - before, 66); // 11 + 10 + ... + 1
    ASSERT_NE(view->scrollBar(), nullptr);
    EXPECT_TRUE(view->scrollBar()->visible());
}

TEST_F(Scrolling, AShortListShowsNoBarAndEasesBackAfterADrag) {
    make(3);
    // Three rows are 240 high in a window of 568, so there is nothing to scroll to. The finger
    // travels 80, and an offset between 60 and 80 shows that the list lags behind it.
    drag({300, 340, 380});
    EXPECT_GT(view->getContentOffset().y, 60); // it follows the finger, if less and less
    EXPECT_LT(view->getContentOffset().y, 80);
    // Either no bar was made or it is hidden; both are accepted.
    EXPECT_TRUE(view->scrollBar() == nullptr || !view->scrollBar()->visible());
    release(380);
    wait(2);
    EXPECT_NEAR(view->getContentOffset().y, 0, 0.01);
}

TEST_F(Scrolling, PulledPastTheTopTheListFollowsTheFingerLess) {
    make(20);
    drag({400, 300}); // 100 past the top: the offset is -100
    ASSERT_FLOAT_EQ(view->getContentOffset().y, -100);
    pv::director().touch(pv::TouchPhase::Moved, 0, {512, 290}); // the next step is damped by it
    pv::director().step(1.0 / 60);
    // The step of 10 is cut by twice the overshoot over the window's height: 1 - 200 / 568 is
    // about 0.65, so the list moves 6.5 to about -106.5. The first 100 were not cut, since the
    // offset was still 0.
    EXPECT_NEAR(view->getContentOffset().y, -100 - 10 * (1 - 200.0f / 568), 0.01);
    release(280);
}

TEST_F(Scrolling, ATouchThatBarelyMovesIsATapOnTheCellUnderIt) {
    make(20);
    // Rows run down from the top of the window, at 384 + 284: the second row's middle is 120 below.
    drag({384 + 284 - 120, 384 + 284 - 116});
    release(384 + 284 - 116);
    EXPECT_EQ(tapped, 1);
    // Set back, so that the earlier hit is not taken for one from the drag of 40 that follows.
    tapped = -1;
    drag({400, 380, 360});
    release(360);
    EXPECT_EQ(tapped, -1);
}

// The click layer ------------------------------------------------------------------------------

class Clicks : public ContentLayer {
public:
    // The base class decides which of the two a touch was; these just count, so a touch reported
    // twice or as both kinds shows up.
    void onSingleClick(Touch) override { ++singles; }
    void onLongClick(Touch) override { ++longs; }
    int singles = 0, longs = 0;
};

TEST_F(Menus, TheClickLayerTellsAClickFromALongPressAndADrag) {
    struct Case {
        const char* what;
        double holdSeconds;
        float moveBy;
        int singles, longs;
    };
    // The cases sit on either side of both limits: a hold of 0.2 s against 0.6 s, and a move of 4
    // against 6.
    for (auto c : {Case{"held", 0.6, 0, 0, 1}, Case{"lifted", 0.2, 0, 1, 0}, Case{"moved", 0.2, 6, 0, 0},
                   Case{"wobbled", 0.2, 4, 1, 0}}) {
        // A new layer for each case, so the counts start at zero.
        auto layer = pv::create<Clicks>();
        pv::director().run(pv::Scene::with(layer));
        pv::director().step(1.0 / 60);
        pv::director().touch(pv::TouchPhase::Began, 0, {100, 100});
        pv::director().step(1.0 / 60);
        if (c.moveBy > 0) {
            pv::director().touch(pv::TouchPhase::Moved, 0, {100, 100 + c.moveBy});
            pv::director().step(1.0 / 60);
        }
        wait(c.holdSeconds);
        pv::director().touch(pv::TouchPhase::Ended, 0, {100, 100 + c.moveBy});
        // Time for a late report to arrive: a long-press timer left running after the lift would
        // go off within it and spoil the count.
        wait(0.6);
        EXPECT_EQ(layer->singles, c.singles) << c.what;
        EXPECT_EQ(layer->longs, c.longs) << c.what;
    }
}

// The analytics hit ------------------------------------------------------------------------------

TEST_F(Menus, TheAnalyticsQueryIsEncodedAndNeedsAHost) {
    EXPECT_EQ(GoogleAnalytics::requestUrl("Main"), ""); // no host set: nothing to send
    auto& store = pv::storage::settings();
    store.setString(GoogleAnalytics::kHostKey, "127.0.0.1:9");
    // The surface size is what appears as sr=1280x720 in the address.
    pv::director().setSurfaceSize(1280, 720);
    std::string url = GoogleAnalytics::requestUrl("Shop & Map?x=1");
    // Searching backwards from position 0 can match just at the start, so this asks whether the
    // address begins with the text.
    EXPECT_EQ(url.rfind("http://127.0.0.1:9/collect?v=1&ul=en-us&t=appview&sr=1280x720&", 0), 0u) << url;
    EXPECT_NE(url.find("&tid=UA-30928157-3&"), std::string::npos) << url;
    EXPECT_NE(url.find("&cid=Your%20App%20NameUA-30928157-3&"), std::string::npos) << url;
    // The &, ? and = of the page name must be escaped, or they would end the field early and start
    // others in the query.
    EXPECT_NE(url.find("&cd=Shop%20%26%20Map%3Fx%3D1&qt=2500&z=185"), std::string::npos) << url;
    // A property kept in the settings takes the place of the built-in one.
    store.setString(GoogleAnalytics::kPropertyKey, "UA-1-2");
    EXPECT_NE(GoogleAnalytics::requestUrl("x").find("&tid=UA-1-2&"), std::string::npos);
}

// A server on loopback that answers one request and keeps its first line.
class OneShotServer {
public:
    OneShotServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // Zeroed, so the port is 0 and the system picks a free one; getsockname below reads back
        // which it was.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port = ntohs(addr.sin_port);
        ::listen(fd_, 1);
        // Started after listen(), so a client that connects before the thread reaches accept()
        // waits in the queue and is not refused.
        thread_ = std::thread([this] {
            int client = ::accept(fd_, nullptr, nullptr);
            if (client < 0) return;
            char buffer[4096];
            ssize_t n = ::recv(client, buffer, sizeof buffer - 1, 0);
            if (n > 0)
                requestLine = std::string(buffer, static_cast<size_t>(n))
                                  .substr(0, std::string(buffer, static_cast<size_t>(n)).find("\r\n"));
            // The length of 2 matches the body "ok", and the array's closing zero is left out when
            // it is sent.
            const char reply[] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
            ::send(client, reply, sizeof reply - 1, 0);
            ::close(client);
            done = true;
        });
    }
    ~OneShotServer() {
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        // Joined after the socket is shut down, which wakes an accept() still waiting when no
        // client came; otherwise the join could hang.
        if (thread_.joinable()) thread_.join();
    }
    int port = 0;
    std::string requestLine;
    std::atomic<bool> done{false};

private:
    int fd_ = -1;
    std::thread thread_;
};

TEST_F(Menus, TheAnalyticsHitReachesItsEndpointAndTheAnswerComesBackOnTheFrame) {
    OneShotServer server;
    pv::storage::settings().setString(GoogleAnalytics::kHostKey, "127.0.0.1:" + std::to_string(server.port));
    auto hit = std::make_shared<GoogleAnalytics>();
    pv::director().run(pv::Scene::with(hit));
    hit->call_google_analytics("Title Screen");
    for (int i = 0; i < 2000 && !hit->answered(); ++i) { // at most 10 s
        // The server answers in real time on its own thread, so this loop really sleeps, while the
        // step gives the director a frame in which to hand over the answer.
        std::this_thread::sleep_for(5ms);
        pv::director().step(1.0 / 60);
    }
    // Stops here if the ten seconds ran out, before the status and the request line are looked at.
    ASSERT_TRUE(hit->answered());
    EXPECT_EQ(hit->lastStatus(), 200);
    EXPECT_EQ(server.requestLine.rfind("GET /collect?v=1&", 0), 0u) << server.requestLine;
    EXPECT_NE(server.requestLine.find("&cd=Title%20Screen&"), std::string::npos) << server.requestLine;
}

} // namespace
