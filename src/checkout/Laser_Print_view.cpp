/*
 * Runs the scanning scene as a chain of timed steps that the child's touches carry on. After build
 * has laid everything out, Bag_Animation brings one item onto the belt and adds its price to the
 * till, and food_Bag_Scal_Action sets ready_ so that it can be picked. The touch handlers drag the
 * held item; keeping it over the sweet spot leads to Move_Action, which sends it off and schedules
 * either the next Bag_Animation or last_display, after which MoneyCollection opens. Item numbers
 * start at 1, and a held_ of 0 means nothing is held.
 */
#include "checkout/Laser_Print_view.h"

#include "checkout/MoneyCollection.h"
#include "platform/actions/actions.h"
#include "platform/base/log.h"
#include "platform/particles/particle_system.h"
#include "platform/scene/director.h"
#include "shell/demo_class.h"
#include "shell/setting_panel.h"

using namespace std::chrono_literals;
using namespace checkout;

pv::Weak<HintAnimation> laserhint;
pv::Weak<ParticleSetup> laserpar;

namespace {

// The three belt points share y 257, so an item travels level: in from x -530, to rest at 113, out
// past the right edge at 1113.
constexpr pv::Vec2 kWaiting{-530, 257};
constexpr pv::Vec2 kBeltStop{113, 257};
constexpr pv::Vec2 kGone{1113, 257};
constexpr pv::Vec2 kScanPoint{416, 449};

// Where each customer walks in from and to, at which scale.
Walk walkOf(Customer who, int flow) {
    // This flow has one walk for whichever customer comes, so the test must stand before the
    // switch.
    if (flow == FlowShoppingList) return {{-130, 100}, {50, 100}, 0.95f, 3};
    switch (who) {
    case Customer::Mom1: return {{-130, -210}, {50, -210}, 1.7f, 3};
    case Customer::Mom2: return {{-130, -160}, {50, -160}, 1.5f, 3};
    case Customer::Mom3: return {{-130, -130}, {50, -130}, 1.3f, 3};
    case Customer::Mom4: return {{-130, -150}, {50, -150}, 1.3f, 3};
    case Customer::Man1:
    case Customer::Man2: return {{-130, -235}, {190, -235}, 0.95f, 3};
    }
    return {};
}

// The factor is multiplied by the screen ratios because the sprites rest at those ratios, not at
// 1; a k of 1.0 brings them back to normal size.
pv::ActionRef scaleToR(pv::Seconds d, float k) { return pv::scaleTo(d, k * RatioX(), k * RatioY()); }

} // namespace

// flow_ has to be set before the layout calls, which all choose by it or by what it led to, and
// itemCount_ is known only after layOutGoods. The first item is due at 3 s, just when the
// customer's 3 s walk ends.
bool Laser_Print_view::build() {
    runningViewForShare = 102;
    demoClass::JOVPromotion_ShowHomeScreenPopup(false);
    addSettingPanel();
    flow_ = runningView;
    Phase_1_Char = 3;
    hint_ = addHintOverlay(*this, 99, &laserhint);
    burst_ = addParticleBurst(99, &laserpar);
    currentItem_ = 1;
    after(1.5s, &Laser_Print_view::Start_Sound);
    after(1.5s, &BaseScene::SetKeypadON);
    SetTouchOffWithDuration(1.0f);

    layOutTill();
    layOutCustomer();
    layOutGoods();
    if (itemCount_ > 0) after(3.0s, &Laser_Print_view::Bag_Animation); // a flow that brings nothing waits

    return true;
}

