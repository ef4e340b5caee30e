#pragma once
// The second scene of chapter 2: the shopping lists. The full shelf wall stands behind a
// three-bubble list; three customers come in turn, each pushing a trolley with a baby in it.
// Each shows in a popup the chore its products are for, and the child drags the three
// products it wants from the shelves into the trolley. Wrong ones go back with a refusal;
// three right ones send the customer away, and after the third customer the till follows.

#include "chapters/stall_shelves/shelf_scene.h"
#include "chapters/stall_shelves/shopping_list.h"
#include "platform/skeleton/skeleton_node.h"
#include "shell/customers.h"
#include "shell/idle_loop.h"

class HintAnimation;
class ParticleSetup;
class Phase2_popup;

class Phase2_View2_shoppingView : public BaseScene {
public:
    Phase2_View2_shoppingView();
    static pv::Ref<pv::Scene> scene() { return sceneOf<Phase2_View2_shoppingView>(); }

protected:
    bool build() override;
    void touchBegan(pv::Vec2 p) override;
    void touchMoved(pv::Vec2 p) override;
    void touchEnded(pv::Vec2 p) override;

private:
    // The build.
    void shuffleCheckoutItems();
    void buildTrolley();
    void buildWall();
    void buildList();
    void buildHand();

    // Customer rounds.
    void HintPanelOpen();
    void resetWall();
    void charactorComeIn();
    void openHintPopUp();
    void resetHintPopUpTag();
    void HintPanelClose();
    void charactorGoOut();
    void replaceSCene();
    void char_walkAnimation();
    void char_ToolComplateAnimation();

    // Picking and checking.
    void peek(int bubble);
    void pick(int display, int unit, pv::Vec2 p);
    void dropInTrolley();
    void releaseHeld();
    void checkDoneItem(int bubble);
    void checkDoneHint();
    void showHandIndication();
    void armHand(float firstAfter);
    /// A unit goes back to its shelf place after a wait, and gets its shelf z-order back.
    void returnToShelf(pv::Sprite& unit, float wait, float move);

    pv::Sprite& unit(int display, int unit) const;
    pv::Sprite* unitTagged(int tag) const;
    pv::Vec2 trolleyRing() const;
    bool customerIsMan() const { return isMan(who_); }

    int bunch_ = 1;
    int hintRound_ = 0;
    shelves::ShoppingList list_{1};
    int heldDisplay_ = 0, heldUnit_ = 0;
    bool popupOpen_ = false;
    shelves::UnitGrid units_{};

    pv::Ref<pv::Sprite> room_;
    pv::Ref<pv::Sprite> listPanel_;
    std::array<pv::Ref<pv::Sprite>, 4> bubble_{}, hintPicture_{}, hintButton_{}, tickMark_{};
    pv::Ref<pv::Layer> trolleyBack_, trolleyFront_;
    std::array<pv::Ref<pv::Sprite>, 5> wheels_{};
    pv::Ref<pv::SkeletonNode> baby_, customer_;
    Customer who_ = Customer::Mom3;
    IdleLoop customerIdle_;
    IdleLoop babyIdle_;
    pv::Ref<pv::Sprite> hand_;

    pv::Ref<ParticleSetup> burst_;
    pv::Ref<Phase2_popup> popup_;
    pv::Ref<HintAnimation> hint_;
};
