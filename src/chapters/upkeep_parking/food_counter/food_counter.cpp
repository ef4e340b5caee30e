#include "chapters/upkeep_parking/food_counter/food_counter.h"

#include "app/globals.h"
#include "chapters/upkeep_parking/food_counter/food_counter_rules.h"
#include "platform/actions/actions.h"
#include "platform/base/log.h"
#include "platform/scene/progress_timer.h"
#include "platform/skeleton/skeleton_node.h"
#include "shell/customers.h"
#include "shell/hint_animation.h"
#include "shell/particle_setup.h"
#include "shell/scene_actions.h"
#include "shell/setting_panel.h"

#include <algorithm>
#include <string>

using namespace food_counter;

namespace {

constexpr int kShareCode = 3; // ShareView_phase3_foodview

enum class Ease { None, Elastic, Bounce, Grow };

/// An item's home and how it comes onto the counter when the scene opens.
struct Entrance {
    pv::Vec2 home;
    pv::Vec2 from;
    float delay = 0;
    float seconds = 0;
    Ease ease{};
    bool shiftedHome = false; ///< its home is I5_Width further left than where it lands
};

constexpr std::array<Entrance, 13> kItems{{
    {},
    {{141, 359}, {141, 800}, 0.5f, 0.5f, Ease::None},
    {{631, 143}, {631, -100}, 0.5f, 0.2f, Ease::Elastic},
    {{699, 113}, {699, 1100}, 0.6f, 0.2f, Ease::Elastic},
    {{298, 170}, {298, -100}, 0.4f, 0.2f, Ease::Elastic},
    {{385, 188}, {385, -100}, 0.5f, 0.2f, Ease::Elastic},
    {{492, 165}, {492, -100}, 0.6f, 0.2f, Ease::Elastic},
    {{953, 278}, {953, -200}, 0.8f, 0.2f, Ease::Elastic},
    {{863, 300}, {863, -200}, 0.9f, 0.2f, Ease::Elastic},
    {{246, 270}, {246, 270}, 0.5f, 0.5f, Ease::Grow},
    {{310, 333}, {310, 800}, 0.5f, 0.2f, Ease::Elastic},
    {{890, 89}, {1200, 89}, 0.6f, 0.2f, Ease::Bounce, true},
    {{803, 133}, {1200, 133}, 0.7f, 0.2f, Ease::Bounce, true},
}};

/// Where the 1st, 2nd and 3rd served item of a customer shows, in the plate's pixels.
constexpr pv::Vec2 kPlateSlots[] = {{89, 80}, {154, 101}, {215, 85}};
/// Where the wish pictures stand in the cloud's pixels.
constexpr pv::Vec2 kWishSlots[] = {{112, 85}, {205, 94}, {298, 90}};
/// The plate's resting point on the counter, and the hint's target just above it.
constexpr pv::Vec2 kPlateOnCounter{521, 274};
constexpr pv::Vec2 kPlateHidden{521, 374};
constexpr pv::Vec2 kHintTarget{554, 270};
/// The spot above the plate that a carried item must touch: lower-left corner and size.
constexpr pv::Rect kServingZone{519, 360, 20, 20};

/// Where each customer starts and stops, by rig: the men are taller and drawn smaller.
struct Arrival {
    float scale = 0;
    pv::Vec2 start;
    pv::Vec2 place;
};
Arrival arrivalOf(ShopperCode code) {
    switch (code) {
    case 1:
    case 2: return {0.7f * RatioMean(), {-200, -50}, {515, -50}};
    case 3: return {RatioMean(), {-200, 90}, {407, 90}};
    case 4: return {RatioMean(), {-200, 50}, {407, 50}};
    default: return {RatioMean(), {-200, -25}, {407, -25}};
    }
}

constexpr const char* kPraise[] = {"SUPERB .mp3", "GOOD 1 .mp3", "BEAUTIFUL .mp3", "AMAZING .mp3", "WOW .mp3"};
constexpr const char* kRefusal[] = {"NOT THIS 1 .mp3", "NO .mp3", "NO I DON'T NEED THIS .mp3"};

std::string tablePicture(int item) { return food_counter::kTablePicture(item); }
std::string heldPicture(int item) { return food_counter::kHeldPicture(item); }

/// A piece of the counter slides to its place in 0.5 s after the delay.
void slideIn(pv::Sprite& s, pv::Vec2 to, float delay, bool elastic) {
    pv::ActionRef move = pv::moveTo(0.5f, design(to));
    if (elastic) move = pv::easeElasticInOut(move);
    s.run(pv::sequence(pv::delay(delay), move));
}

pv::Rect designRect(pv::Rect r) {
    const pv::Vec2 at = design(r.origin.x, r.origin.y);
    return {at.x, at.y, r.size.width * RatioX(), r.size.height * RatioY()};
}

} // namespace

