#pragma once
// The weighing scale and price-tag printer, the first checkout scene of the fresh-food flow.
// The five bags that the child picked at the stall come onto the scale one at a time; the
// display spins and stops at the bag's price, the child presses the button with the bag's
// product, the printer sticks the price tag on the bag, and the child drags the bag into the
// cart. After the fifth bag the belt scanner opens with the same goods and prices.

#include "checkout/checkout_kit.h"
#include "shell/base_scene.h"
#include "shell/hint_animation.h"
#include "shell/idle_loop.h"

#include <array>
#include <memory>
#include <optional>

class Shoping_view : public BaseScene {
public:
    static pv::Ref<pv::Scene> scene() { return sceneOf<Shoping_view>(); }

    // The story of one bag, in the order it happens.
    void food_Bag_Action();
    void item_See();
    void Display_Nmuber_countr_Start();
    void Counter_in_Display();
    void counter_Stop();
    void touch_display();
    void print_Prize();
    void Set_print_Zorder();
    void prize_put_Sound();
    void food_Bag_Scal_Action();
    void Tool_Partical();
    void Replase_view();

    void Start_Sound();
    void Appriton_Sound();
    void setVocalON() { vocalFlag.release(); }
    void setTouchEnabled_true() { setTouchEnabled(true); }
    void Idal_Effect() { idle_.start(); }
    void Idal_Effect1();

protected:
    bool build() override;
    void touchBegan(pv::Vec2 p) override;
    void touchMoved(pv::Vec2 p) override;
    void touchEnded(pv::Vec2 p) override;

private:
    void fillBoard();
    void layOut();
    void showPriceOnTags();
    pv::Sprite& bag() const { return *bags_[static_cast<size_t>(currentBag_)]; }

    std::array<FoodKind, 9> board_{}; // [1..8] the kind on each product button
    int currentBag_ = 1;              // 1 to 5
    int expectedButton_ = 0;          // board slot that blinks, 0 for none
    int pressedButton_ = 0;
    int heldBag_ = 0;
    bool printing_ = false;
    bool bagReady_ = false;
    bool stopFlag_ = false;
    Price price_;

    pv::Ref<HintAnimation> hint_;
    pv::Ref<pv::SkeletonNode> customer_;
    IdleLoop idle_{*this, "customer", {"Idle", "Idle_EB", "Idle", "Idle", "Idle_EB", "Idel", "Idle"}, 8.5};
    pv::Ref<pv::Sprite> cartFront_, bagShadow_, hand_, ring_;
    std::unique_ptr<checkout::PriceTag> printerTag_;
    std::array<pv::Ref<pv::Sprite>, 6> bags_;
    std::array<std::unique_ptr<checkout::PriceTag>, 6> bagTags_;
    std::unique_ptr<checkout::DigitDisplay> display_;
    std::array<pv::Ref<pv::Sprite>, 9> buttons_, pressed_, hintButtons_;
};

/// The weighing scene's hint overlay while it runs.
extern pv::Weak<HintAnimation> hint_Shop;
