#pragma once
// The hungry-customer food counter: twelve things to eat and drink stand on a counter. Eight
// customers come one after another, each thinking of one to three of them in a cloud and saying
// what kind of thing they want; the child drags each wanted item onto the plate. A full plate
// goes with its customer, the bar at the top grows by one eighth, and the next customer comes.
// After the eighth the chapter's burst plays and the panel's next button pulses.

#include "app/globals.h"
#include "shell/base_scene.h"

#include <array>
#include <vector>

class HintAnimation;
class ParticleSetup;
namespace pv {
class ProgressTimer;
class SkeletonNode;
} // namespace pv

class phase3_foodview : public BaseScene {
public:
    static pv::Ref<pv::Scene> scene() { return sceneOf<phase3_foodview>(); }

    // The customer cycle, in the order things happen.
    /// A new customer walks in (never the same one twice in a row).
    void Character_action();
    /// The cloud grows with a new wish and the plate slides onto the counter.
    void Thinking_cloud_action();
    /// The first customer's line: the shop has a hungry customer.
    void Start_voacal();
    /// Every later customer says what kind of thing they want.
    void Random_vocal();
    void Bubble_sound();
    /// A small look or smile of the customer, every 3.5 s.
    void Random_expression();
    /// The bar grows by one eighth and the counter shows the customers served.
    void Progress_action();
    void Set_order();
    void touch_active();
    void vocal_active();
    /// The hand slides from the first wanted item to the plate.
    void Indication();
    /// Praise for a served item, unless a voice plays.
    void Appreciation();

protected:
    bool build() override;
    void touchBegan(pv::Vec2 p) override;
    void touchMoved(pv::Vec2 p) override;
    void touchEnded(pv::Vec2 p) override;

private:
    void addCounter();
    void addItems();
    void addCounterFronts();
    void addCloudAndPlate();
    void addProgress();

    /// The held item reached the plate: served if wanted, else refused.
    void serve(int n);
    void refuse(int n);
    /// The customer's last wanted item is on the plate: the customer takes it and leaves.
    void customerServed();
    /// The item slides back to its home with its table picture.
    void sendHome(int n);
    pv::Sprite& item(int n) const { return *items_[static_cast<size_t>(n)]; }
    pv::Vec2 home(int n) const { return homes_[static_cast<size_t>(n)]; }
    pv::Sprite* wishPicture(int item) const;

    std::array<pv::Ref<pv::Sprite>, 13> items_;
    std::array<pv::Vec2, 13> homes_;
    std::array<pv::Ref<pv::Sprite>, 13> plateItems_;
    pv::Ref<pv::Sprite> plate_, cloud_;
    std::vector<pv::Ref<pv::Sprite>> wishPictures_;
    std::vector<int> wish_;
    int servedCount = 0;
    int customersServed = 0;
    pv::Ref<pv::SkeletonNode> customer_;
    ShopperCode customerCode = 0;
    ShopperCode previousCode = 0;
    int heldItem = 0;
    bool serveLock = false;
    bool hintDone = false;
    pv::Ref<pv::ProgressTimer> progressBar_;
    pv::Ref<pv::Sprite> counter_;
    pv::Ref<HintAnimation> hint_;
    pv::Ref<ParticleSetup> burst_;
};
