#include "chapters/upkeep_parking/recycling/recycling_yard.h"

#include "app/globals.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "shell/customers.h"
#include "shell/hint_animation.h"
#include "shell/particle_setup.h"
#include "shell/setting_panel.h"

#include <string>

using namespace recycling;

pv::Weak<HintAnimation> phase6Hint;
pv::Weak<ParticleSetup> phase6Par;

namespace {

constexpr int kShareCode = 6; // ShareView_Phase6
constexpr int kTopZ = 276447232;
constexpr int kProductZ = 10; ///< the machines' products, above the shopkeeper (z 9)
constexpr int kPulseTag = 6;  ///< the pulse of the thing to carry first, stopped on its own

/// A bin by place: its pictures, where it stands, what it takes and where its machine's
/// product comes out.
struct BinLook {
    const char* front = nullptr;
    const char* back = nullptr;
    NameFormat items;   ///< the things it takes, by item number
    NameFormat machine; ///< its machine's frames
    NameFormat product; ///< what its machine makes
    pv::Vec2 at;
    pv::Vec2 machineAt;
    pv::Vec2 dropRing;  ///< where the ring shows the bin's mouth while a thing is held
    pv::Rect slot;      ///< the opening things go in, in its front's own picture
    pv::Vec2 burst;     ///< the sparkle of a sorted thing
    pv::Vec2 lightRing; ///< the ring over its light
    int ring = 0;       ///< which of the three light rings is its own
    pv::Vec2 productStart, productRest, productRelease, sparkle;
    float trolleyX = 0; ///< where its product lands in the trolley (the trolley's own x taken off)
};

const BinLook kBins[4] = {
    {},
    {"Phase6BlueBin_part-up.png",
     "Phase6BlueBin_part-back.png",
     {"Phase6_orangebinproduct0%d.png", {1, 7}},
     {"Phase6BlueBin_down-ani0%d.png", {1, 3}},
     {"Phase6-redbin_product0%d.png", {1, 4}},
     {839, 457},
     {141, 162},
     {846, 511},
     {{62, 210}, {160, 40}},
     {846, 511},
     {849, 460},
     3,
     {845, 420},
     {845, 376},
     {845, 370},
     {854, 439},
     696},
    {"Phase6_OrangeBin_part-up.png",
     "Phase6_OrangeBin_part-back.png",
     {"Phase6_redbinproduct0%d.png", {1, 7}},
     {"Phase6_OrangeBin_down-ani0%d.png", {1, 3}},
     {"Phase6-orangebin_product0%d.png", {1, 4}},
     {501, 457},
     {142, 159},
     {507, 511},
     {{118, 206}, {48, 48}},
     {507, 511},
     {512, 460},
     2,
     {513, 420},
     {513, 376},
     {513, 370},
     {512, 424},
     710},
    {"Phase6_RedBin_part-up.png",
     "Phase6_RedBin_part-back.png",
     {"Phase6_bluebinproduct0%d.png", {1, 7}},
     {"Phase6_RedBin_down-ani0%d.png", {1, 3}},
     {"Phase6-bluebin_product0%d.png", {1, 4}},
     {171, 468},
     {142, 159},
     {178, 511},
     {{52, 222}, {180, 22}},
     {171, 521},
     {182, 470},
     1,
     {179, 440},
     {179, 386},
     {179, 370},
     {177, 433},
     736},
};

/// Where the truck's seven things ride, from the cab backwards.
constexpr float kItemStartX[8] = {0, 1956, 1880, 1816, 1760, 1700, 1635, 1568};
constexpr float kItemTruckX[8] = {0, 906, 830, 766, 710, 650, 585, 518};

/// The mouth of a bin, where a carried thing goes in: the upper part of its front, so that a
/// thing carried along the hand's way to the bin reaches it. A wrong thing let go there is
/// refused.
pv::Rect mouthOf(Bin bin) {
    const pv::Vec2 at = design(kBins[bin].at);
    return {at.x - 90 * RatioX(), at.y - 10 * RatioY(), 180 * RatioX(), 160 * RatioY()};
}
/// The trolley's basket once it stands in the yard.
pv::Rect trolleyBasket() {
    const pv::Vec2 at = design(650, 250);
    return {at.x, at.y, 180 * RatioX(), 130 * RatioY()};
}

const delivery::TruckLook kTruck{"phase6_front-part.png",
                                 "phase6_front-part-front-tyre.png",
                                 "phase6_front-part-back-tyre.png",
                                 "phase6_back-part.png",
                                 "phase6_back-part-tyre.png",
                                 "phase6_front-part-sadow.png",
                                 "phase6_back-part-sadow.png",
                                 "phase6_front-part-back-sit.png",
                                 {222, 105},
                                 {200, 118},
                                 {293, 120},
                                 {238, 151},
                                 -2,
                                 1.15f,
                                 true};

delivery::TruckPose truckPose(float front, float frontTyre, float frontBackTyre, float back,
                              std::initializer_list<float> backTyres, float shift, float frontY = 230) {
    delivery::TruckPose pose{{front, frontY}, {frontTyre, 159}, {frontBackTyre, 148}, {back - shift, 209}, {}};
    for (float x : backTyres) pose.backTyres.emplace_back(x - shift, 139);
    return pose;
}

const char* const kPraise[] = {"VERY GOOD .mp3", "THAT'S RIGHT .mp3", "AWESOME .mp3",   "GOOD .mp3",
                               "GREAT JOB .mp3", "LOVELY .mp3",       "KEEP IT UP .mp3"};
const char* const kWrong[] = {"A AW .mp3", "NO .mp3", "IT'S WRONG .mp3", "NO OH .mp3"};

} // namespace

