/*
 * Runs a sorting game in which loose candies are dragged to the plates of their own kind. build()
 * deals the candies and starts a repeating hint. touchBegan picks a candy up, touchMoved carries
 * it and sorts it on contact with its zone, and touchEnded puts an unsorted one back. held_ links
 * the three: it is 0 when nothing is carried, and sort() clears it while the finger may still be
 * down. Once placedCount_ reaches the number of loose candies, a chain of timed calls leads
 * through the cheer and the burst to the next scene.
 */
#include "chapters/treats_uniform/phase7_candyView1.h"

#include "app/globals.h"
#include "chapters/treats_uniform/phase7_candyView2.h"
#include "chapters/treats_uniform/treat_pieces.h"
#include "chapters/treats_uniform/treat_voices.h"
#include "platform/actions/actions.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/scene/director.h"
#include "shell/customers.h"
#include "shell/scene_actions.h"
#include "shell/setting_panel.h"

using namespace std::chrono_literals;

namespace treats {
pv::Weak<HintAnimation> hint1;
pv::Weak<ParticleSetup> par;
} // namespace treats

namespace {

constexpr int kHintCandy = 28; // a candy of group 2, whose zone holds the hint's end
constexpr pv::Vec2 kHintTarget{357, 411};
constexpr float kFallHeight = 1000;

// Follows each of the six moods with the same two idle steps, which gives 18 names: Down, Idle,
// Idle_EB, Suggest, Idle, Idle_EB and so on.
std::vector<std::string> shopkeeperIdle() {
    std::vector<std::string> names;
    for (const char* name : {"Down", "Suggest", "Happy", "Down", "Right", "Happy"})
        for (const char* step : {name, "Idle", "Idle_EB"}) names.emplace_back(step);
    return names;
}

} // namespace

phase7_candyView1::phase7_candyView1() : idle_(*this, "shopkeepers", shopkeeperIdle(), 15s) {}

bool phase7_candyView1::build() {
    phase7_view = 0;
    runningViewForShare = 72;
    hint_ = addHintOverlay(*this, 50, &treats::hint1);
    addSettingPanel();
    moveControlsToCorners(panel());
    burst_ = addParticleBurst(199, &treats::par);

    addBackdrop("candyview1_bg_ipad.png", "candyview1_bg_iphone.png", 0);
    // Added to the height of a dragged candy in touchMoved as it stands, without RatioY.
    lift_ = isIphone5 ? 20.0f : 0.0f;
    walkInShopkeepers();
    addPicture(*this, "candyview1_stand.png", {512, 273}, 0);
    for (int plate = 1; plate <= 8; ++plate) {
        auto& sprite = plates_[static_cast<size_t>(plate)];
        sprite = addPicture(*this, treats::kPlatePicture(plate), treats::sortingPlate(plate), 0);
        sprite->setTag(treats::tag::kBowl + plate);
    }

    start_ = treats::drawStartPlaces();
    for (int candy = treats::kFirstLooseCandy; candy <= treats::kLastCandy; ++candy)
        pv::logf("random[%d] %d", candy, start_[static_cast<size_t>(candy)]);

    // Places are numbered like the candies that belong there. Candies below kFirstLooseCandy go
    // straight to their own place and never become draggable; a loose candy takes the place whose
    // number start_ holds for it.
    for (int candy = 1; candy <= treats::kLastCandy; ++candy) {
        bool loose = candy >= treats::kFirstLooseCandy;
        pv::Vec2 at = loose ? treats::candyPlace(start_[static_cast<size_t>(candy)]) : treats::candyPlace(candy);
        auto sprite = addPicture(*this, treats::kCandyPicture(candy), at, 10, Fit::Mean);
        candies_[static_cast<size_t>(candy)] = sprite;
        sprite->setTag(treats::tag::kCandy + candy);
        if (!loose) continue;
        // The loose candies fall onto their start places.
        pv::Vec2 rest = sprite->position();
        // The resting point is read before the sprite is raised, so the fall ends exactly there.
        // It begins at 0.8 seconds, together with the drop sound in EntrySound, and lands at 1.3.
        sprite->setY(rest.y + kFallHeight * RatioY());
        sprite->run(pv::sequence(pv::delay(0.8s), pv::moveTo(0.5s, rest)));
    }

    every(2.0s, &phase7_candyView1::onewayhint);
    after(0.8s, &phase7_candyView1::EntrySound);
    return true;
}

