/*
 * Serves three customers in turn, each wishing for three kinds of candy. A touch on a jar zone
 * takes a handful, touchMoved delivers it when it reaches the ring at the bag, and touchEnded
 * returns it to the jar otherwise. deliver() records the wish and fills the bag; after the third
 * wish thankCustomer() starts a timed farewell that ends in nextCharacterArrive(), which resets
 * the round or, after the third customer, leaves for the scanner scene. wish_, wishMet_,
 * kindDelivered_, delivered_ and held_ describe the current round and must be reset together.
 */
#include "chapters/treats_uniform/phase7_candyView2.h"

#include "app/globals.h"
#include "app/navigation.h"
#include "chapters/treats_uniform/treat_pieces.h"
#include "chapters/treats_uniform/treat_rules.h"
#include "chapters/treats_uniform/treat_voices.h"
#include "platform/actions/actions.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/scene/director.h"
#include "shell/scene_actions.h"
#include "shell/setting_panel.h"

using namespace std::chrono_literals;

namespace treats {
pv::Weak<HintAnimation> hint;
pv::Weak<ParticleSetup> par1;
} // namespace treats

namespace {

// The six customers by CandyShopperCode: scale, where they stop, where they walk out.
struct Shopper {
    // The first pair of points serves the opening walk and the later pair the walks after it;
    // walkIn() chooses between them. outSeconds is how long the walk to the exit takes.
    float scale = 0;
    pv::Vec2 firstFrom, firstTo, laterFrom, laterTo, out;
    float outSeconds = 0;
};
// Entry 0 is an empty filler, so that a customer's code, 1 to 6, is used directly as the index.
constexpr std::array<Shopper, 7> kShoppers{{
    {},
    {0.95f, {-682, 150}, {42, 120}, {-682, 150}, {42, 150}, {1258, 120}, 2.4f},
    {0.85f, {-682, 150}, {42, 120}, {-682, 150}, {42, 150}, {1258, 120}, 2.4f},
    {0.95f, {-682, 170}, {42, 170}, {-682, 150}, {42, 170}, {1258, 170}, 2.0f},
    {0.85f, {-682, 150}, {42, 120}, {-682, 150}, {42, 150}, {1258, 120}, 2.4f},
    {0.55f, {-682, 160}, {72, 160}, {-682, 150}, {82, 160}, {1258, 160}, 2.4f},
    {0.55f, {-682, 160}, {72, 160}, {-682, 150}, {82, 160}, {1258, 160}, 2.4f},
}};

// The jars by kind, and the jar candies by number.
constexpr std::array<pv::Vec2, 9> kJars{
    {{0, 0}, {919, 408}, {768, 405}, {607, 406}, {460, 411}, {446, 232}, {610, 231}, {774, 235}, {932, 237}}};
// Indexed by candy number from 1, in design units and before jarShift_ is added. The numbers in
// JarZone::hidden point into this table, so a reordering here must be carried over there.
constexpr std::array<pv::Vec2, 47> kJarCandies{{
    {0, 0},     {433, 358}, {462, 356}, {496, 356}, {570, 356}, {611, 305}, {655, 361}, {729, 357},
    {773, 351}, {816, 351}, {882, 357}, {916, 352}, {947, 356}, {411, 182}, {450, 175}, {488, 181},
    {560, 184}, {600, 172}, {653, 181}, {735, 170}, {778, 167}, {811, 172}, {895, 172}, {923, 177},
    {980, 175}, {487, 324}, {455, 329}, {422, 329}, {655, 318}, {615, 351}, {562, 318}, {820, 316},
    {779, 317}, {733, 315}, {957, 333}, {917, 330}, {484, 129}, {437, 135}, {400, 140}, {640, 125},
    {599, 127}, {557, 123}, {811, 134}, {776, 128}, {735, 129}, {920, 132}, {958, 139},
}};

// Where a handful is taken: the zones in the order tested, each with the jar candies a pick
// hides and whether the baby looks down at it.
struct JarZone {
    // Bounds are in design units without jarShift_ and include their edges. No two zones overlap,
    // so a point falls in one zone at most.
    int kind;
    float x0, x1, y0, y1;
    std::array<int, 3> hidden;
    bool low;
};
constexpr std::array<JarZone, 8> kZones{{
    {4, 403, 501, 307, 372, {1, 25, 26}, true},
    {3, 557, 658, 312, 380, {4, 5, 6}, false},
    {2, 726, 822, 312, 380, {7, 8, 31}, false},
    {1, 875, 981, 312, 380, {10, 11, 34}, false},
    {5, 403, 501, 135, 199, {13, 36, 37}, true},
    {6, 557, 658, 135, 199, {16, 17, 39}, true},
    {7, 726, 822, 135, 199, {19, 20, 42}, false},
    {8, 875, 981, 135, 199, {22, 23, 46}, false},
}};
constexpr std::array<pv::Vec2, 9> kJarHints{
    {{0, 0}, {915, 343}, {770, 337}, {606, 334}, {455, 343}, {455, 158}, {605, 155}, {780, 151}, {930, 164}}};

constexpr pv::Vec2 kRingAt{177, 501};
constexpr pv::Vec2 kHintEnd{173, 502};
constexpr pv::Vec2 kBurstAt{177, 322};
constexpr pv::Vec2 kBagOut{-158, 335};
constexpr pv::Vec2 kBagIn{158, 335};
constexpr pv::Vec2 kTrolleyOut{-182, 425};
constexpr pv::Vec2 kTrolleyIn{372, 425};
constexpr pv::Vec2 kHeldAt{466, 242};
// A handful in the fingers is drawn over the bag (z 10), which it crosses on its way from the
// jars on the left to the ring at the bag's mouth.
constexpr int kHeldZ = 11;

// The bag's nine candy places (three a delivery), in the bag's own pixels; they drop 200 onto them.
constexpr std::array<pv::Vec2, 9> kBagSlots{
    {{91, 64}, {123, 36}, {132, 62}, {158, 37}, {166, 75}, {188, 53}, {195, 33}, {228, 58}, {205, 89}}};
constexpr float kBagDrop = 200;

// In the bubble's own pixels, since the wish pictures and ticks are its children and grow with it.
constexpr std::array<pv::Vec2, 3> kWishAt{{{134, 120}, {249, 114}, {357, 114}}};

Customer personOf(int code) { return customerOfCandyShopperCode(code); }

} // namespace

