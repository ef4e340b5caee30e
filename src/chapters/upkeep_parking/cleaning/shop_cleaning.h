#pragma once
// Cleaning the shop, then shelving a delivery. The shop is dirty: garbage and water stains on
// the floor (round 1: the garbage picker and the mop), dust on the shelves and the floor
// (round 2: the duster and the hand vacuum). Each tool is dragged from the tool board over its
// spots, which pulse while it is held. When the shop is clean the delivery truck brings six
// boxes; each goes onto a free place of the shelf whose sign shows its product. Then the empty
// truck drives away and the chapter's burst plays.

#include "chapters/upkeep_parking/cleaning/cleaning_rules.h"
#include "chapters/upkeep_parking/delivery/delivery_truck.h"
#include "shell/base_scene.h"
#include "shell/idle_loop.h"

#include <array>
#include <memory>
#include <optional>

class HintAnimation;
namespace pv::particles {
class ParticleSystem;
}

class Phase4 : public BaseScene {
public:
    static pv::Ref<pv::Scene> scene() { return sceneOf<Phase4>(); }
    /// The asset names the scene forms with numbers, for a check that all are baked.
    static std::vector<NameFormat> formedNames();

    // Voices, in the order they come.
    void Start_Sound();
    void Start_Sound1();
    void Penal_Sound();
    void Appriton_Sound();
    void Wrong_Appriton_Sound();
    void setVocalON();
    void last_Sound();
    void view_Complate();

    // The tools.
    /// Round 1's tool hint: one of its tools pulses.
    void Rendum_Scal();
    /// Round 2's tool hint, after the round-1 tools have gone.
    void Scale_Second_Item();
    void Round_Indigation();
    void Dust_Bin_Move();
    void Dust_Put_Sound();
    void Bin_Close();
    void Partical_Hide();
    void Tool_Partical();

    // The delivery.
    void Truck_Anter();
    void Truck_Effect();
    void Hint_Box();
    void Move_Box(int place);
    void Box_Truck_Move();

protected:
    bool build() override;
    void touchBegan(pv::Vec2 p) override;
    void touchMoved(pv::Vec2 p) override;
    void touchEnded(pv::Vec2 p) override;

private:
    void addDirt();
    void addTools();
    void addDustBin();
    void addShelvesAndBoxes();
    void addTruck();
    void addParticles();

    /// The ring picture is 200 across, for large marks. Here a ring marks one piece of litter,
    /// one spot or one shelf place, about a box wide, and it is what a box must touch to be
    /// shelved and a scrubber to rub: at 110 it takes a box only at its place, and the litter's
    /// seven rings stand apart.
    static constexpr float kRingScale = 0.55f;
    /// A hidden ring over a spot, at `scale` of the ring picture.
    pv::Ref<pv::Sprite> addRing(pv::Vec2 at, float scale, int z = 99);
    /// The ring pulses between 0.8 and 1 of its size, and stops back at its size, hidden.
    void pulseRing(pv::Sprite& ring, float scale = kRingScale);
    void stopRing(pv::Sprite& ring, float scale = kRingScale);
    /// The tool item pulses (after a second, for the hints), until it is picked.
    void pulseTool(int tool, float delay);
    /// Ends the tool item's hint pulse, back at its size.
    void stopToolPulse(int tool);
    /// A tool hint for the drawn tool of the round, or its partner when the drawn one is done.
    void hintTool(int drawn);
    float toolColumnX() const;

    void pickTool(int tool);
    void dragPicker(pv::Vec2 p);
    void dragScrubber(pv::Vec2 p);
    /// The tool's last spot is clean: it goes back to the board, done, and the round may end.
    void toolDone(int tool);
    void putToolBack(int tool);
    void slideBinOut(float delay);

    void pickBox(int box);
    void dragBox(pv::Vec2 p);
    void releaseBox();
    void driverReacts(const char* animation);

    pv::Sprite& toolItem(int tool) const { return *toolItems_[static_cast<size_t>(tool)]; }
    pv::Sprite& heldTool(int tool) const { return *heldTools_[static_cast<size_t>(tool)]; }
    pv::Sprite& tip(int tool) const { return *tips_[static_cast<size_t>(tool)]; }

    int toolMode = 0; ///< 0 nothing, 1 to 4 a tool, 6 a box
    int screenShift = 0;
    std::array<int, 3> shelfLayouts{};
    std::array<int, 6> productNumbers{};
    std::array<pv::Vec2, 6> shelfPlaces{};

    // The tools and their spots.
    std::array<pv::Ref<pv::Sprite>, 5> toolItems_, heldTools_, tips_;
    pv::Ref<pv::Sprite> toolPanel_;
    int hintedTool = 0;
    int heldGarbage = 0;
    bool garbageHeld = false;
    int garbageCount = 0, waterCount = 0, shelfDustCount = 0, floorDustCount = 0;
    std::array<cleaning::WaterStain, 3> water{};
    std::array<cleaning::DustSpot, 5> shelfDust{};
    std::array<cleaning::DustSpot, 3> floorDust{};
    bool roundTwoStarted = false;
    bool waterSoundOn = false, dusterSoundOn = false, vacuumSoundOn = false;
    std::array<pv::Ref<pv::Sprite>, 7> garbage_, garbageRings_, jawPieces_;
    std::array<pv::Ref<pv::Sprite>, 3> waterSpots_, waterRings_, floorDustSpots_, floorDustRings_;
    std::array<pv::Ref<pv::Sprite>, 5> shelfDustSpots_, shelfDustRings_;
    pv::Ref<pv::Sprite> pickerClosedUp_;
    pv::Ref<pv::Sprite> binBack_, binFront_, binLid_, binMouth_, binRing_;
    pv::Ref<pv::particles::ParticleSystem> waterScrub_, vacuumScrub_, dusterScrub_, sparkle_;

    // The delivery.
    std::array<pv::Ref<pv::Sprite>, 6> boxes_, signProducts_, placeRings_;
    int heldBox = 0;
    int boxesShelved = 0;
    bool wrongDrop = false;
    std::unique_ptr<delivery::DeliveryTruck> truck_;

    // Voices and sounds.
    bool firstToolVoicePlayed = false;
    sound::Id introVoice = 0, truckSound = 0, waterSound = 0, dusterSound = 0, vacuumSound = 0, putSound = 0,
              closeSound = 0;

    pv::Ref<HintAnimation> hint_;
    IdleLoop driverIdle_{
        *this,
        "Idal_Effect",
        {"Idle_EB", "Idle", "Idle", "Idle_EB", "Idle", "Idle", "Idle_EB", "Idle", "Idel", "Right", "Idle_EB"},
        8.5f};
};

/// The scene's hint overlay while it runs.
extern pv::Weak<HintAnimation> hint_Phase4;
