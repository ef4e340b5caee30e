/*
 * Serves the customers of the shopping-list scene one after the other. HintPanelOpen starts a
 * round by resetting the wall, emptying the list and bringing the trolley in; touches then move
 * units from shelf to trolley, with list_ deciding which bubble a unit fills and whether it was
 * wanted. When three are in, checkDoneHint sends the wrong ones back, or HintPanelClose drives the
 * customer out and calls HintPanelOpen again. A unit's tag tells its display and number and so its
 * home, and its opacity tells whether it can be picked. After the last round the till scene
 * follows.
 */
#include "chapters/stall_shelves/phase2_shopping.h"

#include "app/navigation.h"
#include "chapters/stall_shelves/cart_baby.h"
#include "chapters/stall_shelves/phase2_popup.h"
#include "platform/actions/actions.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/scene/director.h"
#include "shell/hint_animation.h"
#include "shell/particle_setup.h"
#include "shell/scene_actions.h"
#include "shell/setting_panel.h"

#include <algorithm>

using namespace std::chrono_literals;
using namespace shelves;

namespace {

// The customer of each round: the rig of draw c = 0 or 1, where it stands in the trolley's
// back layer, its shadow, and how far right its trolley stops.
struct Shopper {
    // Both draws of a round share z, shadowScale and trolleyX; the other fields are read with the
    // same index c, so their two entries belong together.
    std::array<ShopperCode, 2> code{};
    std::array<float, 2> scale{};
    std::array<pv::Vec2, 2> at;
    int z = 0;
    std::array<pv::Vec2, 2> shadowAt;
    float shadowScale = 0;
    float trolleyX = 0;
};
// One row for each round, read with hintRound_ - 1. The codes in the rows do not overlap, so no
// code comes twice in a game. The 25 units by which the second trolley stops further right return
// in trolleyRing() and in the landing place of dropInTrolley, and have to change together.
constexpr std::array<Shopper, 3> kShoppers{{
    {{5, 6}, {0.7f, 0.71f}, {{{0, 50}, {25, 40}}}, -5, {{{135, 10}, {100, 15}}}, 0.65f, 0},
    {{1, 2}, {0.45f, 0.45f}, {{{45, 60}, {45, 60}}}, 5, {{{18, 25}, {15, 25}}}, 1.0f, 25},
    {{3, 4}, {0.82f, 0.82f}, {{{10, 45}, {10, 45}}}, -5, {{{100, 10}, {100, 15}}}, 0.65f, 0},
}};

// Fixed places of the screen, in design units.
constexpr pv::Rect kTrolleyDrop{{250, 125}, {150, 130}};
// Origin and size, so the tap area reaches from (35, 400) to (135, 550).
constexpr pv::Rect kCustomerTap{{35, 400}, {100, 150}};
constexpr pv::Vec2 kListDown{725, -90}, kListUp{725, 200}, kListAway{725, -190};
constexpr pv::Vec2 kHandEnd{315, 185};

// The origin is mapped as a point through design(), while width and height are lengths and are
// only scaled.
pv::Rect designRect(pv::Rect r) {
    pv::Vec2 o = design(r.origin);
    return {o, {r.size.width * RatioX(), r.size.height * RatioY()}};
}

constexpr std::array<const char*, 17> kCustomerIdle{"Idle",    "Idle_EB", "Idle",  "Idle_EB", "Left",   "Idle",
                                                    "Idle_EB", "Down",    "Idle",  "Idle_EB", "Idle",   "Up",
                                                    "Idle",    "Idle_EB", "Right", "Idle",    "Idle_EB"};
constexpr std::array<const char*, 3> kRefusals{"I DON'T NEED THIS .mp3", "NO .mp3", "NOT THIS 1 .mp3"};
// Read with the same index as kRefusals; a changed recording needs its length changed here.
constexpr std::array<float, 3> kRefusalLength{1.33f, 1.33f, 1.07f};

} // namespace

