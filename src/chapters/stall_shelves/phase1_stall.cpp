/*
 * Runs a stall scene in three stages: rotten goods are dragged into a bin, fresh ones from a
 * trolley fill the gaps, and then a mother's listed goods are dragged into her baby cart. Touches
 * do the work: touchBegan takes a thing into the hand, touchMoved carries it and hands a good drop
 * to one of the accept methods, and touchEnded puts back whatever is still held. heldKind_ and
 * heldIndex_ say what is in the hand, and an accept method clears heldIndex_ so the same finger
 * does nothing more. actionCounter_ counts the drops of the first two stages, and stageChangeTest
 * uses it to start the timed passages between them. Nearly everything stands on stallLayer_, which
 * slides under the screen, so points are converted between scene, stall and trolley coordinates.
 */
#include "chapters/stall_shelves/phase1_stall.h"

#include "app/navigation.h"
#include "chapters/stall_shelves/cart_baby.h"
#include "platform/actions/actions.h"
#include "platform/base/log.h"
#include "platform/scene/director.h"
#include "shell/hint_animation.h"
#include "shell/particle_setup.h"
#include "shell/scene_actions.h"
#include "shell/setting_panel.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace std::chrono_literals;

// The stall's hint overlay and burst, for as long as the stall is on show.
pv::Weak<HintAnimation> Hint_phase1;
pv::Weak<ParticleSetup> partical_pase1;

namespace {

// Where things stand, in the stall layer's design units.
constexpr pv::Vec2 kBinOff{-404, 136}, kBinIn{404, 136};
constexpr pv::Vec2 kBinHint{400, 272}, kBinRing{412, 266}, kBinSparkle{399, 176};
constexpr pv::Vec2 kBinFlyUp{414, 432}, kBinInside{414, 137};
constexpr pv::Vec2 kTrolleyHint{561, 173}, kTrolleyIn{510, 123}, kTrolleyOff{-510, 123};
constexpr pv::Vec2 kCartSparkle{417, 208}, kCartIn{426, 94};
constexpr pv::Vec2 kShopkeeperIn{70, 98};
constexpr pv::Vec2 kMotherIn{60, 30};
constexpr float kScrollStep = 256;
constexpr int kLastScrollStep = 4;
// Also works as a switch: tapArrows counts an arrow only at opacity 255, so a dimmed arrow takes
// no taps.
constexpr uint8_t kDimmed = 150;

constexpr std::array<const char*, 10> kShopkeeperIdle{"Idle_EB", "Idle",    "Suggest", "Idle_EB", "Idle",
                                                      "Idle",    "Idle_EB", "Suggest", "Idel",    "Idle"};
constexpr std::array<const char*, 2> kPraiseRotten{"THAT'S RIGHT .mp3", "GOOD JOB .mp3"};
constexpr std::array<const char*, 3> kPraiseFresh{"CORRECT .mp3", "WELL DONE .mp3", "SO NICE .mp3"};
constexpr std::array<const char*, 5> kPraisePick{"WOW GOT IT .mp3", "PERFECT .mp3", "HEY IT'S SO FRESH .mp3",
                                                 "LOVE THIS 1.mp3", "THAT'S MY FAVORITE .mp3"};
constexpr std::array<const char*, 4> kCustomerAsks{
    "I NEED SOME FRESH VEGETABLES AND FRUITS .mp3", "I NEED SOME FRESH VEGETABLES.mp3",
    "I WISH TO HAVE SOME FRESH FRUITS .mp3", "TIME TO BUY SOME FRESH FRUITS AND VEGETABLES .mp3"};
constexpr std::array<const char*, 3> kBabySounds{"BOY 1.mp3", "BOY 2.mp3", "BOY 3.mp3"};

// Joins the whole list to itself in order, so two names taken 3 times give six entries; 0 times
// gives an empty list.
template <class Names> std::vector<std::string> repeated(const Names& names, int times) {
    std::vector<std::string> out;
    for (int t = 0; t < times; ++t) out.insert(out.end(), names.begin(), names.end());
    return out;
}

// The stall's items, the rotten look of the page-1 kinds, and the kinds on the list board.
constexpr NameFormat kItemPicture{"Stall1_Fresh_Food%d.png", {1, stall::kItems}};
constexpr NameFormat kRottenPicture{"Stall1_Bad_food%d.png", {1, stall::kPageOneKinds}};
constexpr NameFormat kListPicture{"Phase_1_Penal_food%d.png", {1, stall::kKinds}};

pv::Ref<pv::SkeletonNode> addCharacter(pv::Node& parent, const std::string& name, pv::Vec2 at, float sx, float sy) {
    auto body = pv::SkeletonNode::create(name + ".json", name + ".atlas", 1);
    body->setTimeScale(1);
    body->setScale(sx, sy);
    body->setPosition(design(at));
    parent.add(body, 98);
    return body;
}

// A faint copy of `body` upside down in the shiny floor: it shares her origin on the floor and her
// scale, so its feet meet hers wherever she stands; whoever moves her moves it the same way.
pv::Ref<pv::SkeletonNode> addReflection(pv::Node& parent, const std::string& name, const pv::SkeletonNode& body) {
    // The negative y scale turns the copy over about the shared origin. Scale and position are
    // read once here, so body must already have its final scale and starting place.
    auto mirror = pv::SkeletonNode::create(name + ".json", name + ".atlas", 1);
    mirror->setTimeScale(1);
    mirror->setScale(body.scaleX(), -body.scaleY());
    mirror->setPosition(body.position());
    parent.add(mirror, 98);
    return mirror;
}

} // namespace

// These are the picture names that are put together from a number while the scene runs.
std::vector<NameFormat> Phase_1::formedNames() { return {kItemPicture, kRottenPicture, kListPicture}; }

Phase_1::Phase_1()
    : shopkeepers_(*this, "shopkeepers", repeated(kShopkeeperIdle, 1), 8.5s),
      motherIdle_(*this, "mother", repeated(idle_rounds::glancingAdult(), 6), 15s),
      babyIdle_(*this, "baby", cartbaby::idleRound(true), 45s, IdleLoop::Begin::Set) {}