void phase7_candyView1::walkInShopkeepers() {
    shopkeeper_ = pv::SkeletonNode::create("Shopkeeper_stand.json", "Shopkeeper_stand.atlas");
    shopkeeper_->setTimeScale(1);
    shopkeeper_->addAnimation(0, "Walk_step_1", false);
    add(shopkeeper_, 0);
    // A little smaller than at the treat choice: she stands higher here, behind the counter,
    // and at full size her cap would leave the top of the screen.
    constexpr float kShopkeeperScale = 0.68f;
    shopkeeper_->setScale(kShopkeeperScale * RatioX(), kShopkeeperScale * RatioY());
    shopkeeper_->setPosition(design(-282, 234));
    for (const char* step : {"Walk_step_2", "Walk_step_2", "Walk_step_3"}) shopkeeper_->addAnimation(0, step, false);
    shopkeeper_->run(pv::moveTo(3s, design(82, 234)));

    // Her faint copy in the shiny floor, feet on her feet.
    reflection_ = addFloorReflection(*shopkeeper_, "Shopkeeper_stand_1");
    // The same steps in the same order as the shopkeeper's own, so that the reflection walks in
    // time with her.
    for (const char* step : {"Walk_step_1", "Walk_step_2", "Walk_step_2", "Walk_step_3"})
        reflection_->addAnimation(0, step, false);
    idle_.add(shopkeeper_);
    idle_.add(reflection_);
    idle_.start(3.1s);
}

// Holding vocalFlag for two seconds keeps appre() from talking over the spoken instruction.
void phase7_candyView1::EntrySound() {
    sound::effect("candy drop.mp3");
    sound::effect("SORT OUT THE CANDIES PROPERLY .mp3");
    vocalFlag.hold(2.0s);
}

// The hint repeats only while no candy is sorted, so its candy still lies on its start place and
// the path begins at a real candy.
void phase7_candyView1::onewayhint() {
    pv::Vec2 from = startPoint(kHintCandy);
    pv::Vec2 to = design(kHintTarget);
    hint_->OneWayHintAnimation(0.5f, from.x - 20, from.y - 30, to.x, to.y, 1, 1);
}

pv::Sprite& phase7_candyView1::plateOf(int candy) const {
    return *plates_[static_cast<size_t>(treats::candyGroups()[static_cast<size_t>(treats::groupOf(candy))].plate)];
}

// Pulses the plate without end. sort() or touchEnded has to stop it.
void phase7_candyView1::funhint() {
    plateOf(held_).run(pv::forever(
        pv::sequence(pv::scaleTo(0.2s, RatioX(), RatioY()), pv::scaleTo(0.2s, 1.2f * RatioX(), 1.2f * RatioY()))));
}

// Takes the lowest-numbered unsorted candy whose bounding box holds the point, so where boxes
// overlap the number decides and not the drawing order. The lock is tested only after a hit and
// before any state changes.
void phase7_candyView1::touchBegan(pv::Vec2 p) {
    touchPoint_ = p;
    for (int candy = treats::kFirstLooseCandy; candy <= treats::kLastCandy; ++candy) {
        if (placed_[static_cast<size_t>(candy)] || !candies_[static_cast<size_t>(candy)]->boundingBox().contains(p))
            continue;
        if (touchLock) return;
        if (auto* panel = this->panel()) panel->HidePanel();
        touchLock.hold(0.7s);
        cancel(&phase7_candyView1::onewayhint);
        hint_->HideHint();
        sound::effect("Tap button.mp3");
        // lastPicked_ outlives held_, which sort() clears before the delayed toolcomplete() needs
        // to know the candy.
        held_ = lastPicked_ = candy;
        candies_[static_cast<size_t>(candy)]->setZ(100);
        funhint();
        return;
    }
}

// The held candy rides above the finger; it is sorted the moment it touches its own zone.
void phase7_candyView1::touchMoved(pv::Vec2 p) {
    touchPoint_ = p;
    if (held_ == 0) return;
    const auto& group = treats::candyGroups()[static_cast<size_t>(treats::groupOf(held_))];
    auto& candy = *candies_[static_cast<size_t>(held_)];
    const int halfShift = I5_Width / 2; // whole pixels, as the wide-screen shift is
    candy.setPosition(p.x, p.y + group.dragHeight * RatioY() + static_cast<float>(halfShift) + lift_);
    pv::Rect zone{design(group.dropZone.origin),
                  {group.dropZone.size.width * RatioX(), group.dropZone.size.height * RatioY()}};
    // The candy's box has to touch the zone, not the finger, which is below it. After sort() held_
    // is 0, so further moves of the same touch do nothing.
    if (candy.boundingBox().intersects(zone)) sort(held_);
}

