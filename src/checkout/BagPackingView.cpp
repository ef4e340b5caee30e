/*
 * Runs a packing scene in which goods are dragged one by one into a bag, and the full bag is then
 * dragged into a trolley. build lays out the pictures and starts timers that later enable touch
 * and show hints. held_ links the three touch handlers: 0 is nothing, 1 to itemCount_ is an item,
 * and itemCount_ + 1 is the bag. The bag's tag moves from Waiting to Full when the last item is
 * packed and to InTrolley when it lands, which leads to viewCompletePar. Delayed calls bring the
 * idle animations back after a reaction, so code that starts a longer animation must cancel those
 * still pending.
 */
#include "checkout/BagPackingView.h"

#include "platform/actions/actions.h"
#include "platform/base/log.h"
#include "shell/demo_class.h"
#include "shell/setting_panel.h"

using namespace std::chrono_literals;
using namespace checkout;

pv::Weak<ParticleSetup> BagPackpar;
pv::Weak<HintAnimation> hint_bagpacking;

namespace {

constexpr pv::Vec2 kBagHome{775, 210};
constexpr pv::Vec2 kBagHint{682, 268};
constexpr pv::Vec2 kTrolleyHint{862, 436};
constexpr pv::Rect kBagMouth{667, 322, 215, 40};

constexpr std::array<pv::Vec2, 6> kBagHomes{{{121, 343}, {335, 343}, {209, 298}, {103, 233}, {333, 239}, {263, 200}}};
constexpr std::array<pv::Vec2, 3> kTreatHomes{{{93, 220}, {276, 216}, {424, 317}}};

Walk walkOf(Customer who, int flow) {
    // The shopping list flow is tested first because its walk is the same for whichever customer
    // appears.
    if (flow == FlowShoppingList) return {{-130, 100}, {50, 100}, 1.0f, 3};
    switch (who) {
    case Customer::Mom1: return {{-282, 40}, {82, 40}, 1.2f, 2};
    case Customer::Mom2: return {{-282, 10}, {82, 10}, 1.2f, 2};
    case Customer::Mom3: return {{-242, 10}, {42, 10}, 1.1f, 2};
    case Customer::Mom4: return {{-282, -10}, {82, -10}, 1.1f, 2};
    case Customer::Man1:
    case Customer::Man2: return {{-682, -230}, {200, -230}, 0.95f, 3};
    }
    return {};
}

pv::Rect designRect(const pv::Rect& r) {
    return {r.minX() * RatioX(), r.minY() * RatioY(), r.size.width * RatioX(), r.size.height * RatioY()};
}

// The scales are absolute, not relative to the node's current scale, and the loop has no end: it
// runs until stopAllActions, which leaves the node at whatever scale it had reached.
pv::ActionRef pulse(float low, float high) {
    return pv::forever(pv::sequence(pv::scaleTo(0.7s, low * RatioX(), low * RatioY()),
                                    pv::scaleTo(0.7s, high * RatioX(), high * RatioY())));
}

} // namespace

// The full bag goes into the trolley when it meets the trolley's basket, where the ring shows:
// a bag held at the ring reaches it with its top edge.
pv::Rect BagPackingView::trolleyBox() { return {835, 570, 60, 40}; }

bool BagPackingView::build() {
    demoClass::JOVPromotion_ShowHomeScreenPopup(false);
    setBackKeyEnabled(false);
    // Touch stays off during the entrance; babyidealAnimation turns it on when it first runs, 3
    // seconds after layOutTrolley schedules it.
    setTouchEnabled(false);
    runningViewForShare = 101;
    flow_ = runningView;
    burst_ = addParticleBurst(199, &BagPackpar);
    addSettingPanel();
    hint_ = addHintOverlay(*this, 199, &hint_bagpacking);

    layOutCounter();
    layOutCustomer();
    after(4.0s, &BagPackingView::idealAnimation);
    after(0.6s, &BagPackingView::entrySound);
    vocalFlag.hold(2.0s);
    layOutTrolley();
    layOutGoods();
    bag_ = addPicture(*this, "bagPackingView_tablebag-up.png", kBagHome, 3);
    // The tag is the bag's state. touchBegan lets the bag be picked up while it is Full, and not
    // while it is Waiting or InTrolley.
    bag_->setTag(Waiting);
    addPicture(*bag_, "bagPackingView_tablebag-back.png", {160, 150}, -1, Fit::None);
    followBannerFit();
    after(1.0s, &BagPackingView::funHandhint);
    return true;
}

