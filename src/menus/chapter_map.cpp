/*
 * Shows the town map and turns a tap on one of its tiles into the chapter to open. build lays out
 * the picture, then timers finish the setup over the first two seconds. A tap runs from touchBegan
 * through tileAt to chooseTile, which locks input, remembers the tile and starts a one-second
 * timer; replaceScene then writes the chapter to the globals and switches scenes. Table positions
 * are in design units and are scaled to the screen where they are used. Tile numbers start at 1,
 * with 0 for none, so table lookups subtract one.
 */
#include "menus/chapter_map.h"

#include "app/globals.h"
#include "app/navigation.h"
#include "menus/main_screen.h"
#include "platform/actions/actions.h"
#include "platform/base/log.h"
#include "platform/scene/director.h"
#include "platform/text/label.h"
#include "shell/demo_class.h"
#include "shell/particle_setup.h"
#include "shell/scene_kit.h"

#include <functional>
#include <string>

using namespace std::chrono_literals;

namespace {

constexpr float kTileBox = 200;

// The numbered pin of chapter k stands beside the tile that opens it.
constexpr std::array<pv::Vec2, 8> kBadges{
    {{295, 100}, {252, 455}, {770, 211}, {718, 603}, {482, 614}, {38, 218}, {810, 462}, {632, 413}}};

// A moving prop of the town: its picture, where it stands, how it moves for ever.
struct Prop {
    const char* picture;
    pv::Vec2 at;
    // Makes a new action on each call, so the shared list holds only the recipe and two props with
    // the same motion do not share a running action. An empty function leaves the prop still.
    std::function<pv::ActionRef()> loop;
    // The point the prop turns about. The balloons use {0.5, 0}, the middle of the lower edge, so
    // they swing about their foot and not their centre.
    pv::Vec2 anchor{0.5f, 0.5f};
};

pv::ActionRef wobbleOfBox04() {
    // scaleTo is absolute, so the targets carry RatioX and RatioY; a bare 0.9 would undo the
    // screen scaling. The second turn to -5 moves nothing and holds the tilt for 0.2 s.
    return pv::sequence(pv::scaleTo(0.2s, 0.9f * RatioX(), 0.9f * RatioY()), pv::scaleTo(0.2s, RatioX(), RatioY()),
                        pv::rotateTo(0.2s, -5), pv::rotateTo(0.2s, -5), pv::rotateTo(0.2s, 0));
}
// The same steps as wobbleOfBox04 with the turns first, so at the start of a round one box shrinks
// while the other tilts. Both rounds last 1 s.
pv::ActionRef wobbleOfBox05() {
    return pv::sequence(pv::rotateTo(0.2s, -5), pv::rotateTo(0.2s, -5), pv::rotateTo(0.2s, 0),
                        pv::scaleTo(0.2s, 0.9f * RatioX(), 0.9f * RatioY()), pv::scaleTo(0.2s, RatioX(), RatioY()));
}
// The wait is part of the loop and comes before each squash: with a wait of 4, a round lasts 4 +
// 0.3 + 0.4 + 0.4 = 5.1 s. The last step returns to the resting scale, so the next wait is spent
// undistorted.
pv::ActionRef squash(float wait, bool wideFirst) {
    auto wide = [] { return pv::scaleTo(0.3s, 1.05f * RatioX(), RatioY()); };
    auto tall = [] { return pv::scaleTo(0.4s, RatioX(), 1.05f * RatioY()); };
    auto rest = pv::scaleTo(0.4s, RatioX(), RatioY());
    return wideFirst ? pv::sequence(pv::delay(wait), wide(), tall(), rest)
                     : pv::sequence(pv::delay(wait), tall(), wide(), rest);
}
// The two relative turns cancel, so the prop ends each round at its starting angle and does not
// drift.
pv::ActionRef sway(float seconds, float degrees) {
    return pv::sequence(pv::rotateBy(seconds, -degrees), pv::rotateBy(seconds, degrees));
}
// The sign picks the first direction: slide(-20) goes 20 design units left and then back. The two
// carts get opposite signs, so they part and meet again.
pv::ActionRef slide(float dx) {
    return pv::sequence(pv::moveBy(3s, {dx * RatioX(), 0}), pv::moveBy(3s, {-dx * RatioX(), 0}));
}

// The order matters: addDecorations adds the first four entries before the truck and the rest
// after it. An entry inserted among those four needs the split at index 4 moved as well.
const std::vector<Prop>& props() {
    static const std::vector<Prop> list = {
        {"levelscreen_phase1_box04-partical.png", {400, 227}, wobbleOfBox04},
        {"levelscreen_phase1_box05-partical.png", {475, 258}, wobbleOfBox05},
        {"levelscreen_phase2_red-bin.png", {92, 308}, [] { return squash(4, true); }},
        {"levelscreen_phase2_orange-bin.png", {166, 308}, [] { return squash(5, false); }},
        {"levelscreen_phase3_product02.png",
         {185, 460},
         [] {
             return pv::sequence(pv::scaleTo(0.4s, RatioX(), 1.05f * RatioY()),
                                 pv::scaleTo(0.3s, 1.05f * RatioX(), RatioY()));
         }},
        {"levelscreen_phase3_product01.png", {156, 433}, [] { return sway(1, 10); }},
        {"levelscreen_phase3_product03.png", {55, 513}, [] { return sway(1, 20); }},
        {"levelscreen_phase3_product03.png", {74, 523}, [] { return sway(1, 20); }},
        {"levelscreen_phase3_product03.png", {94, 535}, [] { return sway(1, 20); }},
        {"levelscreen_phase3_product03.png", {111, 544}, [] { return sway(1, 20); }},
        {"levelscreen_phase4_front-part.png", {405, 683}, nullptr},
        {"levelscreen_phase4_balloons.png",
         {287, 682},
         [] { return pv::sequence(pv::rotateTo(2.5s, -10), pv::rotateTo(2.5s, 10)); },
         {0.5f, 0}},
        {"levelscreen_phase4_balloons.png",
         {540, 720},
         [] { return pv::sequence(pv::rotateTo(2.5s, -10), pv::rotateTo(2.5s, 10)); },
         {0.5f, 0}},
        {"levelscreen_phase4_cart.png", {369, 690}, [] { return slide(-20); }},
        {"levelscreen_phase4_cart.png", {440, 715}, [] { return slide(20); }},
    };
    return list;
}

} // namespace

