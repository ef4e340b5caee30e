#include "menus/main_screen.h"

#include "app/globals.h"
#include "app/navigation.h"
#include "platform/actions/actions.h"
#include "platform/audio/audio.h"
#include "platform/base/log.h"
#include "platform/particles/particle_system.h"
#include "platform/scene/director.h"
#include "shell/demo_class.h"
#include "shell/multi_language.h"
#include "shell/scene_kit.h"

#include <algorithm>
#include <array>
#include <string>

using namespace std::chrono_literals;

namespace {

constexpr const char* kStoreLink = "market://search?q=pub:QuorvelWorks";
constexpr const char* kTitleVoice = "plumvale town.mp3";

constexpr std::array kPictureTitles = {2, 10, 13, 15, 19, 21, 26, 29, 34, 41, 54};
// Starting sizes of the text title: scripts and long names start smaller.
constexpr std::array kSize76 = {0, 6, 7, 8, 12, 17};
constexpr std::array kSize65 = {1,  4,  9,  11, 14, 16, 18, 20, 23, 27, 28, 31,
                                32, 33, 36, 38, 42, 43, 45, 46, 49, 51, 53};
constexpr std::array kSize50 = {5, 30, 35, 37, 39, 40, 44, 47, 48, 50};

template <size_t N> bool listed(const std::array<int, N>& list, int n) {
    return std::find(list.begin(), list.end(), n) != list.end();
}

// A small button's wobble: a wait, a tilt and back.
pv::ActionRef wobble(float wait) {
    return pv::forever(pv::sequence(pv::delay(wait), pv::rotateTo(0.5s, -20), pv::rotateTo(0.5s, 0)));
}

} // namespace

std::vector<std::string> mainscreen::motherIdleSteps() {
    return {"Idle", "Idle",    "Idle_Eb", "Idle", "Idle_Eb", "Left",    "Idle",  "Idle_Eb", "Down",
            "Idle", "Idle_Eb", "Idle",    "Up",   "Idle",    "Idle_Eb", "Right", "Idle",    "Idle_Eb"};
}

std::vector<std::string> mainscreen::babyIdleSteps() { return idle_rounds::baby(); }

bool mainscreen::hasTitlePicture(int language) { return listed(kPictureTitles, language); }

float mainscreen::titleFontSize(int language) {
    if (listed(kSize76, language)) return 76;
    if (listed(kSize65, language)) return 65;
    if (listed(kSize50, language)) return 50;
    return 85;
}

// Taps on the title, play, sound and mic wait until everything has come in.
bool mainscreen::build() {
    touchLock.hold(4.5s);
    setBackKeyEnabled(true);
    pramLayer = add(pv::Layer::create(), 10);
    addBackground();
    addPlayButton();
    addMother();
    characterIdealAnimation.start(3.0s);
    babyIdealAnimation.start(3.0s);
    after(1.1s, &mainscreen::idealAction);
    addPram();
    addSideButtons();
    addTitle();
    after(1.0s, &mainscreen::Popup);
    after(1.5s, &mainscreen::entrysound);
    return true;
}

// The wide screens get the wider drawing of the same shop front, on a layer shifted so that
// the design's middle stays in the middle of the screen.
void mainscreen::addBackground() { background = addBackdrop("mainscreen_bg.png", "mainscreen_bg_iphone5.png", 0); }

// The play button drops in from above the top edge.
void mainscreen::addPlayButton() {
    playButton = add(pv::Sprite::create("mainscreen_play.png"), 0);
    playButton->setScale(RatioMean());
    playButton->setPosition(design(515, 1536));
    playButton->run(pv::moveTo(1.0s, design(515, 328)));
}

// She walks in from beyond the right edge, facing left, with her shadow under her feet. On the
// wide phones she stops where she stops on the 4:3 screen, so that the edge does not cut her.
void mainscreen::addMother() {
    mother = add(pv::SkeletonNode::create("mainMom_1.json", "mainMom_1.atlas", 1), 1);
    mother->setScale(-0.8f * RatioX(), 0.8f * RatioY());
    for (const char* step :
         {"Walk_Step_1_Withboy", "Walk_Step_2_Withboy", "Walk_Step_2_Withboy", "Walk_Step_3_Withboy"})
        mother->addAnimation(0, step, false);
    mother->setPosition(1560, 154);
    mother->run(pv::moveTo(3.0s, {995 * RatioX() - 0.9f * static_cast<float>(I5_Width),
                                  163 * RatioY() - static_cast<float>(I5_Width) / 2.4f}));
    mother->setTimeScale(1);
    characterIdealAnimation.add(mother);
    auto shadow = mother->add(pv::Sprite::create("phase6_sadow-.png"), -1);
    shadow->setPosition(110, 0);
    shadow->setOpacity(150);
    shadow->setScale(0.7f * RatioX(), 0.7f * RatioY());
}