void phase7_candyView1::sort(int candy) {
    auto& plate = plateOf(candy);
    plate.stopAllActions();
    int plateNumber = treats::candyGroups()[static_cast<size_t>(treats::groupOf(candy))].plate;
    // The pulse can be stopped at up to 1.2 times the normal size. Plates 1 and 5 to 8 are set
    // back here; plates 2 to 4 follow in touchEnded, which resets all eight.
    if (plateNumber == 1 || plateNumber >= 5) plate.setScale(RatioX(), RatioY());
    // A sorted candy is marked in placed_ and cannot be picked again, so each counts once.
    if (++placedCount_ == treats::kLooseCandies) after(0.4s, &phase7_candyView1::lastDoneAnimation);
    placed_[static_cast<size_t>(candy)] = true;
    auto& sprite = *candies_[static_cast<size_t>(candy)];
    sprite.setPosition(design(treats::candyPlace(candy)));
    // Sorted candies lie at 8, under the unsorted ones at 10 and the held one at 100.
    sprite.setZ(8);
    after(0.2s, &phase7_candyView1::toolcomplete);
    appre();
    held_ = 0;
    sound::effect("put sound.mp3");
}

void phase7_candyView1::touchEnded(pv::Vec2 p) {
    touchPoint_ = p;
    pv::logf("touch ended %.0f %.0f", static_cast<double>(p.x), static_cast<double>(p.y));
    if (auto* panel = this->panel()) panel->ShowPanel();
    for (int plate = 1; plate <= 8; ++plate) {
        plates_[static_cast<size_t>(plate)]->stopAllActions();
        plates_[static_cast<size_t>(plate)]->setScale(RatioX(), RatioY());
    }
    if (held_ == 0) return;
    // Picking a candy cancelled the hint; it returns only if nothing has been sorted yet.
    if (placedCount_ == 0) every(2.0s, &phase7_candyView1::onewayhint);
    auto& candy = *candies_[static_cast<size_t>(held_)];
    candy.setPosition(startPoint(held_));
    candy.setZ(10);
    held_ = 0;
}

void phase7_candyView1::toolcomplete() { toolCompleteParticle(design(treats::candyPlace(lastPicked_))); }

void phase7_candyView1::toolCompleteParticle(pv::Vec2 point) { sparkle_ = addPutSparkle(*this, point, Fit::Mean, 150); }

// The flag is held before the draw, so a draw that picks no line also keeps praise silent for two
// seconds.
void phase7_candyView1::appre() {
    if (vocalFlag) return;
    vocalFlag.hold(2.0s);
    if (unsigned draw = pv::random::arc4random() % 13; draw < treats::kSortingPraiseLines)
        sound::effect(treats::kCandyPraise[draw]);
}

// Runs 0.4 seconds after the last candy is sorted. The burst follows 1.5 seconds later and the
// scene change 3 seconds after that, 4.9 seconds from the last candy in all.
void phase7_candyView1::lastDoneAnimation() {
    idle_.stop();
    for (auto* body : {shopkeeper_.get(), reflection_.get()}) {
        // Clearing the tracks drops queued idle steps, so the cheer starts at once and on both
        // bodies together.
        body->clearTracks();
        body->addAnimation(0, "Thumb", false);
        body->addAnimation(0, "Last_happy", false);
    }
    run(pv::sequence(pv::delay(3.2s), SoundCueAction::create("GIRL SECOND JUMP .mp3", 1.56f)));
    idle_.start(1.8s);
    after(1.5s, &phase7_candyView1::viewCompleteParticle);
}

void phase7_candyView1::viewCompleteParticle() {
    burst_->ShowParticle(true, design(512, 384), 0.1f);
    after(3.0s, &phase7_candyView1::replaceScene);
}

void phase7_candyView1::replaceScene() { pv::replaceScene(phase7_candyView2::scene(), pv::roundFade(1.0s)); }