// The order matters: stallLayer_ must exist before the hint overlay and the pictures, and the draw
// must be made before list_, places_ and the build methods that read it. startOpening comes last
// because it moves parts that those methods create.
bool Phase_1::build() {
    runningViewForShare = 11;
    runningView = FlowFreshFood;
    addSettingPanel(static_cast<float>(I5_Width));
    burst_ = addParticleBurst(1000, &partical_pase1);
    // Covers the opening: the shopkeeper sets off at 4.5 s and walks for 3 s, so she stands still
    // at 7.5 s, just before touch returns at 7.6 s.
    SetTouchOffWithDuration(7.6f);
    heldKind_ = kRotten;
    hintStage_ = 1;
    nextRotten_ = 1;

    stallLayer_ = add(pv::Layer::create(), 0);
    // Starts one page to the left, so page 2 is in view until startOpening pans back to 0.
    stallLayer_->setPosition(-1024, 0);
    hint_ = addHintOverlay(*stallLayer_, 1000, &Hint_phase1);

    draw_ = stall::StallDraw::draw();
    list_.emplace(draw_.wanted);
    // The scene's own arrays count from 1, so that index 0 can mean "nothing held", while the
    // draw's lists count from 0; hence the i - 1 here and in the build methods.
    for (int i = 1; i <= stall::kRotten; ++i) {
        places_[static_cast<size_t>(i)] = stall::placeOfRottenKind(draw_.rotten[static_cast<size_t>(i - 1)]);
        emptyPlace_[static_cast<size_t>(i)] = true;
    }
    buildStall();
    buildBin();
    buildCharacters();
    buildTrolley();
    buildList();
    buildBabyCart();
    startOpening();
    return true;
}

// A carried thing is over its drop box when it meets the box, or when the finger under it does:
// a child who puts the finger where the hint points is understood as well.
bool Phase_1::overDropBox(const pv::Node& carried, const pv::Node& dropBox, float carriedAbove) {
    // The finger's box is the carried thing's box moved down by the lift. With a lift of 100, a
    // thing whose box starts at y 300 is also tested as if it started at y 200, and either overlap
    // is enough.
    pv::Rect box = carried.worldBox(), target = dropBox.worldBox();
    pv::Rect finger{{box.origin.x, box.origin.y - carriedAbove}, box.size};
    return box.intersects(target) || finger.intersects(target);
}

// How far above the finger a thing taken there rides while carried: `lift`, but no more than
// lets it show whole under the top of the screen, so that one taken from the top row does not
// leave the screen as the finger takes it. It keeps that height above the finger to the end.
float Phase_1::liftFrom(const pv::Node& thing, pv::Vec2 finger, float lift) const {
    // Worked in the parent's coordinates. If the screen top is at 768 there and the thing is 100
    // high, its centre may rise to 718: a finger at 650 gets a lift of 68 instead of 100, and a
    // finger at 730 gets 0, never a negative lift.
    const pv::Node& parent = *thing.parent();
    float top = parent.toLocal(toWorld(design(0, 768))).y - thing.boundingBox().size.height / 2;
    return std::clamp(top - finger.y, 0.0f, lift);
}

// Goes by way of world coordinates, so the result stays right wherever the stall layer has been
// scrolled to.
pv::Vec2 Phase_1::toStall(pv::Vec2 scenePoint) const {
    return stallLayer_->worldToNode().apply(nodeToWorld().apply(scenePoint));
}
// Gives the point in the trolley's own coordinates, which the fresh items need because they are
// the trolley's children.
pv::Vec2 Phase_1::toTrolley(pv::Vec2 scenePoint) const {
    return trolley_->worldToNode().apply(nodeToWorld().apply(scenePoint));
}

// The build ------------------------------------------------------------------------------------

// Two pages of crates, the items on their home points, the rotten ones on their places.
void Phase_1::buildStall() {
    // The layers of each page are the background at 0, the lower crate part at 1, the goods at 2
    // and the upper crate part at 3, so goods lie inside the crates. Returned goods are set back
    // to 2 for the same reason.
    for (auto [file, x] : {std::pair{"Phase_1_BG_ipad1.png", 512.0f}, std::pair{"Phase_1_BG_ipad2.png", 1536.0f}}) {
        auto page = addPicture(*stallLayer_, file, {x, 384}, 0);
        if (isIphone5) page->setScaleX(RatioX() * 1.4f);
    }
    addPicture(*stallLayer_, "Stall1_down-part.png", {513, 396}, 1);
    auto addItems = [this](int first, int last) {
        for (int n = first; n <= last; ++n) {
            auto sprite =
                addPicture(*stallLayer_, kItemPicture(n), stall::kHomePoints[static_cast<size_t>(n)], 2, Fit::Mean);
            // Kind 0 means the item has no kind to mark, so its tag is left alone.
            if (stall::kindOfItem(n) != 0) sprite->setTag(stall::kindOfItem(n));
            items_[static_cast<size_t>(n)] = sprite;
        }
    };
    addItems(1, 47);
    // Each rotten picture is laid over a shelf item, which is shrunk to nothing rather than
    // removed. That item still supplies the position for hints and returns, and it is the one
    // shown again once the place is refilled.
    for (int i = 1; i <= stall::kRotten; ++i) {
        auto& place = item(places_[static_cast<size_t>(i)]);
        rotten_[static_cast<size_t>(i)] =
            addPicture(*stallLayer_, kRottenPicture(draw_.rotten[static_cast<size_t>(i - 1)]), {0, 0}, 2, Fit::Mean);
        // Copied from the placed item, whose position is already in layer units; passing it
        // through design() again would scale it twice.
        rotten_[static_cast<size_t>(i)]->setPosition(place.position());
        place.setScale(0);
    }
    addPicture(*stallLayer_, "Stall1_up-part.png", {512, 547}, 3);
    addPicture(*stallLayer_, "Stall1_down-part.png", {1444, 396}, 1);
    addItems(48, 96);
    addPicture(*stallLayer_, "Stall1_up-part.png", {1443, 546}, 3);
    for (auto& bee : bees_) {
        bee = addPicture(*stallLayer_, "Phase_1_bee1.png", {513, 396}, 99);
        bee->setScaleX(-bee->scaleX());
    }
}

