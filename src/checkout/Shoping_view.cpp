/*
 * Runs the weighing scene, which repeats one round for five bags. food_Bag_Action slides a bag
 * onto the scale, the display spins and settles on its price, and touch_display names the button
 * to press. That press starts print_Prize, whose tag lands on the bag before food_Bag_Scal_Action
 * lets the child drag it to the cart. touchMoved then starts the next round or, after bag 5, the
 * change to Laser_Print_view. currentBag_, expectedButton_, bagReady_ and heldBag_ carry the state
 * between the timed steps and the touch handlers.
 */
#include "checkout/Shoping_view.h"

#include "checkout/Laser_Print_view.h"
#include "platform/actions/actions.h"
#include "platform/base/log.h"
#include "platform/particles/particle_system.h"
#include "platform/scene/director.h"
#include "shell/particle_setup.h"
#include "shell/setting_panel.h"

#include <algorithm>

using namespace std::chrono_literals;
using namespace checkout;

pv::Weak<HintAnimation> hint_Shop;

namespace {

// The product buttons under the scale, 1 to 8; bags 1 to 5 belong to buttons 1, 2, 5, 6, 8.
constexpr std::array<pv::Vec2, 9> kBoardPoints{
    {{0, 0}, {612, 219}, {697, 219}, {780, 219}, {866, 219}, {610, 154}, {698, 154}, {781, 154}, {863, 154}}};
// Entry 0 is a filler so that bag numbers index directly: bag 3 belongs to button 5.
constexpr std::array<int, 6> kBagButton{0, 1, 2, 5, 6, 8};

// The waiting place is off the right edge at the same height as the scale, so the bag slides in
// level.
constexpr pv::Vec2 kBagWaits{1445, 436};
constexpr pv::Vec2 kOnScale{734, 436};
constexpr pv::Vec2 kPrinterTagHome{410, 236};
constexpr pv::Vec2 kHandHome{891, 496};
constexpr pv::Vec2 kCartRing{86, 194};

constexpr std::array<const char*, 4> kWeighPraise{"VERY GOOD .mp3", "THAT'S PERFECT .mp3", "HMM .mp3", "GOT IT .mp3"};

pv::ActionRef scaleToR(pv::Seconds d, float k) { return pv::scaleTo(d, k * RatioX(), k * RatioY()); }

// The ring pulses to mark the cart.
pv::ActionRef ringPulse() {
    // One ratio for both axes keeps the ring round on screens where RatioX and RatioY differ.
    return pv::forever(pv::sequence(pv::scaleTo(0.7s, 0.9f * RatioMean()), pv::scaleTo(0.7s, RatioMean())));
}

} // namespace

// fillBoard has to run before layOut, which draws the product pictures from board_. The idle loop
// starts at 3 s, as the walk ends, and the first bag follows at 3.3 s.
bool Shoping_view::build() {
    runningViewForShare = 12;
    addSettingPanel();
    after(1.5s, &Shoping_view::Start_Sound);
    after(1.5s, &BaseScene::SetKeypadON);
    SetTouchOffWithDuration(1.0f);
    currentBag_ = 1;
    hint_ = addHintOverlay(*this, 10000, &hint_Shop);

    fillBoard();
    layOut();

    customer_->run(pv::moveTo(3s, design(50, -250)));
    queueWalk(*customer_, Customer::Mom1, {1, 2, 2, 3});
    idle_.setCharacter(customer_);
    after(3.0s, &Shoping_view::Idal_Effect);
    after(3.3s, &Shoping_view::food_Bag_Action);
    return true;
}

// Slots 1, 2, 5, 6 and 8 hold the five bought kinds; 3, 4 and 7 three other kinds.
void Shoping_view::fillBoard() {
    for (int bag = 1; bag <= 5; ++bag)
        board_[static_cast<size_t>(kBagButton[static_cast<size_t>(bag)])] =
            Phase_1_Rendum_number[static_cast<size_t>(bag)];
    for (int slot : {3, 4, 7}) {
        // Rebuilt for each slot, so the draw for slot 4 also sees the kind just given to slot 3,
        // and slot 7 sees both.
        std::vector<int> used(board_.begin() + 1, board_.end());
        board_[static_cast<size_t>(slot)] = chance::other(used, 24);
    }
    for (int slot = 1; slot <= 8; ++slot) pv::logf("rendum Number[%d]:%d", slot, board_[static_cast<size_t>(slot)]);
}

