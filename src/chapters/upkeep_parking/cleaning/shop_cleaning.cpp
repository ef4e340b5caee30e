/*
 * Runs the shop scene from dirty room to shelved goods through touches and delayed callbacks.
 * Control hangs on toolMode: a touch sets it to a tool or a box, moves drag and test that thing,
 * and finishing or letting go sets it back to 0. Progress lives in sprite opacity, where 255 means
 * open and 250 means done or locked, so one kind of test serves tools, rings, litter and boxes.
 * Finishing both tools of round 1 brings in round 2, finishing round 2 brings the truck, and the
 * sixth shelved box sends it away.
 */
#include "chapters/upkeep_parking/cleaning/shop_cleaning.h"

#include "app/globals.h"
#include "platform/base/log.h"
#include "platform/particles/particle_system.h"
#include "platform/render/texture.h"
#include "platform/scene/director.h"
#include "shell/hint_animation.h"
#include "shell/particle_setup.h"
#include "shell/setting_panel.h"

#include <string>

using namespace cleaning;

// A weak pointer at file level, handed to addHintOverlay in build(); the scene itself reaches the
// overlay through hint_.
pv::Weak<HintAnimation> hint_Phase4;

namespace {

constexpr int kShareCode = 4; // ShareView_Phase4
// The toolMode value while a box is dragged. It lies outside the tool numbers 1 to 4, and 0 means
// that nothing is held.
constexpr int kBoxMode = 6;
// These targets equal the lengths of the dirt tables in cleaning_rules.h (7, 3, 5 and 3). A spot
// added there needs its target raised too, or the tool counts as done with dirt left over.
constexpr int kGarbageTarget = 7, kWaterTarget = 3, kShelfDustTarget = 5, kFloorDustTarget = 3;

/// Action tags. Moves add up on a node, so a slide that starts while another of the same part
/// still runs would carry it past its goal: each slide first stops the one before it. A tool
/// item runs its hint pulse beside its slides, so the pulse carries a tag of its own.
constexpr int kBinSlideTag = 41, kBoxReturnTag = 42, kToolPulseTag = 43, kToolReturnTag = 44;

/// Where the tool board and its items wait off the screen, and where they stand on it (x is
/// the board's column, see toolColumnX).
constexpr pv::Vec2 kPanelOut{1920, 360};
constexpr pv::Vec2 kUpperToolOut{1923, 466}, kLowerToolOut{1929, 246};
// Offsets from the board's column. With the column at 920 the upper tool stands at x 923 and the
// lower at 929, which is 1000 units left of where each waits.
constexpr float kUpperToolDx = 3, kLowerToolDx = 9, kUpperToolY = 466, kLowerToolY = 246;

/// Where the held tool and its working end stand from the finger, by tool.
struct Grip {
    // held places the picture in the hand, tip the invisible sprite that is tested against the
    // dirt. Both are in design units, scaled by design() before they are added to the touch point.
    pv::Vec2 held, tip;
};
// Entry 0 is a filler so that the tool number is the index. The picker's tip hangs 200 units below
// the finger, while the duster's is 180 above it.
constexpr Grip kGrips[5] = {
    {}, {{0, -100}, {0, -200}}, {{0, -100}, {-30, -210}}, {{-20, 120}, {-30, 180}}, {{-70, -50}, {-100, -100}}};

/// The dust bin: off the screen at the left, and in at the bottom-left corner.
struct BinPose {
    // The mouth is no visible part: it is the area that the picker's tip must meet for a piece to
    // drop, and it has to travel with the other three.
    pv::Vec2 back, front, lid, mouth;
};
constexpr BinPose kBinOut{{-574, 64}, {-574, 63}, {-510, 205}, {-524, 237}};
constexpr BinPose kBinIn{{92, 64}, {90, 63}, {19, 205}, {24, 237}};
// The exit after the last piece of litter, used by slideBinOut(); between pieces the bin goes to
// kBinOut instead.
constexpr BinPose kBinAway{{-574, 64}, {-574, 63}, {-574, 205}, {-574, 190}};
constexpr pv::Vec2 kBinSparkle{82, 174}, kBinBottom{83, 150}, kBinRing{85, 240};

constexpr pv::Vec2 kShelves[3] = {{153, 490}, {478, 497}, {807, 497}};
constexpr pv::Vec2 kSigns[3] = {{180, 715}, {525, 715}, {860, 715}};
constexpr pv::Vec2 kSignProducts[6] = {{155, 717}, {204, 717}, {498, 717}, {551, 717}, {832, 717}, {888, 717}};
// Boxes 1 to 3 and boxes 4 to 6 share the same three columns, so box 4 covers box 1, box 5 covers
// box 2 and box 6 covers box 3.
constexpr pv::Vec2 kBoxStarts[6] = {{1650, 240}, {1750, 240}, {1850, 240}, {1650, 240}, {1750, 240}, {1850, 240}};

const char* const kPraise[] = {"GOING GOOD .mp3",  "PERFECT .mp3",   "GOOD 1.mp3",
                               "PERFECT JOB .mp3", "GOOD JOB .mp3",  "WELL DONE .mp3",
                               "THAT'S NICE .mp3", "VERY GOOD .mp3", "SO CLEVER .mp3"};
const char* const kWrong[] = {"NO .mp3", "NOT HERE .mp3", "THAT'S WRONG .mp3"};

const delivery::TruckLook kTruck{"truck_front-part.png",
                                 "truck_front-part-front-tyre.png",
                                 "truck_front-part-back-tyre.png",
                                 "truck_back-part.png",
                                 "truck_back-part-tyre.png",
                                 "truck_front-part-sadow.png",
                                 "truck_back-part-sadow.png",
                                 "truck_front-part-back-sit.png",
                                 {211, 112},
                                 {200, 118},
                                 {293, 120},
                                 {239, 155},
                                 -2, // the seat back stands behind the driver
                                 1};

// shift moves only the back part and its tyres, never the front. With a shift of -10, a back at
// 675 goes to 665 and a tyre at 610 goes to 600.
delivery::TruckPose truckPose(float front, float frontTyre, float frontBackTyre, float back,
                              std::initializer_list<float> backTyres, float shift) {
    delivery::TruckPose pose{{front, 170}, {frontTyre, 97}, {frontBackTyre, 87}, {back + shift, 173}, {}};
    for (float x : backTyres) pose.backTyres.emplace_back(x + shift, 113);
    return pose;
}

/// "Phase4_garbage0" and 3 make "Phase4_garbage03.png".
// The litter (also held in the picker's jaws), the tools on their board, the shelf units by
// layout, and the delivered products on their signs and in their boxes.
constexpr NameFormat kGarbagePicture{"Phase4_garbage0%d.png", {1, 7}};
constexpr NameFormat kToolPicture{"Phase4_Tool_item%d.png", {1, 4}};
constexpr NameFormat kShelfPicture{"Phase4_self0%d.png", {1, 3}};
constexpr NameFormat kProductPicture{"Phase4_Box_product%d.png", {1, 20}};
constexpr NameFormat kBoxPicture{"Phase4_Box_case%d.png", {1, 20}};

void moveBin(const BinPose& pose, pv::Sprite& back, pv::Sprite& front, pv::Sprite& lid, pv::Sprite& mouth,
             float delay) {
    auto go = [delay](pv::Sprite& s, pv::Vec2 to) {
        // Only the slide is stopped, by its tag, so a lid that is still turning shut goes on
        // turning while it travels.
        s.stopByTag(kBinSlideTag);
        s.run(pv::sequence(pv::delay(delay), pv::moveTo(0.5f, design(to))))->setTag(kBinSlideTag);
    };
    go(back, pose.back);
    go(front, pose.front);
    go(lid, pose.lid);
    go(mouth, pose.mouth);
}

} // namespace