phase7_candyView2::phase7_candyView2()
    : customersIdle_(*this, "customers", idle_rounds::glancingAdult(), 15s),
      babyIdle_(*this, "baby", idle_rounds::baby(), 45s, IdleLoop::Begin::Set) {}

bool phase7_candyView2::build() {
    runningViewForShare = 73;
    phase7_view = 0;
    hint_ = addHintOverlay(*this, 50, &treats::hint);
    burst_ = addParticleBurst(199, &treats::par1);
    addSettingPanel();
    moveControlsToCorners(panel());

    addBackdrop("candyview2_bg_ipad.png", "candyview2_bg_iphone.png", 1);
    addBackdrop("candyview2_table_ipad.png", "candyview2_table_iphone.png", 3);
    putNextBesidePrevious(panel());
    addCustomers();
    characterGenerate();
    addTrolley();
    after(0.2s, &phase7_candyView2::trollySOund);
    after(3.0s, &phase7_candyView2::stopTrollySound);
    customersIdle_.start(3.1s);
    babyIdle_.start(3.3s);
    addJars();
    addBubble();
    randomgenerate();
    for (int kind = 1; kind <= treats::kCandyKinds; ++kind) {
        auto& picture = held_pictures_[static_cast<size_t>(kind)];
        picture = addPicture(*this, treats::kHeldCandyPicture(kind), kHeldAt, kHeldZ, Fit::Mean);
        picture->setVisible(false);
    }
    bagcandyGenerate();
    every(2.0s, &phase7_candyView2::onewayhint);
    after(0.5s, &phase7_candyView2::EntrySound);
    // Leaves the three customers in entries 1 to 3 of a table outside this scene; customers_
    // itself counts from 0.
    for (size_t i = 0; i < 3; ++i) candyViewrandChar[i + 1] = customers_[i];
    return true;
}

// All six customers exist from the start and walk together; only the one served shows.
void phase7_candyView2::addCustomers() {
    for (int code = 1; code <= 6; ++code) {
        const auto& shopper = kShoppers[static_cast<size_t>(code)];
        auto body = makeCustomer(personOf(code));
        body->setTimeScale(1);
        body->setVisible(false);
        body->setScale(shopper.scale * RatioX(), shopper.scale * RatioY());
        add(body, 2);
        people_[static_cast<size_t>(code)] = body;
        customersIdle_.add(body);
    }
    walkIn(true);
}