std::vector<NameFormat> Phase6::formedNames() {
    std::vector<NameFormat> names;
    for (int bin = 1; bin <= 3; ++bin)
        names.insert(names.end(), {kBins[bin].items, kBins[bin].machine, kBins[bin].product});
    return names;
}

// The yard with its three bins and the waiting trolley; the truck comes 0.1 s after the build
// and touch comes on when it stands, about 5 s later.
bool Phase6::build() {
    runningViewForShare = kShareCode;
    runningView = FlowRecycling;
    addSettingPanel();
    panel()->previousItem()->setPosition(55 * RatioX() - static_cast<float>(I5_Width), 60 * RatioY());
    panel()->nextItem()->setPosition(969 * RatioX() + static_cast<float>(I5_Width), 60 * RatioY());
    touchLock.hold();
    after(5.2f, &Phase6::funTouchON);

    burst_ = addParticleBurst(199, &phase6Par);
    hint_ = addHintOverlay(*this, 199, &phase6Hint);
    screenShift = (isIphone5 || isIphone) ? static_cast<int>(RatioX() * 30) : 0;
    addBackdrop("Phase6_bg-ipad.png", "Phase6_bg-iphone.png", 0);
    addBins();
    addTrolley();
    addShopkeeper();
    addTruck();
    for (int ring = 1; ring <= 3; ++ring) {
        const pv::Vec2 points[4] = {{}, {172, 511}, {522, 511}, {849, 511}};
        auto r = addPicture(*this, "RoundIndication.png", points[ring], 0, Fit::Mean);
        r->setOpacity(0);
        lightRings_[static_cast<size_t>(ring)] = r;
    }

    after(0.1f, &Phase6::funrandomItemGenerate);
    after(4.8f, &Phase6::truck_breakAnim);
    followBannerFit();
    ScaleMyView_Init();
    after(0.7f, &Phase6::entryVocal);
    return true;
}

