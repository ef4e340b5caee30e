#pragma once
// The scene of chapter 1: a fresh-food stall two screens wide, run by a shopkeeper. The child
// throws the five rotten items into the bin, puts five fresh ones from the shopkeeper's trolley
// into the emptied places, then picks the five kinds on a mother's list into her baby cart,
// scrolling the stall with two arrows. The picked kinds go on to the weighing scale.

#include "chapters/stall_shelves/stall_rules.h"
#include "platform/skeleton/skeleton_node.h"
#include "shell/base_scene.h"
#include "shell/idle_loop.h"

#include <array>
#include <optional>

class HintAnimation;
class ParticleSetup;

class Phase_1 : public BaseScene {
public:
    Phase_1();
    static pv::Ref<pv::Scene> scene() { return sceneOf<Phase_1>(); }
    /// The asset names the scene forms with numbers, for a check that all are baked.
    static std::vector<NameFormat> formedNames();

protected:
    bool build() override;
    void touchBegan(pv::Vec2 p) override;
    void touchMoved(pv::Vec2 p) override;
    void touchEnded(pv::Vec2 p) override;

private:
    /// What the finger holds.
    enum Held { kNothing = 0, kRotten = 1, kReplacement = 2, kStallItem = 3 };
    template <class T, size_t N> using From1 = std::array<T, N + 1>;

    // The build, in the order things are laid out.
    void buildStall();
    void buildBin();
    void buildCharacters();
    void buildTrolley();
    void buildList();
    void buildBabyCart();
    void startOpening();

    // Shared by the stages.
    void Hint_Animation();
    void Appriton_Sound();
    void Wrong_Appriton_Sound();
    /// The sparkle of an accepted drop of that stage, at the bin, the place or the cart.
    void Tool_Partical(int stage, pv::Vec2 placePoint);
    void Character_Woking();
    void Character_effect();
    void startShopkeeperReaction();
    void Bees_Animation();
    void setVocalON() { vocalFlag.release(); }
    void touch_point_true() { arrowLock_ = false; }

    // Stages 1 and 2.
    void acceptRotten(int i);
    void acceptReplacement(int i);
    void stageChangeTest();
    void trolly_Anter();
    void Bin_Close();
    void trolly_Sound();

    // Stage 3 and the finish.
    void Penal_open();
    void Customer_Rendom_Sound();
    void Boy_Sound();
    void Scroll_penal_Chack();
    bool tapArrows(pv::Vec2 stallPoint);
    void scroll(int direction);
    void acceptPick(int item);
    void finish();
    void Replase_view();

    pv::Vec2 toStall(pv::Vec2 scenePoint) const;
    pv::Vec2 toTrolley(pv::Vec2 scenePoint) const;
    float liftFrom(const pv::Node& thing, pv::Vec2 finger, float lift) const;
    static pv::Vec2 replacementSpot();
    static bool overDropBox(const pv::Node& carried, const pv::Node& dropBox, float carriedAbove);
    pv::Sprite& item(int n) const { return *items_[static_cast<size_t>(n)]; }

    stall::StallDraw draw_;
    std::optional<stall::StallList> list_;

    pv::Ref<pv::Layer> stallLayer_;
    From1<pv::Ref<pv::Sprite>, stall::kItems> items_{};
    From1<pv::Ref<pv::Sprite>, 5> rotten_{}, replacements_{};
    From1<int, 5> places_{};
    From1<bool, 5> done_{}, emptyPlace_{};

    int heldKind_ = kRotten;
    int heldIndex_ = 0;
    float lift_ = 0; // how far above the finger the held thing rides
    int lastSuccess_ = 0;
    int actionCounter_ = 0;
    int hintStage_ = 1;
    int nextRotten_ = 1;
    int scrollStep_ = 0;
    bool arrowLock_ = false;
    float cartHintX_ = 424, cartRingX_ = 440;
    bool rightPulseStarted_ = false;
    bool finished_ = false;

    sound::Id binSound_ = 0, stageVoice_ = 0, customerVoice_ = 0, beeSound_ = 0;

    pv::Ref<pv::SkeletonNode> shopkeeper_, shopkeeperMirror_, mother_, reflection_, baby_;
    pv::Ref<pv::Sprite> binBack_, binFront_, binLid_, binDropBox_;
    pv::Ref<pv::Sprite> babyCart_, cartDropBox_, trolley_;
    std::array<pv::Ref<pv::Sprite>, 4> cartTyres_{};
    std::array<pv::Ref<pv::Sprite>, 2> bees_{};
    pv::Ref<pv::Sprite> listPanel_, rightArrow_, leftArrow_;
    From1<pv::Ref<pv::Sprite>, 5> bubbles_{}, listPictures_{}, ticks_{};

    IdleLoop shopkeepers_;
    IdleLoop motherIdle_;
    IdleLoop babyIdle_;

    pv::Ref<HintAnimation> hint_;
    pv::Ref<ParticleSetup> burst_;
};