// Moves all six, hidden ones too, so whichever is made visible is already walking in step. Old
// moves are stopped first, as they would pull against the new one.
void phase7_candyView2::walkIn(bool first) {
    for (int code = 1; code <= 6; ++code) {
        const auto& shopper = kShoppers[static_cast<size_t>(code)];
        auto& body = *people_[static_cast<size_t>(code)];
        body.stopAllActions();
        body.setPosition(design(first ? shopper.firstFrom : shopper.laterFrom));
        body.run(pv::moveTo(3s, design(first ? shopper.firstTo : shopper.laterTo)));
        queueWalk(body, personOf(code), {1, 2, 2, 3});
    }
}

void phase7_candyView2::characterGenerate() {
    customers_ = treats::drawThreeCustomers();
    people_[static_cast<size_t>(customers_[0])]->setVisible(true);
}

void phase7_candyView2::addTrolley() {
    trolleyBack_ = addPicture(*this, "candyview2_cart_back.png", kTrolleyOut, 1);
    trolleyBack_->run(pv::moveTo(3s, design(kTrolleyIn)));
    baby_ = pv::SkeletonNode::create("Baby.json", "Baby.atlas");
    baby_->setTimeScale(1);
    baby_->addAnimation(0, "happy", false);
    // As a child of the cart's back half the baby rides along without a move of its own, and its
    // scale and position are relative to the cart. The front half is separate and needs the same
    // start, target and duration to stay joined.
    trolleyBack_->add(baby_, 2);
    baby_->setScale(0.37f);
    baby_->setPosition(206, 157);
    for (int i = 0; i < 3; ++i) baby_->addAnimation(0, "happy", false);
    babyIdle_.add(baby_);
    trolleyFront_ = addPicture(*this, "candyview2_cart_front.png", kTrolleyOut, 1);
    trolleyFront_->run(pv::moveTo(3s, design(kTrolleyIn)));
}

void phase7_candyView2::addJars() {
    for (int kind = 1; kind <= treats::kCandyKinds; ++kind) {
        auto& jar = jars_[static_cast<size_t>(kind)];
        jar = addPicture(*this, treats::kPlatePicture(kind), kJars[static_cast<size_t>(kind)], 3);
        jar->setTag(treats::tag::kBowl + kind);
    }
    // The jars, their candies, pick zones and hints move left together by what would run off
    // the right edge of the screen.
    float overflow = 0;
    // Finds the largest overhang of any jar's right edge, taking half the scaled width from its
    // centre. The search starts at 0, so jars are never moved to the right: an edge 30 pixels
    // outside gives a jarShift_ of -30, and jars that all fit give 0.
    for (int kind = 1; kind <= treats::kCandyKinds; ++kind) {
        const auto& jar = *jars_[static_cast<size_t>(kind)];
        float right = x() + jar.x() + jar.contentSize().width * jar.scaleX() / 2;
        overflow = std::max(overflow, right - My_ScreenSize.width);
    }
    jarShift_ = -overflow;
    for (int kind = 1; kind <= treats::kCandyKinds; ++kind) {
        auto& jar = *jars_[static_cast<size_t>(kind)];
        jar.setX(jar.x() + jarShift_);
    }
    for (int candy = 1; candy <= treats::kLastCandy; ++candy) {
        auto& sprite = jarCandies_[static_cast<size_t>(candy)];
        sprite =
            addPicture(*this, treats::kCandyPicture(candy), kJarCandies[static_cast<size_t>(candy)], 10, Fit::Mean);
        // jarShift_ is already in screen pixels, so it is added after placing and not scaled
        // again.
        sprite->setX(sprite->x() + jarShift_);
        sprite->setTag(treats::tag::kCandy + candy);
    }
}