// Each bin: its front with the material's sign, its back, its light and its machine's door.
void Phase6::addBins() {
    for (int bin : {kRight, kMiddle, kLeft}) {
        const BinLook& look = kBins[bin];
        auto front = addPicture(*this, look.front, look.at, 2, Fit::Mean);
        addPicture(*front, look.back, {142, 157}, -2, Fit::None);
        auto lamp = addPicture(*front, "Phase6_light-red.png", {144, 164}, 2, Fit::None);
        addPicture(*front, "Phase6_OrangeBin_down-ani04-box.png", {141, 160}, 0, Fit::None);
        machines_[static_cast<size_t>(bin)] = addPicture(*front, look.machine(1), look.machineAt, 0, Fit::None);
        binFronts_[static_cast<size_t>(bin)] = front;
        lights_[static_cast<size_t>(bin)] = lamp;
    }
}

// The trolley waits off the screen at the right, facing left, until the shopkeeper pushes it in.
void Phase6::addTrolley() {
    static constexpr PictureRow kTrolley[] = {
        {"Phase6_trollysadow.png", {300, 220}, 4},           // its shadow
        {"Phase6_trollytyre.png", {229, 169}, 5, Fit::Mean}, // the far tyres
        {"Phase6_trollytyre.png", {327, 162}, 5, Fit::Mean}, //
        {"Phase6_trollyback-part.png", {320, 236}, 6},       // the basket, what it holds between
        {"Phase6_trollyfront-part.png", {320, 236}, 8},      //
        {"Phase6_trollytyre.png", {259, 144}, 9, Fit::Mean}, // the near tyres
        {"Phase6_trollytyre.png", {359, 152}, 9, Fit::Mean}, //
    };
    trolley_ = pv::Node::create();
    trolley_->setPosition(design(1020, 10));
    add(trolley_, 4);
    const auto parts = addPictures(*trolley_, kTrolley);
    parts[0]->setScale(-0.8f * RatioX(), RatioY());
    parts[0]->setOpacity(200);
    parts[3]->setScale(-0.95f * RatioX(), RatioY());
    parts[4]->setScale(-0.95f * RatioX(), RatioY());
    trolleyTyres_ = {parts[1], parts[2], parts[5], parts[6]};
}

// The shopkeeper waits off the screen at the right, mirrored in the shiny floor.
void Phase6::addShopkeeper() {
    shopkeeper_ = pv::SkeletonNode::create("Shopkeeper_stand.json", "Shopkeeper_stand.atlas");
    shopkeeper_->setScale(-0.62f * RatioX(), 0.62f * RatioY());
    shopkeeper_->setPosition(design(1520, 123));
    shopkeeper_->setAnimation(0, "Idle", false);
    add(shopkeeper_, 9);
    reflection_ = addFloorReflection(*shopkeeper_, "Shopkeeper_stand_1");
    reflection_->setAnimation(0, "Idle", false);
    shopkeeperLoop_.add(shopkeeper_);
    shopkeeperLoop_.add(reflection_);
}

void Phase6::addTruck() {
    // Where the truck waits before the first round; each round puts it back at the right.
    auto waiting = truckPose(1240, 1143, 1367, 1727, {1610, 1720, 1820, 1920}, 0, 249);
    waiting.back.x -= static_cast<float>(screenShift);
    truck_ = std::make_unique<delivery::DeliveryTruck>(*this, kTruck, waiting, 2);
    truck_->driver().setAnimation(0, "Idle", false);
    driverLoop_.setCharacter(truck_->driverRef());
    shopkeeperLoop_.start(1.1f);
    driverLoop_.start(1.1f);
}

// A round ------------------------------------------------------------------------------------

