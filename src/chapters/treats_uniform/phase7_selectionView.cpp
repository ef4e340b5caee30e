#include "chapters/treats_uniform/phase7_selectionView.h"

#include "app/globals.h"
#include "chapters/treats_uniform/phase7_cakeview1.h"
#include "chapters/treats_uniform/phase7_candyView1.h"
#include "chapters/treats_uniform/treat_rules.h"
#include "platform/actions/actions.h"
#include "platform/base/log.h"
#include "platform/particles/particle_system.h"
#include "platform/scene/director.h"
#include "shell/customers.h"
#include "shell/scene_actions.h"

#include <array>

using namespace std::chrono_literals;

pv::Weak<ParticleSetup> selepart;

namespace {

// The containers are shifted so that the cake stand shows on the right and the candy stand on
// the left of the screen; the pictures inside keep their own table places.
constexpr pv::Vec2 kCakeContainerAt{570, 2};
constexpr pv::Vec2 kCandyContainerAt{-450, 2};
constexpr pv::Vec2 kCakeStandAt{245, 357};
constexpr pv::Vec2 kCandyStandAt{753, 328};
constexpr float kHitScale = 0.8f;

constexpr std::array<pv::Vec2, 7> kCakes{
    {{246, 587}, {152, 501}, {247, 486}, {342, 498}, {110, 365}, {380, 358}, {245, 339}}};
constexpr std::array<pv::Vec2, 8> kCandies{
    {{951, 432}, {823, 438}, {682, 445}, {553, 438}, {548, 321}, {677, 327}, {826, 325}, {956, 320}}};

// One round of the idle loop, the same on the shopkeeper and her reflection.
const std::vector<std::string> kIdle{"Suggest", "Idle", "Idle_EB", "Down",  "Idle", "Idle_EB",
                                     "Happy",   "Idle", "Idle_EB", "Down",  "Idle", "Idle_EB",
                                     "Right",   "Idle", "Idle_EB", "Happy", "Idle", "Idle_EB"};

// The cakes and candies on show on the two stands.
constexpr NameFormat kCakePicture{"Phase7selectionView_cake0%d.png", {1, static_cast<int>(kCakes.size())}};
constexpr NameFormat kCandyPicture{"Phase7selectionView_candy0%d.png", {1, static_cast<int>(kCandies.size())}};

} // namespace

std::vector<NameFormat> phase7_selectionView::formedNames() { return {kCakePicture, kCandyPicture}; }

bool phase7_selectionView::build() {
    runningViewForShare = 71;
    touchLock.hold();
    phase7_view = 0;

    burst_ = addParticleBurst(199, &selepart);
    addSettingPanel();

    cakeContainer_ = add(pv::Node::create(), 2);
    cakeContainer_->setPosition(design(kCakeContainerAt));
    candyContainer_ = add(pv::Node::create(), 2);
    candyContainer_->setPosition(design(kCandyContainerAt));

    addBackdrop("Phase7selectionView_bg-ipad.png", "Phase7selectionView_bg-iphone.png", 0);
    for (pv::Vec2 at : {pv::Vec2{250, 384}, pv::Vec2{760, 384}}) {
        auto sparkle = pv::particles::ParticleSystem::create("shine_level.plist");
        sparkle->setPosition(design(at));
        fitScale(*sparkle, Fit::Design);
        if (at.x > 500) sparkle->setPositionVariance({200, 150});
        add(sparkle, 3);
        sparkle->resetSystem();
    }
    addStands();
    walkInShopkeeper();

    after(3.1s, &phase7_selectionView::idealAnimation);
    after(3.2s, &phase7_selectionView::entrySound);
    after(5.5s, &phase7_selectionView::funTouchON);
    return true;
}

void phase7_selectionView::addStands() {
    cakeStand_ = addPicture(*cakeContainer_, "Phase7selectionView_cake-stand.png", kCakeStandAt, 0);
    cakeStand_->setTag(treats::tag::kCakeStand);
    cakeHit_ =
        addPicture(*cakeContainer_, "Phase7selectionView_cake-stand.png", kCakeStandAt, 0, Fit::Design, kHitScale);
    cakeHit_->setVisible(false);
    candyStand_ = addPicture(*candyContainer_, "Phase7selectionView_candy-stand.png", kCandyStandAt, 0);
    candyStand_->setTag(treats::tag::kCandyStand);
    candyHit_ =
        addPicture(*candyContainer_, "Phase7selectionView_candy-stand.png", kCandyStandAt, 0, Fit::Design, kHitScale);
    candyHit_->setVisible(false);
    for (size_t i = 0; i < kCakes.size(); ++i)
        addPicture(*cakeContainer_, kCakePicture(static_cast<int>(i) + 1), kCakes[i], 0);
    for (size_t i = 0; i < kCandies.size(); ++i)
        addPicture(*candyContainer_, kCandyPicture(static_cast<int>(i) + 1), kCandies[i], 0);
}