Phase2_View2_shoppingView::Phase2_View2_shoppingView()
    : customerIdle_(*this, "customer", {kCustomerIdle.begin(), kCustomerIdle.end()}, 15s, IdleLoop::Begin::Set),
      babyIdle_(*this, "baby", cartbaby::idleRound(false), 45s, IdleLoop::Begin::Set) {}

bool Phase2_View2_shoppingView::build() {
    runningView = FlowShoppingList;
    runningViewForShare = 22;
    addSettingPanel();
    // Done once for each visit to the scene; the result waits in the global candySelected.
    shuffleCheckoutItems();
    burst_ = addParticleBurst(500);
    popup_ = add(Phase2_popup::create(), 100);
    hint_ = addHintOverlay(*this, 1000);
    after(1.5s, &Phase2_View2_shoppingView::SetKeypadON);
    SetTouchOffWithDuration(1.0f);
    followBannerFit();
    ScaleMyView_Init();

    room_ = addShelfRoom(*this);
    // The number comes from a global that the puzzle scene sets, so it is forced into the valid
    // range before it selects shelves and lists.
    bunch_ = std::clamp(Phase2_MainBunch, 1, kBunches);
    list_ = ShoppingList(bunch_);
    buildTrolley();
    buildWall();
    buildList();
    buildHand();
    // Has to follow the build steps above: it resets the wall's units, empties the bubbles and
    // moves the trolley layers, all of which must exist by then.
    HintPanelOpen();
    run(pv::sequence(pv::delay(0.25s), SoundCueAction::create("LET ME DO SOME SHOPPING .mp3", 1.51f)));
    return true;
}

// The till's goods: items 1 to 8 in a shuffled order (entry 9 stays), of which it scans 1 to 6.
void Phase2_View2_shoppingView::shuffleCheckoutItems() {
    for (int i = 1; i <= 9; ++i) candySelected[static_cast<size_t>(i)] = i;
    // Entry i changes places with a random entry from 1 to i, itself included. With i = 5 and a
    // random value of 13, j is 13 % 5 = 3 and entries 5 and 4 are swapped. Every entry holds a
    // different item throughout.
    for (int i = 2; i <= 8; ++i) {
        int j = static_cast<int>(pv::random::lrand48() % i);
        std::swap(candySelected[static_cast<size_t>(i)], candySelected[static_cast<size_t>(1 + j)]);
    }
}

void Phase2_View2_shoppingView::buildTrolley() {
    float offX = -768 * RatioX();
    // Two layers with a space between them: a unit dropped into the trolley gets z 20 and so
    // appears in front of the back part at 15 and behind the front part at 25. Whatever moves the
    // trolley has to move both layers alike.
    trolleyBack_ = add(pv::Layer::create(), 15);
    trolleyFront_ = add(pv::Layer::create(), 25);
    for (auto* layer : {trolleyBack_.get(), trolleyFront_.get()}) layer->setX(offX);
    auto back = addPicture(*trolleyBack_, "Ph2_V1_back-part.png", {257, 180}, 2, Fit::Mean);
    addPicture(*trolleyBack_, "Ph2_V1_sadow.png", {295, 67}, 1, Fit::Mean);
    auto front = addPicture(*trolleyFront_, "Ph2_V1_front-part.png", {256, 179}, 0, Fit::Mean);
    // The wheels hang on the two trolley pictures and travel with them; only their spin is run
    // separately, on each entrance and exit.
    wheels_[1] = addPicture(*back, "Ph2_V1_tyre.png", {122, 45}, -1, Fit::None);
    wheels_[2] = addPicture(*back, "Ph2_V1_tyre.png", {226, 50}, -1, Fit::None);
    wheels_[3] = addPicture(*front, "Ph2_V1_tyre.png", {82, 42}, 1, Fit::None);
    wheels_[4] = addPicture(*front, "Ph2_V1_tyre.png", {184, 38}, 1, Fit::None);
    baby_ = pv::SkeletonNode::create("Baby.json", "Baby.atlas", 1);
    baby_->setTimeScale(1);
    baby_->setScale(0.35f * RatioMean());
    baby_->setPosition(design(230, 155));
    trolleyBack_->add(baby_, 5);
    babyIdle_.add(baby_);
}

