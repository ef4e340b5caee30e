/*
 * Builds the cakes and gift boxes as one parent sprite with child sprites on it, and places the
 * buttons and sparkles around them. A view's make() creates every child at once; later calls swap
 * pictures and set a layer's scale to 0 or 1, so that scale alone says whether a layer shows. For
 * a chosen option, target() gives the landing point in the parent's pixels, flyOnto() moves the
 * flyer there and show() puts the option on. The panel helpers measure boxes on the screen and
 * convert the results back into each node's parent space.
 */
#include "chapters/treats_uniform/treat_pieces.h"

#include "app/globals.h"
#include "chapters/treats_uniform/treat_voices.h"
#include "platform/actions/actions.h"
#include "platform/base/random.h"
#include "shell/scene_kit.h"
#include "shell/scene_lock.h"
#include "shell/setting_panel.h"

using namespace std::chrono_literals;

namespace {
// The cream's front piece would lie over the decoration and the text plate.
constexpr pv::Vec2 kFrontAt{202, 206};
// The box's layers, in its own pixels.
constexpr pv::Vec2 kShadowAt{266, 173};
constexpr pv::Vec2 kRibbonAt{252, 204};
constexpr pv::Vec2 kBowAt{263, 213};
constexpr pv::Vec2 kCardAt{250, 213};

// Puts a node's anchor at a point of the screen, whatever its parent's shift and scale.
void putOnScreen(pv::Node& node, pv::Vec2 point) { node.setPosition(node.parent()->toLocal(point)); }
} // namespace

// Layers start with option 1's picture at scale 0, so each has its position from the start and
// target() works before anything is chosen. Slots 0 and 1 of the array stay empty, because the
// flavour is the body's own picture; show() and target() therefore handle category 1 before they
// index the array.
CakeView CakeView::make(int type) {
    CakeView cake;
    cake.type = type;
    cake.body = pv::Sprite::create(treats::cakeBodyPicture({type}));
    for (const auto& layer : treats::cakeLayers(type)) {
        auto sprite =
            addPicture(*cake.body, treats::cakeLayerPicture(type, layer.category, 1), layer.at, layer.z, Fit::None);
        sprite->setScale(0);
        cake.layers[static_cast<size_t>(layer.category)] = sprite;
    }
    cake.front = cake.body->add(pv::Sprite::create(), 4);
    cake.front->setPosition(kFrontAt);
    cake.front->setVisible(false);
    // The flyer lies at z 5, above the layers (1 to 3) and the front piece (4), so an arriving
    // option passes over what the cake already wears.
    cake.flyer = addPicture(*cake.body, treats::cakeBodyPicture({type}), kParked, 5, Fit::None);
    cake.flyer->setScale(0);
    return cake;
}

// Categories run from 1 to 4 and index the layers unchecked. For example, show(2, 3) on type 1
// loads "ph7_cake1_cream03.png" and scales the cream layer to 1, while show(2, 0) only scales it
// to 0 and leaves the old picture loaded.
void CakeView::show(int category, int k) {
    if (category == 1) {
        // Flavour 0 needs no branch of its own, since cakeBodyPicture then names the plain body.
        body->setPicture(treats::cakeBodyPicture({type, k}));
        return;
    }
    auto& layer = *layers[static_cast<size_t>(category)];
    // This runs before the early return for k = 0, so taking a cream off also scales the front
    // piece down.
    if (category == 2) {
        // Creams 3 and 4 have a front piece; it is prepared but never shown.
        bool piped = k == 3 || k == 4;
        if (piped) front->setPicture(treats::kCreamFrontPicture(type, k));
        front->setScale(piped ? 1.0f : 0.0f);
    }
    if (k == 0) {
        layer.setScale(0);
        return;
    }
    layer.setPicture(treats::cakeLayerPicture(type, category, k));
    layer.setScale(1);
}

void CakeView::dress(const treats::Cake& cake) {
    show(1, cake.flavour);
    show(2, cake.cream);
    show(3, cake.decoration);
    show(4, cake.text);
}