void BagPackingView::layOutCounter() {
    if (isIphone5) {
        addPicture(*this, "bagPackingView_bg-iphone.png", design(512, 384), 0, Fit::None);
        setX(static_cast<float>(I5_Width));
        addPicture(*this, "bagPackingView_i-phone-table01.png", design(512, 384), 2, Fit::None);
    } else {
        addPicture(*this, "bagPackingView_bg-ipad.png", {512, 384}, 0);
        addPicture(*this, "bagPackingView_i-pad-table01.png", {513, 385}, 2);
    }
}

void BagPackingView::layOutCustomer() {
    // Both early returns leave customer_ empty, so react and bagIntoTrolley test it before use.
    if (!isCheckoutFlow(flow_)) return;
    who_ = customerForFlow(flow_, characterselected);
    if (!who_) return; // nobody to show for this flow or code
    Walk walk = walkOf(*who_, flow_);
    customer_ = add(makeFlowCustomer(who_, walk), 1);
    customer_->run(pv::moveTo(walk.seconds, design(walk.stop)));
    if (flow_ == FlowShoppingList) queueWalk(*customer_, *who_, {1, 2, 2, 3});
    queueWalk(*customer_, *who_, {1, 2, 3});
    customer_->addAnimation(0, isMan(*who_) ? "Happy" : "Laughing", false);
    idle_.setCharacter(customer_);
}

void BagPackingView::layOutTrolley() {
    // The trolley is two pictures with the same start, target and duration, so they move as one;
    // change them together. The baby is a child of the back part and rides along with it.
    trolleyBack_ = addPicture(*this, "bagPackingView_back-part.png", {-182, 400}, 1);
    trolleyBack_->run(pv::moveTo(0.7s, design(772, 350)));
    after(0.7s, &BagPackingView::trollySOund);
    baby_ = pv::SkeletonNode::create("Baby.json", "Baby.atlas");
    baby_->addAnimation(0, "Idle_Happy", false);
    baby_->setScale(0.35f);
    baby_->setPosition(250, 200);
    trolleyBack_->add(baby_, 2);
    baby_->addAnimation(0, "Happy_Clapping", false);
    babyIdle_.setCharacter(baby_);
    after(1.2s, &BagPackingView::baby_Clap_Sound);
    after(3.0s, &BagPackingView::babyidealAnimation);
    trolleyFront_ = addPicture(*this, "bagPackingView_up-part.png", {-182, 400}, 1);
    trolleyFront_->run(pv::moveTo(0.7s, design(772, 350)));
    addPicture(*trolleyBack_, "Ph2_V1_sadow.png", {174, 24}, -1, Fit::None);
}

float BagPackingView::itemScale() const {
    switch (flow_) {
    case FlowFreshFood: return 1.0f;
    case FlowCake: return 0.35f;
    default: return 0.9f;
    }
}

// The pulse runs from this value to 0.1 above it. For the cake flow that is 0.25 to 0.35, so its
// upper end is the normal item scale.
float BagPackingView::pulseLow() const { return flow_ == FlowCake ? 0.25f : 0.8f; }

