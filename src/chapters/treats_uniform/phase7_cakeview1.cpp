/*
 * Runs three rounds of cake dressing. In each round cake_action slides a cake onto the plate,
 * touchBegan sends taps to the picker or to Done, and tapOption stores the choice and lets
 * Set_texture draw it when the flight ends. tapDone sends the cake to the stand and moves
 * currentCake_ on, then schedules the next cake_action or, after the third, the change of scene.
 * Types and choices are kept in global arrays indexed by cake number 1 to 3, which is how the
 * boxing scene gets them.
 */
#include "chapters/treats_uniform/phase7_cakeview1.h"

#include "app/globals.h"
#include "chapters/treats_uniform/phase7_cakeview2.h"
#include "chapters/treats_uniform/treat_voices.h"
#include "platform/actions/actions.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/scene/director.h"
#include "shell/setting_panel.h"

using namespace std::chrono_literals;

namespace {

constexpr pv::Vec2 kCakeStart{-200, 254};
constexpr pv::Vec2 kOnPlate{445, 254};
constexpr pv::Vec2 kSparkleAt{445, 348};

// The finished cakes' places on the stand, and where each one's success burst shows.
struct StandPlace {
    pv::Vec2 at, burst;
};
constexpr std::array<StandPlace, 3> kStand{
    {{{153, 410}, {153, 381}}, {{153, 538}, {153, 518}}, {{153, 681}, {153, 661}}}};

// Slot 0 is null so that categories 1 to 4 index directly, and the arrays use 1 to 3 for the
// cakes; choice() must therefore never be given category 0.
constexpr std::array<std::array<int, 4>*, 5> kChoices{nullptr, &ph7_flavour, &ph7_cream, &ph7_decoration, &ph7_text};
int& choice(int category, int cake) { return (*kChoices[static_cast<size_t>(category)])[static_cast<size_t>(cake)]; }

int drawCakeType() { return static_cast<int>(pv::random::arc4random() & 1) + 1; }

// The picker's four category buttons, off and on.
constexpr NameFormat kButtonOff{"ph7_view1_panel%d_off.png", {1, 4}};
constexpr NameFormat kButtonOn{"ph7_view1_panel%d_on.png", {1, 4}};

} // namespace

std::vector<NameFormat> phase7_cakeview1::formedNames() { return {kButtonOff, kButtonOn}; }

bool phase7_cakeview1::build() {
    phase7_view = 1;
    burstA_ = addParticleBurst(200);
    burstB_ = addParticleBurst(200);
    addSettingPanel();

    after(0.8s, &phase7_cakeview1::Start_vocal);
    every(1.0s, &phase7_cakeview1::Done_check);

    currentCake_ = 1;
    // These arrays are global and outlast the scene, so choices from an earlier visit have to be
    // cleared.
    for (int cake = 1; cake <= 3; ++cake)
        for (int category = 1; category <= 4; ++category) choice(category, cake) = 0;
    // Drawn before the picker exists, because the picker's constructor already asks the lambda
    // below for thumbnail names, which depend on cakeType_.
    cakeType_ = drawCakeType();
    pv::logf("%d", cakeType_);
    Cake_type[1] = cakeType_;
    currentCategory_ = 1;

    addBackdrop("ph7_bg_ipad.png", "ph7_bg_iphone.png", 0);
    addBackdrop("ph7_table_ipad.png", "ph7_table_iphone.png", 0);

    sparkle_ = addParkedSparkle(*this, "Tool_Completion_Particle.plist", RatioMean() * 1.5f, 22);

    stand_ = addPicture(*this, "ph7_view1_cake_platecake_stand.png", {162, 511}, 0, Fit::Mean);
    plate_ = addPicture(*this, "ph7_view1_cake_plate.png", {459, 196}, 0, Fit::Mean);

    picker_ = std::make_unique<OptionPicker>(
        *this,
        cakePickerLayout(
            {5, 6, 6, 6}, [this](int category, int k) { return treats::cakeThumbPicture(cakeType_, category, k); },
            kButtonOff, kButtonOn, 0),
        x());
    done_ = addPicture(*this, "phase10_Done.png", doneButtonPlace(*this), 0, Fit::Mean);
    done_->setTag(treats::tag::kDone);
    // Previous leaves the gear's side, where the cake stand's top stands, for the top right.
    lineUpTopRow(panel(), *done_, true);

    picker_->selectedButton(1);
    create_Thumb();
    cake_action();
    return true;
}

// The thumbnails of the current cake type, and new bodies for the cakes still to come; the
// finished cakes keep theirs. The picker returns to the flavours, page 1.
void phase7_cakeview1::create_Thumb() {
    picker_->refreshThumbs();
    // Starts at the current cake: for cake 2, bodies 2 and 3 are replaced and body 1 stays on the
    // stand.
    for (int i = currentCake_; i <= 3; ++i) {
        auto& slot = cakes_[static_cast<size_t>(i - 1)];
        if (slot.body) slot.body->removeFromParent();
        slot = CakeView::make(cakeType_);
        slot.body->setPosition(design(kCakeStart));
        slot.body->setScale(RatioMean());
        slot.body->setVisible(false);
        add(slot.body, 0);
    }
    picker_->selectCategory(1);
    currentCategory_ = 1;
}

void phase7_cakeview1::cake_action() {
    // False only for the first cake, whose type and thumbnails build() has just made; tapDone sets
    // it for the later ones.
    if (newType_) {
        cakeType_ = drawCakeType();
        picker_->Hide_all();
        create_Thumb();
    }
    Cake_type[static_cast<size_t>(currentCake_)] = cakeType_;
    pv::logf("%d", cakeType_);
    cake().body->setVisible(true);
    cake().body->run(pv::moveTo(1.0s, design(kOnPlate)));
}