// The room and the counter slide together, the items drop onto it, the first customer walks in
// with the cloud and the plate; the shop's line plays at 0.5 s, touch comes on at 3 s and the
// hand shows the first wanted item then.
bool phase3_foodview::build() {
    runningViewForShare = kShareCode;
    setTouchEnabled(false);
    burst_ = addParticleBurst(200);
    hint_ = addHintOverlay(*this, 200);
    runningView = FlowFoodCounter;
    addSettingPanel();

    after(0.5f, &phase3_foodview::Start_voacal);
    after(3.0f, &phase3_foodview::touch_active);
    every(3.5f, &phase3_foodview::Random_expression);

    addBackdrop("ph3_bg1-ipad01.png", "ph3_bg1-iphone01.png", 1);
    addBackdrop("ph3_bg2-ipad02.png", "ph3_bg2-iphone02.png", 3);
    addCounter();
    addItems();
    addCounterFronts();
    addCloudAndPlate();
    Thinking_cloud_action();
    Character_action();
    addProgress();
    after(3.0f, &phase3_foodview::Indication);
    return true;
}

// The basket, the cone stand and the chip dish slide in under the items that sit in them.
void phase3_foodview::addCounter() {
    slideIn(*addPicture(*this, "ph3_basket.png", {-900, 310}, 3, Fit::Mean), {134, 310}, 0.5f, false);
    slideIn(*addPicture(*this, "ph3_cone_back-part.png", {406, -200}, 4, Fit::Mean), {406, 106}, 0.3f, true);
    slideIn(*addPicture(*this, "ph3_dishchip_back-part.png", {1200, 278}, 4, Fit::Mean), {913, 278}, 0.3f, true);
}

// The dish's rim and the stand's front come with them, before the items.
void phase3_foodview::addCounterFronts() {
    slideIn(*addPicture(*this, "ph3_dishchip_front-part.png", {1200, 271}, 5, Fit::Mean), {912, 271}, 0.3f, true);
    slideIn(*addPicture(*this, "ph3_cone_up-part.png", {406, -200}, 5, Fit::Mean), {406, 106}, 0.3f, true);
}

void phase3_foodview::addItems() {
    for (int n = 1; n <= kItemCount; ++n) {
        const Entrance& e = kItems[static_cast<size_t>(n)];
        pv::Vec2 home = design(e.home);
        if (e.shiftedHome) home.x -= static_cast<float>(I5_Width);
        homes_[static_cast<size_t>(n)] = home;

        auto sprite = addPicture(*this, tablePicture(n), e.from, 4, Fit::Mean);
        sprite->setTag(n);
        items_[static_cast<size_t>(n)] = sprite;
        if (e.ease == Ease::Grow) {
            sprite->setScale(0);
            sprite->run(pv::sequence(pv::delay(e.delay), pv::easeElasticInOut(pv::scaleTo(0.5f, RatioMean()))));
            continue;
        }
        pv::ActionRef move = pv::moveTo(e.seconds, design(e.home));
        if (e.ease == Ease::Elastic) move = pv::easeElasticInOut(move);
        if (e.ease == Ease::Bounce) move = pv::easeBounceOut(move);
        sprite->run(pv::sequence(pv::delay(e.delay), move));
    }
}