// Items are numbered from 1. Three goods use their own table and other counts use the six-place
// one, so a flow may bring at most six goods. I5_Width is taken off to balance the shift that
// layOutCounter gives the layer on wide screens.
pv::Vec2 BagPackingView::homeOf(int i) const {
    pv::Vec2 home = itemCount_ == 3 ? kTreatHomes[static_cast<size_t>(i - 1)] : kBagHomes[static_cast<size_t>(i - 1)];
    pv::Vec2 at = design(home);
    return {at.x - static_cast<float>(I5_Width), at.y};
}

void BagPackingView::layOutGoods() {
    std::array<int, 3> candies{candySelected[1], candySelected[2], candySelected[3]};
    goods_ = goodsOfFlow(flow_, candies);
    itemCount_ = static_cast<int>(goods_.size());
    packed_.assign(goods_.size(), false);
    for (int i = 1; i <= itemCount_; ++i) {
        const Goods& g = goods_[static_cast<size_t>(i - 1)];
        auto s = makeGoodsSprite(g);
        s->setPosition(homeOf(i));
        s->setScale(itemScale() * RatioX(), itemScale() * RatioY());
        // Fresh food is stacked by number, from depth 4 up to 9 for six goods, which keeps it
        // below the depth of 10 that a dragged item gets.
        items_.push_back(add(s, flow_ == FlowFreshFood ? i + 3 : 3));
        if (flow_ == FlowFreshFood) {
            tags_.push_back(std::make_unique<PriceTag>(*s, pv::Vec2{97, 75}, 0));
            tags_.back()->show(weighedPrice(g.weighedBag));
        }
    }
    if (flow_ == FlowCake) dressCakeBoxes(items_, goods_, {{250, 198}, {300, 160}, {230, 228}});
    // With no goods there is no item to choose for the hint or to pulse.
    if (itemCount_ == 0) return;
    hintItem_ = chance::number(itemCount_);
    item(hintItem_).run(pulse(pulseLow(), pulseLow() + 0.1f));
}

void BagPackingView::entrySound() { sound::effect("TIME TO GO HOME .mp3"); }
void BagPackingView::trollySOund() { sound::effect("trolly drag.mp3"); }
void BagPackingView::baby_Clap_Sound() { sound::effect("4. BOY CLAP.mp3"); }
void BagPackingView::appre() { praise(kPraise, 1.5s); }

void BagPackingView::babyidealAnimation() {
    // This is also where touch is first enabled. Later runs, after packing or cheering, merely
    // repeat it.
    setTouchEnabled(true);
    baby_->clearTracks();
    babyIdle_.start();
}

// The hand shows the next item's way into the bag.
void BagPackingView::funHandhint() {
    // Until something is packed, the hand points at the pulsing item; after that it takes the
    // lowest-numbered item still outside. With 1 and 3 packed it shows 2. Once everything is
    // packed, from stays 0 and no hint appears.
    int from = 0;
    if (!firstSuccess_) {
        from = hintItem_;
    } else {
        for (int i = 1; i <= itemCount_ && from == 0; ++i)
            if (!packed_[static_cast<size_t>(i - 1)]) from = i;
    }
    if (from == 0) return;
    pv::Vec2 home = homeOf(from), to = design(kBagHint);
    hint_->OneWayHintAnimation(0.1f, home.x, home.y, to.x, to.y, 1000, 1);
}

void BagPackingView::baginTrollyhint() {
    pv::Vec2 from = design(kBagHint), to = design(kTrolleyHint);
    hint_->OneWayHintAnimation(0.1f, from.x, from.y, to.x, to.y, 1000, 1);
}

void BagPackingView::react(const char* animation) {
    // The customer is tested first, so the lock is not taken when nobody is there. A second
    // reaction within the second is dropped, which lets the first one finish.
    if (!customer_ || !reactionLock_.take(1.0s)) return;
    idle_.stop();
    customer_->clearTracks();
    customer_->addAnimation(0, animation, false);
    after(1.0s, &BagPackingView::idealAnimation);
}