// The shopkeeper walks in from the left behind the stands (under their containers), with her
// reflection in the shiny floor: her own size, upside down, its feet on hers.
void phase7_selectionView::walkInShopkeeper() {
    shopkeeper_ = pv::SkeletonNode::create("Shopkeeper_stand.json", "Shopkeeper_stand.atlas");
    shopkeeper_->setTimeScale(1);
    shopkeeper_->addAnimation(0, "Walk_step_1", false);
    add(shopkeeper_, 1);
    shopkeeper_->setScale(RatioMean() * 0.75f);
    shopkeeper_->setPosition(design(-182, 60));

    // Her faint copy in the shiny floor, feet on her feet.
    reflection_ = addFloorReflection(*shopkeeper_, "Shopkeeper_stand_1");
    for (const char* step : {"Walk_step_1", "Walk_step_2", "Walk_step_2", "Walk_step_3"})
        reflection_->addAnimation(0, step, false);
    for (const char* step : {"Walk_step_2", "Walk_step_2", "Walk_step_3"}) shopkeeper_->addAnimation(0, step, false);
    shopkeeper_->run(pv::moveTo(3s, design(500, 60)));
}

void phase7_selectionView::entrySound() { sound::effect("WHAT WOULD YOU PREFR CAKE OR CANDY.mp3"); }

void phase7_selectionView::idealAnimation() {
    run(pv::sequence(pv::delay(10s), SoundCueAction::create("LADY SMILE.mp3", 0.81f)));
    run(pv::sequence(pv::delay(23s), SoundCueAction::create("LADY SMILE.mp3", 0.81f)));
    if (++idleRuns_ >= 2) run(pv::sequence(pv::delay(0.3s), SoundCueAction::create("WHERE ARE YOU.mp3", 0.99f)));
    bool first = true;
    for (const auto& name : kIdle) {
        if (first)
            shopkeeper_->setAnimation(0, name, false);
        else
            shopkeeper_->addAnimation(0, name, false);
        reflection_->addAnimation(0, name, false);
        first = false;
    }
    after(24s, &phase7_selectionView::idealAnimation);
}

// The hit boxes are the stands at 0.8 scale, in their containers' own coordinates: the touch
// is compared with them as it is, so the right-hand stand (the cake stand on the screen)
// chooses the cake path.
void phase7_selectionView::touchBegan(pv::Vec2 p) {
    touchPoint_ = p;
    if (touchLock || chosen_ != Path::None) return;
    if (candyHit_->boundingBox().contains(p)) {
        runningView = FlowCake;
        chosen_ = Path::Cake;
    } else if (cakeHit_->boundingBox().contains(p)) {
        runningView = FlowCandy;
        chosen_ = Path::Candy;
    } else {
        return;
    }
    setTouchEnabled(false);
    after(0.2s, &phase7_selectionView::particle);
}

void phase7_selectionView::touchEnded(pv::Vec2 p) {
    touchPoint_ = p;
    pv::Vec2 inCandy = candyContainer_->toLocal(toWorld(p));
    pv::logf("touch ended %.0f %.0f", static_cast<double>(inCandy.x), static_cast<double>(inCandy.y));
}

void phase7_selectionView::particle() {
    sound::effect("TIME TO DO SOME DELICIOUS THINGS.mp3");
    pv::Vec2 stand = chosen_ == Path::Cake ? kCandyStandAt : kCakeStandAt;
    burst_->ShowParticle(false, design(stand.x, stand.y + 50), 0.1f);
    after(1.5s, &phase7_selectionView::replacescene);
}

void phase7_selectionView::replacescene() {
    auto next = chosen_ == Path::Candy ? phase7_candyView1::scene() : phase7_cakeview1::scene();
    pv::replaceScene(next, pv::roundFade(1.5s));
}