void phase7_cakeview1::Start_vocal() { sound::effect("LET'S MAKE A WONDERFUL CAKE .mp3"); }

void phase7_cakeview1::touchBegan(pv::Vec2 p) {
    touchPoint_ = p;
    if (touchLock) return;
    if (doneHit(p)) {
        tapDone();
        return;
    }
    auto hit = picker_->hitTest(p, currentCategory_);
    switch (hit.kind) {
    case OptionPicker::Hit::Category: tapCategory(hit.category); break;
    case OptionPicker::Hit::Up:
        sound::effect(sound::kClick);
        picker_->pageUp();
        break;
    case OptionPicker::Hit::Down:
        sound::effect(sound::kClick);
        picker_->pageDown();
        break;
    case OptionPicker::Hit::Thumb: tapOption(hit.category, hit.option, p); break;
    case OptionPicker::Hit::None: break;
    }
}

void phase7_cakeview1::touchEnded(pv::Vec2 p) {
    touchPoint_ = p;
    pv::logf("touch ended %.0f %.0f", static_cast<double>(p.x), static_cast<double>(p.y));
}

void phase7_cakeview1::tapCategory(int n) {
    touchLock.hold(0.5s);
    sound::effect("Tap button.mp3");
    pulse(picker_->button(n), RatioMean());
    picker_->selectCategory(n);
    currentCategory_ = n;
}

// An option flies from its thumbnail onto the cake; the same option again takes it off.
void phase7_cakeview1::tapOption(int category, int k, pv::Vec2 p) {
    // Lasts as long as the wait for Set_texture, which reads currentCategory_ and the stored
    // choice only when it runs.
    touchLock.hold(0.5s);
    sound::effect("Tap button.mp3");
    pulse(picker_->thumb(category, k), OptionPicker::thumbScale());
    currentCategory_ = category;
    int& chosen = choice(category, currentCake_);
    if (chosen == k) {
        chosen = 0;
        cake().show(category, 0);
        return;
    }
    chosen = k;
    // Stays true when the option is taken off again. It only decides when Done starts to pulse;
    // Done can be pressed without it.
    chosen_[static_cast<size_t>(category)] = true;
    cake().flyer->setPicture(treats::cakeLayerPicture(cakeType_, category, k));
    flyOnto(*cake().flyer, *this, p, cake().target(category));
    after(0.5s, &phase7_cakeview1::Set_texture);
}

void phase7_cakeview1::Set_texture() {
    sparkle_->setPosition(design(kSparkleAt));
    sparkle_->resetSystem();
    after(0, &phase7_cakeview1::Random_appreciation);
    cake().show(currentCategory_, choice(currentCategory_, currentCake_));
}

void phase7_cakeview1::Random_appreciation() { cakeAppreciation(vocalFlag); }

void phase7_cakeview1::Done_check() {
    if (!(chosen_[1] && chosen_[2] && chosen_[3] && chosen_[4])) return;
    // The poll ends itself, so the endless pulse is started once for a cake; tapDone starts the
    // poll again.
    cancel(&phase7_cakeview1::Done_check);
    done_->run(pv::forever(pv::sequence(pv::scaleTo(0.3s, RatioMean() * 1.1f), pv::scaleTo(0.3s, RatioMean()))));
}

// currentCake_ is tested first because it is 4 after the last cake, which would index past cakes_.
// An idle body alone does not mean that the cake is on the plate: the next one waits hidden, with
// no action, for 1 s after Done, and doneLock_ covers that time.
bool phase7_cakeview1::doneHit(pv::Vec2 p) const {
    return currentCake_ <= 3 && !doneLock_ && done_->boundingBox().contains(p) &&
           cakes_[static_cast<size_t>(currentCake_ - 1)].body->runningActionCount() == 0;
}

// Done: the cake shrinks onto its place on the stand, and the next one comes 1 s later.
void phase7_cakeview1::tapDone() {
    doneLock_ = true;
    after(3.0s, &phase7_cakeview1::Done_Enable);
    // The endless pulse can be cut at any size, so the resting scale is put back before the tap's
    // own pulse.
    done_->stopAllActions();
    done_->setScale(RatioMean());
    chosen_ = {};
    every(1.0s, &phase7_cakeview1::Done_check);
    pulse(*done_, RatioMean());
    sound::effect(sound::kClick);

    const auto& place = kStand[static_cast<size_t>(currentCake_ - 1)];
    cake().body->run(pv::sequence(pv::scaleTo(0.5s, RatioMean() * 0.25f), pv::moveTo(0.5s, design(place.at))));
    burstA_->ShowParticle(false, design(place.burst), 1.0f);

    if (currentCake_ < 3) {
        // Counted from the tap, the cake has shrunk at 0.5 s and is on the stand at 1.0 s.
        // cake_action then sends the next one, which reaches the plate at 2.0 s, when this pause
        // ends; doneLock_ opens at 3.0 s.
        SetTouchOffWithDuration(2.0f);
        ++currentCake_;
        newType_ = true;
        after(1.0s, &phase7_cakeview1::cake_action);
        return;
    }
    currentCake_ = 4;
    setTouchEnabled(false);
    burstB_->ShowParticle(true, design(512, 384), 1.2f);
    after(2.3s, &phase7_cakeview1::Transition);
}

// Nothing is handed over here, since the next scene reads the cakes from the globals.
void phase7_cakeview1::Transition() { pv::replaceScene(phase7_cakeview2::scene(), pv::roundFade(0.1s)); }

void phase7_cakeview1::poseForPhoto() {
    auto nodes = picker_->nodes();
    nodes.push_back(done_.get());
    photo_.hide(nodes);
}