// Each pattern carries its number range, so a caller can work out the numbered picture names the
// scene may ask for, for example Phase4_Tool_item1.png to Phase4_Tool_item4.png.
std::vector<NameFormat> Phase4::formedNames() {
    return {kGarbagePicture, kToolPicture, kShelfPicture, kProductPicture, kBoxPicture};
}

// The room comes with its dirt, the tool board slides in with the picker and the mop, the
// intro voice plays at 0.7 s and one of the two tools starts to pulse a second later.
bool Phase4::build() {
    runningViewForShare = kShareCode;
    after(0.7f, &Phase4::Start_Sound);
    after(1.5f, &Phase4::SetKeypadON);
    SetTouchOffWithDuration(1.0f);
    hint_ = addHintOverlay(*this, 200, &hint_Phase4);
    runningView = FlowStoreUpkeep;
    addSettingPanel();
    // The cache is emptied before the scene adds its own pictures below; done after them, it would
    // throw out what they had just loaded.
    if (auto* cache = pv::director().textures()) cache->removeAll();
    panel()->previousItem()->setPosition(55 * RatioX() - static_cast<float>(I5_Width), 60 * RatioY());
    panel()->nextItem()->setPosition(969 * RatioX() + static_cast<float>(I5_Width), 60 * RatioY());

    // Must be set before addTruck(), which places the truck's back part with it; Truck_Anter() and
    // Box_Truck_Move() read it again later.
    screenShift = (isIphone5 || isIphone) ? -10 : 0;
    addBackdrop("Phase4_bg-ipad.png", "Phase4_bg-iphone.png", 0);

    // The draws come before any shelf is built: the places depend on the layouts, and
    // addShelvesAndBoxes() reads the layouts, the products and the places.
    const auto layouts = drawShelfLayouts();
    shelfLayouts = layouts;
    productNumbers = drawProducts();
    // The namespace is spelled out because the member of the same name hides the function here.
    shelfPlaces = cleaning::shelfPlaces(shelfLayouts);
    addShelvesAndBoxes();
    addDirt();
    addTools();
    addDustBin();
    addTruck();
    addParticles();

    after(0, &Phase4::Rendum_Scal);
    followBannerFit();
    ScaleMyView_Init();
    return true;
}

// A ring is marker, touch area and record in one. Hidden, it still has a bounding box to test
// against, and its opacity tells whether its spot is open (255) or done (250), so visibility must
// not be taken for progress.
pv::Ref<pv::Sprite> Phase4::addRing(pv::Vec2 at, float scale, int z) {
    auto ring = addPicture(*this, "RoundIndication.png", at, z, Fit::Mean, scale);
    ring->setVisible(false);
    return ring;
}

// Spot i, ring i and point i belong together in all four groups. The drag code pairs them by index
// alone, so the order of the tables must stay the same across them.
void Phase4::addDirt() {
    for (size_t i = 0; i < kShelfDust.size(); ++i) {
        shelfDustSpots_[i] = addPicture(*this, "phase4_self-dust.png", kShelfDust[i], 4);
        // The last two of the five dust spots are mirrored.
        shelfDustSpots_[i]->setFlipX(i >= 3);
        shelfDustRings_[i] = addRing(kShelfDust[i], kRingScale);
    }
    for (size_t i = 0; i < kGarbage.size(); ++i) {
        garbage_[i] = addPicture(*this, kGarbagePicture(static_cast<int>(i) + 1), kGarbage[i], 5);
        garbageRings_[i] = addRing(kGarbage[i], kRingScale);
    }
    for (size_t i = 0; i < kWater.size(); ++i) {
        waterSpots_[i] = addPicture(*this, "Phase4_water-dust01.png", kWater[i], 2);
        waterRings_[i] = addRing(kWater[i], kRingScale);
    }
    for (size_t i = 0; i < kFloorDust.size(); ++i) {
        floorDustSpots_[i] = addPicture(*this, "Phase4_floor-dust.png", kFloorDust[i], 2);
        floorDustRings_[i] = addRing(kFloorDust[i], kRingScale);
    }
}

