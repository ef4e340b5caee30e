#pragma once
// The chore popup of the shopping-list scene: a picture grows out of the customer's corner
// and shows, as a short animation, the chore the customer shops for (sweeping, mopping,
// watering a flower, writing a note, a shower, washing a dish, brushing teeth), then shrinks
// back by itself or when the scene closes it. It has no voice of its own; touches go on to
// the scene, which decides what they do.

#include "platform/scene/layer.h"
#include "platform/scene/sprite.h"
#include "shell/formed_names.h"

#include <vector>

class Phase2_popup : public pv::Layer {
public:
    static pv::Ref<Phase2_popup> create() { return pv::create<Phase2_popup>(); }
    /// The picture names the popup forms with numbers, for a check that all are baked.
    static std::vector<NameFormat> formedNames();
    bool init() override;

    /// Opens the popup of chore 1 to 7, rebuilt from scale 0 at the closed place; the chore's
    /// demonstration starts once it has grown. Any other number shows the card alone.
    void Popup_Animation(int kind);
    /// Runs the demonstration of the chore on show, then shrinks the popup after its hold.
    void Start_Animation();
    /// Shrinks the popup at once; nothing happens when none was ever opened.
    void closeBigHintPopup();

    /// The card, or null before the first opening.
    pv::Sprite* card() const { return background_.get(); }

    void touchBegan(pv::Vec2 p) override { touch_ = p; }
    void touchEnded(pv::Vec2 p) override;

private:
    /// A sprite of the chore, a child of the card in the card's pixels.
    pv::Ref<pv::Sprite> part(const std::string& file, pv::Vec2 at);
    void buildSweep();
    void buildMop();
    void buildFlower();
    void buildNote();
    void buildShower();
    void buildDish();
    void buildTeeth();
    /// Each chore's actions; answers how long the popup then stays open.
    float playSweep();
    float playMop();
    float playFlower();
    float playNote();
    float playShower();
    float playDish();
    float playTeeth();

    pv::Ref<pv::Sprite> background_;
    std::vector<pv::Ref<pv::Node>> parts_;
    pv::Vec2 touch_;
};