void Shoping_view::layOut() {
    if (isIphone5) {
        setX(static_cast<float>(I5_Width));
        addPicture(*this, "Shopping_bg-iphone.png", design(512, 384), 0, Fit::None);
    } else {
        addPicture(*this, "Shopping_bg-ipad.png", {512, 384}, 0);
    }
    customer_ = makeCustomer(Customer::Mom1);
    customer_->setPosition(design(-230, -250));
    customer_->setScale(1.7f * RatioX(), 1.7f * RatioY());
    add(customer_, 0);

    // The cart is two pictures at depths 1 and 3, which leaves depth 2 for bags that must appear
    // inside it.
    addPicture(*this, "Shoppin_cart-back.png", {18, 160}, 1);
    cartFront_ = addPicture(*this, "Shoppin_cart-up.png", {18, 160}, 3);
    if (isIphone5)
        addPicture(*this, "Shopping_table-iphone.png", design(241, 159), 4, Fit::None);
    else
        addPicture(*this, "Shopping_table-ipad.png", {499, 396}, 4);

    // Depth 5 puts the tag behind both parts of the tag machine, at 6 and 7, so it seems to come
    // out of it.
    printerTag_ = std::make_unique<PriceTag>(*this, design(kPrinterTagHome), 5);
    fitScale(printerTag_->sprite(), Fit::Design);
    addPicture(*this, "Shopping_tag_machine-back.png", {456, 261}, 6);
    addPicture(*this, "Shopping_tag_machine-up.png", {456, 261}, 7);
    addPicture(*this, "Shopping_machine.png", {740, 404}, 7);
    bagShadow_ = addPicture(*this, "Shoppin_bag-shadow.png", {796, 393}, 7);
    bagShadow_->setVisible(false);

    for (int b = 1; b <= 5; ++b) {
        auto at = static_cast<size_t>(b);
        // The five bags wait stacked on the same spot, and food_Bag_Action brings out one each
        // round.
        bags_[at] = addPicture(*this, foodBagPicture(Phase_1_Rendum_number[at]), kBagWaits, 7);
        bagTags_[at] = std::make_unique<PriceTag>(*bags_[at], pv::Vec2{97, 75}, 0);
        bagTags_[at]->sprite().setVisible(false);
    }

    // The digits stand 50 apart with the point midway between the units and the tenths, and are
    // drawn so large that the gaps between them all come out alike (about 14 units): the price
    // reads as one number, filling most of the display's window whatever the font size.
    const float size = (isIphone || isIphone5) ? 50.0f : 100.0f;
    // Font size 50 is drawn at 1.4 and 100 at 0.7, so both come to 70.
    const float fit = 100.0f / size * 0.7f;
    display_ = std::make_unique<DigitDisplay>(
        *this,
        DigitDisplay::Layout{{design(650, 607), design(700, 607), design(735, 610), design(770, 607), design(820, 607)},
                             size,
                             fit,
                             fit,
                             7});
    display_->setVisible(false);

    for (int i = 1; i <= 8; ++i) {
        auto at = static_cast<size_t>(i);
        // A button is several pictures on one spot: normal, pressed and hint are switched by
        // visibility, while the product at depth 8 stays on top of them.
        buttons_[at] = addPicture(*this, "Shopping_button02-normal.png", kBoardPoints[at], 7);
        pressed_[at] = addPicture(*this, "Shopping_button03-press.png", kBoardPoints[at], 7);
        pressed_[at]->setVisible(false);
        hintButtons_[at] =
            addPicture(*this, "Shopping_button01-hint.png", {kBoardPoints[at].x - 3, kBoardPoints[at].y}, 7);
        hintButtons_[at]->setVisible(false);
        addPicture(*this, foodProductPicture(board_[at]), kBoardPoints[at], 8);
    }

    hand_ = addPicture(*this, "Indication_Hand.png", kHandHome, 99, Fit::Mean, 0.7f);
    hand_->setRotation(270);
    hand_->setVisible(false);
    ring_ = addPicture(*this, "RoundIndication.png", kCartRing, 99, Fit::Mean, 0.5f);
    ring_->setVisible(false);
    pv::logf("loop display:%d.2", 0);
    pv::logf("loop display:%d.2", 0);
}