void Phase2_View2_shoppingView::buildWall() {
    for (int d = 1; d <= kDisplays; ++d)
        for (int u = kUnits; u >= 1; --u) {
            // Unit 1 gets the highest z, 3, and is drawn in front. No shelf z exceeds 3, which
            // pick() relies on when it stores z in the opacity.
            auto sprite = addUnit(*this, shelfPicture(bunch_, d), unitPoint(bunch_, d, u), 4 - u);
            sprite->setTag(unitTag(d, u));
            units_[static_cast<size_t>(d)][static_cast<size_t>(u)] = sprite;
        }
}

void Phase2_View2_shoppingView::buildList() {
    listPanel_ = addPicture(*this, "Ph2_V1_panel.png", kListDown, 50, Fit::Mean);
    pv::Size w = listPanel_->contentSize();
    for (int k = 1; k <= 3; ++k) {
        auto i = static_cast<size_t>(k);
        // Centres the bubbles at 0.175, 0.505 and 0.835 of the panel's width for k = 1, 2 and 3.
        bubble_[i] = addPicture(*listPanel_, "Ph2_V1_bubble.png", {w.width * (0.33f * k - 0.155f), w.height * 0.53f}, 0,
                                Fit::None);
        bubble_[i]->setTag(k);
        pv::Size b = bubble_[i]->contentSize();
        // The picture given here is only a filler; it stays hidden until peek() or dropInTrolley
        // puts the real one in.
        hintPicture_[i] = addPicture(*bubble_[i], bubblePicture(bunch_, wantedDisplay(bunch_, 1, 1)),
                                     {b.width / 2, b.height / 2}, 0, Fit::None);
        hintPicture_[i]->setVisible(false);
        // The tag of a bubble's picture is the tag of the unit lying in the trolley for it, or 0
        // while the bubble is empty. HintPanelClose finds the units to drive out by it.
        hintPicture_[i]->setTag(0);
        hintButton_[i] = addPicture(*bubble_[i], "Ph2_V1_hint_btn.png", {b.width / 2, b.height / 2}, 0, Fit::None);
        hintButton_[i]->setTag(k);
        tickMark_[i] = addPicture(*bubble_[i], "Ph2_V1_tick.png", {0.92f * b.width, 0.35f * b.height}, 0, Fit::None);
        tickMark_[i]->setVisible(false);
        tickMark_[i]->setTag(k);
    }
}

void Phase2_View2_shoppingView::buildHand() {
    hand_ = addPicture(*this, "Indication_Hand.png", {0, 0}, 100, Fit::Mean, 0.7f);
    hand_->setAnchor(0.05f, 0.6f);
    hand_->setVisible(false);
    armHand(6.0f);
}

pv::Sprite& Phase2_View2_shoppingView::unit(int display, int u) const {
    return *units_[static_cast<size_t>(display)][static_cast<size_t>(u)];
}

// Answers null for a tag that names no unit of the wall, so callers can pass a bubble's tag
// without first asking whether the bubble is filled.
pv::Sprite* Phase2_View2_shoppingView::unitTagged(int tag) const {
    int d = displayOfTag(tag), u = unitOfTag(tag);
    if (d < 1 || d > kDisplays || u < 1 || u > kUnits) return nullptr;
    return &unit(d, u);
}

pv::Vec2 Phase2_View2_shoppingView::trolleyRing() const { return design(hintRound_ == 2 ? 340.0f : 315.0f, 225); }

// Customer rounds -------------------------------------------------------------------------------