// The bin waits off the page; its drop box is a hidden copy of the lid behind the room.
void Phase_1::buildBin() {
    // Back at 10 and front at 11 let a thrown item at 10 sink behind the front. The lid is a child
    // of the front, so it slides in and out with it.
    binBack_ = addPicture(*stallLayer_, "Phase_1_Dust_been_back-part.png", kBinOff, 10);
    binFront_ = addPicture(*stallLayer_, "Phase_1_Dust_been_front-part.png", kBinOff, 11);
    binLid_ = addPicture(*binFront_, "Phase_1_Dust_been_top-part.png", {0, 280}, 0, Fit::None);
    // The anchor on the left edge makes the lid swing open like a hinge when acceptRotten rotates
    // it.
    binLid_->setAnchor(0, 0.5f);
    // Hangs on the scene, not on the stall layer, and stands from the start where the lid will be
    // once the bin has slid in, so it needs no moving.
    binDropBox_ = addPicture(*this, "Phase_1_Dust_been_top-part.png", {331, 274}, -100);
    binDropBox_->setAnchor(0, 0.5f);
}

void Phase_1::buildCharacters() {
    float k = 0.65f;
    shopkeeper_ = addCharacter(*stallLayer_, "Shopkeeper_stand", {-130, 98}, k * RatioMean(), k * RatioMean());
    shopkeeperMirror_ = addReflection(*stallLayer_, "Shopkeeper_stand_1", *shopkeeper_);
    Phase_1_Char = 3;
    // She waits left of the page until Penal_open has Character_Woking bring her in.
    mother_ = addCharacter(*stallLayer_, "Mom_1", {-426, 30}, RatioMean(), RatioMean());
    reflection_ = addReflection(*stallLayer_, "Mom_1_Ref", *mother_);
    // Body and mirror join the same idle round; elsewhere too both get the same moves and
    // animations, or the reflection would part from its owner.
    shopkeepers_.add(shopkeeper_);
    shopkeepers_.add(shopkeeperMirror_);
    motherIdle_.add(mother_);
    motherIdle_.add(reflection_);
}

// In the trolley's own unscaled coordinates. Used for the first heap and again by touchEnded, so a
// returned item may land at another x than it had before.
pv::Vec2 Phase_1::replacementSpot() { return {static_cast<float>(chance::number(101, 122)), 110}; }

// The shopkeeper's trolley with the five fresh items, waiting off the page.
void Phase_1::buildTrolley() {
    trolley_ = addPicture(*stallLayer_, "Phase_1_Cart_sadow-final.png", {-510, 153}, 99);
    for (pv::Vec2 at : {pv::Vec2{250, 74}, pv::Vec2{93, 62}, pv::Vec2{44, 110}, pv::Vec2{194, 110}}) {
        auto tyre = addPicture(*trolley_, "Phase_1_Cart_tyre.png", at, 11, Fit::None);
        tyre->run(pv::forever(pv::rotateTo(3s, 720)));
    }
    addPicture(*trolley_, "Phase_1_Cart_back-part.png", {164, 154}, 11, Fit::None);
    // They lie in a heap, and a finger takes the lowest-numbered one under it: added last to
    // first, that is the one on top, the one the child sees under the finger.
    for (int i = stall::kRotten; i >= 1; --i)
        replacements_[static_cast<size_t>(i)] =
            addPicture(*trolley_, kItemPicture(places_[static_cast<size_t>(i)]), replacementSpot(), 13, Fit::None);
    // Drawn at 14, over the goods at 13, so they seem to lie inside the trolley.
    addPicture(*trolley_, "Phase_1_Cart_front-part.png", {150, 163}, 14, Fit::None);
}

// The mother's list below the screen, with its pictures and ticks, and the two arrows.
void Phase_1::buildList() {
    // Everything here is shifted right by the same width, so panel, bubbles, pictures and ticks
    // stay in line. Penal_open later raises them without touching their x.
    auto w = static_cast<float>(I5_Width);
    listPanel_ = addPicture(*stallLayer_, "Phase_1_down-panel.png", {513 + w, -110}, 99);
    constexpr std::array<float, 5> kTickX{205, 380, 550, 715, 885};
    for (int k = 1; k <= stall::kWanted; ++k) {
        auto i = static_cast<size_t>(k);
        FoodKind kind = draw_.wanted[i - 1];
        bubbles_[i] = addPicture(*stallLayer_, "Phase_1_bubble.png", {170.0f * k + w, -112}, 99);
        listPictures_[i] = addPicture(*stallLayer_, kListPicture(kind), {170.0f * k + w, -112}, 99, Fit::Design, 0.8f);
        listPictures_[i]->setTag(kind);
        pv::logf("Random_Numbers[%d] : %d", k, kind);
        ticks_[i] = addPicture(*stallLayer_, "Phase_1_correct.png", {kTickX[i - 1] + w, -100}, 99);
        // Present but invisible until acceptPick scales up the tick of the wanted kind.
        ticks_[i]->setScale(0);
    }
    rightArrow_ = addPicture(*stallLayer_, "cart-play-R.png", {930 + w, 235}, 99);
    leftArrow_ = addPicture(*stallLayer_, "cart-play-L.png", {95 + w, 235}, 99);
    // At scale 0 the arrows have no area to tap, so they come into play only when Penal_open lets
    // them grow. The left one starts dimmed because the scroll is at its first step.
    rightArrow_->setScale(0);
    leftArrow_->setScale(0);
    leftArrow_->setOpacity(kDimmed);
}

void Phase_1::buildBabyCart() {
    babyCart_ = addPicture(*stallLayer_, "Phase1_Baby_Cahrt_sadow.png", {-226, 144}, 12);
    // The drop box for picks is drawn behind everything and has no size until Penal_open scales it
    // up. It lies on the stall layer, so scroll has to move it along with the cart.
    cartDropBox_ = addPicture(*stallLayer_, "Phase1_Baby_Cahrt_sadow.png", {434, 255}, -1200);
    cartDropBox_->setScale(0);
    addPicture(*babyCart_, "Phase1_Baby_Cahrt_back-part.png", {89, 209}, 12, Fit::None);
    baby_ = pv::SkeletonNode::create("Baby.json", "Baby.atlas", 1);
    baby_->setTimeScale(1);
    baby_->setScale(0.35f);
    // Plain cart coordinates without design(), since the cart's own scale already applies to its
    // children.
    baby_->setPosition(100, 170);
    babyCart_->add(baby_, 12);
    for (int i = 0; i < 4; ++i) baby_->addAnimation(0, "happy", false);
    babyIdle_.add(baby_);
    addPicture(*babyCart_, "Phase1_Baby_Cahrt_front-part.png", {93, 212}, 14, Fit::None);
    struct Tyre {
        pv::Vec2 at;
        int z = 0;
    };
    // The first pair lies at 15, in front of the cart's front part at 14, and the second pair at
    // 11, behind the baby at 12.
    constexpr std::array<Tyre, 4> kTyres{{{{217, 99}, 15}, {{45, 105}, 15}, {{232, 71}, 11}, {{62, 67}, 11}}};
    for (size_t t = 0; t < kTyres.size(); ++t) {
        cartTyres_[t] = addPicture(*babyCart_, "Phase1_Baby_Cahrt_tyre.png", kTyres[t].at, kTyres[t].z, Fit::None);
        cartTyres_[t]->run(pv::forever(pv::rotateTo(3s, 720)));
    }
}