void phase7_candyView2::addBubble() {
    bubble_ = addPicture(*this, "candyview2_popup.png", {452, 629}, 3, Fit::None);
    // With the anchor at the middle of its left edge, the bubble grows out to the right from that
    // point. It opens at 3.5 seconds, half a second after the customer has stopped.
    bubble_->setAnchor(0, 0.5f);
    bubble_->setScale(0);
    bubble_->run(pv::sequence(pv::delay(3.5s), pv::scaleTo(0.5s, RatioX(), RatioY())));
    for (size_t i = 0; i < 3; ++i) {
        wishPictures_[i] =
            addPicture(*bubble_, treats::kWishCandyPicture(static_cast<int>(i) + 1), kWishAt[i], 0, Fit::None);
        ticks_[i] = addPicture(*bubble_, "candyview2_correct.png", kWishAt[i], 1, Fit::None, 0);
    }
}

// Draws the wish and swaps it into the existing bubble pictures, so it serves the first customer
// and the later ones alike.
void phase7_candyView2::randomgenerate() {
    wish_ = treats::drawCandyWish();
    for (size_t i = 0; i < 3; ++i) {
        wishPictures_[i]->run(pv::animate({treats::kWishCandyPicture(wish_[i])}, 0.2s));
        wishPictures_[i]->setTag(treats::tag::kCandyWish + wish_[i]);
    }
}

void phase7_candyView2::bagcandyGenerate() {
    bag_ = addPicture(*this, "candyview2_pocket.png", kBagOut, 10);
    bag_->setTag(treats::tag::kBag);
    bag_->run(pv::moveTo(0.5s, design(kBagIn)));
    // The bag's inside fills the window in its front: behind the candies that fall in, in front
    // of whoever stands behind the bag.
    addPicture(*bag_, "candyview2_pocket_inside.png", {160, 200}, -2, Fit::None);
    // The nine sprites start with pictures of kinds 1 to 3 as placeholders: index 4 gets kind 2,
    // piece 2. bagcandyvisible() swaps in the delivered kind before showing them. They wait 200
    // above their slots so that they can drop.
    for (size_t i = 0; i < bagCandies_.size(); ++i) {
        pv::Vec2 slot = kBagSlots[i] + pv::Vec2{0, kBagDrop};
        auto candy =
            addPicture(*bag_, treats::kBagCandyPicture(static_cast<int>(i / 3) + 1, static_cast<int>(i % 3) + 1), slot,
                       -1, Fit::None);
        candy->setVisible(false);
        bagCandies_[i] = candy;
    }
}

void phase7_candyView2::EntrySound() {
    sound::effect(pv::random::arc4random() & 1 ? "I WISH TO HAVE SOME DECLICIOUS CANDIES .mp3"
                                               : "CAN I HAVE SOME CANDIES .mp3");
    vocalFlag.hold(2.0s);
}

// Holds the flag even when the draw gives no line, so attempts at praise are at least two seconds
// apart.
void phase7_candyView2::appre() {
    if (vocalFlag) return;
    vocalFlag.hold(2.0s);
    if (unsigned draw = pv::random::arc4random() % 13; draw < treats::kBagPraiseLines)
        sound::effect(treats::kCandyPraise[draw]);
}

// Points from the jar of the first wish to the ring. touchEnded restarts it only while no wish is
// met, so that jar still has its handful to give. The shift is added after design() because it is
// in screen pixels.
void phase7_candyView2::onewayhint() {
    pv::Vec2 from = design(kJarHints[static_cast<size_t>(wish_[0])]) + pv::Vec2{jarShift_, 0};
    pv::Vec2 to = design(kHintEnd);
    hint_->OneWayHintAnimation(0.5f, from.x, from.y, to.x, to.y, 1, 1);
}

void phase7_candyView2::stopIdleLoops() {
    customersIdle_.stop();
    babyIdle_.stop();
}

// Hides or shows the three candies that stand for one handful in the jar.
void phase7_candyView2::showJarCandies(int kind, bool shown) {
    for (const auto& zone : kZones)
        if (zone.kind == kind)
            for (int candy : zone.hidden) jarCandies_[static_cast<size_t>(candy)]->setVisible(shown);
}

// The customers turn to the jar and the baby looks at it.
void phase7_candyView2::react(const char* babyLook) {
    stopIdleLoops();
    for (int code = 1; code <= 6; ++code) {
        auto& body = *people_[static_cast<size_t>(code)];
        body.clearTracks();
        body.addAnimation(0, code <= 4 ? "Right" : "Left", false);
    }
    // The next pick can come after 0.7 seconds while this look takes 1.2, so the lock keeps the
    // baby's current animation from being cut off. The customers turn again on each call.
    if (!animLock_) {
        animLock_ = true;
        after(1.2s, &phase7_candyView2::funAnimON);
        baby_->clearTracks();
        baby_->addAnimation(0, babyLook, false);
        babyIdle_.start(1.2s);
    }
    customersIdle_.start(1.2s);
}