void Phase2_View2_shoppingView::resetWall() {
    for (int d = 1; d <= kDisplays; ++d)
        for (int u = 1; u <= kUnits; ++u) {
            auto& s = unit(d, u);
            s.setPosition(design(unitPoint(bunch_, d, u)));
            s.setTag(unitTag(d, u));
            s.setZ(4 - u);
        }
}

// A new customer: the shelves are set right, the list springs up empty, the trolley rolls in.
void Phase2_View2_shoppingView::HintPanelOpen() {
    resetWall();
    // The list panel calls this after the last customer as well; the round number then passes
    // kCustomers and no new customer is fetched.
    if (++hintRound_ > kCustomers) return;
    if (hintRound_ == 1)
        run(pv::sequence(pv::delay(2.5s), SoundCueAction::create("TIME TO PICK THINGS I NEED.mp3", 1.75f)));
    list_.serve(hintRound_);
    for (int k = 1; k <= 3; ++k) {
        auto i = static_cast<size_t>(k);
        tickMark_[i]->setVisible(false);
        tickMark_[i]->setScale(0);
        // Ends a glimpse or blinking left from the former round, which could otherwise show or
        // hide the picture after this reset.
        hintPicture_[i]->stopAllActions();
        hintPicture_[i]->setVisible(false);
        hintPicture_[i]->setTag(0);
        hintPicture_[i]->setOpacity(255);
        hintButton_[i]->stopAllActions();
        hintButton_[i]->setVisible(true);
    }
    SetTouchOffWithDuration(3.5f);
    listPanel_->run(pv::sequence(pv::delay(0), pv::easeElasticOut(pv::moveTo(1.0s, design(kListUp)))));
    charactorComeIn();
}

// Replaces the customer and brings the trolley in from the left. Several things are timed to its
// 3.0 s ride: the wheels spin for as long, and the chore popup and the customer's idle loop start
// when it stops.
void Phase2_View2_shoppingView::charactorComeIn() {
    if (customer_) customer_->removeFromParent();
    const Shopper& s = kShoppers[static_cast<size_t>(hintRound_ - 1)];
    auto c = static_cast<size_t>(chance::coin() ? 1 : 0);
    ShopperCode code = s.code[c];
    who_ = customerOfShopperCode(code);
    // Kept in a global as code - 2, so code 5 is stored as 3 and code 1 as -1.
    characterselected = code - 2;
    pv::logf("RANDCHAR==%d", code);
    customer_ = makeCustomer(who_, 1);
    customer_->setTimeScale(1);
    customer_->setScale(s.scale[c] * RatioMean());
    customer_->setPosition(design(s.at[c]));
    // The trolley's back picture has z 2 in this layer: a customer at -5 stands behind it, the one
    // of the second round at 5 in front.
    trolleyBack_->add(customer_, s.z);
    customerIdle_.setCharacter(customer_);
    auto shadow = addPicture(*customer_, "Phase2_charShadow.png", s.shadowAt[c], -1, Fit::None, s.shadowScale);
    shadow->setOpacity(190);

    baby_->clearTracks();
    for (int i = 0; i < 3; ++i) baby_->addAnimation(0, "happy", false);
    // A popup still waiting from an earlier request is dropped, so that one opening at most is
    // pending.
    cancel(&Phase2_View2_shoppingView::openHintPopUp);
    after(3.0s, &Phase2_View2_shoppingView::openHintPopUp);
    babyIdle_.start(3.5s);
    after(0, &Phase2_View2_shoppingView::char_walkAnimation);
    customerIdle_.start(3.0s);

    float stopX = s.trolleyX * RatioX();
    for (auto* layer : {trolleyBack_.get(), trolleyFront_.get()}) {
        // Both halves restart from the same x beyond the left edge and take the same time, which
        // keeps them together on the way in.
        layer->stopAllActions();
        layer->setX(-768 * RatioX());
        layer->run(pv::moveTo(3.0s, {stopX, 0}));
    }
    for (int w = 1; w <= 4; ++w) wheels_[static_cast<size_t>(w)]->run(pv::rotateBy(3.0s, 1200));
    trolleyBack_->run(pv::sequence(pv::delay(1.5s), SoundCueAction::create("trolly drag.mp3", 1.5f)));
}