// The view pans from page 2 to page 1, the shopkeeper walks in, and the bin slides in.
void Phase_1::startOpening() {
    // Timeline in seconds: bees at 0.5, pan from 1 to 4, shopkeeper at 4.5, bin from 5 to 5.5.
    after(0.5s, &Phase_1::Bees_Animation);
    stallLayer_->run(pv::sequence(pv::delay(1s), pv::moveTo(3s, {0, 0})));
    after(4.5s, &Phase_1::Character_Woking);
    // Dividing y by RatioY undoes the scaling that design() applies again, so each part slides
    // sideways at its own height.
    for (auto* part : {binBack_.get(), binFront_.get()})
        part->run(pv::sequence(pv::delay(5s), pv::moveTo(0.5s, design(kBinIn.x, part->y() / RatioY()))));
}

// Shared by the stages ---------------------------------------------------------------------------

void Phase_1::Hint_Animation() {
    auto show = [this](pv::Vec2 from, pv::Vec2 to, float delay) {
        hint_->OneWayHintAnimation(delay, from.x, from.y, to.x, to.y, 1000, 1);
    };
    // Stage 1 points from the next rotten item to the bin, and stage 2 from the trolley to the
    // first place still empty. Stage 3 points from the first item of a kind still wanted to the
    // cart. If no place is empty or the list gives kind 0, nothing is shown.
    if (hintStage_ == 1) {
        show(rotten_[static_cast<size_t>(nextRotten_)]->position(), design(kBinHint), 0.5f);
    } else if (hintStage_ == 2) {
        for (int i = 1; i <= stall::kRotten; ++i)
            if (emptyPlace_[static_cast<size_t>(i)]) {
                show(design(kTrolleyHint), item(places_[static_cast<size_t>(i)]).position(), 0.5f);
                return;
            }
    } else if (FoodKind k = list_->nextHintKind(); k != 0) {
        show(item(stall::groupOfKind(k).first).position(), design(cartHintX_, 212), 3.0f);
    }
}

void Phase_1::Appriton_Sound() {
    // Works after the drop because the accept methods clear heldIndex_ but leave heldKind_ as it
    // was.
    if (heldKind_ == kRotten)
        praise(kPraiseRotten, 5s);
    else if (heldKind_ == kReplacement)
        praise(kPraiseFresh, 5s);
    else
        praise(kPraisePick, 5s);
}

void Phase_1::Wrong_Appriton_Sound() {
    static constexpr std::array<const char*, 2> kRefusals{"NO I DON'T NEED THIS .mp3", "AW NOT MY STUFF.mp3"};
    praise(kRefusals, 5s);
}

// The sparkle belongs to the drop that earned it: it never touches what the finger holds now.
void Phase_1::Tool_Partical(int stage, pv::Vec2 placePoint) {
    // The sparkle is added to the scene, so placePoint must be a scene point. It is read for stage
    // 2 alone; bin and cart have fixed points, and the cart's holds after scrolling because scroll
    // keeps the cart still on the screen.
    addPutSparkle(*this,
                  stage == 1   ? design(kBinSparkle)
                  : stage == 2 ? placePoint
                               : design(kCartSparkle),
                  Fit::Design, 10000);
}

void Phase_1::Character_Woking() {
    // heldKind_ decides who walks: Penal_open sets it to kStallItem before it schedules this call,
    // and until then the shopkeeper is the one who comes in.
    if (heldKind_ == kStallItem) {
        // The mother pushes the baby cart in.
        after(2.0s, &Phase_1::Customer_Rendom_Sound);
        for (auto* body : {mother_.get(), reflection_.get()}) {
            body->run(pv::moveTo(1.5s, design(kMotherIn)));
            body->setAnimation(0, "Walk_Step_1_Withboy", false);
            for (const char* step : {"Walk_Step_2_Withboy", "Walk_Step_2_Withboy_Eb", "Walk_Step_3_Withboy"})
                body->addAnimation(0, step, false);
        }
        // The idle round waits 3 s because setAnimation starts the walk at once and three more
        // steps are queued behind it.
        motherIdle_.start(3s);
        return;
    }
    // With no drop accepted yet this is the opening; otherwise it is her return with the trolley,
    // and touch stays off for the 3 s she walks.
    if (lastSuccess_ == 0) {
        stageVoice_ = sound::effect("REMOVE ALL THE ROTTEN ONCE.mp3");
    } else {
        sound::effect("trolly drag.mp3");
        sound::effect("ARRANGE THE FRESH ONCE .mp3");
        SetTouchOffWithDuration(3.0f);
    }
    after(2.5s, &Phase_1::Hint_Animation);
    for (auto* body : {shopkeeper_.get(), shopkeeperMirror_.get()}) {
        body->run(pv::moveTo(3s, design(kShopkeeperIn)));
        body->setAnimation(0, "Walk_step_1", false);
        for (const char* step : {"Walk_step_2", "Walk_step_2", "Walk_step_3"}) body->addAnimation(0, step, false);
    }
    shopkeepers_.start(3s);
}

void Phase_1::Character_effect() {
    // Two of the drawn values give "Right" and the others "Thumb". One draw serves both bodies, so
    // the reflection makes the same gesture.
    int draw = chance::number(6, 0);
    const char* reaction = draw == 3 || draw == 5 ? "Right" : "Thumb";
    for (auto* body : {shopkeeper_.get(), shopkeeperMirror_.get()}) body->addAnimation(0, reaction, false);
    shopkeepers_.start(1.5s);
}

// A right drop: the shopkeepers look down, then react, then idle again.
void Phase_1::startShopkeeperReaction() {
    // A drop that comes while the idle round is stopped gets no reaction of its own. Otherwise the
    // round is stopped first, so that it cannot put an idle pose over "Down".
    if (!shopkeepers_.running()) return;
    shopkeepers_.stop();
    for (auto* body : {shopkeeper_.get(), shopkeeperMirror_.get()}) body->setAnimation(0, "Down", false);
    after(0.5s, &Phase_1::Character_effect);
}

