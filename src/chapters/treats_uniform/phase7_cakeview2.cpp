/*
 * Runs three turns of boxing the finished cakes for customers. In each turn character_action
 * brings a customer, then Hint_bubble_action draws a wish and has Paper_action bring in the cake
 * and its box. Taps store the wrapping in global arrays, and tapDone compares all four parts with
 * the wish. A wrong box is shaken and the turn goes on; a right one leaves with the customer,
 * currentCake_ moves on, and timers start the next turn or the next scene. After the third box
 * currentCake_ is 4, so delayed calls and polls test it before they index anything.
 */
#include "chapters/treats_uniform/phase7_cakeview2.h"

#include "app/globals.h"
#include "app/navigation.h"
#include "chapters/treats_uniform/treat_voices.h"
#include "platform/actions/actions.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/scene/director.h"

#include <algorithm>

using namespace std::chrono_literals;

namespace {

constexpr pv::Vec2 kBoxStart{-500, 253};
constexpr pv::Vec2 kBoxOnTable{432, 253};
constexpr pv::Vec2 kCakeStart{-200, 254};
constexpr pv::Vec2 kCakeOnTable{405, 254};
constexpr pv::Vec2 kSparkleAt{413, 341};
constexpr pv::Vec2 kBubbleStart{460, 619};
constexpr pv::Vec2 kBubbleOpen{258, 643};
constexpr pv::Vec2 kTakenBox{475, 476};
constexpr float kPickerStartX = 1200;

// The wish pictures in the bubble's own pixels: paper, ribbon, bow, card.
constexpr std::array<pv::Vec2, 5> kWishAt{{{0, 0}, {202, 148}, {202, 146}, {197, 163}, {243, 119}}};

// Where each customer walks to, by ShopperCode.
struct Arrival {
    float y, toX;
};
constexpr std::array<Arrival, 7> kArrivals{
    {{0, 0}, {15, 600}, {15, 600}, {125, 700}, {100, 700}, {80, 700}, {80, 700}}};

constexpr std::array<std::array<int, 4>*, 5> kWrapping{nullptr, &ph7_paper, &ph7_ribbon, &ph7_bow, &ph7_card};

const std::array<const char*, 4> kManExpressions{"Idle_EB", "Idle", "Happy", "Sad_EB"};
const std::array<const char*, 4> kMomExpressions{"Idle", "Idle_Eb", "Laughing", "Up"};
const std::array<const char*, 3> kNo{"NO I DON'T NEED THIS .mp3", "NO .mp3", "NOT THIS 1 .mp3"};

// The picker's four category buttons, off and on.
constexpr NameFormat kButtonOff{"ph7_view2_panelobject%d_off.png", {1, 4}};
constexpr NameFormat kButtonOn{"ph7_view2_panelobject%d_on.png", {1, 4}};

} // namespace

std::vector<NameFormat> phase7_cakeview2::formedNames() { return {kButtonOff, kButtonOn}; }

bool phase7_cakeview2::build() {
    phase7_view = 2;
    burst_ = addParticleBurst(200);
    currentCake_ = 1;
    runningView = FlowCake;
    for (int cake = 1; cake <= 3; ++cake)
        for (int category = 1; category <= 4; ++category) (*kWrapping[category])[static_cast<size_t>(cake)] = 0;
    addSettingPanel();
    pv::logf("which=%d", currentCake_);
    // Touches stay off until Hint_bubble_action turns them on 2.0 s from now, just as the
    // customer's 2.0 s walk ends.
    setTouchEnabled(false);

    character_action();
    after(2.0s, &phase7_cakeview2::Hint_bubble_action);
    every(3.5s, &phase7_cakeview2::Random_expression);

    addBackdrop("ph7_bg_ipad.png", "ph7_bg_iphone.png", 0);
    addBackdrop("ph7_table_ipad.png", "ph7_table_iphone.png", 2);

    sparkle_ = addParkedSparkle(*this, "Tool_Completion_Particle.plist", RatioMean() * 1.5f, 22);

    picker_ = std::make_unique<OptionPicker>(
        *this,
        cakePickerLayout(
            {6, 6, 6, 6}, [](int category, int k) { return treats::wrappingThumbPicture(category, k); }, kButtonOff,
            kButtonOn, 2),
        x());
    slideInPicker();
    done_ = addPicture(*this, "phase10_Done.png", doneButtonPlace(*this), 2, Fit::Mean);
    done_->setTag(treats::tag::kDone);
    lineUpTopRow(panel(), *done_, false);

    addBubble();
    for (auto& view : boxes_) {
        view = BoxView::make();
        view.box->setPosition(design(kBoxStart));
        view.box->setScale(RatioMean());
        view.box->setTag(treats::tag::kBox + static_cast<int>(&view - boxes_.data()) + 1);
        add(view.box, 6);
    }
    picker_->selectedButton(1);
    currentCategory_ = 1;
    return true;
}