void Phase2_View2_shoppingView::openHintPopUp() {
    SetTouchOffWithDuration(0.01f);
    cancel(&Phase2_View2_shoppingView::openHintPopUp);
    popupOpen_ = true;
    // The popup starts its own shrinking after 0.5 s of growth and the chore's hold. The reset at
    // 4.0 s comes earlier than that for every chore but the flower, whose 2.5 s hold has ended by
    // then.
    popup_->Popup_Animation(choreOf(bunch_, hintRound_));
    after(4.0s, &Phase2_View2_shoppingView::resetHintPopUpTag);
}

void Phase2_View2_shoppingView::resetHintPopUpTag() {
    SetTouchOffWithDuration(0.01f);
    // A tap may have asked for an early close; cancelling here leaves no second call that could
    // shut a popup opened afterwards.
    cancel(&Phase2_View2_shoppingView::resetHintPopUpTag);
    popup_->closeBigHintPopup();
    popupOpen_ = false;
}

// The customer has the three right products: they ride out with the trolley.
void Phase2_View2_shoppingView::HintPanelClose() {
    charactorGoOut();
    for (int k = 1; k <= 3; ++k)
        if (auto* s = unitTagged(hintPicture_[static_cast<size_t>(k)]->tag())) {
            s->run(pv::sequence(pv::delay(0), pv::moveBy(5.0s, {1200 * RatioX(), 0}),
                                ZOrderAction::create(s->opacity() - 250), pv::fadeTo(0, 255)));
        }
    // HintPanelOpen is due after 0.5 + 0.5 + 4.25 = 5.25 s, when the 5.0 s rides of trolley and
    // units are over. A shorter wait would reset the wall while units are still moving.
    listPanel_->run(pv::sequence(pv::delay(0.5s), pv::moveTo(0.5s, design(kListAway)), pv::delay(4.25s),
                                 pv::call(this, &Phase2_View2_shoppingView::HintPanelOpen)));
    if (hintRound_ >= kCustomers) {
        pv::logf("LevelComplate");
        // Shuts touch out for the remaining 4.0 s, so nothing can be picked up while the scene is
        // about to change.
        SetTouchOffWithDuration(10000);
        burst_->ShowParticle(true, {}, 0.5f);
        after(4.0s, &Phase2_View2_shoppingView::replaceSCene);
    }
}

void Phase2_View2_shoppingView::charactorGoOut() {
    for (auto* layer : {trolleyBack_.get(), trolleyFront_.get()}) layer->run(pv::moveTo(5.0s, {1200 * RatioX(), 0}));
    trolleyBack_->run(pv::sequence(SoundCueAction::create("trolly drag.mp3", 1.5f),
                                   SoundCueAction::create("trolly drag.mp3", 1.5f),
                                   SoundCueAction::create("trolly drag.mp3", 1.5f)));
    for (int w = 1; w <= 4; ++w) wheels_[static_cast<size_t>(w)]->run(pv::rotateBy(5.0s, 1500));
    // Stopped before the tracks are cleared, so that the loop does not break into the walk.
    customerIdle_.stop();
    customer_->stopAllActions();
    customer_->clearTracks();
    // Five middle steps instead of the two of the entrance, because this ride lasts 5 s and not 3.
    queueWalk(*customer_, who_, {1, 2, 2, 2, 2, 2, 3}, true, true);
}

void Phase2_View2_shoppingView::replaceSCene() {
    // When no next scene is returned, this one simply stays.
    if (auto next = scannerScene()) pv::replaceScene(next, pv::roundFade(1.0s));
}

void Phase2_View2_shoppingView::char_walkAnimation() {
    customer_->clearTracks();
    queueWalk(*customer_, who_, {1, 2, 2, 3}, true, true);
}