void BagPackingView::touchBegan(pv::Vec2 p) {
    for (int i = 1; i <= itemCount_; ++i) {
        auto& it = item(i);
        // An opacity of 255 means not yet packed, since pack lowers it to 253. The lock taken
        // below also ends the search in effect: when two items overlap under the finger, the
        // lower-numbered one is held, and the bag test after the loop fails too.
        if (!it.boundingBox().contains(p) || it.opacity() != 255 || touchLock) continue;
        if (panel()) panel()->HidePanel();
        hint_->HideHint();
        hint_->RoundHint(design(kBagHint), 0);
        sound::effect("Tap button.mp3");
        touchLock.hold(0.5s);
        held_ = i;
        for (auto& other : items_) other->stopAllActions();
        react("Down");
    }
    if (bag_->boundingBox().contains(p) && bag_->tag() == Full && !touchLock) {
        if (panel()) panel()->HidePanel();
        hint_->HideHint();
        cancel(&BagPackingView::baginTrollyhint);
        bag_->stopAllActions();
        hint_->RoundHint(design(kTrolleyHint), 0);
        sound::effect("Tap button.mp3");
        touchLock.hold(0.5s);
        // One past the last item number stands for the bag in the move and end handlers.
        held_ = itemCount_ + 1;
    }
}

void BagPackingView::touchMoved(pv::Vec2 p) {
    if (held_ >= 1 && held_ <= itemCount_) {
        auto& it = item(held_);
        // The item is carried 100 above the touch point, so it is the raised picture, not the
        // finger, that has to meet the bag's mouth.
        it.setPosition(p.x, p.y + 100);
        it.setZ(10);
        if (it.boundingBox().intersects(designRect(kBagMouth))) pack(held_);
    } else if (held_ == itemCount_ + 1) {
        if (panel()) panel()->HidePanel();
        bag_->setPosition(p.x, p.y + static_cast<float>(I5_Width));
        bag_->setZ(10);
        if (bag_->boundingBox().intersects(designRect(trolleyBox()))) bagIntoTrolley();
    }
}

// The item drops into the open bag.
void BagPackingView::pack(int i) {
    auto& it = item(i);
    firstSuccess_ = true;
    packed_[static_cast<size_t>(i - 1)] = true;
    hint_->HideRoundHint();
    // The change is hardly visible, but touchBegan reads it as packed and will not pick the item
    // up again.
    it.setOpacity(253);
    sound::effect("put sound.mp3");
    touchLock.hold(0.5s);
    ++packedCount_;
    // Letting go here makes further moves of the same finger do nothing and keeps touchEnded from
    // sending the item home.
    held_ = 0;

    const float k = flow_ == FlowCandy ? 0.9f : flow_ == FlowCake ? 0.35f : 1.0f;
    it.setScale(k);
    if (panel()) panel()->ShowPanel();
    // A design point of this layer, which on wide screens already stands I5_Width to the right.
    auto bagPoint = [this](float x, float y) { return bag_->toLocal(toWorld(design(x, y))); };
    // Inside the bag the item shares depth -1 with the bag's back picture. It rises slightly,
    // drops about 100 design units within 0.3 seconds, and is scaled to nothing after 0.5 seconds
    // by a second action running alongside.
    it.reparent(*bag_, -1);
    it.setPosition(bagPoint(745, 354));
    it.run(pv::sequence(pv::moveTo(0.1s, bagPoint(755, 360)), pv::moveTo(0.2s, bagPoint(745, 260))));
    it.run(pv::sequence(pv::delay(0.5s), pv::scaleTo(0, 0)));

    appre();
    burst_->ShowParticle(false, design(670, 304), 0.1f);
    cancel(&BagPackingView::funHandhint);
    // The wait starts again with each packed item. After the last one this call still fires, but
    // it finds nothing unpacked and shows no hand.
    after(5.0s, &BagPackingView::funHandhint);
    if (packedCount_ == itemCount_) {
        bag_->setTag(Full);
        bag_->run(pulse(0.9f, 1.0f));
        after(0.1s, &BagPackingView::baginTrollyhint);
    }
    babyIdle_.stop();
    baby_->clearTracks();
    baby_->addAnimation(0, "Idle_Happy_Down", false);
    after(1.0s, &BagPackingView::babyidealAnimation);
    react("Right");
}