// The truck comes back from the right with seven things: two papers, two glasses and three
// plastics, each showing one of the round's three item numbers.
void Phase6::funrandomItemGenerate() {
    groupCount = {};
    itemsSorted = lightsUsed = productsLoaded = currentBin = 0;
    productLoaded = {};
    sorted_ = {};
    cancel(&Phase6::secondOnewayHint);
    stopTrollySound();
    cancel(&Phase6::OnewayHint);
    after(5.0f, &Phase6::OnewayHint);
    driverLoop_.stop();
    after(4.8f, &Phase6::truck_breakAnim);
    touchLock.hold();
    after(5.0f, &Phase6::funTouchON);

    const auto s = static_cast<float>(screenShift);
    truck_->placeAt(truckPose(1240, 1143, 1367, 1727, {1610, 1710, 1810, 1910}, s));
    truckSound();
    truck_->driveIn(truckPose(190, 88, 327, 662, {560, 660, 760, 860}, s), {1.71f, 3});

    itemNumbers = drawItemNumbers();
    for (int n = 1; n <= 7; ++n) {
        if (items_[static_cast<size_t>(n)]) items_[static_cast<size_t>(n)]->removeFromParent();
        auto thing = addPicture(*this, kBins[binOfItem(n)].items(pictureOfItem(n, itemNumbers)),
                                {kItemStartX[n] - s, 270}, 2, Fit::Design, 0.9f);
        thing->setTag(n);
        thing->run(pv::moveTo(5.0f, design(kItemTruckX[n] - s, 270)));
        thing->run(delivery::DeliveryTruck::bob());
        items_[static_cast<size_t>(n)] = thing;
    }
    for (int bin = 1; bin <= 3; ++bin) {
        light(bin).setOpacity(255);
        light(bin).setPicture("Phase6_light-red.png");
    }
}

void Phase6::funTouchON() {
    sound::stop(truckSoundId);
    touchLock.release();
    if (itemsSorted == 0) {
        pulseItemThree();
        OnewayHint();
    }
}

void Phase6::pulseItemThree() {
    item(3).stopByTag(kPulseTag);
    auto pulse = item(3).run(pv::forever(pv::sequence(pv::scaleTo(0.5f, 0.8f * RatioX(), 0.8f * RatioY()),
                                                      pv::scaleTo(0.5f, 0.9f * RatioX(), 0.9f * RatioY()))));
    pulse->setTag(kPulseTag);
}

// The hand shows a glass thing going to its bin first, then plastic, then paper.
void Phase6::OnewayHint() {
    struct Way {
        pv::Vec2 from, to;
        int repeat = 0;
    };
    Way way;
    if (groupCount[kMiddle] < itemsFor(kMiddle))
        way = {{727, 273}, {501, 634}, 10000000};
    else if (groupCount[kRight] < itemsFor(kRight))
        way = {{563, 273}, {844, 634}, 1000000};
    else if (groupCount[kLeft] < itemsFor(kLeft))
        way = {{896, 271}, {182, 634}, 100000000};
    else
        return;
    const pv::Vec2 from = design(way.from), to = design(way.to);
    hint_->OneWayHintAnimation(0.5f, from.x, from.y, to.x, to.y, way.repeat, 1);
}

void Phase6::appre() {
    if (!vocalFlag.take(2.0f)) return;
    sound::effect(kPraise[chance::number(7, 0)]);
}

void Phase6::wrongVocal() {
    if (!vocalFlag.take(2.0f)) return;
    sound::effect(kWrong[pv::random::arc4random() & 3]);
}

void Phase6::funSoundON() { vocalFlag.release(); }
void Phase6::animationON() { driverLock = false; }

void Phase6::entryVocal() {
    sound::effect(itemsSorted == 7 ? "TIME TO COLLECT THE RECYCLE THING .mp3" : "TIME TO RECYCLE THE ITEMS .mp3");
}

void Phase6::truckSound() { truckSoundId = loopEffect("luggage van.mp3"); }

void Phase6::truck_breakAnim() {
    driverLoop_.stop();
    truck_->driver().clearTracks();
    truck_->driver().setAnimation(0, "carbreak", false);
    driverLoop_.start(0.6f);
}

void Phase6::chardriveanimation() { driverLoop_.start(); }
void Phase6::idealanimation() { shopkeeperLoop_.start(); }