void Shoping_view::Start_Sound() { sound::effect("TIME TO WEIGHT THE STUFF .mp3"); }

void Shoping_view::Appriton_Sound() { praise(kWeighPraise, 5.0s); }

// The idle loop stays stopped while the bag is weighed; Idal_Effect1 starts it again after the
// button press.
void Shoping_view::item_See() {
    idle_.stop();
    customer_->clearTracks();
    customer_->addAnimation(0, "Right", false);
}

void Shoping_view::Idal_Effect1() {
    static constexpr std::array<const char*, 6> kReaction{"Laughing", "waiting",  "Right",
                                                          "waiting",  "Laughing", "Right"};
    idle_.stop();
    customer_->addAnimation(0, chance::oneOf(kReaction), false);
    idle_.start(1.5s);
}

void Shoping_view::showPriceOnTags() {
    printerTag_->show(price_);
    bagTags_[static_cast<size_t>(currentBag_)]->show(price_);
}

// The bag slides onto the scale; the display starts to spin once it stands.
void Shoping_view::food_Bag_Action() {
    // The price is fixed before the display starts to spin, so the spinning digits are only show,
    // and display and tags end on the same value.
    price_ = randomPrice();
    after(0.7s, &Shoping_view::item_See);
    display_->zero();
    showPriceOnTags();
    printing_ = false;
    bag().run(pv::moveTo(1.0s, design(kOnScale)));
    // The shadow appears after 1 s, when the bag has reached the scale.
    bagShadow_->run(pv::sequence(pv::delay(1.0s), pv::show()));
    for (const auto& label : display_->labels()) {
        label->setVisible(true);
        label->run(pv::sequence(pv::delay(1.0s), pv::show()));
    }
    after(1.2s, &Shoping_view::Display_Nmuber_countr_Start);
}

void Shoping_view::Display_Nmuber_countr_Start() {
    display_->zero();
    // The digits spin for 1.5 s. counter_Stop flips stopFlag_, so the flag must be false when the
    // round begins.
    after(1.5s, &Shoping_view::counter_Stop);
    after(1.5s, &Shoping_view::touch_display);
    everyFrame(&Shoping_view::Counter_in_Display);
}

void Shoping_view::Counter_in_Display() {
    if (!stopFlag_) {
        // The spinning digits are drawn anew on each frame, with the tens held at 0.
        int units = chance::number(10, 0), hundredths = chance::number(10, 0), tenths = chance::number(10, 0);
        display_->show(Digits{0, units, tenths, hundredths});
        return;
    }
    // On the first frame after the flag is set, the method cancels itself and puts up the real
    // price.
    cancel(&Shoping_view::Counter_in_Display);
    Digits d = digitsOf(price_);
    display_->show(d);
    // Each bag has its own row. Column 3 is skipped, matching the display, whose third place is
    // the point: a price of 12.50 gives 1, 2, 5 and 0 in columns 1, 2, 4 and 5.
    auto& row = phase1_rendom_Display_number[static_cast<size_t>(currentBag_)];
    row[1] = d.tens;
    row[2] = d.units;
    row[4] = d.tenths;
    row[5] = d.hundredths;
    for (int column : {1, 2, 4, 5})
        pv::logf(" phase1_rendom_Display_number[%d][1]:%d", currentBag_, row[static_cast<size_t>(column)]);
}

void Shoping_view::counter_Stop() { stopFlag_ = !stopFlag_; }

// The button with the bag's product blinks, and the hand blinks beside it.
void Shoping_view::touch_display() {
    if (printing_) return;
    // Before this is set, no button reacts, because touchBegan accepts only the expected one.
    expectedButton_ = kBagButton[static_cast<size_t>(currentBag_)];
    auto& blink = *hintButtons_[static_cast<size_t>(expectedButton_)];
    hint_->BlinkHint({blink.x() + 20 * RatioX(), blink.y() - 30 * RatioY()}, 0.5f);
    blink.run(pv::forever(pv::sequence(pv::delay(0.7s), pv::show(), pv::delay(0.7s), pv::hide())));
}