void Phase_1::Bees_Animation() {
    // 0 means no loop is playing. This method calls itself again and again, and without the test
    // each round would add another loop.
    if (beeSound_ == 0) beeSound_ = loopEffect("HONEY BEE.mp3");
    std::array<pv::Vec2, 2> targets;
    for (auto& t : targets)
        t = {static_cast<float>(chance::number(1301, -100)), static_cast<float>(chance::number(901, 100))};
    for (size_t b = 0; b < bees_.size(); ++b) {
        auto& bee = *bees_[b];
        // The first bee to arrive starts the next round for both. Dropping the old actions also
        // drops the other bee's pending call, so rounds do not pile up.
        bee.stopAllActions();
        bee.run(pv::forever(pv::animate({"Phase_1_bee2.png", "Phase_1_bee1.png"}, 0.2s, 1)));
        bee.run(pv::sequence(pv::moveTo(10s, targets[b]), pv::call(this, &Phase_1::Bees_Animation)));
    }
}

// Stages 1 and 2 ---------------------------------------------------------------------------------

void Phase_1::touchBegan(pv::Vec2 p) {
    // Something still in the hand (its finger went while touch was off) is let go first, so
    // that it goes back where it belongs and stays pickable.
    if (heldIndex_ != 0) touchEnded(p);
    // Rotten and shelf items are tested in stall coordinates, the fresh ones in trolley
    // coordinates.
    pv::Vec2 s = toStall(p), t = toTrolley(p);
    for (int i = 1; i <= stall::kRotten; ++i) {
        auto& bad = *rotten_[static_cast<size_t>(i)];
        // Opacity doubles as a mark: an accepted item is set to 250, which looks almost the same
        // but no longer passes the test for 255. There is no return here, so where two rotten
        // items overlap the higher-numbered one ends up held.
        if (bad.boundingBox().contains(s) && bad.opacity() == 255) {
            panel()->HidePanel();
            cancel(&Phase_1::Hint_Animation);
            hint_->RoundHint(design(kBinRing), 0);
            sound::effect("Tap button.mp3");
            heldIndex_ = i;
            lift_ = liftFrom(bad, s, 100 * RatioY() + static_cast<float>(I5_Width) / 2);
            hint_->HideHint();
            heldKind_ = kRotten;
            hintStage_ = 1;
        }
        auto& fresh = *replacements_[static_cast<size_t>(i)];
        if (fresh.boundingBox().contains(t) && fresh.opacity() == 255) {
            panel()->HidePanel();
            // Lifts it over the trolley's front part at 14 while it is carried.
            fresh.setZ(100);
            cancel(&Phase_1::Hint_Animation);
            sound::effect("put sound.mp3");
            heldIndex_ = i;
            lift_ = liftFrom(fresh, t, 100 + static_cast<float>(I5_Width));
            hint_->HideHint();
            heldKind_ = kReplacement;
            hintStage_ = 2;
            return;
        }
    }
    // An arrow tap comes first and uses up the touch. The shelves are open to the finger only in
    // stage 3, once Penal_open has set heldKind_, and not after the last pick.
    if (tapArrows(s) || heldKind_ != kStallItem || finished_) return;
    // The loop runs to the end, so of several items under the finger the last one that the list
    // allows is held.
    for (int j = 1; j <= stall::kItems; ++j) {
        if (!item(j).boundingBox().contains(s) || !list_->canPickUp(j)) continue;
        panel()->HidePanel();
        cancel(&Phase_1::Hint_Animation);
        sound::stop(customerVoice_);
        sound::effect("put sound.mp3");
        heldIndex_ = j;
        lift_ = liftFrom(item(j), s, 100 * RatioY() + static_cast<float>(I5_Width));
        hint_->HideHint();
        hint_->RoundHint(design(cartRingX_, 253), 0);
        hintStage_ = 3;
    }
}

void Phase_1::touchMoved(pv::Vec2 p) {
    // With heldIndex_ at 0 no branch below applies; an accept method sets it to 0, so the rest of
    // the same drag moves nothing.
    pv::Vec2 s = toStall(p), t = toTrolley(p);
    int i = heldIndex_;
    if (i >= 1 && i <= stall::kRotten && heldKind_ == kRotten) {
        auto& bad = *rotten_[static_cast<size_t>(i)];
        bad.setZ(100);
        bad.setPosition(s + pv::Vec2{0, lift_});
        if (overDropBox(bad, *binDropBox_, lift_)) acceptRotten(i);
    } else if (i >= 1 && i <= stall::kRotten && heldKind_ == kReplacement) {
        // The fruit moves in trolley coordinates (t), but the place is tested in stall coordinates
        // (s). At ratio 1 a finger at (300, 200) reaches places with x from 240 to 360 and y from
        // 150 to 350, so the area extends further upward, where the fruit rides.
        auto& fresh = *replacements_[static_cast<size_t>(i)];
        fresh.setPosition(t + pv::Vec2{0, lift_});
        // The place takes it when it lies around the finger or the fruit above it.
        pv::Rect around{{s.x - 60 * RatioX(), s.y - 50 * RatioY()}, {120 * RatioX(), 200 * RatioY()}};
        if (around.contains(item(places_[static_cast<size_t>(i)]).position())) acceptReplacement(i);
    } else if (i >= 1 && heldKind_ == kStallItem) {
        auto& food = item(i);
        food.setZ(100);
        food.setPosition(s + pv::Vec2{0, lift_});
        // An item over the cart that the list does not take simply stays in the hand, and
        // touchEnded sends it back to the shelf.
        if (overDropBox(food, *cartDropBox_, lift_) && list_->cartTakes(i)) acceptPick(i);
    }
    // Runs after the accept methods, so the drop that completes a stage changes it within the same
    // move.
    stageChangeTest();
    if (list_->done() && !finished_) finish();
}

