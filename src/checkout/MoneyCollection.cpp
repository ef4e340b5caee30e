/*
 * Runs the payment scene, in which pieces of money are dragged into an open drawer. dropPayment
 * fills kinds_, pieces_ and placed_ side by side, and held_ picks from them by a number starting
 * at 1, with 0 or -1 for none. touchBegan picks up a piece, touchMoved drops it as soon as it
 * meets its own compartment, and touchEnded sends a piece let go elsewhere back home.
 * funcoinDoneCheck counts the placed pieces and, after the last, shuts the drawer and starts the
 * steps that lead to BagPackingView.
 */
#include "checkout/MoneyCollection.h"

#include "checkout/BagPackingView.h"
#include "platform/actions/actions.h"
#include "platform/base/log.h"
#include "platform/scene/director.h"
#include "platform/scene/layer.h"
#include "shell/setting_panel.h"

#include <algorithm>

using namespace std::chrono_literals;
using namespace checkout;

pv::Weak<ParticleSetup> par_money;
pv::Weak<HintAnimation> hint_mouny;

namespace {

constexpr pv::Vec2 kDrawerShut{506, 589};
constexpr pv::Vec2 kDrawerOpen{512, 300};
/// How far above the finger a held piece rides, so that the finger does not hide it.
constexpr float kLift = 100;

} // namespace

// The order matters: layOutCounter creates the drawer that fillDrawer hangs the stock on, and
// dropPayment draws the kinds that hintPieceOne reads. That hint takes the front of kinds_, so the
// payment must hold at least one piece.
bool MoneyCollection::build() {
    runningViewForShare = 103;
    setBackKeyEnabled(false);
    setTouchEnabled(true);
    burst_ = addParticleBurst(199, &par_money);
    hint_ = addHintOverlay(*this, 199, &hint_mouny);
    addSettingPanel();
    layOutCounter();
    fillDrawer();
    dropPayment();
    followBannerFit();
    ScaleMyView_Init();
    after(0.6s, &MoneyCollection::entrySound);
    vocalFlag.hold(2.0s);
    hintPieceOne(design(298, 635));
    return true;
}

void MoneyCollection::layOutCounter() {
    if (isIphone5) {
        addPicture(*this, "moneyView_bg-iphone.png", design(512, 384), 0, Fit::None);
        addPicture(*this, "moneyView_cash-table-back-iphone.png", design(512, 384), 1, Fit::None);
        addPicture(*this, "moneyView_cash-table-up-iphone.png", design(512, 384), 3, Fit::None);
        setX(static_cast<float>(I5_Width));
    } else {
        addPicture(*this, "moneyView_bg-ipad.png", {512, 384}, 0);
        addPicture(*this, "moneyView_cash-table-back-ipad.png", {504, 384}, 1);
        addPicture(*this, "moneyView_cash-table-up-ipad.png", {506, 590}, 3);
    }
    // Depth 2 lies between the back of the table at 1 and its upper part at 3, so the drawer
    // slides out from under the front.
    drawer_ = addPicture(*this, "moneyView_door.png", kDrawerShut, 2);
    drawer_->run(pv::sequence(pv::delay(0.5s), pv::moveTo(0.3s, design(kDrawerOpen))));
    // closedrawer gives the sound for opening here and for shutting in funcoinDoneCheck.
    after(0.5s, &MoneyCollection::closedrawer);
}

// The stock that lies in the compartments shows which money goes where.
void MoneyCollection::fillDrawer() {
    // The stock is attached to the drawer, so it moves along when the drawer opens and shuts.
    for (const auto& stock : drawerStock()) addPicture(*drawer_, moneyPicture(stock.kind), stock.at, 2, Fit::None);
}

void MoneyCollection::dropPayment() {
    kinds_ = drawPayment();
    for (size_t i = 0; i < kinds_.size(); ++i) {
        // moneyHomes counts from 1 like held_, hence the + 1 on this zero-based index.
        pv::Vec2 home = design(moneyHomes()[i + 1]);
        auto s = addPicture(*this, moneyPicture(kinds_[i]), {0, 0}, 3);
        // Each piece starts 400 design units above its home and falls while the drawer opens, both
        // after 0.5 s.
        s->setPosition(home.x, home.y + 400 * RatioY());
        s->run(pv::sequence(pv::delay(0.5s), pv::moveTo(0.3s, home)));
        pieces_.push_back(s);
    }
    placed_.assign(kinds_.size(), false);
}

pv::Rect MoneyCollection::compartmentOf(int kind) const {
    const pv::Rect& box = moneyKind(kind).compartment;
    // In this layer, as the drawer is: on wide screens both already stand I5_Width to the right.
    return {box.minX() * RatioX(), box.minY() * RatioY(), box.size.width * RatioX(), box.size.height * RatioY()};
}

void MoneyCollection::hintPieceOne(pv::Vec2 from) {
    pv::Vec2 to = design(moneyKind(kinds_.front()).hint);
    hint_->OneWayHintAnimation(0.5f, from.x, from.y, to.x, to.y, 1000, 1);
}