// The board with its four tools (round 2's wait off the screen), the tools as held in the hand,
// and their working ends: invisible sprites behind the room that the spots are tested against.
void Phase4::addTools() {
    toolPanel_ = addPicture(*this, "Phase4_Tool_panel.png", kPanelOut, 6);
    // Round 2's tools wait at the same two points as round 1's, upper for the odd tool and lower
    // for the even one. Index 0 is unused, so a tool's number is its index.
    const pv::Vec2 outs[5] = {{}, kUpperToolOut, kLowerToolOut, kUpperToolOut, kLowerToolOut};
    for (int t = 1; t <= 4; ++t) {
        auto item = addPicture(*this, kToolPicture(t), outs[t], 7);
        item->setTag(t);
        toolItems_[static_cast<size_t>(t)] = item;
    }
    const float x = toolColumnX();
    toolPanel_->run(pv::easeBackInOut(pv::moveTo(0.5f, design(x, kPanelOut.y))));
    toolItem(1).run(pv::easeBackInOut(pv::moveTo(0.5f, design(x + kUpperToolDx, kUpperToolY))));
    toolItem(2).run(pv::easeBackInOut(pv::moveTo(0.5f, design(x + kLowerToolDx, kLowerToolY))));
    after(0.5f, &Phase4::Penal_Sound);

    const char* held[5] = {"", "garbage-picker-open.png", "Water_top-part.png", "phase4_dusting.png",
                           "hand-vacuum.png"};
    for (int t = 1; t <= 4; ++t) heldTools_[static_cast<size_t>(t)] = addPicture(*this, held[t], kParked, 100);
    // A child of the held mop, so it follows the hand without being moved itself; the picker's jaw
    // pictures below work the same way.
    addPicture(heldTool(kMop), "Water_back-part.png", {60, 37}, -1, Fit::None);
    pickerClosedUp_ = addPicture(heldTool(kPicker), "garbage-picker-closed-up.png", {34, 109}, 100, Fit::None);
    pickerClosedUp_->setVisible(false);
    // All seven pieces already sit hidden in the jaws. Picking one up shows its copy here and
    // hides the one on the floor, which keeps its own sprite for the fall into the bin.
    for (size_t i = 0; i < jawPieces_.size(); ++i) {
        jawPieces_[i] =
            addPicture(heldTool(kPicker), kGarbagePicture(static_cast<int>(i) + 1), {34, 21}, 99, Fit::None);
        jawPieces_[i]->setVisible(false);
    }
    // The tips are scaled down to narrow the area that rubs: 0.8, 0.3 and 0.6 of the design size.
    // The picker's tip is made in addDustBin().
    tips_[kMop] = addPicture(*this, "Water_back-part.png", kParked, -100, Fit::Design, 0.8f);
    tips_[kDuster] = addPicture(*this, "phase4_dusting.png", kParked, -100, Fit::Design, 0.3f);
    tips_[kVacuum] = addPicture(*this, "Water_back-part.png", kParked, -100, Fit::Design, 0.6f);
}

// The layers leave a gap on purpose for the litter: the back is at 10 and the front at 12, so a
// dropped piece raised to layer 11 falls between them, with the lid above at 13.
void Phase4::addDustBin() {
    binBack_ = addPicture(*this, "Phase4_back-part.png", kBinOut.back, 10);
    binFront_ = addPicture(*this, "Phase4_front-part.png", kBinOut.front, 12);
    binLid_ = addPicture(*this, "Phase4_top-part.png", kBinOut.lid, 13);
    // Anchored at the middle of its left edge, the lid turns about that end like a hinge when
    // dragPicker() rotates it to -60.
    binLid_->setAnchor(0, 0.5f);
    binMouth_ = addPicture(*this, "Phase4_top-part.png", kBinOut.mouth, -100, Fit::Design, 0.8f);
    binMouth_->setAnchor(0, 0.5f);
    tips_[kPicker] = addPicture(*this, "Phase4_top-part.png", kParked, -100, Fit::Design, 0.3f);
    tips_[kPicker]->setAnchor(0, 0.5f);
    binRing_ = addRing(kBinRing, 1.0f, 999); // over the whole bin
}

// Three shelf units, each with the sign of its two products above it; a box of each product
// waits off the screen to come with the truck, and each free place has its ring.
void Phase4::addShelvesAndBoxes() {
    for (size_t u = 0; u < 3; ++u) {
        addPicture(*this, kShelfPicture(shelfLayouts[u]), kShelves[u], 3);
        addPicture(*this, "Phase_4_Item_panel.png", kSigns[u], 4);
    }
    // Sign product n and box n show the same drawn product, and consecutive pairs share a unit:
    // boxes 1 and 2 go left, 3 and 4 to the middle, 5 and 6 right.
    for (size_t n = 0; n < 6; ++n) {
        const int tag = static_cast<int>(n) + 1;
        signProducts_[n] =
            addPicture(*this, kProductPicture(productNumbers[n]), kSignProducts[n], 4, Fit::Design, 0.85f);
        signProducts_[n]->setTag(tag);
        boxes_[n] = addPicture(*this, kBoxPicture(productNumbers[n]), kBoxStarts[n], 100);
        boxes_[n]->setTag(tag);
        placeRings_[n] = addRing(shelfPlaces[n], kRingScale);
    }
}

void Phase4::addTruck() {
    const auto s = static_cast<float>(screenShift);
    truck_ = std::make_unique<delivery::DeliveryTruck>(*this, kTruck,
                                                       truckPose(1290, 1183, 1420, 1717, {1660, 1770, 1870}, s), 15);
    // Track 0 gets a queue of four steps, each played once, with the second step queued twice.
    auto& driver = truck_->driver();
    driver.addAnimation(0, "Walk_step_1", false);
    driver.addAnimation(0, "Walk_step_2", false);
    driver.addAnimation(0, "Walk_step_2", false);
    driver.addAnimation(0, "Walk_step_3", false);
    // The idle helper needs its character before Truck_Anter() starts it.
    driverIdle_.setCharacter(truck_->driverRef());
}

void Phase4::addParticles() {
    // The systems are never switched on or off here. They show when dragScrubber() moves them to
    // the tool's tip and vanish when they are moved back to kParked.
    auto make = [this](const char* file) {
        auto system = pv::particles::ParticleSystem::create(file);
        fitScale(*system, Fit::Design);
        system->setPosition(kParked);
        add(system, 99);
        return system;
    };
    waterScrub_ = make("Watar_Part.plist");
    vacuumScrub_ = make("Floor_Dust.plist");
    dusterScrub_ = make("Sprider_Dust.plist");
}

// The board stays on the screen on the wide phones, whose layer is moved right.
float Phase4::toolColumnX() const {
    constexpr float kHalfBoard = 95;
    // With no extra width and the layer at 0, the limit is 1024 - 95 = 929 and the board stays at
    // 920. With the layer moved right by 40 design units the limit falls to 889, and the board
    // stands there.
    const float wanted = 920 + static_cast<float>(I5_Width);
    return std::min(wanted, 1024 - kHalfBoard - x() / RatioX());
}