void Phase_1::acceptRotten(int i) {
    panel()->ShowPanel();
    SetTouchOffWithDuration(1.0f);
    lastSuccess_ = 1;
    done_[static_cast<size_t>(i)] = true;
    ++actionCounter_;
    auto& bad = *rotten_[static_cast<size_t>(i)];
    // Under the bin's front at 11, so the item vanishes behind it as it falls. The opacity of 250
    // keeps touchBegan from taking it again.
    bad.setZ(10);
    bad.setOpacity(250);
    // The lid may still be closing from the drop before; without the stop that rotation would pull
    // it shut again.
    binLid_->stopAllActions();
    Appriton_Sound();
    sound::stop(binSound_);
    binSound_ = sound::effect("bin open.mp3");
    binLid_->setRotation(-60);
    heldIndex_ = 0;
    hint_->HideRoundHint();
    // Cancel and schedule go together, so that one hint is pending, counted from the latest drop.
    cancel(&Phase_1::Hint_Animation);
    after(5s, &Phase_1::Hint_Animation);
    // Up in 0.5 s, a rest of 0.3 s, down in 0.5 s, then gone at 1.3 s. The lid turns back from 1.0
    // to 1.5 s, and Bin_Close sounds as it shuts.
    bad.run(pv::sequence(pv::spawn(pv::rotateTo(0.5s, 1440), pv::moveTo(0.5s, design(kBinFlyUp))), pv::delay(0.3s),
                         pv::spawn(pv::rotateTo(0.5s, 1440), pv::moveTo(0.5s, design(kBinInside)),
                                   pv::scaleTo(0.5s, 0.5f * RatioX(), 0.5f * RatioY())),
                         pv::scaleTo(0, 0)));
    binLid_->run(pv::sequence(pv::delay(1.0s), pv::rotateTo(0.5s, 0)));
    startShopkeeperReaction();
    after(1.0s, "sparkle", [this] { Tool_Partical(1, {}); });
    after(1.5s, &Phase_1::Bin_Close);
    after(0.8s, "drop sound", [] { sound::effect("put sound.mp3"); });
    // Finds the lowest number not yet thrown away: with 1 and 3 done it gives 2. When all are done
    // it falls back to 1, so that Hint_Animation never uses index 0.
    nextRotten_ = 0;
    for (int k = 1; k <= stall::kRotten && nextRotten_ == 0; ++k)
        if (!done_[static_cast<size_t>(k)]) nextRotten_ = k;
    if (nextRotten_ == 0) nextRotten_ = 1;
}

void Phase_1::acceptReplacement(int i) {
    panel()->ShowPanel();
    emptyPlace_[static_cast<size_t>(i)] = false;
    lastSuccess_ = 2;
    Appriton_Sound();
    ++actionCounter_;
    auto& fresh = *replacements_[static_cast<size_t>(i)];
    auto& place = item(places_[static_cast<size_t>(i)]);
    // Marks the fresh item as used, so touchBegan passes over it from now on.
    fresh.setOpacity(250);
    // The target goes from the stall layer to the scene and then into the trolley, where the fruit
    // lives. After 0.5 s the fruit hides and the shelf's own item shows at the same spot, so the
    // two change places unnoticed.
    fresh.run(
        pv::sequence(pv::moveTo(0.5s, toTrolley(stallLayer_->nodeToParent().apply(place.position()))), pv::hide()));
    place.run(pv::sequence(pv::delay(0.5s), pv::show()));
    cancel(&Phase_1::Hint_Animation);
    after(5s, &Phase_1::Hint_Animation);
    startShopkeeperReaction();
    // Turned into a scene point here, as Tool_Partical expects, and copied into the callback.
    pv::Vec2 sparkleAt = stallLayer_->nodeToParent().apply(place.position());
    after(0.5s, "sparkle", [this, sparkleAt] { Tool_Partical(2, sparkleAt); });
    heldIndex_ = 0;
}

void Phase_1::stageChangeTest() {
    // Each stage has five drops, and the added step makes each change happen once: five throws
    // reach 5, which becomes 6; five refills reach 11, which becomes 12. trolly_Anter tells the
    // passages apart by 6 and 12, so nothing else may change the counter.
    if (actionCounter_ == 5) {
        panel()->ShowPanel();
        actionCounter_ = 6;
        for (auto& bee : bees_) {
            // The next round is called from the end of a bee's flight, so stopping the actions
            // ends the bees for good.
            bee->stopAllActions();
            bee->setPosition(kParked);
        }
        hintStage_ = 2;
        shopkeepers_.stop();
        // A reaction still waiting would add its gesture to the cheer and start the idle round
        // again.
        cancel(&Phase_1::Character_effect);
        nextRotten_ = 1;
        for (auto* body : {shopkeeper_.get(), shopkeeperMirror_.get()}) {
            body->setAnimation(0, "Last_happy", false);
            body->addAnimation(0, "Last_happy", false);
        }
        sound::stopAll();
        // stopAll has ended the bee loop too, so its handle is reset to "not playing".
        beeSound_ = 0;
        after(0.7s, "cheer 1", [] { sound::effect("GIRL FIRST JUMP.mp3"); });
        after(2.0s, "cheer 2", [] { sound::effect("GIRL FIRST JUMP.mp3"); });
        // Leaves room for the two cheers at 0.7 and 2.0 s before anything moves.
        after(2.8s, &Phase_1::trolly_Anter);
        cancel(&Phase_1::Hint_Animation);
    } else if (actionCounter_ == 11) {
        panel()->ShowPanel();
        actionCounter_ = 12;
        shopkeepers_.stop();
        cancel(&Phase_1::Character_effect);
        for (auto* body : {shopkeeper_.get(), shopkeeperMirror_.get()}) {
            body->setAnimation(0, "Last_happy", false);
            body->addAnimation(0, "Last_happy", false);
        }
        after(0.7s, "cheer 1", [] { sound::effect("GIRL FIRST JUMP.mp3"); });
        after(2.0s, "cheer 2", [] { sound::effect("GIRL FIRST JUMP.mp3"); });
        after(2.8s, &Phase_1::trolly_Anter);
        cancel(&Phase_1::Hint_Animation);
    }
}