// A right product: the customer looks into the trolley and the baby smiles down at it; both
// idle again 3 s later.
void Phase2_View2_shoppingView::char_ToolComplateAnimation() {
    customerIdle_.stop();
    customer_->stopAllActions();
    customer_->clearTracks();
    customer_->setAnimation(0, "Down", false);
    customer_->addAnimation(0, "Idle_EB", false);
    customer_->addAnimation(0, "Idle", true);
    customerIdle_.start(3s);
    babyIdle_.stop();
    baby_->clearTracks();
    baby_->setAnimation(0, "Idle_Happy_Down", false);
    baby_->addAnimation(0, "Idle_Happy_EB", false);
    baby_->addAnimation(0, "Idle_Happy", true);
    babyIdle_.start(3s);
}

// Picking and checking --------------------------------------------------------------------------

void Phase2_View2_shoppingView::touchBegan(pv::Vec2 p) {
    // The close is delayed by 0.05 s, so popupOpen_ stays true for the rest of this call and the
    // same tap on the customer cannot open the popup again below.
    if (popupOpen_) {
        cancel(&Phase2_View2_shoppingView::resetHintPopUpTag);
        after(0.05s, &Phase2_View2_shoppingView::resetHintPopUpTag);
    }
    // A unit still in the hand (its finger went without a release) goes back first.
    if (heldDisplay_ != 0) releaseHeld();
    // The bubbles are children of the list panel and their boxes are in its coordinates, so the
    // touch is taken to world space and then into the panel.
    pv::Vec2 onPanel = listPanel_->worldToNode().apply(nodeToWorld().apply(p));
    for (int d = 1; d <= kDisplays; ++d) {
        // For 1 to 3 the loop's d also serves as a bubble number. A visible button means the
        // bubble is still open, so a filled one gives no glimpse.
        if (d <= 3 && hintButton_[static_cast<size_t>(d)]->visible() &&
            bubble_[static_cast<size_t>(d)]->boundingBox().contains(onPanel))
            peek(d);
        for (int u = 1; u <= kUnits; ++u) {
            auto& s = unit(d, u);
            // Full opacity marks a unit at rest on its shelf. Units in the hand, in the trolley or
            // on their way back have less and are passed over.
            if (!s.boundingBox().contains(p) || s.opacity() != 255) continue;
            // One unit of a display is enough: while the list holds the display, touching its
            // other units does nothing, and the touch still counts as used.
            if (!list_.holds(d)) pick(d, u, p);
            return;
        }
    }
    if (designRect(kCustomerTap).contains(p) && !popupOpen_) {
        cancel(&Phase2_View2_shoppingView::openHintPopUp);
        after(0.05s, &Phase2_View2_shoppingView::openHintPopUp);
    }
}

// A glimpse of a wanted product that is not on the list yet; none once all are in.
void Phase2_View2_shoppingView::peek(int bubble) {
    // The product shown is the list's choice and does not depend on which bubble was tapped; 0
    // means there is nothing left to show.
    int display = list_.peek();
    if (display == 0) return;
    auto i = static_cast<size_t>(bubble);
    hintPicture_[i]->setPicture(bubblePicture(bunch_, display));
    // Stopping first lets a second tap start a whole new half second. Picture and button use equal
    // times, so they change places together and back again.
    hintPicture_[i]->stopAllActions();
    hintPicture_[i]->run(pv::sequence(pv::show(), pv::delay(0.5s), pv::hide()));
    hintButton_[i]->stopAllActions();
    hintButton_[i]->run(pv::sequence(pv::hide(), pv::delay(0.5s), pv::show()));
}