// The full bag goes into the trolley, and the baby cheers.
void BagPackingView::bagIntoTrolley() {
    sound::effect("put sound.mp3");
    held_ = 0;
    hint_->HideRoundHint();
    bag_->setTag(InTrolley);
    // touchBegan stopped the pulse at an arbitrary point, so the scale is set back before the bag
    // shrinks to half inside the trolley.
    bag_->setScale(1);
    auto trolleyPoint = [this](float x, float y) { return trolleyBack_->toLocal(toWorld(design(x, y))); };
    bag_->reparent(*trolleyBack_, 1);
    bag_->setPosition(trolleyPoint(900, 490));
    bag_->run(pv::sequence(pv::moveTo(0.1s, trolleyPoint(875, 507)),
                           pv::spawn(pv::scaleTo(0.2s, 0.5f), pv::moveTo(0.2s, trolleyPoint(850, 360)))));
    burst_->ShowParticle(false, design(808, 402), 0.1f);
    // The bag's own movement takes 0.3 seconds, so the finish comes after it has landed.
    after(1.0s, &BagPackingView::viewCompletePar);

    babyIdle_.stop();
    baby_->clearTracks();
    sound::effect("BOY 3.mp3");
    for (const char* cheer : {"happy", "Cute_jump", "Cute_jump"}) baby_->addAnimation(0, cheer, false);
    // Packing the last item may have left an idle call waiting, which would clear the cheers just
    // queued. It is replaced by one 4 seconds away.
    cancel(&BagPackingView::babyidealAnimation);
    after(4.0s, &BagPackingView::babyidealAnimation);

    idle_.stop();
    if (customer_) {
        customer_->clearTracks();
        customer_->addAnimation(0, who_ && isMan(*who_) ? "Happy" : "Laughing", false);
    }
    appre();
    after(1.0s, &BagPackingView::idealAnimation);
}

void BagPackingView::touchEnded(pv::Vec2 p) {
    pv::logf("touch ended at %.0f, %.0f", static_cast<double>(p.x), static_cast<double>(p.y));
    if (panel()) panel()->ShowPanel();
    if (held_ >= 1 && held_ <= itemCount_) {
        cancel(&BagPackingView::funHandhint);
        after(5.0s, &BagPackingView::funHandhint);
        // The number is kept in a local because held_ is cleared before the item is sent back.
        const int dropped = held_;
        held_ = 0;
        // touchBegan stopped the hint item's pulse. It starts again if nothing has been packed
        // yet, even when a different item was dropped.
        if (!firstSuccess_) {
            float low = flow_ == FlowCake ? 0.25f : 0.9f;
            item(hintItem_).run(pulse(low, low + 0.1f));
        }
        item(dropped).setPosition(homeOf(dropped));
        // For fresh food this restores the depth that layOutGoods gave the item.
        item(dropped).setZ(dropped + 3);
        hint_->HideRoundHint();
    } else if (held_ == itemCount_ + 1) {
        cancel(&BagPackingView::baginTrollyhint);
        after(5.0s, &BagPackingView::baginTrollyhint);
        held_ = 0;
        // A full bag released short of the trolley goes home and pulses again. Its tag is still
        // Full, so it can be picked up once more, and the trolley hint returns after 5 seconds.
        bag_->run(pulse(0.9f, 1.0f));
        bag_->setPosition(design(kBagHome));
        bag_->setZ(4);
        hint_->HideRoundHint();
    }
}

void BagPackingView::viewCompletePar() {
    if (panel()) panel()->NextButtonScaleEffect(0);
    burst_->ShowParticle(true, design(512, 384), 0.1f);
    sound::effect("I ENJOY THE SHOPPING .mp3");
}
