/*
 * Runs the restocking puzzle from the shopkeeper's entrance to the change of scene. After build()
 * has laid out the wall and the panel, heldSlot_ names the product in hand, 0 for none; touchMoved
 * passes it to place() over its gap, and touchEnded sends it home otherwise. A slot number leads
 * through missingDisplay() to a display, and from there through missingUnit_ to the sprite that
 * shows the gap. Opacity doubles as state: a panel product can be picked at 255, while 250 marks
 * it as held or placed. The last placement starts the timers that end in NextView.
 */
#include "chapters/stall_shelves/phase2_puzzle.h"

#include "app/navigation.h"
#include "chapters/stall_shelves/phase2_shopping.h"
#include "platform/actions/actions.h"
#include "platform/base/log.h"
#include "platform/scene/director.h"
#include "shell/particle_setup.h"
#include "shell/scene_actions.h"
#include "shell/setting_panel.h"

using namespace std::chrono_literals;
using namespace shelves;

namespace {
constexpr float kPanelUp = 100, kPanelDown = -200;
constexpr pv::Vec2 kShopkeeperOff{-210, 60}, kShopkeeperIn{110, 60}, kShopkeeperOut{-250, 60};
} // namespace

bool Phase2_View1_ZigPuzzel::build() {
    runningViewForShare = 21;
    runningView = FlowShoppingList;
    addSettingPanel();
    // This has to come before the shopkeeper's line, which follows a 1.0 s walk and a 0.25 s wait;
    // a later stopAll would cut the voice off.
    after(0.7s, "keypad", [this] {
        sound::stopAll();
        SetKeypadON();
    });
    // Covers the rise of the panel, which waits 3.5 s and then moves for 0.5 s.
    SetTouchOffWithDuration(4.0f);
    followBannerFit();
    ScaleMyView_Init();
    burst_ = addParticleBurst(100);

    bunch_ = chance::number(kBunches);
    // The shopping scene reads this global, so its shelves carry the same bunch.
    Phase2_MainBunch = bunch_;
    addShelfRoom(*this);
    buildPanel();
    buildWall();
    walkShopkeeperIn();
    buildHand();
    armHand(5.0f);
    return true;
}

// Slots are 135 design units apart: slot 1 lies at x 105, slot 7 at x 915.
pv::Vec2 Phase2_View1_ZigPuzzel::slotPoint(int slot, float y) { return design(135.0f * slot - 30, y); }

void Phase2_View1_ZigPuzzel::buildPanel() {
    panel_ = addPicture(*this, "Ph2_V1_Zig_panel.png", {512, kPanelDown}, 10);
    panel_->run(pv::sequence(pv::delay(3.5s), pv::moveTo(0.5s, design(512, kPanelUp))));
}

// The seven loose products rise with the panel; their displays get a gap in place of one unit.
void Phase2_View1_ZigPuzzel::buildWall() {
    for (int d = 1; d <= kDisplays; ++d) {
        for (int j = 1; j <= kMissing; ++j) {
            // A display that no slot names keeps missingUnit_ at 0. Unit numbers start at 1, so
            // the test for a gap below never matches and the display is shown full.
            if (missingDisplay(bunch_, j) != d) continue;
            missingUnit_[static_cast<size_t>(d)] = chance::number(kUnits);
            auto& item = panelItem_[static_cast<size_t>(j)];
            auto& bubble = bubble_[static_cast<size_t>(j)];
            item = addPicture(*this, loosePicture(bunch_, d), {135.0f * j - 30, kPanelDown}, 12, Fit::Mean);
            bubble = addPicture(*this, "Ph2_V1_Zig_bubble.png", {135.0f * j - 30, kPanelDown}, 11, Fit::Mean);
            for (auto* node : {item.get(), bubble.get()})
                node->run(pv::sequence(pv::delay(3.5s), pv::moveTo(0.5s, slotPoint(j, kPanelUp))));
        }
        for (int u = kUnits; u >= 1; --u) {
            bool gap = missingUnit_[static_cast<size_t>(d)] == u;
            auto unit =
                addUnit(*this, gap ? gapPicture(bunch_, d) : shelfPicture(bunch_, d), unitPoint(bunch_, d, u), 0);
            if (gap) {
                unit->setOpacity(250);
                unit->setTag(d + 100);
            }
            units_[static_cast<size_t>(d)][static_cast<size_t>(u)] = unit;
        }
    }
}

