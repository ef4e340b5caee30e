#pragma once
// The recycling yard: three bins, one a material (paper, glass, plastic), each a machine with
// a traffic light. In each of two rounds the truck brings seven things; the child drags each
// into the bin of its material. When all are sorted the truck leaves, the child taps the three
// lights, each machine turns its things into something new, and the shopkeeper pushes in a
// trolley into which the child loads the three new things. After the second round the
// chapter's burst plays and the panel's next button pulses.

#include "chapters/upkeep_parking/delivery/delivery_truck.h"
#include "chapters/upkeep_parking/recycling/recycling_rules.h"
#include "shell/base_scene.h"
#include "shell/idle_loop.h"

#include <array>
#include <memory>

class HintAnimation;
class ParticleSetup;

class Phase6 : public BaseScene {
public:
    static pv::Ref<pv::Scene> scene() { return sceneOf<Phase6>(); }
    /// The asset names the scene forms with numbers, for a check that all are baked.
    static std::vector<NameFormat> formedNames();

    // A round: the truck comes with seven things to sort.
    void funrandomItemGenerate();
    void funTouchON();
    void OnewayHint();
    void appre();
    void wrongVocal();
    void funSoundON();
    void animationON();
    void entryVocal();
    void truckSound();
    void truck_breakAnim();
    void chardriveanimation();
    void idealanimation();

    // The machines and the trolley.
    void funlightTouchON();
    void binopenSOund();
    void toolparticle();
    void recycleditemTouchON();
    void secondOnewayHint();
    void trollySOund();
    void stopTrollySound();

protected:
    bool build() override;
    void touchBegan(pv::Vec2 p) override;
    void touchMoved(pv::Vec2 p) override;
    void touchEnded(pv::Vec2 p) override;

private:
    void addBins();
    void addTrolley();
    void addShopkeeper();
    void addTruck();

    void pickItem(int item);
    void sortItem(int item);
    void changeOrder(int item);
    void pulseItemThree();
    void driverSays(const char* animation);

    bool tapLight(pv::Vec2 p);
    void BegunRedlightmethod();
    void binopenAnimation();
    void pickProduct(int product);
    void loadProduct(int product);
    void MoveRecycledItemMethod();
    void recycleditedorderchange();
    void pulseProduct();

    /// The pulsing ring over a light, and its hiding (rings 1 to 3).
    void RoundHint(pv::Vec2 point, float delay, int ring);
    void HideRoundHint(int ring);

    pv::Sprite& binFront(int bin) const { return *binFronts_[static_cast<size_t>(bin)]; }
    pv::Sprite& item(int n) const { return *items_[static_cast<size_t>(n)]; }
    pv::Sprite& light(int bin) const { return *lights_[static_cast<size_t>(bin)]; }

    int screenShift = 0;
    int selected = 0; ///< 1 to 7 an item, 8 to 10 a product, -1 nothing
    std::array<int, 3> itemNumbers{};
    int itemsSorted = 0;
    std::array<int, 4> groupCount{}; ///< by bin
    int roundsFinished = 0;
    bool driverLock = false;
    sound::Id truckSoundId = 0, trollySoundId = 0;

    std::array<pv::Ref<pv::Sprite>, 4> binFronts_, lights_, machines_, products_, lightRings_;
    std::array<pv::Ref<pv::Sprite>, 8> items_;
    std::array<bool, 8> sorted_{};
    std::unique_ptr<delivery::DeliveryTruck> truck_;
    pv::Ref<pv::Node> trolley_;
    std::array<pv::Ref<pv::Sprite>, 4> trolleyTyres_;
    pv::Ref<pv::SkeletonNode> shopkeeper_, reflection_;

    int currentBin = 0;
    int lightsUsed = 0;
    bool lightFlag = false;
    std::array<int, 4> productNumber{}, previousProduct{};
    int productsLoaded = 0;
    std::array<int, 4> productLoaded{};
    int pulsingProduct = 0;

    pv::Ref<HintAnimation> hint_;
    pv::Ref<ParticleSetup> burst_;
    IdleLoop driverLoop_{*this,
                         "chardriveanimation",
                         {"Down", "Idle", "Idle_EB", "Happy", "Idle", "Idle_EB", "Left", "Idle", "Idle_EB", "Right",
                          "Idle", "Idle_EB", "Left_Happy", "Idle", "Idle_EB", "Happy", "Idle", "Idle_EB"},
                         15.0f};
    IdleLoop shopkeeperLoop_{*this,
                             "idealanimation",
                             {"Down", "Idle", "Idle_EB", "Suggest", "Idle", "Idle_EB", "Happy", "Idle", "Idle_EB",
                              "Down", "Idle", "Idle_EB", "Right", "Idle", "Idle_EB", "Happy", "Idle", "Idle_EB"},
                             15.0f};
};

/// The scene's hint overlay and particle burst while it runs.
extern pv::Weak<HintAnimation> phase6Hint;
extern pv::Weak<ParticleSetup> phase6Par;