// The cloud waits small above the counter with two little bubbles that lead to the customer's
// head; the plate waits above the counter, shrunk to nothing, with a hidden copy of every item.
void phase3_foodview::addCloudAndPlate() {
    cloud_ = addPicture(*this, "ph3_popup.png", {620, 642}, 3, Fit::Design);
    cloud_->setScale(0);
    addPicture(*cloud_, "ph3_popup.png", {13, 40}, 3, Fit::None, 0.15f);
    addPicture(*cloud_, "ph3_popup.png", {-30, 20}, 3, Fit::None, 0.08f);

    plate_ = addPicture(*this, "ph3_plate.png", kPlateHidden, 3, Fit::Design);
    plate_->setScale(0);
    for (int n = 1; n <= kItemCount; ++n) {
        auto copy = addPicture(*plate_, food_counter::kPlatePicture(n), kParked, 3, Fit::None);
        copy->setVisible(false);
        plateItems_[static_cast<size_t>(n)] = copy;
    }
}

// The bar along the top with "served / 8" over it.
void phase3_foodview::addProgress() {
    const pv::Vec2 at{522.862549f, 708.84613f};
    auto back = addPicture(*this, "ph3_progress_back-part.png", at, 3, Fit::Mean);
    progressBar_ = pv::ProgressTimer::create(pv::Sprite::create("ph3_progress_up-part.png"));
    progressBar_->setMidpoint({0, 0});
    progressBar_->setBarChangeRate({1, 0});
    progressBar_->setAnchor(0, 0);
    progressBar_->setPosition(0, 0);
    progressBar_->setPercentage(0);
    back->add(progressBar_, 3);
    addPicture(*this, "dash.png", at, 3, Fit::Mean);
    addPicture(*this, "8.png", {550, 709}, 3, Fit::Mean);
    counter_ = addPicture(*this, food_counter::kServedPicture(0), {495, 709}, 3, Fit::Mean);
}

// The customer cycle ------------------------------------------------------------------------

void phase3_foodview::Character_action() {
    customerCode = previousCode = drawCustomer(previousCode);
    const Customer who = customerOfShopperCode(customerCode);
    const Arrival arrival = arrivalOf(customerCode);
    const int halfShift = I5_Width / 2; // whole pixels, as the wide-screen shift is
    const auto h = static_cast<float>(halfShift);

    if (customer_) customer_->removeFromParent();
    customer_ = makeCustomer(who);
    customer_->setTimeScale(1.0f);
    customer_->setScale(arrival.scale);
    customer_->setPosition(design(arrival.start));
    add(customer_, 2);
    customer_->run(pv::moveTo(3.0f, design(arrival.place) - pv::Vec2{0, h}));
    queueWalk(*customer_, who, {1, 2, 2, 3});
    // The men look up and down a while after they stop; the mothers as soon as they stand.
    const float lookAfter = isMan(who) ? 3.0f : 0.0f;
    customer_->addAnimation(0, "Up", false, lookAfter);
    customer_->addAnimation(0, "Down", false, lookAfter);

    if (customersServed > 0) after(2.0f, &phase3_foodview::Random_vocal);
}

void phase3_foodview::Thinking_cloud_action() {
    cloud_->run(pv::sequence(pv::delay(2.5f), pv::spawn(pv::moveTo(0.5f, design(820, 635)),
                                                        pv::easeElasticInOut(pv::scaleTo(0.5f, RatioMean())))));
    after(3.0f, &phase3_foodview::Bubble_sound);
    plate_->setZ(3);
    plate_->run(pv::sequence(pv::delay(3.5f),
                             pv::spawn(pv::moveTo(0.3f, design(kPlateOnCounter)), pv::scaleTo(0.3f, RatioMean()))));

    wish_ = drawWish();
    servedCount = 0;

    // Every item is back at home, pickable, for the new customer.
    if (customersServed > 0) {
        for (int n = 1; n <= kItemCount; ++n) {
            item(n).stopAllActions();
            item(n).setZ(4);
            item(n).setPosition(home(n));
            item(n).setPicture(tablePicture(n));
            item(n).setOpacity(255);
            plateItems_[static_cast<size_t>(n)]->setVisible(false);
        }
    }
    for (auto& picture : wishPictures_) picture->removeFromParent();
    wishPictures_.clear();
    for (size_t slot = 0; slot < wish_.size(); ++slot) {
        const int wanted = wish_[slot];
        auto picture = addPicture(*cloud_, food_counter::kWishPicture(wanted), kWishSlots[slot], 3, Fit::None);
        picture->setTag(wanted);
        wishPictures_.push_back(picture);
        pv::logf("rand=%d", wanted);
    }
}