// Voices -------------------------------------------------------------------------------------

void Phase4::Start_Sound() { introVoice = sound::effect("AW THE RROM IS VERY DIRTY .mp3"); }

void Phase4::Start_Sound1() {
    // pickTool() asks for this line at each pick; the flag lets it through once.
    if (firstToolVoicePlayed) return;
    firstToolVoicePlayed = true;
    sound::effect("IT NEEDS TO BE CLEANED .mp3");
}

void Phase4::Penal_Sound() { sound::effect("PANNEL ENTRY.mp3"); }

void Phase4::Appriton_Sound() { praise(kPraise, 5.0f); }

void Phase4::Wrong_Appriton_Sound() { praise(kWrong, 5.0f); }

void Phase4::setVocalON() { vocalFlag.release(); }

void Phase4::last_Sound() { sound::effect("EVERYTHING IS ARRANGE NOW.mp3"); }

void Phase4::view_Complate() {
    panel()->NextButtonScaleEffect(0);
    // Ends the engine sound that Box_Truck_Move() started two steps earlier in the ending.
    sound::stop(truckSound);
    sound::effect("particle 2.mp3");
    auto burst = pv::particles::ParticleSystem::create("PhaseCompleteParticle.plist");
    fitScale(*burst, Fit::Design);
    burst->setPosition(design(384, 512) + pv::Vec2{0, static_cast<float>(I5_Width)});
    add(burst, 10000);
}

// Tool hints ---------------------------------------------------------------------------------

void Phase4::pulseTool(int tool, float delay) {
    const pv::Vec2 rest{RatioX(), RatioY()};
    pv::Sprite& item = toolItem(tool);
    // A second pulse on top of a running one would have both scaling the item at once, so the old
    // one goes first.
    item.stopByTag(kToolPulseTag);
    // One round takes 1.4 s, so 10000 of them last almost four hours: in practice the pulse ends
    // only when something stops it.
    item.run(pv::sequence(pv::delay(delay),
                          pv::repeat(10000, pv::sequence(pv::scaleTo(0.7f, 0.9f * rest.x, 0.9f * rest.y),
                                                         pv::scaleTo(0.7f, rest.x, rest.y)))))
        ->setTag(kToolPulseTag);
}

void Phase4::stopToolPulse(int tool) {
    toolItem(tool).stopByTag(kToolPulseTag);
    // The pulse can be stopped anywhere between 0.9 and full size, so the size is restored here.
    fitScale(toolItem(tool), Fit::Design);
}

void Phase4::hintTool(int drawn) {
    // Keeps the tool that was drawn, not the one that pulses. With the picker drawn but done, the
    // mop pulses while hintedTool stays 1, which is why pickTool() clears both tools of the pair.
    hintedTool = drawn;
    const int pulsing = toolItem(drawn).opacity() == 255 ? drawn : partnerOf(drawn);
    if (toolItem(pulsing).opacity() == 255) pulseTool(pulsing, 1.0f); // a finished round has nothing to hint
}

void Phase4::Rendum_Scal() { hintTool(chance::coin() ? 2 : 1); }

void Phase4::Scale_Second_Item() {
    binRing_->setVisible(false);
    roundTwoStarted = true; // the dust is at full strength from the build, before any tool reaches it
    hintTool(chance::coin() ? 4 : 3);
}

void Phase4::pulseRing(pv::Sprite& ring, float scale) {
    ring.stopAllActions(); // a ring that pulses again starts one pulse afresh
    fitScale(ring, Fit::Mean, scale);
    ring.setVisible(true);
    const float rest = scale * RatioMean();
    ring.run(pv::forever(pv::sequence(pv::scaleTo(0.7f, 0.8f * rest), pv::scaleTo(0.7f, rest))));
}

// Stops and hides the ring but leaves its opacity alone, so an open spot stays open and can pulse
// again at the next pick.
void Phase4::stopRing(pv::Sprite& ring, float scale) {
    ring.stopAllActions();
    fitScale(ring, Fit::Mean, scale);
    ring.setVisible(false);
}

void Phase4::Round_Indigation() { pulseRing(*binRing_, 1.0f); }

void Phase4::Dust_Bin_Move() {
    // A drop calls for this move 0.7 s later. If the next piece is in the jaws by then, the bin
    // has to stay for it.
    if (garbageHeld) return;
    moveBin(kBinOut, *binBack_, *binFront_, *binLid_, *binMouth_, 0);
}

void Phase4::slideBinOut(float delay) { moveBin(kBinAway, *binBack_, *binFront_, *binLid_, *binMouth_, delay); }

void Phase4::Dust_Put_Sound() { putSound = sound::restart(putSound, "put in dust bin.mp3"); }

void Phase4::Bin_Close() { closeSound = sound::restart(closeSound, "dust bin close.mp3"); }

// Runs every half second while a scrubbing tool is in use. Clearing the sound flags lets the next
// rub start its sound again, so a long rub repeats it at most once per half second, and a pause in
// rubbing makes the particles disappear.
void Phase4::Partical_Hide() {
    for (auto* system : {waterScrub_.get(), vacuumScrub_.get(), dusterScrub_.get()}) system->setPosition(kParked);
    sound::stop(vacuumSound);
    waterSoundOn = dusterSoundOn = vacuumSoundOn = false;
}

void Phase4::Tool_Partical() {
    // Ends the hold on a piece. After a drop this comes 0.2 s late, and until then dragPicker()
    // cannot take another piece.
    garbageHeld = false;
    // A new sparkle is put at the bin each time. Callers that need it elsewhere must move sparkle_
    // after this call, as the scrubbing and shelving code does.
    sparkle_ = addPutSparkle(*this, design(kBinSparkle), Fit::Design, 10000);
}

// Touch --------------------------------------------------------------------------------------