void Phase2_View2_shoppingView::pick(int display, int u, pv::Vec2 p) {
    hint_->RoundHint(trolleyRing(), 0);
    cancel(&Phase2_View2_shoppingView::showHandIndication);
    hand_->stopAllActions();
    hand_->setVisible(false);
    sound::effect("Tap button.mp3");
    heldDisplay_ = display;
    heldUnit_ = u;
    auto& s = unit(display, u);
    s.stopAllActions();
    s.setPicture(heldPicture(bunch_, display));
    // Stores the shelf z in the opacity, which returnToShelf and HintPanelClose subtract again:
    // unit 1 has z 3 and gets 253, unit 2 has z 2 and gets 252. The value never reaches 255, so
    // the unit is unpickable meanwhile. This must run before setZ(100) overwrites the z.
    s.setOpacity(static_cast<uint8_t>(s.z() + 250));
    s.setPosition(p);
    s.setZ(100);
    panel()->HidePanel();
}

void Phase2_View2_shoppingView::touchMoved(pv::Vec2 p) {
    if (heldDisplay_ == 0) return;
    auto& s = unit(heldDisplay_, heldUnit_);
    s.setPosition(p + pv::Vec2{0, 30 * RatioX() + 0.25f * static_cast<float>(I5_Width)});
    // Tests the lifted unit, not the finger, and drops it while the finger is still down; no
    // release is needed.
    if (designRect(kTrolleyDrop).contains(s.position())) dropInTrolley();
}

void Phase2_View2_shoppingView::dropInTrolley() {
    auto& s = unit(heldDisplay_, heldUnit_);
    // The list records the unit by its tag and answers with the bubble it goes into.
    auto bubble = list_.place(s.tag());
    if (!bubble) return; // the list is full: it stays in the hand
    auto k = static_cast<size_t>(*bubble);
    // The random part spreads the products out, so that they do not all lie on one spot. The base
    // is 25 further right in the second round, like the trolley.
    float landX = (hintRound_ == 2 ? 310.0f : 285.0f) + static_cast<float>(chance::number(21, 0));
    s.setPosition(design(landX, 135));
    hint_->HideRoundHint();
    // Between the trolley's back layer at 15 and its front layer at 25.
    s.setZ(20);
    s.setPicture(shelfPicture(bunch_, heldDisplay_));
    // A peek that was showing in this bubble ends: a filled bubble keeps its product.
    hintPicture_[k]->stopAllActions();
    hintPicture_[k]->setPicture(bubblePicture(bunch_, heldDisplay_));
    hintPicture_[k]->setTag(s.tag());
    hintPicture_[k]->setOpacity(255);
    hintPicture_[k]->setVisible(true);
    hintButton_[k]->stopAllActions();
    hintButton_[k]->setVisible(false);
    panel()->ShowPanel();
    // Cleared only after the pictures above have used heldDisplay_. From here on the moves and the
    // release of this finger leave the dropped unit alone.
    heldDisplay_ = heldUnit_ = 0;
    // The single product is judged before the full list, because checkDoneHint takes wrong
    // products out of their bubbles again.
    checkDoneItem(*bubble);
    if (list_.full()) {
        pv::logf("Hint Done");
        SetTouchOffWithDuration(2.0f);
        checkDoneHint();
    }
}

void Phase2_View2_shoppingView::touchEnded(pv::Vec2 p) {
    hint_->HideRoundHint();
    panel()->ShowPanel();
    if (heldDisplay_ != 0) {
        releaseHeld();
        // The hand helps again only in the first round and only while the list is empty.
        if (list_.placed() == 0 && hintRound_ == 1) armHand(1.0f);
    }
    pv::logf("shopping touch (%.0f, %.0f)", static_cast<double>(p.x), static_cast<double>(p.y));
}

void Phase2_View2_shoppingView::releaseHeld() {
    auto& s = unit(heldDisplay_, heldUnit_);
    // The picture used in the hand is exchanged before the flight, so the unit goes back looking
    // as it does on the shelf.
    s.setPicture(shelfPicture(bunch_, heldDisplay_));
    returnToShelf(s, 0, 0.1f);
    heldDisplay_ = heldUnit_ = 0;
}