pv::Weak<ParticleSetup> levelpart;

int Levelscreen::tileAt(pv::Vec2 point) {
    for (size_t n = 0; n < kTiles.size(); ++n) {
        pv::Vec2 c = kTiles[n].centre;
        float w = kTileBox * RatioX(), h = kTileBox * RatioY();
        // The box is centred on the tile: with RatioX at 1, a centre at x 300 takes taps from 200
        // to 400.
        pv::Rect box{{c.x * RatioX() - w / 2, c.y * RatioY() - h / 2}, {w, h}};
        // Borders count as inside, so a tap on a shared edge goes to the lower number.
        if (point.x >= box.origin.x && point.x <= box.origin.x + w && point.y >= box.origin.y &&
            point.y <= box.origin.y + h)
            return static_cast<int>(n) + 1;
    }
    return 0;
}

bool Levelscreen::build() {
    demoClass::JOVPromotion_ShowHomeScreenPopup(false);
    addParticleBurst(199, &levelpart);
    addBackground();
    addTiles();
    addDecorations();
    addBadges();
    addButtons();
    after(1.0s, &Levelscreen::show_more);
    after(1.5s, &Levelscreen::callFullAd);
    // The home button ends its slide after 0.7 + 0.5 = 1.2 s, so by now it is at rest and the
    // rocking does not mix with the slide.
    after(2.0s, &Levelscreen::idealAction);
    return true;
}

void Levelscreen::addBackground() {
    background = addBackdrop("levelscreen_bg-ipad.png", "levelscreen_bg-iphone.png", 0);
}

void Levelscreen::addTiles() {
    for (size_t n = 0; n < kTiles.size(); ++n) {
        tiles[n] = add(pv::Sprite::create(kTilePicture(static_cast<int>(n) + 1)));
        tiles[n]->setScale(RatioX(), RatioY());
        tiles[n]->setPosition(design(kTiles[n].centre));
    }
}

void Levelscreen::addDecorations() {
    auto add_prop = [](pv::Node& parent, const Prop& prop) {
        auto sprite = parent.add(pv::Sprite::create(prop.picture), 0);
        sprite->setAnchor(prop.anchor);
        sprite->setScale(RatioX(), RatioY());
        sprite->setPosition(design(prop.at));
        if (prop.loop) sprite->run(pv::forever(prop.loop()));
        return sprite;
    };
    const auto& list = props();
    for (size_t i = 0; i < 4; ++i) add_prop(*this, list[i]);
    // The recycling truck drives to and fro while its wheels turn.
    auto car = add_prop(*this, {"levelscreen_phase2_car.png", {175, 263}, [] { return slide(-30); }});
    for (auto [name, at] : {std::pair{"levelscreen_phase2_tyre1.png", pv::Vec2{44, 30}},
                            std::pair{"levelscreen_phase2_tyre2.png", pv::Vec2{118, 28}}}) {
        // As a child of the truck, the tyre is placed in the truck's own pixels and travels and
        // scales with it.
        auto tyre = car->add(pv::Sprite::create(name), 0);
        tyre->setPosition(at);
        // Each turn lasts 3 s, like each leg of slide, so the wheels reverse when the truck does.
        tyre->run(pv::forever(sway(3, 200)));
    }
    for (size_t i = 4; i < list.size(); ++i) add_prop(*this, list[i]);
}