void Phase4::touchBegan(pv::Vec2 p) {
    for (int t = 1; t <= 4; ++t) {
        // A finished tool is at opacity 250 and is passed over, though it still stands on the
        // board.
        if (toolItem(t).boundingBox().contains(p) && toolItem(t).opacity() == 255) {
            pickTool(t);
            return;
        }
    }
    for (int n = 1; n <= 6; ++n) {
        const auto& box = boxes_[static_cast<size_t>(n - 1)];
        // Stacked boxes overlap, and the lower numbers are tested first. Boxes 1 to 3 are at 250
        // while covered, so a touch on box 1's column falls through to box 4.
        if (box->boundingBox().contains(p) && box->opacity() == 255) {
            pickBox(n);
            return;
        }
    }
}

void Phase4::touchMoved(pv::Vec2 p) {
    if (toolMode >= kPicker && toolMode <= kVacuum) {
        // The item leaves the board at the first move, not at the touch, so a mere tap never hides
        // it.
        toolItem(toolMode).setVisible(false);
        const Grip& grip = kGrips[toolMode];
        heldTool(toolMode).setPosition(p + design(grip.held));
        // The tip has to be in place before the drag code runs, because that code tests the tip's
        // box for this very touch point.
        tip(toolMode).setPosition(p + design(grip.tip));
        if (toolMode == kPicker)
            dragPicker(p);
        else
            dragScrubber(p);
    } else if (toolMode == kBoxMode) {
        dragBox(p);
    }
}

void Phase4::touchEnded(pv::Vec2 p) {
    binRing_->setVisible(false);
    // When the work was finished during the drag, toolMode is already 0 and neither branch runs,
    // so nothing is put back twice.
    if (toolMode >= kPicker && toolMode <= kVacuum)
        putToolBack(toolMode);
    else if (toolMode == kBoxMode)
        releaseBox();
    pv::logf("touch ended at %.0f, %.0f", static_cast<double>(p.x), static_cast<double>(p.y));
}

// Picking a tool stops the intro voice and the hint, and the tool's dirty spots start to pulse.
void Phase4::pickTool(int tool) {
    panel()->HidePanel();
    sound::stop(introVoice);
    after(0, &Phase4::Start_Sound1);
    sound::effect("Tap button.mp3");
    toolMode = tool;
    // Taken again while still on its way back to the board, it stays in the hand.
    heldTool(tool).stopAllActions();
    // The return ends by showing the item on the board; left running, it would make the tool
    // appear there while it is also in the hand.
    toolItem(tool).stopByTag(kToolReturnTag);
    if (hintedTool > 0) {
        // This also stops a return that the hinted tool may still be making.
        toolItem(hintedTool).stopAllActions();
        fitScale(toolItem(hintedTool), Fit::Design);
    }
    // When the hinted tool was already done, the hint pulses the other one: that ends too.
    stopToolPulse(tool);
    stopToolPulse(partnerOf(tool));
    // Let go of a hinted picker and take the mop 0.3 s later: the picker's pending show was just
    // stopped above, and without this line it would stay hidden on the board.
    toolItem(partnerOf(tool)).setVisible(true);
    // Rings at 250 belong to finished spots and stay hidden.
    auto pulseAll = [this](auto& rings) {
        for (auto& ring : rings)
            if (ring->opacity() == 255) pulseRing(*ring);
    };
    switch (tool) {
    case kPicker: pulseAll(garbageRings_); break;
    case kMop: pulseAll(waterRings_); break;
    case kDuster: pulseAll(shelfDustRings_); break;
    default: pulseAll(floorDustRings_); break;
    }
}

// The picker's jaws take one piece at a time to the dust bin, which slides in meanwhile.
void Phase4::dragPicker(pv::Vec2 p) {
    pv::Sprite& picker = heldTool(kPicker);
    // Empty jaws look for a piece to take; full jaws carry theirs to the bin. The first open piece
    // in table order wins when the tip touches several, and taking it ends this move.
    if (!garbageHeld) {
        for (size_t i = 0; i < garbage_.size(); ++i) {
            pv::Sprite& piece = *garbage_[i];
            if (!piece.boundingBox().intersects(tip(kPicker).boundingBox()) || piece.opacity() != 255) continue;
            sound::effect("dust pick.mp3");
            garbageHeld = true;
            heldGarbage = static_cast<int>(i) + 1;
            for (auto& ring : garbageRings_) ring->setVisible(false);
            cancel(&Phase4::Round_Indigation);
            // Half a second is the length of the bin's slide, so its ring starts to pulse when the
            // bin has arrived.
            after(0.5f, &Phase4::Round_Indigation);
            picker.setPicture("garbage-picker-closed.png");
            pickerClosedUp_->setVisible(true);
            stopRing(*garbageRings_[i]);
            jawPieces_[i]->setVisible(true);
            piece.setVisible(false);
            // An earlier exit or a closing lid may still be running. All of it ends here before
            // the bin is called in.
            for (auto* part : {binBack_.get(), binFront_.get(), binLid_.get(), binMouth_.get()}) part->stopAllActions();
            moveBin(kBinIn, *binBack_, *binFront_, *binLid_, *binMouth_, 0);
            return;
        }
        return;
    }
    if (heldGarbage == 0) return;
    const auto i = static_cast<size_t>(heldGarbage - 1);
    pv::Sprite& piece = *garbage_[i];
    // heldGarbage keeps its number after a drop and garbageHeld stays true for another 0.2 s. The
    // piece is at 250 by then, so moves in that gap stop here and the drop is counted once.
    if (piece.opacity() != 255) return;
    // The floor sprite follows unseen, 180 units below the finger, so that its fall starts from
    // the jaws when it is shown again.
    piece.setPosition(p + design(0, -180));
    if (!tip(kPicker).boundingBox().intersects(binMouth_->boundingBox())) return;

    // Into the bin: the lid flips open, the piece spins down inside, the bin closes after a second.
    cancel(&Phase4::Appriton_Sound);
    after(0, &Phase4::Appriton_Sound);
    binLid_->stopAllActions();
    ++garbageCount;
    // A lid still open from the last drop makes no second opening sound.
    if (binLid_->rotation() == 0) sound::effect("dust bin open.mp3");
    binRing_->setVisible(false);
    cancel(&Phase4::Round_Indigation); // a drop quicker than the ring's wait leaves nothing to show
    garbageRings_[i]->setOpacity(250);
    binLid_->setRotation(-60);
    jawPieces_[i]->setVisible(false);
    pickerClosedUp_->setVisible(false);
    // Marks the piece as gone: it can no longer be picked, and putToolBack() will not send it back
    // to the floor.
    piece.setOpacity(250);
    after(0.2f, &Phase4::Tool_Partical);
    // The piece needs 0.5 s to fall, so the bin waits 0.7 s before it leaves.
    after(0.7f, &Phase4::Dust_Bin_Move);
    piece.setVisible(true);
    piece.setZ(11);
    piece.stopAllActions();
    // 1440 degrees are four full turns, made while the piece sinks and shrinks to nothing.
    piece.run(pv::spawn(pv::rotateTo(0.5f, 1440), pv::moveTo(0.5f, design(kBinBottom)), pv::scaleTo(0.5f, 0)));
    picker.setPicture("garbage-picker-open.png");
    binLid_->run(pv::sequence(pv::delay(1.0f), pv::rotateTo(0.5f, 0)));
    for (auto& ring : garbageRings_)
        if (ring->opacity() == 255) pulseRing(*ring);
    cancel(&Phase4::Bin_Close);
    after(1.0f, &Phase4::Bin_Close);
    after(0.2f, &Phase4::Dust_Put_Sound);
    // toolDone() also sets toolMode to 0, which ends the drag. The counter then moves past the
    // target, from 7 to 8, so the equality holds only once.
    if (garbageCount == kGarbageTarget) {
        toolDone(kPicker);
        garbageCount = kGarbageTarget + 1;
    }
}