// The flavour covers the whole body, so it lands in the middle; other options land where their
// layer lies, shown or not.
pv::Vec2 CakeView::target(int category) const {
    if (category == 1) return {body->contentSize().width / 2, body->contentSize().height / 2};
    return layers[static_cast<size_t>(category)]->position();
}

BoxView BoxView::make() {
    BoxView view;
    view.box = pv::Sprite::create(treats::boxPicture(0));
    view.shadow = addPicture(*view.box, "ph7_view2box_shadow.png", kShadowAt, -1, Fit::None);
    const std::array<std::pair<int, pv::Vec2>, 3> parts{{{2, kRibbonAt}, {3, kBowAt}, {4, kCardAt}}};
    // Indexed by category, like the layers: the bow (7) lies over the ribbon and the card (both
    // 6), and the first two entries are fillers. The flyer at 8 passes over them all.
    const std::array<int, 5> z{0, 0, 6, 7, 6};
    for (auto [category, at] : parts) {
        auto sprite = addPicture(*view.box, treats::wrappingPicture(category, 1), at, z[static_cast<size_t>(category)],
                                 Fit::None);
        sprite->setScale(0);
        view.layers[static_cast<size_t>(category)] = sprite;
    }
    view.flyer = addPicture(*view.box, treats::boxPicture(0), kParked, 8, Fit::None);
    return view;
}

// Works as CakeView::show does: paper 0 brings back the bare box, and option 0 of another part
// shrinks its layer to nothing.
void BoxView::show(int category, int k) {
    if (category == 1) {
        box->setPicture(treats::boxPicture(k));
        return;
    }
    auto& layer = *layers[static_cast<size_t>(category)];
    if (k == 0) {
        layer.setScale(0);
        return;
    }
    layer.setPicture(treats::wrappingPicture(category, k));
    layer.setScale(1);
}

pv::Vec2 BoxView::target(int category) const {
    if (category == 1) return {box->contentSize().width / 2, box->contentSize().height / 2};
    return layers[static_cast<size_t>(category)]->position();
}

void flyOnto(pv::Sprite& flyer, const pv::Node& layer, pv::Vec2 from, pv::Vec2 target, float growSeconds) {
    pv::Node* onto = flyer.parent();
    if (!onto) return;
    // The start point is in the layer's space and the target in the parent's, so the start goes
    // through world space first. The cake or box may then be shifted or scaled without the flight
    // starting in the wrong place.
    flyer.setPosition(onto->toLocal(layer.toWorld(from)));
    // A flight still under way would go on changing the position and scale, so it ends before the
    // new one begins.
    flyer.stopAllActions();
    flyer.setScale(0);
    flyer.run(pv::sequence(pv::spawn(pv::moveTo(0.5f, target), pv::scaleTo(growSeconds, 1)), pv::scaleTo(0, 0)));
}

// Null entries are skipped, and so are nodes already hidden, which restore() must not bring to
// light. A node listed twice is stored once, as it is invisible by the second look. The pointers
// own nothing: the nodes have to live until restore().
void PhotoHider::hide(const std::vector<pv::Node*>& nodes) {
    for (auto* node : nodes)
        if (node && node->visible()) {
            node->setVisible(false);
            hidden_.push_back(node);
        }
}

void PhotoHider::restore() {
    for (auto* node : hidden_) node->setVisible(true);
    hidden_.clear();
}

PickerLayout cakePickerLayout(std::vector<int> optionCounts, std::function<std::string(int, int)> thumb,
                              NameFormat buttonOff, NameFormat buttonOn, int z) {
    PickerLayout layout;
    layout.optionCounts = std::move(optionCounts);
    layout.thumb = std::move(thumb);
    layout.buttonOff = buttonOff;
    layout.buttonOn = buttonOn;
    layout.buttons = {{948, 555}, {948, 426}, {948, 298}, {948, 172}};
    // Six slots share four points: options 5 and 6 use the places of options 1 and 2.
    layout.slots = {{{799, 545}, {799, 435}, {799, 319}, {799, 201}, {799, 545}, {799, 435}}};
    layout.panel = "ph7_panel.png";
    layout.panels = {{{940, 381}, {791, 381}}};
    // Low enough that the previous-chapter button, which the cake scene moves above the picker,
    // leaves the whole arrow to the child's finger on every screen.
    layout.upAt = {798, 626};
    layout.downAt = {798, 93};
    layout.z = z;
    return layout;
}