// Between the stages: the bin goes and the trolley comes, or the trolley goes and the list comes.
void Phase_1::trolly_Anter() {
    if (actionCounter_ == 6) {
        sound::effect("TIME TO PICK SOME FRESH ONCE .mp3");
        // Takes a new x and keeps each body's own y, so she and her reflection leave along the
        // same floor line.
        for (auto* body : {shopkeeper_.get(), shopkeeperMirror_.get()})
            body->run(pv::moveTo(0.5s, {design(-190, 0).x, body->y()}));
        for (auto* part : {binBack_.get(), binFront_.get()})
            part->run(pv::moveTo(0.5s, {design(kBinOff).x, part->y()}));
        burst_->ShowParticle(false, design(512, 384), 1.0f);
        trolley_->run(pv::sequence(pv::delay(1.0s), pv::moveTo(1.0s, design(kTrolleyIn))));
        after(1.5s, &Phase_1::Character_Woking);
        // The shelf items get their size back but stay invisible; acceptReplacement then needs
        // only to show them. Left at scale 0, they would not appear.
        for (int i = 1; i <= stall::kRotten; ++i) {
            auto& place = item(places_[static_cast<size_t>(i)]);
            fitScale(place, Fit::Design);
            place.setVisible(false);
        }
    } else if (actionCounter_ == 12) {
        sound::effect("trolly drag.mp3");
        trolley_->run(pv::moveTo(0.5s, design(kTrolleyOff)));
        for (auto* body : {shopkeeper_.get(), shopkeeperMirror_.get()})
            body->run(pv::moveTo(0.5s, {design(-190, 0).x, body->y()}));
        // The trolley and the shopkeeper are gone after 0.5 s; the list follows at 3 s.
        after(3.0s, &Phase_1::Penal_open);
    }
}

void Phase_1::Bin_Close() {
    sound::stop(binSound_);
    binSound_ = sound::effect("bin close.mp3");
}

void Phase_1::trolly_Sound() { run(SoundCueAction::create("trolly drag.mp3", 1.5f)); }

void Phase_1::touchEnded(pv::Vec2 p) {
    // An index of 0 means nothing is held or the drop was already accepted, and then nothing is
    // sent back. The point p goes only into the log, so touchBegan can call this with the new
    // finger's position.
    int i = heldIndex_;
    if (i >= 1 && i <= stall::kRotten && heldKind_ == kRotten) {
        panel()->ShowPanel();
        sound::effect("FRUIT BACK IN.mp3");
        hint_->HideRoundHint();
        auto& bad = *rotten_[static_cast<size_t>(i)];
        bad.setPosition(item(places_[static_cast<size_t>(i)]).position());
        bad.setZ(2);
        // Before the first good drop of the game the hint comes back at once; after that a miss
        // brings it back in 5 s. The other two branches do the same for their own stage, using the
        // last success of the stage before.
        if (lastSuccess_ == 0) {
            Hint_Animation();
        } else {
            cancel(&Phase_1::Hint_Animation);
            after(5s, &Phase_1::Hint_Animation);
        }
    } else if (i >= 1 && i <= stall::kRotten && heldKind_ == kReplacement) {
        panel()->ShowPanel();
        sound::effect("FRUIT BACK IN.mp3");
        auto& fresh = *replacements_[static_cast<size_t>(i)];
        // Between the trolley's back at 11 and front at 14, so it lies inside again.
        fresh.setZ(12);
        fresh.setPosition(replacementSpot());
        cancel(&Phase_1::Hint_Animation);
        after(lastSuccess_ == 1 ? 0.0f : 5.0f, &Phase_1::Hint_Animation);
    } else if (i >= 1 && heldKind_ == kStallItem) {
        cancel(&Phase_1::Hint_Animation);
        after(lastSuccess_ == 2 ? 0.0f : 5.0f, &Phase_1::Hint_Animation);
        panel()->ShowPanel();
        sound::effect("FRUIT BACK IN.mp3");
        hint_->HideRoundHint();
        item(i).setZ(2);
        item(i).setPosition(design(stall::kHomePoints[static_cast<size_t>(i)]));
        // The refusal is for goods that are not on the list; a listed item that missed the cart
        // goes back without it.
        if (!list_->listed(i)) Wrong_Appriton_Sound();
    }
    heldIndex_ = 0;
    // An arrow pressed in scroll was shrunk to 0.9; lifting the finger during the slide gives it
    // its full size again.
    if (arrowLock_)
        for (auto* arrow : {rightArrow_.get(), leftArrow_.get()}) fitScale(*arrow, Fit::Design);
    pv::logf("stall touch (%.0f, %.0f)", static_cast<double>(p.x), static_cast<double>(p.y));
}

// Stage 3 -----------------------------------------------------------------------------------------

void Phase_1::Penal_open() {
    // Must come before the calls scheduled below: it makes Character_Woking bring in the mother,
    // and it opens the shelves to touchBegan.
    heldKind_ = kStallItem;
    hintStage_ = 3;
    after(1.5s, &Phase_1::trolly_Sound);
    after(0, &Phase_1::Scroll_penal_Chack);
    babyIdle_.start(3s);
    after(0, &Phase_1::Character_Woking);
    fitScale(*cartDropBox_, Fit::Design, 0.5f);
    // Takes the same 1.5 s as the mother's walk, so she and the cart arrive together.
    babyCart_->run(pv::moveTo(1.5s, design(kCartIn)));
    for (auto* arrow : {rightArrow_.get(), leftArrow_.get()}) arrow->run(pv::scaleTo(0.5s, RatioX(), RatioY()));
    // Only y changes, for the panel and the rows alike; x was settled in buildList.
    listPanel_->run(pv::moveTo(0.5s, {listPanel_->x(), design(0, 110).y}));
    for (int k = 1; k <= stall::kWanted; ++k) {
        auto i = static_cast<size_t>(k);
        for (auto* node : {bubbles_[i].get(), listPictures_[i].get()})
            node->run(pv::moveTo(0.5s, {node->x(), design(0, 112).y}));
        ticks_[i]->run(pv::moveTo(0.5s, {ticks_[i]->x(), design(0, 100).y}));
    }
    for (auto& tyre : cartTyres_) {
        tyre->stopAllActions();
        tyre->run(pv::sequence(pv::delay(3.2s), pv::rotateTo(0, 0)));
    }
    after(0, &Phase_1::Hint_Animation);
    every(10s, &Phase_1::Boy_Sound);
    // Keeps fingers and arrows quiet until the cart, the mother and the list are in place, since a
    // scroll would disturb their moves.
    SetTouchOffWithDuration(3.5f);
    sound::effect("entry effect.mp3");
}

void Phase_1::Customer_Rendom_Sound() { customerVoice_ = sound::effect(chance::oneOf(kCustomerAsks)); }

void Phase_1::Boy_Sound() { sound::effect(chance::oneOf(kBabySounds)); }

void Phase_1::Scroll_penal_Chack() {
    // Once the list has all it needs from page 1, the right arrow pulses to point onward. The flag
    // stays set, so the endless pulse is started once and does not return after scroll has stopped
    // it.
    if (!list_->pageOneDone() || rightPulseStarted_) return;
    rightPulseStarted_ = true;
    rightArrow_->run(pv::forever(
        pv::sequence(pv::scaleTo(0.7s, 0.9f * RatioX(), 0.9f * RatioY()), pv::scaleTo(0.7s, RatioX(), RatioY()))));
}