// The mop, the duster and the vacuum wear down each spot their working end rubs.
void Phase4::dragScrubber(pv::Vec2 p) {
    if (!isScheduled(&Phase4::Partical_Hide)) every(0.5f, &Phase4::Partical_Hide);
    const int tool = toolMode;
    pv::Sprite& end = tip(tool);
    const pv::Rect endBox = end.boundingBox();
    pv::particles::ParticleSystem& scrub = tool == kMop      ? *waterScrub_
                                           : tool == kDuster ? *dusterScrub_
                                                             : *vacuumScrub_;
    bool& soundOn = tool == kMop ? waterSoundOn : tool == kDuster ? dusterSoundOn : vacuumSoundOn;
    sound::Id& soundId = tool == kMop ? waterSound : tool == kDuster ? dusterSound : vacuumSound;
    const char* scrubSound = tool == kMop      ? "cleaning brush sweep.mp3"
                             : tool == kDuster ? "cleaning brush.mp3"
                                               : "vacuum cleaner.mp3";

    // Shared by the three scrubbing tools. Each move gives one rub to every open spot under the
    // tip, so wear depends on how many moves arrive, not on time: a dust spot takes 255 / 5 = 51
    // rubs. The spots are hit by their rings' boxes, not their own.
    auto rubSpots = [&](auto& spots, auto& rings, auto& values, const auto& points, int& count, int target,
                        bool testInLoop) {
        for (size_t i = 0; i < spots.size(); ++i) {
            pv::Sprite& ring = *rings[i];
            if (!endBox.intersects(ring.boundingBox())) continue;
            const bool todo = ring.opacity() == 255;
            if (todo) scrub.setPosition(end.position());
            if (!soundOn && todo) {
                soundOn = true;
                soundId = sound::effect(scrubSound);
            }
            ring.stopAllActions();
            ring.setVisible(false);
            if (!todo) continue; // a clean spot only loses its ring
            const bool clean = values[i].rub();
            // The two kinds of dirt wear differently: a stain shrinks in scale, a dust spot fades
            // in opacity. The choice is made at compile time from the type of the value.
            if constexpr (std::is_same_v<std::decay_t<decltype(values[i])>, WaterStain>)
                spots[i]->setScale(values[i].value * RatioX(), values[i].value * RatioY());
            else
                spots[i]->setOpacity(static_cast<uint8_t>(values[i].value));
            if (clean && ring.opacity() == 255) {
                cancel(&Phase4::Appriton_Sound);
                after(0, &Phase4::Appriton_Sound);
                sound::stop(soundId);
                scrub.setPosition(kParked);
                // A stain counts as clean at a tenth of its size, so what is left of it must be
                // removed by hand.
                if constexpr (std::is_same_v<std::decay_t<decltype(values[i])>, WaterStain>)
                    spots[i]->setScale(0);
                else
                    spots[i]->setOpacity(0);
                // From now on the ring reads as done, and further rubs over this spot neither
                // count nor make a sound.
                ring.setOpacity(250);
                ++count;
                Tool_Partical();
                sparkle_->setPosition(design(points[i]));
                if (tool == kVacuum) panel()->ShowPanel();
            }
            // The mop and the duster finish inside the loop and leave at once; the vacuum finishes
            // the pass over its spots first.
            if (testInLoop && count == target) {
                toolDone(tool);
                count = target + 1;
                return;
            }
        }
        if (!testInLoop && count == target) {
            toolDone(tool);
            count = target + 1;
        }
    };
    if (tool == kMop)
        rubSpots(waterSpots_, waterRings_, water, kWater, waterCount, kWaterTarget, true);
    else if (tool == kDuster)
        rubSpots(shelfDustSpots_, shelfDustRings_, shelfDust, kShelfDust, shelfDustCount, kShelfDustTarget, true);
    else
        rubSpots(floorDustSpots_, floorDustRings_, floorDust, kFloorDust, floorDustCount, kFloorDustTarget, false);
    (void)p;
}