void MoneyCollection::entrySound() { sound::effect("TIME TO MAKE THE PAYMENT .mp3"); }
void MoneyCollection::closedrawer() { sound::effect("drawer close.mp3"); }
void MoneyCollection::appre() { praise(kPraise, 1.5s); }

void MoneyCollection::touchBegan(pv::Vec2 p) {
    touch_ = p;
    for (int i = 1; i <= static_cast<int>(pieces_.size()); ++i) {
        // A placed piece belongs to the drawer, so its box is in the drawer's coordinates and
        // can't be compared with p.
        if (placed_[static_cast<size_t>(i - 1)] || !piece(i).boundingBox().contains(p)) continue;
        // While the lock is taken the whole touch is ignored, so held_ stays as it was.
        if (!touchLock.take(0.5s)) return;
        if (panel()) panel()->HidePanel();
        hint_->HideHint();
        held_ = i;
        // Less lift where the full one would carry the piece past the top of the screen, so a
        // piece taken from the back of the counter stays wholly in sight.
        const float room = toLocal({0, pv::kDesignSize.height}).y - piece(i).boundingBox().size.height / 2 - p.y;
        // With the top at 768 and a piece 100 high, a finger at y 500 leaves room for 218, cut to
        // the full lift of 100; at 700 the lift is 18, and at 740 it is 0.
        lift_ = std::clamp(room, 0.0f, kLift);
        sound::effect("Tap button.mp3");
        return;
    }
}

void MoneyCollection::touchMoved(pv::Vec2 p) {
    touch_ = p;
    if (held_ <= 0) return;
    auto& s = piece(held_);
    s.setZ(40);
    s.setPosition(p.x, p.y + lift_);
    const int kind = kinds_[static_cast<size_t>(held_ - 1)];
    // Only the compartment of the piece's own kind is tested, so crossing another one does
    // nothing. Touching the right one is enough; the child need not let go.
    if (!s.boundingBox().intersects(compartmentOf(kind))) return;

    if (panel()) panel()->ShowPanel();
    appre();
    firstSuccess_ = true;
    if (const char* drop = moneyKind(kind).dropSound) sound::effect(drop);
    // Must come before the final slide, whose target is in the drawer's coordinates, and before
    // held_ is cleared, because it finds the piece through held_.
    funcoinDoneCheck();
    const MoneyKind& k = moneyKind(kind);
    pv::Vec2 spot{static_cast<float>(k.dropX + chance::number(k.dropXCount, 0)),
                  static_cast<float>(k.dropY + chance::number(k.dropYCount, 0))};
    s.run(pv::moveTo(0.2s, spot));
    burst_->ShowParticle(false, design(k.burst), 0.5f);
    // Ends the drag while the finger is still down: further moves and the release find nothing
    // held.
    held_ = -1;
}

// The held piece goes into the drawer; the last one closes it.
void MoneyCollection::funcoinDoneCheck() {
    auto& s = piece(held_);
    s.setZ(39);
    // Inside the drawer the drawer's own scale applies to the piece, so a screen scale of its own
    // would count twice.
    s.setScale(1);
    // The touch point goes from this layer through world coordinates into the drawer's, so the
    // piece starts its last slide near the finger and does not jump.
    pv::Vec2 inDrawer = drawer_->toLocal(toWorld({touch_.x, touch_.y + 50}));
    s.reparent(*drawer_, 39);
    s.setPosition(inDrawer);
    placed_[static_cast<size_t>(held_ - 1)] = true;
    // With three pieces the first two return here at counts 1 and 2, and the third goes on to
    // finish the scene.
    if (++placedCount_ < static_cast<int>(pieces_.size())) return;
    after(1.0s, &MoneyCollection::viewCompleteParticle);
    // The burst comes at 1 s, the drawer shuts at 1.5 s with its sound, and the next scene opens 3
    // s after the burst, at 4 s.
    drawer_->run(pv::sequence(pv::delay(1.5s), pv::moveTo(0.3s, design(kDrawerShut))));
    after(1.5s, &MoneyCollection::closedrawer);
}

void MoneyCollection::touchEnded(pv::Vec2 p) {
    pv::logf("touch ended at %.0f, %.0f", static_cast<double>(p.x), static_cast<double>(p.y));
    if (held_ < 1) {
        held_ = -1;
        return;
    }
    // Let go outside its compartment: back home, and until one piece is in, the hand shows
    // piece 1's way again.
    if (panel()) panel()->ShowPanel();
    auto& s = piece(held_);
    s.setZ(30);
    if (!firstSuccess_) hintPieceOne(piece(1).position());
    // The piece jumps home at once; held_ fits the 1-based homes without an offset.
    s.setPosition(design(moneyHomes()[static_cast<size_t>(held_)]));
    held_ = -1;
}

void MoneyCollection::viewCompleteParticle() {
    burst_->ShowParticle(true, design(512, 384), 0.7f);
    after(3.0s, &MoneyCollection::replaceScene);
}

void MoneyCollection::replaceScene() { pv::replaceScene(BagPackingView::scene(), pv::roundFade(1.0s)); }
