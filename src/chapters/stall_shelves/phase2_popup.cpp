/*
 * Builds and plays one chore card at a time. Popup_Animation discards the former card, makes a new
 * one tagged with the chore number and fills parts_ through the matching build method. Once the
 * card has grown, Start_Animation reads the tag back and calls the play method of the same chore.
 * The two halves of a chore are tied by the order of parts_, so a part added or moved in a build
 * method shifts the indices its play method uses. A play method starts its actions and returns at
 * once with a hold in seconds, after which the card shrinks.
 */
#include "chapters/stall_shelves/phase2_popup.h"

#include "app/globals.h"
#include "platform/actions/actions.h"
#include "platform/base/log.h"
#include "platform/scene/progress_timer.h"
#include "shell/scene_kit.h"

#include <array>

using namespace std::chrono_literals;

namespace {
constexpr pv::Vec2 kClosed{165, 460}, kOpen{529, 461};
// The pencil's path over the note.
constexpr pv::Vec2 kPencil1{318, 201}, kPencil2{252, 161}, kPencil3{333, 187};

// The chore's backdrop, and the frames of its little animations.
constexpr NameFormat kBackdrop{"ph2_popup%d_bg.png", {1, 7}};
// Frame names for pv::animate. A new pattern has to be listed in formedNames() too, or the check
// of the baked pictures will not see it.
constexpr NameFormat kDust{"ph2_popup1_dust0%d.png", {1, 2}};
constexpr NameFormat kPuddle{"ph2_popup2_waterlogging00%d.png", {1, 3}};
constexpr NameFormat kShower{"ph2_popup5_sower-ani0%d.png", {1, 2}};
constexpr NameFormat kShowerFoam{"ph2_popup5_showerfoam0%d.png", {1, 2}};
constexpr NameFormat kDishFoam{"ph2_popup7_bubblefoam0%d.png", {1, 2}};
} // namespace

std::vector<NameFormat> Phase2_popup::formedNames() {
    return {kBackdrop, kDust, kPuddle, kShower, kShowerFoam, kDishFoam};
}

bool Phase2_popup::init() {
    setBackKeyEnabled(false);
    setTouchEnabled(true);
    return true;
}

void Phase2_popup::touchEnded(pv::Vec2 p) {
    touch_ = p;
    pv::logf("popup touch (%.0f, %.0f)", static_cast<double>(p.x), static_cast<double>(p.y));
}

pv::Ref<pv::Sprite> Phase2_popup::part(const std::string& file, pv::Vec2 at) {
    auto sprite = addPicture(*background_, file, at, 0, Fit::None);
    parts_.push_back(sprite);
    return sprite;
}

void Phase2_popup::Popup_Animation(int kind) {
    // The old card goes with its children, including sprites that never entered parts_, such as
    // the shower's bubbles. Clearing parts_ as well lets the new chore's indices start at 0.
    removeAllChildren();
    parts_.clear();
    background_ = addPicture(*this, kBackdrop(kind), design(kClosed), 0, Fit::None, 0);
    // The tag is the record of the chore on show; Start_Animation chooses by it half a second
    // later.
    background_->setTag(kind);
    // The build method below runs in this same call, so the parts exist before the 0.5 s growth
    // ends and Start_Animation reaches into parts_.
    background_->run(pv::sequence(pv::spawn(pv::moveTo(0.5s, design(kOpen)), pv::scaleTo(0.5s, 0.8f * RatioMean())),
                                  pv::call(this, &Phase2_popup::Start_Animation)));
    switch (kind) {
    case 1: buildSweep(); break;
    case 2: buildMop(); break;
    case 3: buildFlower(); break;
    case 4: buildNote(); break;
    case 5: buildShower(); break;
    case 6: buildDish(); break;
    case 7: buildTeeth(); break;
    default: break;
    }
}

void Phase2_popup::Start_Animation() {
    if (!background_) return;
    float hold = 0;
    switch (background_->tag()) {
    case 1: hold = playSweep(); break;
    case 2: hold = playMop(); break;
    case 3: hold = playFlower(); break;
    case 4: hold = playNote(); break;
    case 5: hold = playShower(); break;
    case 6: hold = playDish(); break;
    case 7: hold = playTeeth(); break;
    default: break;
    }
    // For the sweeping chore this makes 0.5 s of growth, 4.0 s of hold and 0.5 s of shrinking. The
    // card is not removed: it stays a child at scale 0 until the next opening.
    background_->run(pv::sequence(pv::delay(hold), pv::spawn(pv::moveTo(0.5s, design(kClosed)), pv::scaleTo(0.5s, 0))));
}