// The shopkeeper walks in, asks for the shelves to be put right, and walks out again.
void Phase2_View1_ZigPuzzel::walkShopkeeperIn() {
    shopkeeper_ = pv::SkeletonNode::create("Shopkeeper_stand.json", "Shopkeeper_stand.atlas", 1);
    shopkeeper_->setTimeScale(1);
    shopkeeper_->setScale(0.65f * RatioMean());
    shopkeeper_->setPosition(design(kShopkeeperOff));
    add(shopkeeper_, 5);
    for (const char* step : {"Walk_step_1", "Walk_step_2", "Walk_step_3"}) shopkeeper_->addAnimation(0, step, false);
    auto shadow = addPicture(*shopkeeper_, "Phase2_charShadow.png", {-30, -20}, -1, Fit::None, 0.65f);
    shadow->setOpacity(200);
    shopkeeper_->run(pv::sequence(pv::moveTo(1.0s, design(kShopkeeperIn)),
                                  pv::call(this, &Phase2_View1_ZigPuzzel::char_speakingAnimation), pv::delay(0.25s),
                                  SoundCueAction::create("TIME TO PUT THE THINGS PROPERLY .mp3", 1.88f),
                                  pv::delay(0.25s), pv::call(this, &Phase2_View1_ZigPuzzel::char_idealAnimation),
                                  pv::delay(0.5s), pv::moveTo(1.0s, design(kShopkeeperOut))));
}

void Phase2_View1_ZigPuzzel::buildHand() {
    hand_ = addPicture(*this, "Indication_Hand.png", {0, 0}, 100, Fit::Mean, 0.7f);
    // The point near this corner of the picture is what gets laid on the product and the gap when
    // the hand is positioned.
    hand_->setAnchor(0.05f, 0.95f);
    hand_->setVisible(false);
    hand_->setRotation(-40);
}

void Phase2_View1_ZigPuzzel::char_speakingAnimation() {
    shopkeeper_->clearTracks();
    shopkeeper_->setAnimation(0, "Suggest", false);
}

void Phase2_View1_ZigPuzzel::char_idealAnimation() {
    shopkeeper_->clearTracks();
    shopkeeper_->setToSetupPose();
    shopkeeper_->setAnimation(0, "Walk_step_1", false);
    for (const char* name : {"Walk_step_2", "Walk_step_3", "Idle_EB", "Happy", "Idle_EB"})
        shopkeeper_->addAnimation(0, name, false);
    shopkeeper_->addAnimation(0, "Idle", true);
}

// After place() this is still the same sprite, by then showing the product instead of the gap.
pv::Sprite* Phase2_View1_ZigPuzzel::gapOf(int slot) const {
    int d = missingDisplay(bunch_, slot);
    return units_[static_cast<size_t>(d)][static_cast<size_t>(missingUnit_[static_cast<size_t>(d)])].get();
}

void Phase2_View1_ZigPuzzel::armHand(float firstAfter) {
    every(3.0s, &Phase2_View1_ZigPuzzel::showHandIndication, 1000, firstAfter);
}

// One pass takes 0.35 + 1.25 + 0.5 = 2.1 s and is over before the next one 3 s later. Slot 1 can
// serve as the example because the hand is armed again only while nothing has been placed.
void Phase2_View1_ZigPuzzel::showHandIndication() {
    hand_->stopAllActions();
    pv::Vec2 gap = gapOf(1)->position();
    hand_->run(pv::sequence(pv::place(panelItem_[1]->position()), pv::show(), pv::delay(0.35s), pv::moveTo(1.25s, gap),
                            pv::delay(0.5s), pv::hide(), pv::place(kParked)));
    // Runs beside the travel with the same 0.35 s wait and 1.25 s length, so the hand turns while
    // it moves.
    hand_->run(pv::sequence(pv::rotateTo(0, -40), pv::delay(0.35s), pv::rotateTo(1.25s, 40)));
}