void Phase2_View2_shoppingView::returnToShelf(pv::Sprite& unit, float wait, float move) {
    // The home place follows from the unit's tag, so the caller need not remember where it was
    // taken from.
    pv::Vec2 home = design(unitPoint(bunch_, displayOfTag(unit.tag()), unitOfTag(unit.tag())));
    // The z comes back from the opacity, for example 253 - 250 = 3, and is worked out now, before
    // the fade changes it. The fade to 255 is last, so the unit cannot be picked until it is home.
    unit.run(pv::sequence(pv::delay(wait), pv::moveTo(move, home), ZOrderAction::create(unit.opacity() - 250),
                          pv::fadeTo(0, 255)));
}

void Phase2_View2_shoppingView::checkDoneItem(int bubble) {
    auto k = static_cast<size_t>(bubble);
    if (list_.rightIn(bubble)) {
        burst_->ShowParticle(false, design(315, 185), 0.1f);
        praise(kPraise, 1.0s);
        char_ToolComplateAnimation();
        tickMark_[k]->setVisible(true);
        tickMark_[k]->setScale(0);
        tickMark_[k]->run(pv::easeElasticOut(pv::scaleTo(1.5s, 1.0f)));
    }
    // The tick becomes visible at once for a right product, so this sound is heard for a wrong one
    // only. The wrong product stays in its bubble until the list is full.
    if (!tickMark_[k]->visible()) sound::effect("put sound.mp3");
}

// Three products in: the unwanted ones blink and fly back, with one refusal at most.
void Phase2_View2_shoppingView::checkDoneHint() {
    for (auto refused : list_.takeBackWrong()) {
        auto k = static_cast<size_t>(refused.bubble);
        // The unit leaves the trolley after 2.0 s, the moment the blinking of its picture ends and
        // the button comes back.
        if (auto* s = unitTagged(refused.unitTag)) returnToShelf(*s, 2.0f, 0.25f);
        hintPicture_[k]->run(pv::sequence(pv::delay(0.5s), pv::fadeTo(0, 0), pv::delay(0.25s), pv::fadeTo(0, 255),
                                          pv::delay(0.5s), pv::fadeTo(0, 0), pv::delay(0.25s), pv::fadeTo(0, 255),
                                          pv::delay(0.5s), pv::hide()));
        hintButton_[k]->run(pv::sequence(pv::delay(2.0s), pv::show()));
        // Empties the bubble for HintPanelClose, which would otherwise drive the refused unit out
        // with the trolley.
        hintPicture_[k]->setTag(0);
        if (!vocalFlag) {
            // With two wrong products the first refusal is still in its 0.2 s delay when the
            // second is handled, so stopping it here leaves one voice.
            room_->stopAllActions();
            auto which = static_cast<size_t>(chance::number(3, 0));
            room_->run(pv::sequence(pv::delay(0.2s), SoundCueAction::create(kRefusals[which], kRefusalLength[which])));
        }
    }
    // True only when nothing had to be taken back; otherwise the round goes on with the freed
    // bubbles.
    if (list_.complete()) {
        SetTouchOffWithDuration(6.0f);
        after(1.0s, &Phase2_View2_shoppingView::HintPanelClose);
    }
}

void Phase2_View2_shoppingView::armHand(float firstAfter) {
    every(2.75s, &Phase2_View2_shoppingView::showHandIndication, 1000, firstAfter);
}

void Phase2_View2_shoppingView::showHandIndication() {
    hand_->stopAllActions();
    // Starts at the front unit of the round's first wanted display, so the example is a right
    // pick. The pass takes 1.85 s and ends before the next one after 2.75 s.
    pv::Vec2 from = design(unitPoint(bunch_, wantedDisplay(bunch_, hintRound_, 1), 1));
    hand_->run(pv::sequence(pv::place(from), pv::show(), pv::delay(0.35s), pv::moveTo(1.0s, design(kHandEnd)),
                            pv::delay(0.5s), pv::hide(), pv::place(kParked)));
}