// Depth decides what hides what: background 0, customer 1, belt 2, machine and scanner 3, goods
// and digits 7. A customer therefore stands behind the belt, and the goods pass in front of the
// machine.
void Laser_Print_view::layOutTill() {
    if (isIphone5) {
        addPicture(*this, "Scan_view_bg-iphone.png", design(512, 384), 0, Fit::None);
        setX(static_cast<float>(I5_Width));
        belt_ = addPicture(*this, "Scan_View_belt-iphone-ani01.png", design(512, 384), 2, Fit::None);
        addPicture(*this, "machine-iphonenew.png", design(512, 384), 3, Fit::None);
    } else {
        addPicture(*this, "Scan_view_bg-ipad.png", {512, 384}, 0);
        belt_ = addPicture(*this, "Scan_View_belt-ani01.png", {512, 384}, 2);
        addPicture(*this, "Scan_view_machine-ipad.png", {512, 384}, 3);
    }
    scanner_ = addPicture(*this, "scanner.png", {372, 464}, 3);
    laser_ = addPicture(*this, "scanner-laser.png", {558, 600}, 3);
    // Anchored at a corner, so the pulse in touchMoved stretches the beam from that fixed point
    // and not from its middle.
    laser_->setAnchor(1, 1);
    laser_->setVisible(false);
    light_ = addPicture(*this, "scanner-light.png", {371, 465}, 3);
    light_->setVisible(false);
    // The sweet spot and the probe lie behind the background and serve only through their bounding
    // boxes: touchMoved counts the item as over the scanner when the two boxes meet.
    sweetSpot_ = addPicture(*this, "Dummy_image.png", {423, 472}, -100, Fit::Design, 0.8f);
    probe_ = addPicture(*this, "Dummy_image.png", kParked, -1, Fit::Design, 0.8f);
    probe_->setPosition(kParked);

    const float size = (isIphone || isIphone5) ? 50.0f : 100.0f;
    // Keeps the digits the same size for both font sizes: 50 gives a fit of 2 and a scale of 0.75,
    // 100 gives 1 and 0.375, and both come to 37.5.
    const float fit = 100.0f / size;
    // On wide screens the display's digits and its point move a third of the shift along, so
    // the point stays between the units and the tenths.
    const int thirdShift = I5_Width / 3; // whole pixels, as the wide-screen shift is
    const auto third = static_cast<float>(thirdShift);
    display_ = std::make_unique<DigitDisplay>(
        *this, DigitDisplay::Layout{
                   {pv::Vec2{607 * RatioX() + third, 484 * RatioY()}, pv::Vec2{645 * RatioX() + third, 484 * RatioY()},
                    pv::Vec2{669 * RatioX() + third, 491 * RatioY()}, pv::Vec2{696 * RatioX() + third, 484 * RatioY()},
                    pv::Vec2{731 * RatioX() + third, 484 * RatioY()}},
                   size,
                   0.75f * 0.5f * fit,
                   0.5f * fit,
                   7});
}

// Without a customer, customer_ stays null and idle_ gets no character, so the later steps test
// customer_ before they use it or start the idle loop.
void Laser_Print_view::layOutCustomer() {
    const int code = drawCustomerCode(flow_);
    if (isCheckoutFlow(flow_)) characterselected = code;
    who_ = customerForFlow(flow_, code);
    if (!who_) return; // nobody to show for this flow or code
    Walk walk = walkOf(*who_, flow_);
    customer_ = add(makeFlowCustomer(who_, walk), 1);
    customer_->run(pv::moveTo(walk.seconds, design(walk.stop)));
    queueWalk(*customer_, *who_, {1, 2, 2, 3});
    idle_.setCharacter(customer_);
}

float Laser_Print_view::itemScale() const { return flow_ == FlowCake ? 0.5f : 1.0f; }

void Laser_Print_view::layOutGoods() {
    if (flow_ == FlowCandy) {
        candies_ = drawCandies();
        // candySelected is filled from index 1, while candies_ starts at 0.
        for (size_t i = 0; i < candies_.size(); ++i) candySelected[i + 1] = candies_[i];
    }
    goods_ = goodsOfFlow(flow_, candies_);
    itemCount_ = static_cast<int>(goods_.size());
    for (const auto& g : goods_) {
        auto sprite = makeGoodsSprite(g);
        sprite->setPosition(design(kWaiting));
        sprite->setScale(itemScale() * RatioX(), itemScale() * RatioY());
        items_.push_back(add(sprite, 7));
        // Tags exist only in this flow, one for each item in the same order. Bag_Animation indexes
        // tags_ under the same test; in another flow the vector is empty.
        if (flow_ == FlowFreshFood) tags_.push_back(std::make_unique<PriceTag>(*sprite, pv::Vec2{97, 75}, 0));
    }
    if (flow_ == FlowCake) dressCakeBoxes(items_, goods_, {{250, 208}, {270, 210}, {218, 230}});
}

void Laser_Print_view::Start_Sound() { sound::effect("TIME TO DO THE BILLING .mp3"); }

// Clearing the track first lets the animation start without waiting behind queued idle ones. The
// idle loop stays stopped until the caller starts it again.
void Laser_Print_view::restCustomer(const char* animation) {
    idle_.stop();
    if (!customer_) return;
    customer_->clearTracks();
    customer_->addAnimation(0, animation, false);
}

// The next item comes along the belt with its price.
void Laser_Print_view::Bag_Animation() {
    after(0, &Laser_Print_view::balt_animation);
    restCustomer("Down");
    if (customer_) idle_.start(1.0s);
    if (flow_ == FlowFreshFood) {
        itemPrice_ = weighedPrice(currentItem_);
        tags_[static_cast<size_t>(currentItem_ - 1)]->show(itemPrice_);
    } else {
        itemPrice_ = randomPrice();
    }
    // The price counts when the item arrives, not when it is scanned. Bag_Animation runs once for
    // each item, so one that is dropped and picked up again is not added twice.
    till_.add(itemPrice_);
    // The slide takes 0.8 s, but the item can be picked only after 2 s, when food_Bag_Scal_Action
    // sets ready_.
    item(currentItem_).run(pv::moveTo(0.8s, design(kBeltStop)));
    after(2.0s, &Laser_Print_view::food_Bag_Scal_Action);
}