void Phase6::driverSays(const char* animation) {
    if (driverLock) return;
    driverLock = true;
    after(1.1f, &Phase6::animationON);
    driverLoop_.stop();
    truck_->driver().clearTracks();
    truck_->driver().setAnimation(0, animation, false);
    driverLoop_.start(1.1f);
}

// Touch --------------------------------------------------------------------------------------

void Phase6::touchBegan(pv::Vec2 p) {
    if (tapLight(p)) return;
    if (light(1).opacity() == 253 && light(2).opacity() == 253 && light(3).opacity() == 253) {
        for (int bin = 1; bin <= 3; ++bin) {
            const auto& product = products_[static_cast<size_t>(bin)];
            if (product && product->opacity() == 255 && product->boundingBox().contains(p)) {
                pickProduct(bin);
                return;
            }
        }
    }
    if (touchLock) return;
    // Where two pictures overlap, the first in this order is taken.
    for (int n : {1, 3, 2, 4, 5, 6, 7}) {
        const auto& thing = items_[static_cast<size_t>(n)];
        if (!thing || sorted_[static_cast<size_t>(n)] || !thing->boundingBox().contains(p)) continue;
        pickItem(n);
        return;
    }
}

void Phase6::pickItem(int n) {
    selected = n;
    panel()->HidePanel();
    // BegunbinitemMethod: the pulse stops (the thing still rides the truck), a tap sounds, the
    // driver looks round.
    item(3).stopByTag(kPulseTag);
    item(3).setScale(RatioX(), RatioY());
    sound::effect("Tap button.mp3");
    driverSays("Left");
    hint_->RoundHint(design(kBins[binOfItem(n)].dropRing), 0.1f);
}

void Phase6::touchMoved(pv::Vec2 p) {
    if (selected >= 8) {
        hint_->HideHint();
        auto& product = *products_[static_cast<size_t>(selected - 7)];
        product.setPosition(p.x, p.y + 100 * RatioY());
        product.setZ(kProductZ + 2);
        if (product.boundingBox().intersects(trolleyBasket())) loadProduct(selected - 7);
        return;
    }
    if (selected < 1) return;
    hint_->HideHint();
    pv::Sprite& thing = item(selected);
    thing.setZ(10);
    thing.setPosition(p.x, p.y + 100 * RatioY());
    const Bin own = binOfItem(selected);
    if (thing.boundingBox().intersects(mouthOf(own))) {
        sortItem(selected);
        return;
    }
    // Carried onto another bin's opening: a try at the wrong bin. One carried across that bin's
    // front on its way to its own passes by unheard.
    const pv::Vec2 world = toWorld(thing.position());
    for (Bin other : {kLeft, kMiddle, kRight})
        if (other != own && kBins[other].slot.contains(binFront(other).toLocal(world))) {
            wrongVocal();
            return;
        }
}

void Phase6::touchEnded(pv::Vec2 p) {
    pv::logf("touch ended at %.0f, %.0f", static_cast<double>(p.x), static_cast<double>(p.y));
    panel()->ShowPanel();
    if (selected >= 1 && selected <= 7) {
        // Let go over another bin's mouth: a try at the wrong bin.
        for (Bin other : {kLeft, kMiddle, kRight})
            if (other != binOfItem(selected) && item(selected).boundingBox().intersects(mouthOf(other))) {
                wrongVocal();
                break;
            }
        cancel(&Phase6::OnewayHint);
        after(5.0f, &Phase6::OnewayHint);
        if (itemsSorted == 0) pulseItemThree();
        item(selected).setZ(5);
        item(selected).setPosition(
            design(kItemTruckX[selected] - static_cast<float>(screenShift), selected >= 5 ? 275 : 270));
        selected = -1;
    } else if (selected >= 8) {
        cancel(&Phase6::secondOnewayHint);
        after(5.0f, &Phase6::secondOnewayHint);
        if (productsLoaded == 0) pulseProduct();
        const int bin = selected - 7;
        auto& product = *products_[static_cast<size_t>(bin)];
        product.setZ(kProductZ);
        product.setPosition(design(kBins[bin].productRelease));
        selected = -1;
    }
}