bool Phase_1::tapArrows(pv::Vec2 s) {
    // An arrow counts when it is under the finger, not dimmed, and no slide is locking the arrows.
    auto counts = [&](pv::Sprite& arrow) {
        return arrow.boundingBox().contains(s) && arrow.opacity() == 255 && !arrowLock_;
    };
    if (counts(*rightArrow_)) {
        scroll(+1);
        return true;
    }
    if (counts(*leftArrow_)) {
        scroll(-1);
        return true;
    }
    return false;
}

// One arrow step: the stall slides a quarter page while the mother, her cart, the list and the
// arrows stay where they are on the screen.
void Phase_1::scroll(int direction) {
    // Four steps of 256 make 1024, one full page. The hint and ring points take the unscaled dx
    // because design() scales them when they are used.
    float dx = kScrollStep * static_cast<float>(direction);
    cartHintX_ += dx;
    cartRingX_ += dx;
    hint_->HideHint();
    sound::effect("trolly drag.mp3");
    cancel(&Phase_1::Hint_Animation);
    after(2.0s, &Phase_1::Hint_Animation);
    sound::effect(sound::kClick);
    arrowLock_ = true;
    auto& pressed = direction > 0 ? *rightArrow_ : *leftArrow_;
    auto& other = direction > 0 ? *leftArrow_ : *rightArrow_;
    // Ends the pulse. This has to come before the moveBy below, which it would otherwise stop as
    // well, leaving the arrow behind.
    rightArrow_->stopAllActions();
    scrollStep_ += direction;
    pressed.setScale(0.9f * RatioX(), 0.9f * RatioY());
    other.setOpacity(255);
    // The limits hold through dimming alone: going from step 3 to 4 dims the right arrow and
    // lights the left, and from 1 to 0 the reverse. A dimmed arrow takes no taps, so scrollStep_
    // stays between 0 and 4.
    if (scrollStep_ == kLastScrollStep || scrollStep_ == 0) pressed.setOpacity(kDimmed);
    for (auto& tyre : cartTyres_) tyre->run(pv::rotateTo(3s, 1440.0f * static_cast<float>(direction)));
    after(1.0s, &Phase_1::touch_point_true);
    stallLayer_->run(pv::moveBy(1.0s, {-dx * RatioX(), 0}));
    // These are children of the moving layer, so each gets the opposite move over the same second
    // and seems to stand still. Anything added to the layer that must keep its screen place
    // belongs in this list; picked goods ride along as children of the cart.
    std::vector<pv::Node*> staying{babyCart_.get(),  cartDropBox_.get(), mother_.get(),   reflection_.get(),
                                   listPanel_.get(), rightArrow_.get(),  leftArrow_.get()};
    for (int k = 1; k <= stall::kWanted; ++k) {
        auto i = static_cast<size_t>(k);
        staying.insert(staying.end(), {bubbles_[i].get(), listPictures_[i].get(), ticks_[i].get()});
    }
    for (auto* node : staying) node->run(pv::moveBy(1.0s, {dx * RatioX(), 0}));
    // Stopped before the step animation and restarted 1.5 s later, so an idle pose does not cut
    // the step short.
    motherIdle_.stop();
    const char* walk = direction > 0 ? "One_Step_Walk_WithBaby" : "BackWalk_With_Baby";
    for (auto* body : {mother_.get(), reflection_.get()}) body->setAnimation(0, walk, false);
    motherIdle_.start(1.5s);
}

void Phase_1::acceptPick(int i) {
    panel()->ShowPanel();
    Appriton_Sound();
    auto ticked = list_->pick(i);
    hint_->HideRoundHint();
    after(0, &Phase_1::Scroll_penal_Chack);
    auto& food = item(i);
    // From here the food's position counts in the cart's coordinates, so this must precede
    // setPosition. At 13 it lies in front of the baby at 12 and behind the cart's front at 14.
    food.reparent(*babyCart_, 13);
    heldIndex_ = 0;
    lastSuccess_ = 3;
    cancel(&Phase_1::Hint_Animation);
    after(5s, &Phase_1::Hint_Animation);
    // The baby sits at (100, 170), so the food starts at (180, 220) and drops to y 131 inside the
    // cart.
    food.setPosition(baby_->position() + pv::Vec2{80, 50});
    food.run(pv::spawn(pv::moveTo(0.5s, {static_cast<float>(chance::number(60, 80)), 131}), pv::scaleTo(1.0s, 0.9f)));
    after(1.0s, "sparkle", [this] { Tool_Partical(3, {}); });
    pv::logf("Tool_COmplete => %d", list_->picked());
    // The list counts from 0 and ticks_ from 1, so entry 0 lights ticks_[1]. Without a value no
    // tick appears.
    if (ticked) ticks_[static_cast<size_t>(*ticked + 1)]->run(pv::scaleTo(0.5s, RatioX(), RatioY()));
}

// The fifth pick: the mother and the baby cheer, and the goods go on to the scale.
void Phase_1::finish() {
    // Set first: touchMoved tests it, so further moves do not finish again, and touchBegan takes
    // no more goods.
    finished_ = true;
    sound::effect(chance::coin() ? "I HAVE PICKED ALL I WANTED.mp3" : "HEY I GOT EVERYTHING .mp3");
    panel()->ShowPanel();
    cancel(&Phase_1::Hint_Animation);
    hint_->HideHint();
    babyIdle_.stop();
    motherIdle_.stop();
    sound::effect("4. BOY CLAP.mp3");
    baby_->setAnimation(0, "Happy_Clapping", false);
    for (auto* body : {mother_.get(), reflection_.get()}) body->setAnimation(0, "Laughing", false);
    burst_->ShowParticle(true, {}, 1.0f);
    // Copies the wanted kinds, shifted to count from 1, before Replase_view changes the scene.
    for (int k = 1; k <= stall::kWanted; ++k)
        Phase_1_Rendum_number[static_cast<size_t>(k)] = draw_.wanted[static_cast<size_t>(k - 1)];
    after(2.5s, &Phase_1::Replase_view);
    SetTouchOffWithDuration(1.0f);
}

void Phase_1::Replase_view() {
    // If there is no next scene, the stall simply stays on show.
    if (auto next = weighingScene()) pv::replaceScene(next, pv::roundFade(1.0s));
}