void Phase2_View1_ZigPuzzel::touchBegan(pv::Vec2 p) {
    // A product still in the hand (its finger went without a release) goes home first, so it
    // stays pickable.
    if (heldSlot_ != 0) sendHome();
    for (int j = 1; j <= kMissing; ++j) {
        auto& item = panelItem_[static_cast<size_t>(j)];
        // Any opacity but 255 means the product is already placed or still flying home, and it
        // must not be grabbed then.
        if (!item->boundingBox().contains(p) || item->opacity() != 255) continue;
        panel()->HidePanel();
        sound::effect("Tap button.mp3");
        cancel(&Phase2_View1_ZigPuzzel::showHandIndication);
        hand_->stopAllActions();
        hand_->setVisible(false);
        heldSlot_ = j;
        item->setZ(100);
        item->setOpacity(250);
        item->setScale(1.5f * RatioMean());
        // The product rides above the finger so that the hand does not cover it.
        item->setPosition(p + pv::Vec2{0, 50 * RatioY() + 0.4f * static_cast<float>(I5_Width)});
        return;
    }
}

void Phase2_View1_ZigPuzzel::touchMoved(pv::Vec2 p) {
    if (heldSlot_ == 0) return;
    auto& item = panelItem_[static_cast<size_t>(heldSlot_)];
    // The product's own position, not the finger's, has to enter the gap's box, so the finger is
    // below the gap when the product drops in.
    item->setPosition(p + pv::Vec2{0, 100 * RatioY() + 0.4f * static_cast<float>(I5_Width)});
    // Only the gap of its own display takes it, as soon as the product is over it.
    if (gapOf(heldSlot_)->boundingBox().contains(item->position())) place(heldSlot_);
}

void Phase2_View1_ZigPuzzel::place(int slot) {
    int d = missingDisplay(bunch_, slot);
    auto* gap = gapOf(slot);
    gap->setPicture(shelfPicture(bunch_, d));
    auto& item = panelItem_[static_cast<size_t>(slot)];
    item->setPosition(kParked);
    // Keeps the parked product out of the opacity test in touchBegan for the rest of the scene.
    item->setOpacity(250);
    burst_->ShowParticle(false, {gap->x(), gap->y() + gap->boundingBox().size.height / 2}, 0.05f);
    panel()->ShowPanel();
    praise(kPraise, 1.0s);
    if (++doneCount_ > kMissing - 1) after(1.5s, &Phase2_View1_ZigPuzzel::viewComplateMethod);
    // Later moves and the release of the same finger now find nothing in hand, so touchEnded
    // neither sends the product home nor arms the hand.
    heldSlot_ = 0;
}

void Phase2_View1_ZigPuzzel::touchEnded(pv::Vec2 p) {
    pv::logf("Grid[0][0] = (%.0f, %.0f)", static_cast<double>(p.x), static_cast<double>(p.y));
    panel()->ShowPanel();
    if (heldSlot_ == 0) return;
    sendHome();
    // Reached only when a product was let go away from its gap; the hand returns as long as no
    // product has been placed.
    if (doneCount_ == 0) armHand(1.0f);
}

void Phase2_View1_ZigPuzzel::sendHome() {
    auto& item = panelItem_[static_cast<size_t>(heldSlot_)];
    item->stopAllActions();
    // Opacity comes last on purpose: the product can be picked again only after about 0.13 s, when
    // it is home and back at its normal size.
    item->run(pv::sequence(pv::moveTo(0.1s, slotPoint(heldSlot_, kPanelUp)), pv::scaleTo(0, RatioMean()),
                           pv::fadeTo(0.03s, 255)));
    item->setZ(12);
    heldSlot_ = 0;
}

// The panel sinks with its bubbles, the child is cheered, and the shopping lists follow.
void Phase2_View1_ZigPuzzel::viewComplateMethod() {
    // Only y is taken from design(); each node keeps its own x and sinks straight down.
    panel_->run(pv::moveTo(0.5s, {panel_->x(), design(0, kPanelDown).y}));
    for (int j = 1; j <= kMissing; ++j)
        for (auto* node : {panelItem_[static_cast<size_t>(j)].get(), bubble_[static_cast<size_t>(j)].get()})
            node->run(pv::moveTo(0.5s, {node->x(), design(0, kPanelDown).y}));
    sound::effect("HEY YOU DID IT .mp3");
    burst_->ShowParticle(true, {}, 0);
    after(2.0s, &Phase2_View1_ZigPuzzel::NextView);
}

void Phase2_View1_ZigPuzzel::NextView() { pv::replaceScene(Phase2_View2_shoppingView::scene()); }