// Into the right bin: it sparkles, the driver is glad, and the thing drops inside. A sorted
// thing is out of play at once, so it counts once.
void Phase6::sortItem(int n) {
    const Bin bin = binOfItem(n);
    sorted_[static_cast<size_t>(n)] = true;
    panel()->ShowPanel();
    // MovebluebinitemMethod
    cancel(&Phase6::OnewayHint);
    after(5.0f, &Phase6::OnewayHint);
    driverSays("Happy");
    hint_->HideRoundHint();
    sound::effect("put sound.mp3");
    ++groupCount[static_cast<size_t>(bin)];
    burst_->ShowParticle(false, design(kBins[bin].burst), 0.1f);
    changeOrder(n);
    pv::Sprite& thing = item(n);
    thing.stopAllActions();
    thing.run(pv::sequence(pv::moveBy(0.2f, {0, 30}), pv::moveBy(0.1f, {0, -200}), pv::place({4456466, 4445444})));
    thing.setZ(-1);
    selected = -1;
    appre();
}

void Phase6::changeOrder(int n) {
    if (++itemsSorted == 7) {
        truckSound();
        const auto s = static_cast<float>(screenShift);
        truck_->driveOut(truckPose(-1250, -1377, -1153, -820, {-940, -840, -740, -640}, s), {5, 0}, {1.71f, 3}, false);
        after(5.0f, &Phase6::funlightTouchON);
        after(2.0f, &Phase6::entryVocal);
    }
    // The thing goes into its bin, where it stood on the screen.
    pv::Sprite& thing = item(n);
    pv::Sprite& bin = binFront(binOfItem(n));
    const pv::Vec2 onScreen = toWorld(thing.position());
    thing.reparent(bin, -1);
    thing.setScale(0.9f);
    thing.setPosition(bin.toLocal(onScreen));
}

// The machines ---------------------------------------------------------------------------------

void Phase6::funlightTouchON() {
    sound::stop(truckSoundId);
    lightFlag = true;
    for (int bin : {kRight, kMiddle, kLeft})
        if (bin != currentBin && light(bin).opacity() == 255)
            RoundHint(design(kBins[bin].lightRing), 0.5f, kBins[bin].ring);
}

void Phase6::RoundHint(pv::Vec2 point, float delay, int ring) {
    pv::Sprite& r = *lightRings_[static_cast<size_t>(ring)];
    r.setScale(0);
    r.stopAllActions();
    r.setZ(kTopZ);
    r.run(pv::sequence(pv::delay(delay), pv::fadeTo(0.01f, 255), pv::scaleTo(0, 0.8f * RatioMean())));
    r.setVisible(true);
    r.setPosition(point);
    r.run(pv::forever(pv::sequence(pv::scaleTo(0.5f, 0.3f * RatioMean()), pv::delay(0.01f),
                                   pv::scaleTo(0.5f, 0.8f * RatioMean()), pv::delay(0.01f))));
}

void Phase6::HideRoundHint(int ring) {
    pv::Sprite& r = *lightRings_[static_cast<size_t>(ring)];
    r.stopAllActions();
    r.setPosition(10000, 100000);
    r.setOpacity(0);
}

bool Phase6::tapLight(pv::Vec2 p) {
    if (!lightFlag) return false;
    const pv::Vec2 world = toWorld(p);
    for (int bin : {kRight, kMiddle, kLeft}) {
        if (!light(bin).boundingBox().contains(binFront(bin).toLocal(world))) continue;
        if (light(bin).opacity() != 255) return false;
        HideRoundHint(kBins[bin].ring);
        light(bin).setOpacity(254);
        currentBin = bin;
        BegunRedlightmethod();
        return true;
    }
    return false;
}