void Phase2_popup::closeBigHintPopup() {
    if (!background_) return;
    // Drops a pending call of Start_Animation or a waiting shrink, so neither acts on the card
    // once it is closing. Actions on the parts are not stopped and run on inside it.
    background_->stopAllActions();
    background_->run(pv::spawn(pv::moveTo(0.25s, design(kClosed)), pv::scaleTo(0.25s, 0)));
}

// The parts are kept in the order they were added; each chore reads them back by index.

void Phase2_popup::buildSweep() {
    part("ph2_popup1_bin.png", {170, 256});
    part("ph2_popup1_dustpan.png", {41, 141})->setAnchor(0, 0.5f);
    part("ph2_popup1_dust01.png", {274, 119});
    part("ph2_popup1_dust01.png", {376, 141});
    part("ph2_popup1_part01.png", {333, 323})->setAnchor(0.5f, 1);
}

float Phase2_popup::playSweep() {
    auto& dustpan = *parts_[1];
    dustpan.run(pv::sequence(pv::spawn(pv::moveTo(0.7s, {61, 141}), pv::rotateBy(0.5s, 10)),
                             pv::spawn(pv::moveTo(0.7s, {41, 141}), pv::rotateBy(0.5s, -10))));
    for (size_t dust : {2u, 3u}) parts_[dust]->run(pv::animate(kDust.every(), 0.4s, 4));
    // Four swings of 0.8 s take 3.2 s, within the 4.0 s hold. Each swing ends at its starting
    // angle, so no tilt adds up.
    parts_[4]->run(pv::repeat(4, pv::sequence(pv::rotateBy(0.4s, 15), pv::rotateBy(0.4s, -15))));
    return 4.0f;
}

void Phase2_popup::buildMop() {
    part("ph2_popup2_bucke.png", {170, 244});
    part("ph2_popup2_waterlogging001.png", {244, 122});
    auto mop = part("ph2_popup2_cleaner-part01.png", {303, 239});
    // A child of the mop picture, so it follows the mop's moves by itself and takes no index in
    // parts_.
    addPicture(*mop, "cleaner-part02.png", {1, -25}, -1, Fit::None);
}

float Phase2_popup::playMop() {
    // The last step of a round returns to the place given in buildMop, so the two rounds of 1.6 s
    // join without a jump.
    parts_[2]->run(pv::repeat(2, pv::sequence(pv::moveTo(0.4s, {293, 200}), pv::moveTo(0.4s, {240, 250}),
                                              pv::moveTo(0.4s, {293, 260}), pv::moveTo(0.4s, {303, 239}))));
    parts_[1]->run(pv::animate(kPuddle.every(), 1.4s, 1));
    // The puddle vanishes at 3.0 s, shortly before the mop comes to rest at 3.2 s.
    parts_[1]->run(pv::sequence(pv::delay(3.0s), pv::hide()));
    return 4.0f;
}

void Phase2_popup::buildFlower() {
    part("ph2_popup3_part01.png", {251, 141});
    auto flower = part("ph2_popup3_flower-grow.png", {249, 93});
    flower->setAnchor(0.5f, 0);
    flower->setScale(0.7f);
    part("ph2_popup3_watering-can.png", {420, 220});
    part("ph2_popup3_water.png", {310, 157})->setVisible(false);
}

float Phase2_popup::playFlower() {
    // The can needs 0.5 s to reach its place, so the water and the flower's growth wait that long.
    // The growth from 0.7 to full size ends at 1.5 s, well inside the 2.5 s hold, the shortest of
    // the seven.
    parts_[1]->run(pv::sequence(pv::delay(0.5s), pv::scaleTo(1.0s, 1.0f)));
    parts_[2]->run(pv::moveTo(0.5s, {389, 204}));
    parts_[3]->run(pv::sequence(pv::delay(0.5s), pv::show()));
    return 2.5f;
}

void Phase2_popup::buildNote() {
    part("ph2_popup4_note01.png", {218, 185});
    for (auto [file, at] : std::array{std::pair{"ph2_popup4_note02.png", pv::Vec2{207, 135}},
                                      std::pair{"ph2_popup4_note03.png", pv::Vec2{195, 114}}}) {
        // part() makes plain sprites only, so the two written lines are added by hand. Entering
        // them in parts_ gives them indices 1 and 2, and the pencil 3.
        auto line = pv::ProgressTimer::create(pv::Sprite::create(file));
        line->setMidpoint({0, 0});
        line->setBarChangeRate({1, 0});
        line->setAnchor(0, 0.5f);
        line->setPosition(at);
        line->setPercentage(0);
        background_->add(line, 0);
        parts_.push_back(line);
    }
    part("ph2_popup4_pencil.png", {267, 192});
}