void Laser_Print_view::balt_animation() {
    std::vector<std::string> frames =
        isIphone5 ? std::vector<std::string>{"Scan_View_belt-iphone-ani01.png", "Scan_View_belt-iphone-ani02.png"}
                  : std::vector<std::string>{"Scan_View_belt-ani01.png", "Scan_View_belt-ani02.png"};
    belt_->run(pv::animate(frames, 0.2s, 3));
    // The sound's id is kept so that Stop_Balt_Sound can end it after 1 s, shortly after the item
    // has come to rest.
    beltSound_ = sound::effect("Conveyor belt machine sound.mp3");
    after(1.0s, &Laser_Print_view::Stop_Balt_Sound);
}

void Laser_Print_view::Stop_Balt_Sound() { sound::stop(beltSound_); }

// The item on the belt may be picked: it pulses and the hand shows the way to the scanner.
void Laser_Print_view::food_Bag_Scal_Action() {
    ready_ = true;
    float k = itemScale();
    // Both pulses shrink the item by 0.2 of its full size: cake boxes go from 0.5 to 0.3, other
    // goods from 1.0 to 0.8.
    float small = flow_ == FlowCake ? 0.3f : 0.8f;
    item(currentItem_).run(pv::forever(pv::sequence(scaleToR(0.7s, small), scaleToR(0.7s, k))));
    after(0.1s, &Laser_Print_view::funhint);
}

void Laser_Print_view::funhint() {
    // The hand's path runs from near kBeltStop to near kScanPoint but has its own numbers, so it
    // must be changed along with them.
    hint_->OneWayHintAnimation(0.1f, 146 * RatioX(), 271 * RatioY(), 426 * RatioX(), 424 * RatioY(), 10000, 1);
}

// The action may stop in mid-pulse, so the scale is set back by hand. Clearing laserPulsing_ lets
// touchMoved start a new pulse.
void Laser_Print_view::stopLaser() {
    laserPulsing_ = false;
    laser_->stopAllActions();
    laser_->setScale(RatioX(), RatioY());
}

void Laser_Print_view::touchBegan(pv::Vec2 p) {
    for (int i = 1; i <= itemCount_; ++i) {
        auto& it = item(i);
        // Opacity doubles as a mark: Move_Action sets a scanned item to 250, so it fails this test
        // while it is still sliding away.
        if (!ready_ || it.opacity() != 255 || !it.boundingBox().contains(p)) continue;
        if (panel()) panel()->HidePanel();
        laser_->setVisible(true);
        hint_->RoundHint(design(kScanPoint), 0.2f);
        sound::effect("put sound.mp3");
        // A pulse or hint still waiting from an earlier release would otherwise start while the
        // item is in the child's hand.
        cancel(&Laser_Print_view::food_Bag_Scal_Action);
        cancel(&Laser_Print_view::funhint);
        it.stopAllActions();
        it.setScale(itemScale() * RatioX(), itemScale() * RatioY());
        held_ = i;
        hint_->HideHint();
    }
}

void Laser_Print_view::touchMoved(pv::Vec2 p) {
    if (!ready_ || held_ == 0) return;
    auto& it = item(held_);
    it.setZ(100);
    it.setPosition(p.x, p.y + 1.5f * static_cast<float>(I5_Width));
    pv::Rect finger{p.x, p.y, 40 * RatioX(), 40 * RatioY()};
    // The probe jumps to the item only while the 40 by 40 box at the finger touches the scanner,
    // so bringing the item close is not enough by itself.
    if (finger.intersects(scanner_->boundingBox())) probe_->setPosition(it.position());
    if (probe_->boundingBox().intersects(sweetSpot_->boundingBox())) {
        // Moves arrive many times during a drag; without this flag each would restart the pulse
        // from its beginning.
        if (!laserPulsing_) {
            laserPulsing_ = true;
            laser_->stopAllActions();
            laser_->run(pv::forever(pv::sequence(scaleToR(0.2s, 0.9f), scaleToR(0.2s, 1.0f))));
        }
        hint_->HideRoundHint();
        // The question is spoken at most once in 15 s, until setVocalON opens the lock again.
        if (!costVoiceLock_) {
            costVoiceLock_ = true;
            after(15s, &Laser_Print_view::setVocalON);
            sound::effect("WHAT'S THE COST OF THIS .mp3");
        }
        overSweetSpot_ = true;
        // The item has to stay over the spot for 0.7 s; leaving it takes the other branch, which
        // cancels the scan.
        after(0.7s, &Laser_Print_view::Move_Action);
    } else {
        stopLaser();
        overSweetSpot_ = false;
        probe_->setPosition(kParked);
        cancel(&Laser_Print_view::Move_Action);
    }
}