// The tag comes out of the printer, waits in front of it, and flies onto the bag.
void Shoping_view::print_Prize() {
    setTouchEnabled(true);
    // Set_print_Zorder left the tag at 100 in the previous round; it has to go back behind the
    // machine before it comes out again.
    printerTag_->sprite().setZ(5);
    sound::effect("sticker out in machine.mp3");
    after(1.7s, &Shoping_view::setTouchEnabled_true);
    auto& tag = printerTag_->sprite();
    // Coming out takes 0.4 s, the wait 0.5 s and the flight 0.4 s, 1.3 s in all. The bag's own tag
    // shows after the same 1.3 s, so one replaces the other without a gap. A change to one of
    // these times needs a change to the other.
    tag.run(pv::sequence(pv::show(), pv::moveTo(0.4s, design(410, 356)),
                         pv::call(this, &Shoping_view::Set_print_Zorder), pv::delay(0.5s),
                         pv::moveTo(0.4s, design(736, 405)), pv::hide(), pv::place(design(kPrinterTagHome))));
    bagTags_[static_cast<size_t>(currentBag_)]->sprite().run(pv::sequence(pv::delay(1.3s), pv::show()));
    after(1.2s, &Shoping_view::prize_put_Sound);
    after(2.1s, &Shoping_view::food_Bag_Scal_Action);
}

// Called once the tag is fully out, so that it flies in front of the machine and the bag.
void Shoping_view::Set_print_Zorder() { printerTag_->sprite().setZ(100); }

void Shoping_view::prize_put_Sound() { sound::effect("sticker put.mp3"); }

// The bag may now go to the cart: it pulses and the hand points from it to the cart.
void Shoping_view::food_Bag_Scal_Action() {
    // From here touchBegan lets the child pick up the bag. This step also runs again after a drag
    // that missed the cart.
    bagReady_ = true;
    hand_->stopAllActions();
    hand_->setVisible(true);
    // The hand glides 43 units to the left, then jumps back to its start and repeats.
    hand_->run(pv::forever(pv::sequence(pv::moveTo(0.5s, design(848, 474)), pv::place(design(kHandHome)))));
    for (pv::Sprite* s : {&bag(), bagShadow_.get()})
        s->run(pv::forever(pv::sequence(scaleToR(0.7s, 0.8f), scaleToR(0.7s, 1.0f))));
}

void Shoping_view::Tool_Partical() {
    addPutSparkle(*this, design(70, 132) + pv::Vec2{0, static_cast<float>(I5_Height)}, Fit::Design, 10000);
}

void Shoping_view::Replase_view() { pv::replaceScene(Laser_Print_view::scene(), pv::roundFade(1.0s)); }

void Shoping_view::touchBegan(pv::Vec2 p) {
    for (int i = 1; i <= 8; ++i) {
        // An expectedButton_ of 0 matches no button, since i starts at 1.
        if (i != expectedButton_ || !buttons_[static_cast<size_t>(i)]->boundingBox().contains(p)) continue;
        sound::effect("Tap button.mp3");
        // Tells touchEnded that this touch pressed a button and not a bag.
        printing_ = true;
        after(0, &Shoping_view::Appriton_Sound);
        auto& blink = *hintButtons_[static_cast<size_t>(i)];
        // Stopping the blink can leave the hint picture showing, so it is hidden explicitly.
        blink.stopAllActions();
        blink.setVisible(false);
        buttons_[static_cast<size_t>(i)]->setVisible(false);
        pressed_[static_cast<size_t>(i)]->setVisible(true);
        pressedButton_ = i;
        hint_->HideHint();
        // Cleared at once, so a second tap can't print another tag for the same bag.
        expectedButton_ = 0;
        after(0.2s, &Shoping_view::print_Prize);
        after(0.3s, &Shoping_view::Idal_Effect1);
        return;
    }
    for (int b = 1; b <= 5; ++b) {
        auto& s = *bags_[static_cast<size_t>(b)];
        // Bags already in the cart have opacity 254 and are passed over, and those still to come
        // wait off screen, which leaves the one on the scale.
        if (!s.boundingBox().contains(p) || !bagReady_ || s.opacity() != 255) continue;
        if (panel()) panel()->HidePanel();
        sound::effect("put sound.mp3");
        s.stopAllActions();
        // The pulse may have stopped at any size between 0.8 and 1.0, so bag and shadow are set
        // back to full size.
        s.setScale(RatioX(), RatioY());
        bagShadow_->stopAllActions();
        bagShadow_->setScale(RatioX(), RatioY());
        bagShadow_->setVisible(false);
        hand_->stopAllActions();
        hand_->setVisible(false);
        ring_->setVisible(true);
        ring_->run(ringPulse());
        heldBag_ = b;
        return;
    }
}