// Ends a tool for good and moves the scene on when its partner is done too. Opacity 250 is what
// the rest of the code reads as finished; the black colour only shows it to the player.
void Phase4::toolDone(int tool) {
    panel()->ShowPanel();
    if (tool == kPicker) {
        binRing_->setVisible(false);
    } else {
        cancel(&Phase4::Partical_Hide);
        sound::stop(tool == kMop ? waterSound : tool == kDuster ? dusterSound : vacuumSound);
        (tool == kMop ? waterScrub_ : tool == kDuster ? dusterScrub_ : vacuumScrub_)->setPosition(kParked);
    }
    pv::Sprite& item = toolItem(tool);
    heldTool(tool).run(pv::sequence(pv::moveTo(0.5f, item.position()), pv::place(kParked)));
    // The item reappears after 0.5 s, just as the held tool reaches it and is parked.
    item.run(pv::sequence(pv::delay(0.5f), pv::show()));
    item.setOpacity(250);
    item.setColor({0, 0, 0});
    if (toolItem(partnerOf(tool)).opacity() == 255) pulseTool(partnerOf(tool), 0);
    toolMode = 0;
    if (tool == kPicker) slideBinOut(0.7f);

    const int first = tool <= 2 ? 1 : 3;
    // Both tools of the pair must be at 250. With the mop done and the picker still at 255 the
    // round goes on, and only the pulse started above points to what is left.
    if (toolItem(first).opacity() != 250 || toolItem(first + 1).opacity() != 250) return;
    auto leave = [](pv::Sprite& s, pv::Vec2 to) { s.run(pv::sequence(pv::delay(1.0f), pv::moveTo(0.5f, design(to)))); };
    leave(toolItem(first), kUpperToolOut);
    leave(toolItem(first + 1), kLowerToolOut);
    if (first == 1) {
        const float x = toolColumnX();
        auto enter = [](pv::Sprite& s, pv::Vec2 to) {
            // Round 1's tools leave from 1.0 to 1.5 s and round 2's come in from 1.3 to 1.8 s, so
            // the hint set for 1.8 s finds them in place.
            s.run(pv::sequence(pv::delay(1.3f), pv::easeBackInOut(pv::moveTo(0.5f, design(to)))));
        };
        enter(toolItem(3), {x + kUpperToolDx, kUpperToolY});
        enter(toolItem(4), {x + kLowerToolDx, kLowerToolY});
        after(1.3f, &Phase4::Penal_Sound);
        cancel(&Phase4::Scale_Second_Item);
        after(1.8f, &Phase4::Scale_Second_Item);
    } else {
        leave(*toolPanel_, kPanelOut);
        cancel(&Phase4::Truck_Anter);
        // The board is gone at 1.5 s, shortly before the truck is called.
        after(1.8f, &Phase4::Truck_Anter);
    }
}

// Let go before its work is done, the tool goes back to the board.
void Phase4::putToolBack(int tool) {
    panel()->ShowPanel();
    sound::effect("TOOL BACK IN PANNEL.mp3");
    pv::Sprite& item = toolItem(tool);
    heldTool(tool).run(pv::sequence(pv::moveTo(0.5f, item.position()), pv::place(kParked)));
    item.run(pv::sequence(pv::delay(0.5f), pv::show()))->setTag(kToolReturnTag);
    switch (tool) {
    case kPicker: {
        cancel(&Phase4::Round_Indigation);
        // Must come before Dust_Bin_Move(), which does nothing while a piece counts as held.
        garbageHeld = false;
        cancel(&Phase4::Dust_Bin_Move);
        Dust_Bin_Move();
        cancel(&Phase4::Rendum_Scal);
        after(2.0f, &Phase4::Rendum_Scal);
        if (heldGarbage > 0) {
            const auto i = static_cast<size_t>(heldGarbage - 1);
            // heldGarbage may still name a piece that is already in the bin; only one at 255 was
            // really in the jaws and goes back to its spot.
            if (garbage_[i]->opacity() == 255) {
                garbage_[i]->stopAllActions(); // a piece let go twice in a row lands on its spot all the same
                garbage_[i]->run(pv::moveTo(0.5f, design(kGarbage[i])));
                garbage_[i]->setVisible(true);
                heldTool(kPicker).setPicture("garbage-picker-open.png");
                jawPieces_[i]->setVisible(false);
                pickerClosedUp_->setVisible(false);
            }
        }
        for (auto& ring : garbageRings_) stopRing(*ring);
        break;
    }
    case kMop:
        sound::stop(waterSound);
        after(2.0f, &Phase4::Rendum_Scal); // a hint already on its way keeps its time
        for (auto& ring : waterRings_) stopRing(*ring);
        break;
    case kDuster:
    case kVacuum:
        sound::stop(tool == kDuster ? dusterSound : vacuumSound);
        // Picks a new hint between the duster and the vacuum, as Rendum_Scal() does for round 1.
        after(2.0f, &Phase4::Scale_Second_Item);
        if (tool == kDuster)
            for (auto& ring : shelfDustRings_) stopRing(*ring);
        else
            for (auto& ring : floorDustRings_) stopRing(*ring);
        break;
    default: break;
    }
    toolMode = 0;
}

// The delivery -------------------------------------------------------------------------------

// The truck drives in with the six boxes on its bed (three on three); the driver brakes at
// 4.8 s, and the hand shows where a box goes at 5.5 s, when touch comes back.
void Phase4::Truck_Anter() {
    // Touch is off for the whole drive and comes back in Hint_Box().
    setTouchEnabled(false);
    driverIdle_.start(3.0f);
    after(4.8f, &Phase4::Truck_Effect);
    truckSound = sound::effect("luggage van.mp3");
    const auto s = static_cast<float>(screenShift);
    truck_->driveIn(truckPose(240, 139, 376, 675, {610, 710, 810}, s), {1.22f, 4});
    for (size_t n = 0; n < 6; ++n) {
        // Boxes 1 to 3 are locked because another box lies on each; dragBox() unlocks one when the
        // box over it is shelved.
        if (n < 3) boxes_[n]->setOpacity(250);
        // Box 5 has n = 4, so it goes to 600 + 100 * 1 = 700, plus the shift.
        const float bedX = 600 + 100 * static_cast<float>(n % 3) + s;
        boxes_[n]->run(pv::moveTo(5.0f, design(bedX, 240)));
        // The bounce runs beside the slide. A box loses both when Move_Box() stops its actions.
        boxes_[n]->run(delivery::DeliveryTruck::bounce());
    }
    // The slide takes 5 s, so the boxes have stopped when the hint reads where they stand.
    after(5.5f, &Phase4::Hint_Box);
}

void Phase4::Truck_Effect() { driverReacts("carbreak"); }

void Phase4::driverReacts(const char* animation) {
    driverIdle_.stop();
    // Drops the queued animations, so the reaction starts at once instead of waiting its turn; the
    // idling is started again with 0.5.
    truck_->driver().clearTracks();
    truck_->driver().setAnimation(0, animation, false);
    driverIdle_.start(0.5f);
}