// The pram group hangs from its shadow: the back of the pram, the baby, then the front, so
// the baby sits inside. The whole group rolls in from the right, to its place on the 4:3 screen
// on the wide phones too, beside the mother.
void mainscreen::addPram() {
    auto shift = static_cast<float>(I5_Width);
    auto shadow = pramLayer->add(pv::Sprite::create("main_Baby_Cahrt_sadow.png"), 12);
    shadow->setPosition(790 * RatioX() - shift, 268 * RatioY() - shift / 2);
    shadow->setScale(0.9f * RatioX(), 0.9f * RatioY());
    pramLayer->setX(pramLayer->x() + 500 * RatioX());
    pramLayer->run(pv::moveBy(3.0s, {-500 * RatioX(), 0}));

    shadow->add(pv::Sprite::create("main_Baby_Cahrt_back-part.png"), 12)->setPosition(115, 142);
    baby = shadow->add(pv::SkeletonNode::create("mainBaby.json", "mainBaby.atlas", 1), 12);
    baby->setTimeScale(1);
    baby->setScale(-0.35f, 0.35f);
    baby->setPosition(115, 120); // in the pram, which keeps its place on the screen
    for (int i = 0; i < 4; ++i) baby->addAnimation(0, "happy", false);
    babyIdealAnimation.add(baby);
    shadow->add(pv::Sprite::create("main_Baby_Cahrt_front-part.png"), 14)->setPosition(115, 142);
}

void mainscreen::addSideButtons() {
    float left = 54 - static_cast<float>(I5_Width);
    soundButton = add(pv::Sprite::create(music == 1 ? "mainscreen_soundon.png" : "mainscreen_soundof.png"), 0);
    soundButton->setScale(RatioMean());
    soundButton->setPosition(left, 471);
    micButton = add(pv::Sprite::create(music2 == 1 ? "mainscreen_micon.png" : "mainscreen_micof.png"), 0);
    micButton->setScale(RatioMean());
    micButton->setPosition(left, 370);

    languageButton = add(pv::Sprite::create("mainscreen_multi.png"), 0);
    settingButton = add(pv::Sprite::create("mainscreen_setting.png"), 0);
    for (auto* parked : {languageButton.get(), settingButton.get()}) {
        parked->setScale(RatioMean());
        parked->setPosition(10000, 10000);
    }

    moreAppsButton = add(pv::Sprite::create("more-apps.png"), 0);
    moreAppsButton->setPosition(left, 267);
    moreAppsButton->setScale(RatioMean());
}

// The title: a drawn logo for the languages that have one, else the title text in the
// player's language, leaning, shrunk to fit its box.
void mainscreen::addTitle() {
    auto shift = static_cast<float>(I5_Width);
    pv::logf("lang=%d", LanguageID);
    auto placeholder = add(pv::Label::create("", "Cheeseburger", 95), 50);
    placeholder->setPosition(512 - shift, 600);

    titleIsPicture_ = hasTitlePicture(LanguageID);
    if (titleIsPicture_) {
        title = add(pv::Label::create("", "arial", 95), 50);
        title->setScale(RatioMean());
        title->setPosition(522, 1071);
        float toX = isIphone5 ? 522 * RatioX() - 10 : 522 * RatioX() - shift;
        title->run(pv::sequence(pv::delay(0.5s), pv::moveTo(0.8s, {toX, 616})));
        title->run(pv::animate({kTitlePicture(LanguageID)}, 0.1s));
        return;
    }
    float size = titleFontSize(LanguageID);
    pv::text::TextStyle style;
    style.font = "Cheeseburger";
    style.size = size;
    style.color = {241, 141, 25, 255};
    style.shadow = pv::text::TextShadow{{4, 4}, {0, 0, 0, 150}, 0};
    float fit = isIphone5 ? 445 : 300 * RatioX();
    style.dimensions = {isIphone5 ? 500 : 500 * RatioX(), 0};
    style.fit = {fit, 0};
    title = add(pv::Label::create(JovMultiLanguageString("MultiTitle"), style), 50);
    title->setPosition(753, 687);
    title->setRotation(-12);
    title->setScale(RatioX(), RatioY());
}