// A light tapped: its machine runs and drops what it made; after the third the shopkeeper
// pushes the trolley in.
void Phase6::BegunRedlightmethod() {
    sound::effect("machine.mp3");
    sound::effect("Tap button.mp3");
    lightFlag = false;
    binopenAnimation();
    if (++lightsUsed < 3) {
        after(3.4f, &Phase6::funlightTouchON);
        return;
    }
    shopkeeperLoop_.stop();
    for (auto* body : {shopkeeper_.get(), reflection_.get()}) {
        body->clearTracks();
        for (const char* step :
             {"Walk_step_1", "Walk_step_2", "Walk_step_2", "Walk_step_2", "Walk_step_2", "Walk_step_3"})
            body->addAnimation(0, step, false);
    }
    shopkeeperLoop_.start(5.5f);
    after(5.4f, &Phase6::recycleditemTouchON);
    after(2.7f, &Phase6::trollySOund);
    trolley_->run(pv::sequence(pv::delay(2.4f), pv::moveTo(3.0f, design(425, 10))));
    for (auto& tyre : trolleyTyres_) tyre->run(pv::sequence(pv::delay(2.4f), pv::rotateBy(3.0f, -1140)));
    shopkeeper_->run(pv::sequence(pv::delay(2.4f), pv::moveTo(3.0f, design(920, 127))));
}

void Phase6::binopenAnimation() {
    const int bin = currentBin;
    const BinLook& look = kBins[bin];
    light(bin).run(pv::animate({"Phase6_light-green.png", "Phase6_light-red.png"}, 0.15f, 6));
    after(1.7f, &Phase6::toolparticle);
    binFront(bin).run(pv::sequence(pv::repeat(6, pv::sequence(pv::scaleTo(0.15f, 1.1f * RatioX(), RatioY()),
                                                              pv::scaleTo(0.15f, RatioX(), 1.1f * RatioY()))),
                                   pv::scaleTo(0.15f, RatioX(), RatioY())));
    machines_[static_cast<size_t>(bin)]->run(
        pv::sequence(pv::delay(1.8f), pv::animate({look.machine(2), look.machine(3)}, 0.1f, 1)));
    const auto b = static_cast<size_t>(bin);
    productNumber[b] = previousProduct[b] = drawProduct(previousProduct[b]);
    after(2.0f, &Phase6::binopenSOund);
    if (products_[b]) products_[b]->removeFromParent();
    // It stands in front of the shopkeeper, who waits beside the right machine, so none is hidden.
    auto product = addPicture(*this, look.product(productNumber[b]), look.productStart, kProductZ);
    product->setScale(0);
    product->setTag(7 + bin);
    product->run(pv::sequence(
        pv::delay(2.0f), pv::spawn(pv::scaleTo(0.4f, RatioX(), RatioY()), pv::moveTo(0.4f, design(look.productRest)))));
    products_[b] = product;
}

void Phase6::toolparticle() { burst_->ShowParticle(false, design(kBins[currentBin].sparkle), 1.0f); }

void Phase6::binopenSOund() { sound::effect("door close.mp3"); }

void Phase6::recycleditemTouchON() {
    stopTrollySound();
    for (int bin = 1; bin <= 3; ++bin) light(bin).setOpacity(253);
    pulsingProduct = chance::number(3);
    pulseProduct();
}

void Phase6::pulseProduct() {
    auto& product = products_[static_cast<size_t>(pulsingProduct)];
    if (!product || product->opacity() != 255) return;
    product->stopByTag(kPulseTag);
    auto pulse = product->run(pv::forever(
        pv::sequence(pv::scaleTo(0.5f, 0.9f * RatioX(), 0.9f * RatioY()), pv::scaleTo(0.5f, RatioX(), RatioY()))));
    pulse->setTag(kPulseTag);
}