void Levelscreen::addBadges() {
    for (size_t k = 0; k < kBadges.size(); ++k) {
        badges[k] = add(pv::Sprite::create("levelscreen_level-button.png"), 0);
        // A single ratio for both axes keeps the pin's proportions; the number is its child and
        // scales with it.
        badges[k]->setScale(RatioMean());
        badges[k]->setPosition(design(kBadges[k]));
        auto number = badges[k]->add(pv::Label::create(std::to_string(k + 1), "GROBOLD", 35), 1);
        number->setTextColor(pv::Color3B{67, 41, 79});
        number->setPosition(30, 51);
    }
}

// The home button slides in from beyond the right edge to the top-left corner. It takes a tap
// only once it is there: on its way it crosses the places, and a tap meant for one of them must
// not send the child back to the title.
void Levelscreen::addButtons() {
    float scale = (isIphone5 ? 1.3f : 1.2f) * RatioMean();
    homeButton = add(pv::Sprite::create("mainscreen_pre.png"), 1);
    homeButton->setPosition(1100, 700);
    homeButton->setScale(scale);
    homeButton->run(
        pv::sequence(pv::delay(0.7s),
                     pv::easeInOut(pv::moveTo(0.5s, {70 * RatioX() - static_cast<float>(I5_Width), 700 * RatioY()}), 1),
                     pv::call([this] { homeInCorner = true; })));
    languageButton = add(pv::Sprite::create("mainscreen_multi.png"), 1);
    // Parked far outside the screen, but it has to exist: idealAction runs an action on it without
    // a null check.
    languageButton->setPosition(10000, 10000);
    languageButton->setScale(scale);
}

void Levelscreen::show_more() {
    sound::stopAll();
    demoClass::JOVPromotion_ShowMoreButton();
}

void Levelscreen::callFullAd() {
    setBackKeyEnabled(true);
    demoClass::ShowFullScreenAd();
}

void Levelscreen::idealAction() {
    for (auto* button : {languageButton.get(), homeButton.get()})
        button->run(pv::forever(pv::sequence(pv::delay(3s), pv::rotateTo(0.5s, -20), pv::rotateTo(0.5s, 0))));
}

void Levelscreen::touchBegan(pv::Vec2 point) {
    touchPoint = point;
    if (isMultiLanguagePopupOpen) return;
    if (homeInCorner && homeButton->boundingBox().contains(point) && !touchLock) {
        setBackKeyEnabled(false);
        sound::effect(sound::kClick);
        homeButton->run(pv::sequence(pv::scaleTo(0.1s, RatioMean()), pv::scaleTo(0.1s, 1.2f * RatioMean())));
        pv::replaceScene(mainscreen::scene(), pv::roundFade(1.0s));
        setTouchEnabled(false);
    }
    if (int tile = tileAt(point)) chooseTile(tile);
}

void Levelscreen::chooseTile(int tile) {
    setBackKeyEnabled(false);
    demoClass::JOVPromotion_HideMoreButton();
    // Kept in a member because replaceScene runs from the timer a second later and takes no
    // argument.
    chosenTile = tile;
    setTouchEnabled(false);
    pv::Vec2 c = kTiles[static_cast<size_t>(tile - 1)].centre;
    pv::logf("\n%1f*POSX,%1f*POSY", static_cast<double>(c.x / My_ScreenSize.width),
             static_cast<double>(c.y / My_ScreenSize.height));
    // levelpart is a weak reference: if the burst node is gone, lock gives null and the chapter
    // still opens, only without the effect.
    if (auto burst = levelpart.lock()) burst->ShowParticle(false, design(c), 0.1f);
    after(1.0s, &Levelscreen::replaceScene);
}

void Levelscreen::touchEnded(pv::Vec2 point) {
    touchPoint = point;
    pv::logf("map touch ended %.1f %.1f", static_cast<double>(point.x), static_cast<double>(point.y));
}

void Levelscreen::replaceScene() {
    setBackKeyEnabled(false);
    if (chosenTile < 1 || chosenTile > 8) return;
    int chapter = kTiles[static_cast<size_t>(chosenTile - 1)].chapter;
    // Both globals are written before chapterScene is called, so a scene that reads them while it
    // is being made finds the new chapter.
    Phase_runningView = chapter;
    runningView = chapter;
    if (auto next = chapterScene(chapter)) {
        pv::replaceScene(next, pv::roundFade(1.0s));
        return;
    }
    // A chapter that cannot be opened leaves the map answering, not dead.
    chosenTile = 0;
    setTouchEnabled(true);
    setBackKeyEnabled(true);
}

void Levelscreen::backKeyPressed() {
    BaseScene::backKeyPressed();
    pv::replaceScene(mainscreen::scene(), pv::roundFade(1.0s));
}