// The shift is taken off in design units. With a layer at x = 100 and RatioX() = 2, the x becomes
// 886 - 50 = 836.
pv::Vec2 doneButtonPlace(const pv::Node& layer) {
    constexpr pv::Vec2 kDoneAt{886, 716};
    return {kDoneAt.x - layer.x() / RatioX(), kDoneAt.y};
}

// Works from right to left, since each place depends on the box beside it. If next begins at x =
// 900, a Done button 80 wide is centred at 860, and a previous button 60 wide at 860 - 40 - 30 =
// 790. Done keeps its own height.
void lineUpTopRow(SettingPanel* panel, pv::Sprite& done, bool withPrevious) {
    if (!panel || !done.parent()) return;
    // The panel has to settle its buttons before next is measured, or the row would line up with
    // an outdated place.
    panel->keepControlsOnScreen(); // next where the screen shows it
    const pv::Rect next = panel->nextItem()->worldBox();
    if (next.empty()) return; // no next chapter: the places stay
    const pv::Rect doneBox = done.worldBox();
    const pv::Vec2 doneAt{next.minX() - doneBox.size.width / 2, doneBox.midY()};
    putOnScreen(done, doneAt);
    if (!withPrevious) return;
    auto* previous = panel->previousItem();
    const float previousX = doneAt.x - doneBox.size.width / 2 - previous->worldBox().size.width / 2;
    putOnScreen(*previous, {previousX, next.midY()});
}

pv::Ref<pv::particles::ParticleSystem> addParkedSparkle(pv::Node& parent, const std::string& file, float scale, int z) {
    auto sparkle = pv::particles::ParticleSystem::create(file);
    sparkle->setPosition(kParked);
    sparkle->setScale(scale);
    sparkle->stopSystem();
    parent.add(sparkle, z);
    return sparkle;
}

// The column moves relative to where it stands, so a second call would push it further right;
// previous and next get fixed places.
void moveControlsToCorners(SettingPanel* panel) {
    if (!panel) return;
    const auto wide = static_cast<float>(I5_Width);
    auto* column = panel->columnMenu();
    column->setX(column->x() + 914 * RatioX() + 2 * wide);
    panel->previousItem()->setPosition(55 * RatioX() - wide, 60 * RatioY());
    panel->nextItem()->setPosition(969 * RatioX() + wide, 60 * RatioY());
}

void putNextBesidePrevious(SettingPanel* panel) {
    if (!panel) return;
    panel->keepControlsOnScreen(); // previous where the screen shows it
    const pv::Rect previous = panel->previousItem()->worldBox();
    auto* next = panel->nextItem();
    const pv::Rect nextBox = next->worldBox();
    if (previous.empty() || nextBox.empty() || !next->parent()) return; // no such chapter: the places stay
    // Half of next's width is added because the point is its middle: with previous ending at x =
    // 100 and next 60 wide, next is centred at 130.
    putOnScreen(*next, {previous.maxX() + nextBox.size.width / 2, previous.midY()});
}

// The mask gives a sparkle index from 0 to 3. The praise number starts at 1, hence the subtraction
// before the lookup. The lock is taken before the line starts, so another call within 2.5 s plays
// only a sparkle.
void cakeAppreciation(SceneLock& vocalFlag) {
    sound::effect(treats::kSparkles[pv::random::arc4random() & 3]);
    int praise = chance::number(11);
    if (vocalFlag) return;
    vocalFlag.hold(2.5s);
    sound::effect(treats::kCakePraise[static_cast<size_t>(praise - 1)]);
}