void phase7_candyView2::touchBegan(pv::Vec2 p) {
    touchPoint_ = p;
    if (touchLock) return;
    // Undoes the jar shift and the screen ratio so the zones can be tested in design units. With a
    // shift of -30 and both ratios 2, a touch at (870, 680) becomes (450, 340), which lies in the
    // zone of kind 4.
    pv::Vec2 d{(p.x - jarShift_) / RatioX(), p.y / RatioY()};
    for (const auto& zone : kZones) {
        if (d.x < zone.x0 || d.x > zone.x1 || d.y < zone.y0 || d.y > zone.y1) continue;
        // A delivered kind stays empty for the rest of the round.
        if (kindDelivered_[static_cast<size_t>(zone.kind)]) continue;
        if (pickLock_) return;
        if (auto* panel = this->panel()) panel->HidePanel();
        if (zone.low)
            candyANim1();
        else
            candyANim();
        pickLock_ = true;
        after(0.7s, &phase7_candyView2::funcandytouch);
        sound::effect("Tap button.mp3");
        cancel(&phase7_candyView2::onewayhint);
        hint_->HideHint();
        // The ring is more than a hint: touchMoved tests the handful against its box, so it has to
        // be placed before the drag begins.
        hint_->RoundHint(design(kRingAt), 0.1f);
        held_ = zone.kind;
        showJarCandies(held_, false);
        auto& picture = *held_pictures_[static_cast<size_t>(held_)];
        // The handful appears 50 above the finger and rides at 100 once the finger moves, where it
        // stays visible.
        picture.setPosition(p.x, p.y + 50 * RatioY());
        picture.setVisible(true);
        return;
    }
}

// A wished handful is delivered the moment it touches the ring, the finger still down.
void phase7_candyView2::touchMoved(pv::Vec2 p) {
    touchPoint_ = p;
    if (held_ <= 0) return;
    auto& picture = *held_pictures_[static_cast<size_t>(held_)];
    picture.setPosition(p.x, p.y + 100 * RatioY());
    // A kind that was not wished for can be dragged over the ring without effect; touchEnded then
    // puts it back.
    bool wished = std::find(wish_.begin(), wish_.end(), held_) != wish_.end();
    if (wished && picture.boundingBox().intersects(hint_->ring().boundingBox())) deliver();
}

// Expects held_ to be one of the wishes, which touchMoved has checked; otherwise the slot found
// below would be 3, past the last wish.
void phase7_candyView2::deliver() {
    if (auto* panel = this->panel()) panel->ShowPanel();
    stopIdleLoops();
    for (int code = 1; code <= 6; ++code) {
        people_[static_cast<size_t>(code)]->clearTracks();
        people_[static_cast<size_t>(code)]->addAnimation(0, "Down", false);
    }
    if (!animLock_) {
        animLock_ = true;
        after(2.4s, &phase7_candyView2::funAnimON);
        baby_->clearTracks();
        baby_->addAnimation(0, "Idle_Happy_Left", false);
        baby_->addAnimation(0, "Happy_Clapping", false);
        babyIdle_.start(2.4s);
    }
    customersIdle_.start(1.2s);
    hint_->HideRoundHint();
    touchLock.hold(0.4s);

    // Finds the first slot with this kind. As a delivered kind cannot be picked again, the three
    // wishes must be different kinds or the round could not be completed.
    auto slot = static_cast<size_t>(std::find(wish_.begin(), wish_.end(), held_) - wish_.begin());
    wishMet_[slot] = true;
    ++delivered_;
    kindDelivered_[static_cast<size_t>(held_)] = true;

    auto& picture = *held_pictures_[static_cast<size_t>(held_)];
    picture.setVisible(false);
    picture.setPosition(kParked);
    // Reads both delivered_ and held_, so the count must be raised before this call and held_
    // cleared after it. On the third delivery it also starts the farewell, which stops the idle
    // loops started above.
    bagcandyvisible();
    held_ = 0;
    sound::effect("put sound.mp3");
    after(0.2s, &phase7_candyView2::particle);
}