void Laser_Print_view::touchEnded(pv::Vec2 p) {
    pv::logf("touch ended at %.0f, %.0f", static_cast<double>(p.x), static_cast<double>(p.y));
    // After a scan Move_Action has already cleared ready_ and held_, so lifting the finger does
    // not pull the departing item back to the belt.
    if (!ready_ || held_ == 0) return;
    // Let go without a scan: back onto the belt, pulsing again after 2 s.
    if (panel()) panel()->ShowPanel();
    cancel(&Laser_Print_view::Move_Action);
    stopLaser();
    laser_->setVisible(false);
    light_->setVisible(false);
    hint_->HideRoundHint();
    item(held_).run(pv::moveTo(0.5s, design(kBeltStop)));
    held_ = 0;
    // The item may be picked again at once, before its pulse returns after 2 s.
    ready_ = true;
    probe_->setPosition(kParked);
    after(2.0s, &Laser_Print_view::food_Bag_Scal_Action);
    after(5.0s, &Laser_Print_view::funhint);
}

// Beep: the price shows, the item leaves on the right and the customer nods.
void Laser_Print_view::Move_Action() {
    // Ignores a call that comes after the item was released or already scanned, since item(0)
    // would index outside items_.
    if (!overSweetSpot_ || held_ == 0) return;
    if (panel()) panel()->ShowPanel();
    stopLaser();
    burst_->ShowParticle(false, design(kScanPoint), 0.1f);
    sound::effect("laser light machine.mp3");
    after(0.5s, &Laser_Print_view::Muony_Sound);
    probe_->setPosition(kParked);
    // Blocks touches until the next item is ready on the belt.
    ready_ = false;
    auto& it = item(held_);
    held_ = 0;
    overSweetSpot_ = false;
    restCustomer("Right");
    after(1.0s, &Laser_Print_view::Idal_Effect1);
    laser_->setVisible(false);
    light_->run(pv::sequence(pv::show(), pv::delay(0.5s), pv::hide()));
    display_->show(itemPrice_);
    after(1.0s, &Laser_Print_view::defolt_display);
    // The callback's reference holds because items_ keeps the sprite after the slide. Scale 0 then
    // makes it vanish.
    it.run(pv::sequence(pv::moveTo(0.5s, design(kGone)), pv::call([&it] { it.setScale(0); })));
    it.setOpacity(250);

    // Compared before the increment: with three items, the third scan finds 3 equal to 3 and ends
    // the round, leaving currentItem_ at 4, which no later step uses as an index.
    const bool last = currentItem_ == itemCount_;
    ++currentItem_;
    if (last) {
        sound::effect("particle 2.mp3");
        if (auto done = pv::particles::ParticleSystem::create("PhaseCompleteParticle.plist")) {
            done->setScale(RatioX(), RatioY());
            done->setPosition(design(384, 512) + pv::Vec2{0, static_cast<float>(I5_Width)});
            add(done, 10000);
        }
        sound::effect("HEY IT WAS GREAT SHOPPING .mp3");
        after(1.5s, &Laser_Print_view::last_display);
    } else {
        // The display goes back to zero at 1 s, so it is clear before the next item sets off at
        // 1.5 s.
        after(1.5s, &Laser_Print_view::Bag_Animation);
    }
}

void Laser_Print_view::Muony_Sound() { sound::effect("money blink.mp3"); }

void Laser_Print_view::defolt_display() {
    laser_->setVisible(false);
    display_->zero();
}

// The total: the true sum of every price scanned, cents included.
void Laser_Print_view::last_display() {
    after(1.0s, &Laser_Print_view::Replase_view);
    pv::logf("main_Display:%d", till_.total().whole);
    // A zeroing still pending would wipe the total off the display.
    cancel(&Laser_Print_view::defolt_display);
    display_->show(till_.total());
}

void Laser_Print_view::Replase_view() { pv::replaceScene(MoneyCollection::scene(), pv::roundFade(1.0s)); }

void Laser_Print_view::Idal_Effect1() {
    // Draws 0 and 4 give the cheerful reaction, 1 and 3 the second one, and the rest "Right". The
    // track is not cleared here, so the reaction follows the one that restCustomer queued.
    const int n = chance::number(6, 0);
    const bool man = who_ && isMan(*who_);
    const char* reaction = (n == 0 || n == 4)   ? (man ? "Happy" : "Laughing")
                           : (n == 1 || n == 3) ? (man ? "waiting" : "Up")
                                                : "Right";
    if (customer_) customer_->addAnimation(0, reaction, false);
    if (customer_) idle_.start(1.5s);
}