void phase3_foodview::Start_voacal() { sound::effect("WE NEED TO SERVE SOMETHING TO THE HUNGRY CUSTOMER .mp3"); }

void phase3_foodview::Random_vocal() {
    serveLock = false;
    sound::effect(orderVoice(wish_));
}

void phase3_foodview::Bubble_sound() { sound::effect("THINKING BUBBLE.mp3"); }

void phase3_foodview::Random_expression() {
    if (!customer_) return;
    static constexpr const char* kMen[] = {"Idle_EB", "Idle", "Happy", "Up"};
    static constexpr const char* kMothers[] = {"Idle", "Idle_Eb", "Laughing", "Up"};
    const auto pick = static_cast<size_t>(chance::number(4, 0));
    customer_->addAnimation(0, customerCode <= 2 ? kMen[pick] : kMothers[pick], false);
}

// The full plate goes with the customer: cloud and plate shrink, the customer walks off to the
// right with the plate, the bar grows at 4 s and the next customer comes at 5 s. Touch stays off
// for 8 s, and for good after the eighth.
void phase3_foodview::customerServed() {
    ++customersServed;
    serveLock = true;
    setTouchEnabled(false);
    cancel(&phase3_foodview::Random_expression);
    after(8.0f, &phase3_foodview::touch_active);

    const Customer who = customerOfShopperCode(customerCode);
    customer_->clearTracks();
    customer_->setToSetupPose();
    customer_->addAnimation(0, walkStep(who, 1), true, 2.0f);
    customer_->addAnimation(0, walkStep(who, 2), true);
    customer_->addAnimation(0, walkStep(who, 2), true);
    customer_->run(
        pv::sequence(pv::delay(2.5f), pv::moveTo(2.0f, customer_->position() + pv::Vec2{800 * RatioX(), 0})));

    cloud_->run(pv::sequence(pv::delay(1.0f), pv::scaleTo(0.5f, 0)));
    const float plateX = plate_->x();
    plate_->run(pv::sequence(pv::delay(1.0f), pv::scaleTo(0.5f, 0.8f * RatioMean()), pv::moveTo(0.5f, design(552, 345)),
                             pv::call(this, &phase3_foodview::Set_order)));
    plate_->run(pv::sequence(pv::delay(2.5f), pv::moveTo(2.0f, {plateX + 800 * RatioX(), 345 * RatioY()}),
                             pv::place(design(kPlateHidden)), pv::scaleTo(0, 0)));

    if (customersServed == kCustomers) {
        burst_->ShowParticle(true, design(512, 384), 1.0f);
        panel()->NextButtonScaleEffect(0);
        setTouchEnabled(false);
    } else {
        after(5.0f, &phase3_foodview::Thinking_cloud_action);
        after(5.0f, &phase3_foodview::Character_action);
    }
    after(4.0f, &phase3_foodview::Progress_action);
    every(3.5f, &phase3_foodview::Random_expression);
}

void phase3_foodview::Progress_action() {
    progressBar_->run(pv::progressTo(1.0f, progressBar_->percentage() + 100.0f / kCustomers));
    counter_->setPicture(food_counter::kServedPicture(customersServed));
}

void phase3_foodview::Set_order() { plate_->setZ(2); }

// Touch comes back after each customer, but not once the eighth is served.
void phase3_foodview::touch_active() {
    if (customersServed >= kCustomers) return;
    setTouchEnabled(true);
}

void phase3_foodview::vocal_active() { vocalFlag.release(); }

void phase3_foodview::Indication() {
    if (wish_.empty() || hintDone) return;
    const pv::Vec2 from = item(wish_.front()).position(), to = design(kHintTarget);
    hint_->OneWayHintAnimation(0, from.x, from.y, to.x, to.y, 1000, 1);
}

void phase3_foodview::Appreciation() {
    const auto line = static_cast<size_t>(chance::number(5, 0));
    if (!vocalFlag.take(2.0f)) return;
    sound::effect(kPraise[line]);
}

// Touch ---------------------------------------------------------------------------------------