// The picker's panels, arrows and buttons come in from the right 2 s after the build.
void phase7_cakeview2::slideInPicker() {
    std::vector<pv::Sprite*> sliding{&picker_->panel(0), &picker_->panel(1), &picker_->up(), &picker_->down()};
    for (int n = 1; n <= picker_->categories(); ++n) sliding.push_back(&picker_->button(n));
    for (auto* node : sliding) {
        pv::Vec2 home = picker_->home(*node);
        // Only x is moved away; home() still gives the place recorded by the picker's constructor.
        // The thumbnails are left out because they have scale 0 until Paper_action shows them, 2.5
        // s after the build, when the column has arrived.
        node->setX(kPickerStartX * RatioX());
        node->run(pv::sequence(pv::delay(2.0s), pv::easeElasticIn(pv::moveTo(0.5s, home))));
    }
}

void phase7_cakeview2::addBubble() {
    bubble_ = addPicture(*this, "ph7_view2_popup.png", kBubbleStart, 0, Fit::Mean, 0);
    addPicture(*bubble_, "ph7_view2_popup.png", {410, 90}, 0, Fit::None, 0.15f);
    addPicture(*bubble_, "ph7_view2_popup.png", {469, 90}, 0, Fit::None, 0.08f);
    // These are children of the bubble, so they grow, shake and shrink with it. Option 1 only
    // fills the place until the first wish is drawn.
    for (int category = 1; category <= 4; ++category)
        wishPictures_[static_cast<size_t>(category)] = addPicture(*bubble_, treats::wrappingThumbPicture(category, 1),
                                                                  kWishAt[static_cast<size_t>(category)], 0, Fit::None);
}

// The next customer, one not served yet, walks in from the right and waits at the counter.
void phase7_cakeview2::character_action() {
    every(3.5s, &phase7_cakeview2::Random_expression);
    // Each code drawn fills one zero place of usedCustomers_, which keeps it out of later draws.
    // The search below needs a zero to be left; this method runs once for each of the three
    // customers.
    int code = chance::other(usedCustomers_, 6);
    customerCode_ = code;
    cakeViewrandChar[static_cast<size_t>(currentCake_)] = code;
    *std::find(usedCustomers_.begin(), usedCustomers_.end(), 0) = code;

    if (customer_) customer_->removeFromParent();
    who_ = customerOfShopperCode(code);
    customer_ = makeCustomer(who_);
    customer_->setTimeScale(1);
    // At z 1 the customer stands between the backdrop at 0 and the table at 2, which covers the
    // lower part of the figure.
    add(customer_, 1);
    float size = isMan(who_) ? 0.7f : 1.0f;
    customer_->setScale(-size * RatioX(), size * RatioY());
    const auto& arrival = kArrivals[static_cast<size_t>(code)];
    customer_->setPosition(design(1200, arrival.y));
    customer_->run(pv::moveTo(2.0s, design(arrival.toX, arrival.y)));

    customer_->addAnimation(0, walkStep(who_, 1), false);
    customer_->addAnimation(0, walkStep(who_, 2), true);
    customer_->addAnimation(0, walkStep(who_, 3), false);
    customer_->addAnimation(0, "Down", false, 3.0f);
    customer_->addAnimation(0, "Up", false, 3.0f);
}

void phase7_cakeview2::Random_expression() {
    expression_ = static_cast<int>(pv::random::arc4random() & 3) + 1;
    if (!customer_) return;
    const auto& names = isMan(who_) ? kManExpressions : kMomExpressions;
    customer_->addAnimation(0, names[static_cast<size_t>(expression_ - 1)], false);
}

void phase7_cakeview2::Right_expression() {
    // Clearing the tracks drops the expressions still queued, so the reaction does not have to
    // wait behind them.
    customer_->clearTracks();
    customer_->setToSetupPose();
    customer_->addAnimation(0, isMan(who_) ? "Right" : "Left", false);
}

// A turn: the cake and its box come onto the table, the bubble opens with a new wish.
void phase7_cakeview2::Hint_bubble_action() {
    setTouchON();
    pv::logf("which=%d", currentCake_);
    if (currentCake_ < 1 || currentCake_ > 3) return;
    Paper_action();
    // Within the turn the cake is on the table at 1.0 s, the box at 1.7 s, and the bubble starts
    // to open at 2.0 s. The wish is drawn and its pictures are set below while the bubble is still
    // closed, so the child never sees them change.
    bubble_->run(pv::sequence(
        pv::delay(2.0s),
        pv::spawn(pv::moveTo(0.2s, design(kBubbleOpen)), pv::easeElasticInOut(pv::scaleTo(0.5s, RatioMean() * 0.8f))),
        pv::call(this, &phase7_cakeview2::Popup_entry)));
    after(1.5s, &phase7_cakeview2::Box_entry);
    wish_ = treats::drawWrappingWish();
    for (int category = 1; category <= 4; ++category) {
        pv::logf("%d", wish_.part(category));
        auto& picture = *wishPictures_[static_cast<size_t>(category)];
        picture.setPicture(treats::wrappingThumbPicture(category, wish_.part(category)));
        picture.setTag(treats::tag::kWrappingWish + category * 10 + wish_.part(category));
    }
    every(1.0s, &phase7_cakeview2::Done_Check);
}