void Shoping_view::touchMoved(pv::Vec2 p) {
    if (!bagReady_ || heldBag_ == 0) return;
    auto& s = *bags_[static_cast<size_t>(heldBag_)];
    s.setZ(100);
    s.setPosition(p.x, p.y + 70);
    // The ring's box is the target, so the bag counts as delivered when it touches the ring,
    // without being let go.
    if (!s.boundingBox().intersects(ring_->boundingBox())) return;

    // The bag is in the cart.
    idle_.stop();
    customer_->clearTracks();
    after(0, &Shoping_view::Appriton_Sound);
    customer_->addAnimation(0, "Down", false);
    idle_.start(1.0s);
    ring_->stopAllActions();
    ring_->setScale(RatioMean());
    ring_->setVisible(false);
    display_->setVisible(false);
    after(0.3s, &Shoping_view::Tool_Partical);
    // One below the cart's front at depth 3 gives 2, so the bag falls between the front and back
    // pictures.
    s.setZ(cartFront_->z() - 1);
    auto dropX = static_cast<float>(chance::number(108, 0));
    // The bag first rises to a point above the cart, then drops to y 110 at a random x while
    // shrinking to 0.7, so that the bags spread out.
    s.run(pv::sequence(pv::moveTo(0.5s, design(101, 371)),
                       pv::spawn(pv::moveTo(0.5s, design(dropX, 110)), scaleToR(0.5s, 0.7f))));
    // Marks the bag as delivered for the test in touchBegan; the change can hardly be seen.
    s.setOpacity(254);
    // Clearing both ends the drag under a finger that is still down, so later moves and the
    // release leave the falling bag alone.
    bagReady_ = false;
    heldBag_ = 0;
    if (currentBag_ == 5) {
        sound::effect("particle 2.mp3");
        if (auto burst = pv::particles::ParticleSystem::create("PhaseCompleteParticle.plist")) {
            burst->setScale(RatioX(), RatioY());
            burst->setPosition(design(384, 512) + pv::Vec2{0, static_cast<float>(I5_Width)});
            add(burst, 10000);
        }
        customer_->addAnimation(0, "Happy", false);
        // The drop takes 1 s, so the last bag lies in the cart well before the scene changes.
        after(2.5s, &Shoping_view::Replase_view);
    } else {
        ++currentBag_;
        // Without this reset the next display would show its price at once, and counter_Stop would
        // then turn the flag the wrong way.
        stopFlag_ = false;
        after(1.5s, &Shoping_view::food_Bag_Action);
    }
    if (panel()) panel()->ShowPanel();
}

void Shoping_view::touchEnded(pv::Vec2 p) {
    if (printing_) {
        // Gives the pressed button its normal picture back wherever the finger is lifted.
        if (pressedButton_ > 0) {
            buttons_[static_cast<size_t>(pressedButton_)]->setVisible(true);
            pressed_[static_cast<size_t>(pressedButton_)]->setVisible(false);
        }
        pressedButton_ = 0;
        printing_ = false;
    } else if (bagReady_ && heldBag_ != 0) {
        // Let go outside the cart: back onto the scale, and the pulse and hand start again.
        if (panel()) panel()->ShowPanel();
        ring_->stopAllActions();
        ring_->setScale(0.7f * RatioMean());
        ring_->setVisible(false);
        bags_[static_cast<size_t>(heldBag_)]->run(pv::moveTo(0.5s, design(kOnScale)));
        bagShadow_->run(pv::sequence(pv::delay(0.7s), pv::show()));
        after(0.7s, &Shoping_view::food_Bag_Scal_Action);
        // The bag can't be taken while it slides back for 0.5 s; food_Bag_Scal_Action opens it
        // again at 0.7 s.
        bagReady_ = false;
        heldBag_ = 0;
    }
    pv::logf("touch ended at %.0f, %.0f", static_cast<double>(p.x), static_cast<double>(p.y));
}
