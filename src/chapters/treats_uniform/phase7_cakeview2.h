#pragma once
// Cake boxing: three customers come to the counter one after another. For each, the cake
// made before is set on the table beside an empty gift box, and a thinking bubble shows the
// wrapping the customer wishes: a paper, a ribbon, a bow and a card. The child wraps the box
// with the option picker; the customer takes it when all four parts match the wish. The
// three wrapped cakes go on to the checkout.

#include "chapters/treats_uniform/option_picker.h"
#include "chapters/treats_uniform/treat_pieces.h"
#include "chapters/treats_uniform/treat_rules.h"
#include "platform/particles/particle_system.h"
#include "platform/skeleton/skeleton_node.h"
#include "shell/base_scene.h"
#include "shell/customers.h"
#include "shell/particle_setup.h"

#include <memory>

class phase7_cakeview2 : public BaseScene {
public:
    static pv::Ref<pv::Scene> scene() { return sceneOf<phase7_cakeview2>(); }
    /// The asset names the scene forms with numbers, for a check that all are baked.
    static std::vector<NameFormat> formedNames();

    void character_action();
    void Hint_bubble_action();
    void Paper_action();
    void Random_expression();
    void Right_expression();
    void Popup_entry() { sound::effect("THINKING BUBBLE.mp3"); }
    void Box_entry() { sound::effect("BOX ENTRY EFFECT.mp3"); }
    void Set_texture();
    void Done_Check();
    void Random_appreciation();
    void Wrong_appreciation();
    void replaceScene();
    void funtouchON() { touchLock.release(); }
    void sound_active() { vocalFlag.release(); }

    void touchBegan(pv::Vec2 p) override;
    void touchMoved(pv::Vec2 p) override { touchPoint_ = p; }
    void touchEnded(pv::Vec2 p) override;

    void poseForPhoto() override;
    void endPhotoPose() override { photo_.restore(); }

    const treats::Wrapping& wish() const { return wish_; }
    int currentCake() const { return currentCake_; }

protected:
    bool build() override;

private:
    void addBubble();
    void slideInPicker();
    void tapCategory(int n);
    void tapOption(int category, int k, pv::Vec2 p);
    void tapDone();
    treats::Wrapping chosen(int cake) const;
    int& part(int category);
    BoxView& box() { return boxes_[static_cast<size_t>(currentCake_ - 1)]; }

    pv::Ref<ParticleSetup> burst_;
    pv::Ref<pv::particles::ParticleSystem> sparkle_;
    pv::Ref<pv::Sprite> done_, bubble_;
    std::array<pv::Ref<pv::Sprite>, 5> wishPictures_; ///< [1] paper .. [4] card
    std::unique_ptr<OptionPicker> picker_;
    std::array<BoxView, 3> boxes_;
    std::array<pv::Ref<pv::Sprite>, 3> cakes_;
    pv::Ref<pv::SkeletonNode> customer_;
    Customer who_ = Customer::Mom1;
    int customerCode_ = 0;
    std::array<int, 3> usedCustomers_{};
    int currentCake_ = 1;
    int currentCategory_ = 1;
    int expression_ = 0;
    treats::Wrapping wish_;
    pv::Vec2 touchPoint_;
    PhotoHider photo_;
};