void Phase4::Hint_Box() {
    setTouchEnabled(true);
    sound::effect("TIME TO ARRANGE THE COTTONS .mp3");
    sound::stop(truckSound);
    const auto r = static_cast<size_t>(chance::number(3, 0));
    // The hint takes one of boxes 4 to 6, since the others are still covered, and shows the place
    // with the same number. Place k always lies on box k's own unit.
    const pv::Vec2 box = boxes_[3 + r]->position(), place = design(shelfPlaces[3 + r]);
    hint_->OneWayHintAnimation(0.5f, box.x, box.y, place.x, place.y, 1000, 1);
    pv::logf("Box_Truck.x:%2.0f", static_cast<double>(box.x));
    pv::logf("Box_Truck.y:%2.0f", static_cast<double>(box.y));
    pv::logf("Box_Panal_Location.x:%2.0f", static_cast<double>(place.x));
    pv::logf("Box_Panal_Location.y:%2.0f", static_cast<double>(place.y));
}

void Phase4::pickBox(int box) {
    panel()->HidePanel();
    driverReacts("Left_Happy");
    sound::effect("Tap button.mp3");
    toolMode = kBoxMode;
    heldBox = box;
    boxes_[static_cast<size_t>(box - 1)]->stopByTag(kBoxReturnTag); // in the hand, not on its way back
    hint_->HideHint();
    const int unit = unitOfBox(box);
    // Box 4 belongs to unit (4 + 1) / 2 = 2, which owns places 3 and 4. A place that is already
    // filled has its ring at 250 and does not pulse.
    for (int place : {2 * unit - 1, 2 * unit}) {
        pv::Sprite& ring = *placeRings_[static_cast<size_t>(place - 1)];
        if (ring.opacity() == 255) pulseRing(ring);
    }
}

// A box is shelved the moment it reaches a free place of its own unit; over any other place
// the customer hears a no.
void Phase4::dragBox(pv::Vec2 p) {
    pv::Sprite& box = *boxes_[static_cast<size_t>(heldBox - 1)];
    box.setZ(1000);
    // The box rides above the finger, by 50 or 80 design units, so the place it is tested against
    // is the one under the box and not under the touch.
    box.setPosition(p.x, p.y + (isIphone5 ? 50.0f : 80.0f) * RatioY());
    const int unit = unitOfBox(heldBox);
    auto freeUnder = [&](int place) {
        const pv::Sprite& ring = *placeRings_[static_cast<size_t>(place - 1)];
        return box.boundingBox().intersects(ring.boundingBox()) && ring.opacity() == 255;
    };
    const int shelvedBox = heldBox;
    if (freeUnder(2 * unit - 1))
        Move_Box(2 * unit - 1);
    else if (freeUnder(2 * unit))
        Move_Box(2 * unit);
    // Move_Box() sets toolMode to 0, which tells here that the box was shelved.
    if (toolMode != kBoxMode) {
        // Frees the box underneath: shelving box 5 opens index 1, which is box 2. Boxes 1 to 3
        // have nothing below them.
        if (shelvedBox >= 4) boxes_[static_cast<size_t>(shelvedBox - 4)]->setOpacity(255);
        return;
    }
    for (int k = 1; k <= 6; ++k)
        if (k != heldBox && box.boundingBox().intersects(placeRings_[static_cast<size_t>(k - 1)]->boundingBox()))
            wrongDrop = true;
    if (wrongDrop) {
        wrongDrop = false;
        cancel(&Phase4::Wrong_Appriton_Sound);
        after(0, &Phase4::Wrong_Appriton_Sound);
    }
}

void Phase4::Move_Box(int place) {
    pv::logf("number:%d", place);
    pv::logf("num:%d", partnerPlace(place));
    driverReacts("Happy");
    Appriton_Sound();
    sound::effect("put sound.mp3");
    ++boxesShelved;
    panel()->ShowPanel();
    pv::Sprite& box = *boxes_[static_cast<size_t>(heldBox - 1)];
    // Comes down from the drag's layer 1000 to the layer of the shelf units.
    box.setZ(3);
    stopRing(*placeRings_[static_cast<size_t>(place - 1)]);
    // Both rings of the unit stop pulsing, but only the filled one is marked 250 below, so the
    // partner stays open for the unit's other box.
    stopRing(*placeRings_[static_cast<size_t>(partnerPlace(place) - 1)]);
    placeRings_[static_cast<size_t>(place - 1)]->setOpacity(250);
    box.stopAllActions();
    // A shelved box can no longer be picked.
    box.setOpacity(250);
    box.setPosition(design(shelfPlaces[static_cast<size_t>(place - 1)]));
    Tool_Partical();
    // Tool_Partical() has put the sparkle at the bin, so it is moved to the box here.
    sparkle_->setPosition(box.position());
    toolMode = 0;
    if (boxesShelved == 6) {
        panel()->ShowPanel();
        after(1.0f, &Phase4::Box_Truck_Move);
    }
}

void Phase4::releaseBox() {
    panel()->ShowPanel();
    pv::Sprite& box = *boxes_[static_cast<size_t>(heldBox - 1)];
    if (box.opacity() == 255) {
        // Back to the layer the boxes were built on, since dragging had raised it to 1000.
        box.setZ(100);
        const pv::Vec2 start = kBoxStarts[heldBox - 1];
        // 1050 is the way from the waiting point to the bed: a start of 1750 gives 700, the middle
        // column. The tag lets pickBox() stop this slide if the box is caught on its way.
        box.run(pv::moveTo(0.5f, design(start.x - 1050, start.y)))->setTag(kBoxReturnTag);
    }
    for (auto& ring : placeRings_) stopRing(*ring);
    toolMode = 0;
}

// The empty truck shakes and drives off to the left; the shop is in order.
void Phase4::Box_Truck_Move() {
    driverReacts("Down");
    truckSound = sound::effect("luggage van.mp3");
    const auto s = static_cast<float>(screenShift);
    truck_->driveOut(truckPose(-1240, -1377, -1173, -833, {-890, -790, -690}, s), {5, 0}, {1.71f, 3}, true);
    after(1.0f, &Phase4::last_Sound);
    // The closing voice comes at 1 s and the final burst at 3 s, which also silences the engine
    // sound started above.
    after(3.0f, &Phase4::view_Complate);
}