float Phase2_popup::playNote() {
    auto& pencil = *parts_[3];
    // The path keeps time with the lines: 1.7 s along the first, a rest of 0.2 s, 0.5 s to the
    // start of the second, which therefore begins to fill at 2.4 s, and 1.7 s along it.
    pencil.run(pv::sequence(pv::moveTo(1.7s, kPencil1), pv::delay(0.2s), pv::moveTo(0.5s, kPencil2),
                            pv::moveTo(1.7s, kPencil3)));
    // A second action beside the path: 21 bobs of 0.2 s make 4.2 s and just outlast the 4.1 s
    // journey.
    pencil.run(pv::repeat(21, pv::sequence(pv::moveBy(0.1s, {0, 10}), pv::moveBy(0.1s, {0, -10}))));
    parts_[1]->run(pv::progressTo(1.7s, 100));
    parts_[2]->run(pv::sequence(pv::delay(2.4s), pv::progressTo(1.7s, 100)));
    return 4.7f;
}

void Phase2_popup::buildShower() {
    part("ph2_popup5_sower-ani01.png", {272, 180});
    part("ph2_popup5_showerfoam01.png", {264, 176});
}

float Phase2_popup::playShower() {
    parts_[0]->run(pv::animate(kShower.every(), 0.4s, 6));
    parts_[1]->run(pv::animate(kShowerFoam.every(), 0.4s, 4));
    for (pv::Vec2 at : {pv::Vec2{134, 93}, pv::Vec2{191, 80}, pv::Vec2{257, 90}, pv::Vec2{327, 88}}) {
        // These bubbles are made when the chore plays, not when it is built, and need no index
        // because their actions are given here.
        auto bubble = addPicture(*background_, "ph2_popup5_showerbubble.png", at, 0, Fit::None, 0.3f);
        bubble->run(pv::spawn(pv::moveBy(2.0s, {0, 80}), pv::scaleTo(2.0s, 1.0f)));
        bubble->run(pv::sequence(pv::delay(2.0s), pv::hide()));
    }
    return 4.0f;
}

void Phase2_popup::buildDish() {
    part("ph2_popup6_dish.png", {272, 180});
    for (pv::Vec2 at : {pv::Vec2{247, 197}, pv::Vec2{335, 171}, pv::Vec2{257, 125}}) {
        auto bubble = part("ph2_popup6_bubble.png", at);
        bubble->setScale(0);
        bubble->setOpacity(0);
    }
    part("ph2_popup6_sponge.png", {303, 198});
}

float Phase2_popup::playDish() {
    auto scaleAndFade = [] { return pv::spawn(pv::scaleTo(1.0s, 1.0f), pv::fadeTo(1.0s, 255)); };
    parts_[1]->run(pv::sequence(pv::scaleTo(0.5s, 1.2f), pv::scaleTo(0.5s, 1.5f), pv::scaleTo(0.5s, 1.0f)));
    // The bubbles were built at scale 0 and opacity 0. Their starts at 0.7, 0.9 and 1.1 s are
    // staggered, and the last is fully shown at 2.1 s.
    parts_[1]->run(pv::sequence(pv::delay(0.7s), scaleAndFade()));
    parts_[2]->run(pv::sequence(pv::delay(0.9s), scaleAndFade()));
    parts_[3]->run(pv::sequence(pv::delay(1.1s), scaleAndFade()));
    parts_[4]->run(pv::repeat(3, pv::sequence(pv::moveTo(0.3s, {320, 178}), pv::moveTo(0.3s, {310, 160}),
                                              pv::moveTo(0.3s, {295, 150}), pv::moveTo(0.3s, {303, 198}))));
    return 4.0f;
}

void Phase2_popup::buildTeeth() {
    part("ph2_popup7_lips.png", {272, 180});
    part("ph2_popup7_bubblefoam01.png", {278, 166});
    part("ph2_popup7_foam.png", {271, 172})->setOpacity(0);
    // Anchored at its right end, so its positions and its turns refer to that end.
    part("ph2_popup7_brush.png", {532, 155})->setAnchor(1, 0.5f);
}

float Phase2_popup::playTeeth() {
    parts_[2]->run(pv::fadeTo(2.0s, 255));
    // The turns of 5 and -5 degrees cancel out in each round; three rounds of 1.4 s take 4.2 s of
    // the 5.0 s hold.
    parts_[3]->run(pv::repeat(3, pv::sequence(pv::spawn(pv::moveTo(0.7s, {470, 148}), pv::rotateBy(0.7s, 5)),
                                              pv::spawn(pv::moveTo(0.7s, {570, 148}), pv::rotateBy(0.7s, -5)))));
    // In spite of its name, kDishFoam holds the frames of card 7, and this is where they are
    // played; the dish chore uses none of them.
    parts_[1]->run(pv::animate(kDishFoam.every(), 0.4s, 6));
    return 5.0f;
}