void phase7_cakeview2::Paper_action() {
    after(0.1s, &phase7_cakeview2::funtouchON);
    picker_->selectedButton(1);
    picker_->Hide_all();
    currentCategory_ = 1;
    picker_->showPage(1, 1, 0.5f);

    auto& view = box();
    view.box->run(pv::sequence(pv::delay(1.0s), pv::moveTo(0.7s, design(kBoxOnTable))));

    auto i = static_cast<size_t>(currentCake_);
    // Any stored type but 2 counts as 1, so an unset 0 still makes a cake. The braces follow the
    // field order: type, flavour, cream, decoration, text.
    treats::Cake made{Cake_type[i] == 2 ? 2 : 1, ph7_flavour[i], ph7_cream[i], ph7_decoration[i], ph7_text[i]};
    CakeView cake = CakeView::make(made.type);
    cake.dress(made);
    cake.body->setScale(RatioMean() * (made.cream != 0 ? 0.65f : 0.8f));
    cake.body->setPosition(design(kCakeStart));
    add(cake.body, 2);
    cake.body->run(pv::moveTo(1.0s, design(kCakeOnTable)));
    cakes_[i - 1] = cake.body;
}

// Returns a reference into the global arrays, so assigning to it records the choice; chosen()
// instead copies the four parts into a value to compare with wish_.
int& phase7_cakeview2::part(int category) { return (*kWrapping[category])[static_cast<size_t>(currentCake_)]; }

treats::Wrapping phase7_cakeview2::chosen(int cake) const {
    auto i = static_cast<size_t>(cake);
    return {ph7_paper[i], ph7_ribbon[i], ph7_bow[i], ph7_card[i]};
}

void phase7_cakeview2::touchBegan(pv::Vec2 p) {
    touchPoint_ = p;
    // The count is tested before box() is used, as it is 4 after the last customer. Touches are
    // refused while the box has actions, which covers its 1.7 s entry and the shake after a wrong
    // Done.
    if (touchLock || currentCake_ > 3 || box().box->runningActionCount() > 0) return;
    // Done is tested after the category buttons but before the other results, so it wins over an
    // arrow or a thumbnail at the same point.
    auto hit = picker_->hitTest(p, currentCategory_);
    if (hit.kind == OptionPicker::Hit::Category) {
        tapCategory(hit.category);
    } else if (done_->boundingBox().contains(p)) {
        tapDone();
        return;
    } else if (hit.kind == OptionPicker::Hit::Up) {
        sound::effect(sound::kClick);
        picker_->pageUp();
    } else if (hit.kind == OptionPicker::Hit::Down) {
        sound::effect(sound::kClick);
        picker_->pageDown();
    } else if (hit.kind == OptionPicker::Hit::Thumb) {
        tapOption(hit.category, hit.option, p);
    }
}

void phase7_cakeview2::touchEnded(pv::Vec2 p) {
    touchPoint_ = p;
    pv::logf("touch ended %.0f %.0f", static_cast<double>(p.x), static_cast<double>(p.y));
}

void phase7_cakeview2::tapCategory(int n) {
    touchLock.hold(0.5s);
    pulse(picker_->button(n), RatioMean());
    sound::effect("Tap button.mp3");
    picker_->selectCategory(n);
    Right_expression();
    currentCategory_ = n;
}

// A part flies from its thumbnail onto the box; the same part again takes it off.
void phase7_cakeview2::tapOption(int category, int k, pv::Vec2 p) {
    touchLock.hold(0.5s);
    pulse(picker_->thumb(category, k), OptionPicker::thumbScale());
    sound::effect("Tap button.mp3");
    currentCategory_ = category;
    int& chosenPart = part(category);
    if (chosenPart == k) {
        chosenPart = 0;
        box().show(category, 0);
        return;
    }
    chosenPart = k;
    if (category == 2) pv::logf("%d", k);
    customer_->clearTracks();
    customer_->setToSetupPose();
    customer_->addAnimation(0, "Down", false);
    auto& view = box();
    view.flyer->setPicture(category == 1 ? treats::boxPicture(k) : treats::wrappingPicture(category, k));
    flyOnto(*view.flyer, *this, p, view.target(category), category == 1 ? 0.49f : 0.5f);
    after(0.5s, &phase7_cakeview2::Set_texture);
}