// The first pickable item under the finger comes up into it, and the customer looks at it.
void phase3_foodview::touchBegan(pv::Vec2 p) {
    for (int n = 1; n <= kItemCount; ++n) {
        pv::Sprite& picked = item(n);
        if (!picked.boundingBox().contains(p) || picked.opacity() != 255) continue;
        heldItem = n;
        if (hasHeldPicture(n)) picked.setPicture(heldPicture(n));
        hint_->HideHint();
        sound::effect("Tap button.mp3");

        const bool man = customerCode <= 2;
        const char* look = "Down";
        if (n == 1)
            look = man ? "Left" : "Right";
        else if (n >= 7 && n <= 10)
            look = man ? "Right" : "Left";
        customer_->setToSetupPose();
        customer_->clearTracks();
        customer_->setAnimation(0, look, false);

        picked.setPosition(p);
        picked.setOpacity(250);
        return;
    }
}

void phase3_foodview::touchMoved(pv::Vec2 p) {
    if (heldItem == 0) return;
    pv::Sprite& held = item(heldItem);
    held.setPosition(p.x, p.y + 100 * RatioY());
    held.setZ(10);
    panel()->HidePanel();
    if (!held.boundingBox().intersects(designRect(kServingZone))) return;
    if (serveLock) return; // the customer is leaving: the item stays in the finger
    if (wishPicture(heldItem))
        serve(heldItem);
    else
        refuse(heldItem);
}

void phase3_foodview::touchEnded(pv::Vec2 p) {
    pv::logf("touch ended at %.0f, %.0f", static_cast<double>(p.x), static_cast<double>(p.y));
    if (heldItem == 0) return;
    panel()->ShowPanel();
    pv::Sprite& held = item(heldItem);
    sendHome(heldItem);
    held.run(pv::sequence(pv::delay(0.5f), pv::fadeTo(0.2f, 255)));
    heldItem = 0;
    if (!hintDone) after(0.5f, &phase3_foodview::Indication);
}

pv::Sprite* phase3_foodview::wishPicture(int item) const {
    for (const auto& picture : wishPictures_)
        if (picture->tag() == item && picture->visible()) return picture.get();
    return nullptr;
}

// The item hops off the counter, its copy shows on the plate, its picture in the cloud wiggles
// away. A served item stays unpickable until the next customer's counter is laid out.
void phase3_foodview::serve(int n) {
    pv::Sprite& served = item(n);
    panel()->ShowPanel();
    hint_->HideHint();
    ++servedCount;
    hintDone = true;
    served.stopAllActions();
    after(0.5f, &phase3_foodview::Appreciation);
    served.run(pv::sequence(pv::moveBy(0.3f, {0, 25 * RatioY()}), pv::place(kParked)));

    auto& copy = plateItems_[static_cast<size_t>(n)];
    copy->setPosition(kPlateSlots[static_cast<size_t>(servedCount - 1)]);
    copy->run(pv::sequence(pv::delay(0.3f), pv::show()));

    burst_->ShowParticle(false, design(526, 302), 0.3f);
    run(pv::sequence(pv::delay(0.5f), SoundCueAction::create("put sound.mp3", 0.24f)));

    pv::Sprite* picture = wishPicture(n);
    picture->run(pv::sequence(pv::delay(0.5f), pv::rotateBy(0.1f, 7), pv::rotateBy(0.1f, -7), pv::rotateBy(0.1f, 7),
                              pv::rotateBy(0.1f, -7), pv::hide()));

    customer_->addAnimation(0, "Down", false);
    if (servedCount == static_cast<int>(wish_.size())) customerServed();
    heldItem = 0;
}

// Not wanted: the item jumps home and the customer says no (at most one refusal in 2 s).
void phase3_foodview::refuse(int n) {
    sendHome(n);
    item(n).setOpacity(255);
    heldItem = 0;
    panel()->ShowPanel();
    if (!hintDone) after(0.5f, &phase3_foodview::Indication);
    if (!vocalFlag.take(2.0f)) return;
    sound::effect(kRefusal[static_cast<size_t>(chance::number(3, 0))]);
}

void phase3_foodview::sendHome(int n) {
    pv::Sprite& s = item(n);
    s.setPicture(tablePicture(n));
    s.stopAllActions();
    s.run(pv::easeBackInOut(pv::moveTo(0.2f, home(n))));
    s.setZ(4);
}