void phase7_candyView2::particle() { burst_->ShowParticle(false, design(kBurstAt), 0.1f); }

// Drops three pieces of the held kind into the next three slots. With delivered_ at 2 they are
// sprites 3, 4 and 5, carrying pieces 1 to 3.
void phase7_candyView2::bagcandyvisible() {
    int n = delivered_;
    for (int j = 0; j < 3; ++j) {
        auto& candy = *bagCandies_[static_cast<size_t>((n - 1) * 3 + j)];
        candy.run(pv::animate({treats::kBagCandyPicture(held_, j + 1)}, 0.2s));
        candy.setVisible(true);
        candy.run(pv::moveTo(0.3s, kBagSlots[static_cast<size_t>((n - 1) * 3 + j)]));
    }
    for (size_t i = 0; i < 3; ++i)
        if (wishMet_[i]) ticks_[i]->run(pv::sequence(pv::delay(0.2s), pv::scaleTo(0.2s, 1.0f)));
    // Praise is for a bag still being filled; the last delivery gets the customer's thanks
    // instead.
    if (!allWishesMet()) {
        appre();
        return;
    }
    thankCustomer();
}

// All three wishes are in the bag: the baby claps, the customer laughs and leaves with the bag.
void phase7_candyView2::thankCustomer() {
    stopIdleLoops();
    baby_->clearTracks();
    baby_->addAnimation(0, "Happy_Clapping", false);
    sound::effect("4. BOY CLAP.mp3");
    for (int i = 0; i < 3; ++i) baby_->addAnimation(0, "Cute_jump", false);
    run(pv::sequence(pv::delay(2.1s), SoundCueAction::create("BOY 3.mp3", 1.98f)));
    for (int code = 1; code <= 6; ++code) {
        auto& body = *people_[static_cast<size_t>(code)];
        body.clearTracks();
        for (const char* name : {code <= 4 ? "Laughing" : "Happy", "Idle", "Idle_EB", "Idle"})
            body.addAnimation(0, name, false);
    }

    // Touches stay off through the farewell, so no handful can be taken between two rounds;
    // setTouchON() is called when the next round begins.
    setTouchEnabled(false);
    sound::effect("THANK YOU .mp3");
    bag_->run(
        pv::sequence(pv::delay(2s),
                     pv::spawn(pv::moveTo(0.5s, design(158, 450)), pv::scaleTo(0.5s, 0.5f * RatioX(), 0.5f * RatioY())),
                     pv::delay(2.1s), pv::moveTo(2.4s, design(1258, 450))));
    bubble_->run(pv::sequence(pv::delay(0.18s), pv::scaleTo(0.5s, 0)));
    after(4.6s, &phase7_candyView2::characterGo);
    after(5.0s, &phase7_candyView2::setzorder);
    after(7.3s, &phase7_candyView2::nextCharacterArrive);
}

// Puts the bag on the customers' layer, behind the table and jars at 3, while it is carried out.
// The next round sets it back to 10.
void phase7_candyView2::setzorder() { bag_->setZ(2); }

// Stops the idle loop first so that it adds no steps to the walk. All six leave together, as they
// came, and the cart rolls out beside them.
void phase7_candyView2::characterGo() {
    customersIdle_.stop();
    for (int code = 1; code <= 6; ++code) {
        const auto& shopper = kShoppers[static_cast<size_t>(code)];
        auto& body = *people_[static_cast<size_t>(code)];
        body.run(pv::sequence(pv::delay(0.1s), pv::moveTo(shopper.outSeconds, design(shopper.out))));
        body.clearTracks();
        queueWalk(body, personOf(code), {1, 2, 2, 3});
    }
    for (auto* part : {trolleyBack_.get(), trolleyFront_.get()})
        part->run(pv::sequence(pv::delay(0.1s), pv::moveTo(2.4s, design(1758, 390))));
    after(0.1s, &phase7_candyView2::trollySOund);
    after(2.3s, &phase7_candyView2::stopTrollySound);
}