void phase7_cakeview2::Set_texture() {
    sparkle_->setPosition(design(kSparkleAt));
    sparkle_->resetSystem();
    Random_appreciation();
    // This runs 0.5 s after the tap, so the turn and the part are looked at again before use. The
    // spin of the Done button answers this single part only; the whole box is compared in
    // Done_Check and tapDone.
    if (currentCake_ > 3) return;
    int v = part(currentCategory_);
    if (v == 0) return;
    if (v == wish_.part(currentCategory_)) done_->run(pv::rotateBy(0.3s, 720));
    box().show(currentCategory_, v);
}

void phase7_cakeview2::Random_appreciation() { cakeAppreciation(vocalFlag); }

// The Done button pulses once the box matches the wish; only a cue, and never past the third box.
void phase7_cakeview2::Done_Check() {
    // chosen(4) would read past the arrays, whose last index is 3. The poll can still be running
    // then, because a quick Done may come before the check that cancels it.
    if (currentCake_ > 3 || chosen(currentCake_) != wish_) return;
    cancel(&phase7_cakeview2::Done_Check);
    done_->run(pv::forever(pv::sequence(pv::scaleTo(0.3s, RatioMean() * 1.1f), pv::scaleTo(0.3s, RatioMean()))));
}

void phase7_cakeview2::tapDone() {
    // Held with no time limit: funtouchON follows after 0.5 s for a wrong box, otherwise from
    // Paper_action in the next turn.
    touchLock.hold();
    done_->stopAllActions();
    // stopAllActions can cut the spin from Set_texture short: after 0.1 s of its 0.3 s the button
    // would be left at 240 of 720 degrees.
    done_->setRotation(0);
    done_->setScale(RatioMean());
    pulse(*done_, RatioMean());
    sound::effect(sound::kClick);

    if (chosen(currentCake_) != wish_) {
        Wrong_appreciation();
        after(0.5s, &phase7_cakeview2::funtouchON);
        // The turns add up to 0 (3 - 3 + 3 - 3), so the box ends at its old angle, 0.6 s later.
        box().box->run(
            pv::sequence(pv::rotateBy(0.1s, 3), pv::rotateBy(0.1s, -3), pv::rotateBy(0.1s, 3), pv::rotateBy(0.3s, -3)));
        bubble_->run(pv::sequence(pv::scaleTo(0.15s, RatioMean() * 0.9f), pv::scaleTo(0.15s, RatioMean() * 0.8f)));
        return;
    }

    // The customer takes the wrapped box and walks away with it.
    auto& view = box();
    view.box->run(pv::sequence(pv::scaleTo(0.5s, RatioMean() * 0.3f), pv::moveTo(0.5s, design(kTakenBox))));
    bubble_->run(pv::scaleTo(0.5s, 0));
    cakes_[static_cast<size_t>(currentCake_ - 1)]->setScale(0);
    pv::Vec2 away{-800 * RatioX(), 0};
    customer_->run(pv::sequence(pv::delay(1.2s), pv::moveBy(2.0s, away)));
    // A second sequence on the same box: the first ends at 1.0 s, so from 1.2 s this one alone
    // moves it. Delay, distance and time equal the customer's, which keeps the two together.
    view.box->run(pv::sequence(pv::delay(1.2s), pv::moveBy(2.0s, away)));
    // Otherwise a random expression could be queued among the walking steps; character_action
    // starts the timer again.
    cancel(&phase7_cakeview2::Random_expression);
    queueWalk(*customer_, who_, {1, 2, 2});

    // Moved on only after everything above has used the finished cake's number. The customer is
    // gone at 3.2 s, the next one comes at 4.0 s and the next turn starts at 6.0 s, the same 2.0 s
    // apart as in build().
    ++currentCake_;
    if (currentCake_ <= 3) {
        after(4.0s, &phase7_cakeview2::character_action);
        after(6.0s, &phase7_cakeview2::Hint_bubble_action);
        return;
    }
    setTouchEnabled(false);
    burst_->ShowParticle(true, design(512, 384), 0.1f);
    after(2.0s, &phase7_cakeview2::replaceScene);
}

void phase7_cakeview2::Wrong_appreciation() {
    int n = chance::number(3);
    // While the flag is held, another wrong Done brings neither the voice nor the sad face, only
    // the shaking.
    if (vocalFlag) return;
    vocalFlag.hold(2.0s);
    customer_->addAnimation(0, "Sad", false);
    sound::effect(kNo[static_cast<size_t>(n - 1)]);
}

void phase7_cakeview2::replaceScene() { pv::replaceScene(scannerScene(), pv::roundFade(1.0s)); }

void phase7_cakeview2::poseForPhoto() {
    auto nodes = picker_->nodes();
    nodes.push_back(done_.get());
    photo_.hide(nodes);
}