void Phase6::pickProduct(int bin) {
    panel()->HidePanel();
    // Only the pulse stops: a product already loaded keeps sliding to its place in the trolley.
    if (auto& pulsing = products_[static_cast<size_t>(pulsingProduct)]; pulsing && pulsing->opacity() == 255) {
        pulsing->stopByTag(kPulseTag);
        pulsing->setScale(RatioX(), RatioY());
    }
    hint_->RoundHint(design(713, 300), 0.1f);
    sound::effect("Tap button.mp3");
    selected = 7 + bin;
}

// A new thing in the trolley: the machine's door closes, the shopkeeper gives a thumb, and with
// the third the trolley leaves; the round is over only then.
void Phase6::loadProduct(int bin) {
    panel()->ShowPanel();
    ++productLoaded[static_cast<size_t>(bin)];
    MoveRecycledItemMethod();
    const BinLook& look = kBins[bin];
    machines_[static_cast<size_t>(bin)]->run(
        pv::sequence(pv::delay(0.5f), pv::animate({look.machine(2), look.machine(1)}, 0.1f, 1)));
    after(0.7f, &Phase6::binopenSOund);
    products_[static_cast<size_t>(bin)]->setOpacity(254);
    recycleditedorderchange();
    selected = -1;
    appre();
    if (roundsFinished == 2 && productsLoaded == 3) {
        burst_->ShowParticle(true, design(512, 384), 0.5f);
        panel()->NextButtonScaleEffect(0);
    }
}

void Phase6::MoveRecycledItemMethod() {
    cancel(&Phase6::secondOnewayHint);
    after(5.0f, &Phase6::secondOnewayHint);
    ++productsLoaded;
    shopkeeperLoop_.stop();
    for (auto* body : {shopkeeper_.get(), reflection_.get()}) {
        body->clearTracks();
        body->setAnimation(0, "Down", false);
        body->addAnimation(0, productsLoaded == 3 ? "Last_happy" : "Thumb", false);
    }
    shopkeeperLoop_.start(2.2f);
    hint_->HideRoundHint();
    sound::effect("put sound.mp3");
    burst_->ShowParticle(false, design(722, 254), 0.1f);
}

void Phase6::recycleditedorderchange() {
    const int bin = selected - 7;
    auto& product = *products_[static_cast<size_t>(bin)];
    product.setZ(2);
    product.setScale(RatioX(), RatioY());
    const pv::Vec2 onScreen = toWorld(product.position());
    product.reparent(*trolley_, 7);
    product.setPosition(trolley_->toLocal(onScreen));
    const pv::Vec2 slot = design(kBins[bin].trolleyX, 215);
    product.run(pv::moveTo(0.3f, {slot.x - trolley_->position().x, slot.y}));

    for (int b = 1; b <= 3; ++b)
        if (!products_[static_cast<size_t>(b)] || products_[static_cast<size_t>(b)]->opacity() != 254) return;
    after(1.1f, &Phase6::trollySOund);
    after(2.0f, &Phase6::stopTrollySound);
    // The three new things ride out in the trolley, which holds them.
    trolley_->run(pv::sequence(pv::delay(1.0f), pv::moveTo(0.7f, design(1025, 10))));
    shopkeeper_->run(pv::sequence(pv::delay(1.0f), pv::moveTo(0.7f, design(1520, 127))));
    if (roundsFinished == 0) after(2.0f, &Phase6::funrandomItemGenerate);
    ++roundsFinished;
}

void Phase6::secondOnewayHint() {
    pv::Vec2 from;
    if (productLoaded[kMiddle] == 0)
        from = {510, 423};
    else if (productLoaded[kLeft] == 0)
        from = {179, 426};
    else if (productLoaded[kRight] == 0)
        from = {849, 425};
    else
        return;
    const pv::Vec2 a = design(from), b = design(715, 301);
    hint_->OneWayHintAnimation(0.5f, a.x, a.y, b.x, b.y, 100000000, 1);
}

void Phase6::trollySOund() { trollySoundId = loopEffect("Trolly New.mp3"); }
void Phase6::stopTrollySound() { sound::stop(trollySoundId); }