// Runs when everything has left the screen, so the jumps back to the start positions are not seen.
// index_ counts customers from 0, and reaching 3 means that all have been served.
void phase7_candyView2::nextCharacterArrive() {
    for (int code = 1; code <= 6; ++code) people_[static_cast<size_t>(code)]->setVisible(false);
    ++index_;
    setTouchON();
    if (index_ >= 3) {
        burst_->ShowParticle(true, design(512, 384), 0.1f);
        sound::effect("particle 2.mp3");
        after(2.0s, &phase7_candyView2::replaceScene);
        return;
    }
    people_[static_cast<size_t>(customers_[static_cast<size_t>(index_)])]->setVisible(true);
    held_ = 0;
    delivered_ = 0;
    // The -1 entries match no kind; randomgenerate() replaces them below, before the hint or a
    // touch can read the wish.
    wish_ = {-1, -1, -1};
    kindDelivered_ = {};
    wishMet_ = {};
    touchLock.release();

    bubble_->run(pv::sequence(pv::delay(3.5s), pv::scaleTo(0.5s, RatioX(), RatioY())));
    randomgenerate();
    for (auto& tick : ticks_) tick->setScale(0);

    // A drop may have been left unfinished, so it is stopped before the sprites go back above
    // their slots, ready to fall again.
    for (size_t i = 0; i < bagCandies_.size(); ++i) {
        bagCandies_[i]->stopAllActions();
        bagCandies_[i]->setVisible(false);
        bagCandies_[i]->setPosition(kBagSlots[i] + pv::Vec2{0, kBagDrop});
    }
    // Undoes what the farewell did to the bag: its place, its half size and its lower layer.
    bag_->stopAllActions();
    bag_->setPosition(design(kBagOut));
    bag_->setScale(RatioX(), RatioY());
    bag_->setZ(10);
    bag_->run(pv::moveTo(0.3s, design(kBagIn)));
    run(SoundCueAction::create("BOX ENTRY EFFECT.mp3", 0.34f));
    // Delivered handfuls stayed hidden through the last round, so the jars are filled again here.
    for (int candy = 1; candy <= treats::kLastCandy; ++candy) jarCandies_[static_cast<size_t>(candy)]->setVisible(true);

    walkIn(false);
    for (auto* part : {trolleyBack_.get(), trolleyFront_.get()}) {
        part->stopAllActions();
        part->setPosition(design(kTrolleyOut));
        part->run(pv::moveTo(3s, design(kTrolleyIn)));
    }
    // Clears what is still queued, including the steps walkIn() has just added, and queues the
    // walk once more so that it plays from its first step. The times below are the same as in
    // build().
    stopIdleLoops();
    for (int code = 1; code <= 6; ++code) {
        people_[static_cast<size_t>(code)]->clearTracks();
        queueWalk(*people_[static_cast<size_t>(code)], personOf(code), {1, 2, 2, 3});
    }
    baby_->clearTracks();
    for (int i = 0; i < 3; ++i) baby_->addAnimation(0, "happy", false);
    after(0.2s, &phase7_candyView2::trollySOund);
    after(3.0s, &phase7_candyView2::stopTrollySound);
    customersIdle_.start(3.1s);
    babyIdle_.start(3.3s);
}

void phase7_candyView2::touchEnded(pv::Vec2 p) {
    touchPoint_ = p;
    pv::logf("touch ended %.0f %.0f", static_cast<double>(p.x), static_cast<double>(p.y));
    hint_->HideRoundHint();
    if (auto* panel = this->panel()) panel->ShowPanel();
    // Picking a handful cancelled the hint; it comes back only until the first wish of the round
    // is met.
    if (!wishMet_[0] && !wishMet_[1] && !wishMet_[2]) every(2.0s, &phase7_candyView2::onewayhint);
    // After a delivery held_ is already 0, so only a handful that missed the ring goes back into
    // its jar.
    if (held_ <= 0) return;
    held_pictures_[static_cast<size_t>(held_)]->setVisible(false);
    showJarCandies(held_, true);
    held_ = 0;
}

// The sound loops until it is stopped, so its handle is kept for stopTrollySound(). Each start is
// paired with a timed stop as the cart comes to rest or leaves.
void phase7_candyView2::trollySOund() { trolleySound_ = loopEffect("Trolly New.mp3"); }

void phase7_candyView2::stopTrollySound() { sound::stop(trolleySound_); }

void phase7_candyView2::replaceScene() { pv::replaceScene(scannerScene(), pv::roundFade(1.0s)); }