void mainscreen::Popup() {
    pv::audio::engine().playMusic("MUSIC.mp3", true);
    sound::applySwitches();
    if (!ispop) {
        ispop = true;
        demoClass::LoadJOVPromotion();
    } else {
        demoClass::JOVPromotion_ShowHomeScreenPopup(true);
    }
    demoClass::JOVPromotion_ShowMoreButton();
}

void mainscreen::entrysound() { sound::effect(kTitleVoice); }

void mainscreen::idealAction() {
    title->run(pv::forever(pv::sequence(pv::delay(3s), pv::scaleTo(0.3s, 0.9f * RatioX(), RatioY()),
                                        pv::scaleTo(0.3s, RatioX(), RatioY()))));
    playButton->run(pv::forever(pv::sequence(pv::rotateTo(2s, -20), pv::rotateTo(2s, 20))));
    soundButton->run(wobble(2.9f));
    micButton->run(wobble(3.2f));
    languageButton->run(wobble(2.8f));
    settingButton->run(wobble(3.0f));
}

void mainscreen::touchBegan(pv::Vec2 point) {
    touchPoint = point;
    if (isMultiLanguagePopupOpen) return;
    if (moreAppsButton->boundingBox().contains(point)) {
        sound::effect(sound::kClick);
        after(0.5s, &mainscreen::MoreApp_Open);
    }
    if (touchLock) return;
    if (title->boundingBox().contains(point)) {
        touchLock.hold(2.0s);
        sound::effect(kTitleVoice);
        title->run(
            pv::spawn(pv::sequence(pv::scaleTo(0.2s, 0.8f * RatioX(), RatioY()), pv::scaleTo(0.2s, RatioX(), RatioY())),
                      pv::sequence(pv::rotateTo(0.2s, 10), pv::rotateTo(0.2s, titleAngle()))));
        return;
    }
    if (soundButton->boundingBox().contains(point)) {
        pressSwitch(*soundButton, &mainscreen::sound_action);
    } else if (micButton->boundingBox().contains(point)) {
        pressSwitch(*micButton, &mainscreen::sound_action2);
    } else if (playButton->boundingBox().contains(point)) {
        pressPlay();
    }
}

void mainscreen::touchEnded(pv::Vec2 point) {
    touchPoint = point;
    if (!isMultiLanguagePopupOpen)
        pv::logf("touch ended %.1f %.1f", static_cast<double>(point.x), static_cast<double>(point.y));
}

// A tap on a switch ends its wobble for good, squeezes it and flips it a moment later.
void mainscreen::pressSwitch(pv::Sprite& button, void (mainscreen::*action)()) {
    button.stopAllActions();
    button.setRotation(0);
    touchLock.hold(1.0s);
    sound::effect(sound::kClick);
    button.run(pv::sequence(pv::scaleTo(0.2s, 0.9f * RatioMean()), pv::scaleTo(0.2s, RatioMean())));
    after(0.1s, action);
}

// The play button spins with a sparkle, and the map opens a second later.
void mainscreen::pressPlay() {
    playButton->stopAllActions();
    playButton->setRotation(0);
    playButton->run(pv::rotateTo(0.5s, 720));
    after(1.0s, &mainscreen::replaceScene);
    sound::effect("particle 1.mp3");
    auto burst = add(pv::particles::ParticleSystem::create("Tool_Completion_Particle.plist"), 10000);
    burst->setScale(RatioX(), RatioY());
    burst->setPosition(playButton->position());
    burst->resetSystem();
    setBackKeyEnabled(false);
    setTouchEnabled(false);
}

void mainscreen::sound_action() {
    music = music == 1 ? 0 : 1;
    sound::applySwitches();
    soundButton->setPicture(music == 1 ? "mainscreen_soundon.png" : "mainscreen_soundof.png");
}

void mainscreen::sound_action2() {
    music2 = music2 == 1 ? 0 : 1;
    sound::applySwitches();
    micButton->setPicture(music2 == 1 ? "mainscreen_micon.png" : "mainscreen_micof.png");
}

void mainscreen::MoreApp_Open() {
    setTouchEnabled(true);
    demoClass::OpenURL(kStoreLink);
}

void mainscreen::replaceScene() { pv::replaceScene(chapterMapScene(), pv::roundFade(1.0s)); }

void mainscreen::backKeyPressed() { demoClass::GetHostInstance(); }
