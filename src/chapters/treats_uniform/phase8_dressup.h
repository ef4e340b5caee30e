#pragma once
// The uniform chapter: the child dresses the cashier in a new uniform. She stands in the
// middle; the wardrobe on the right offers caps, aprons, tops, bottoms and shoes, page by page,
// and a tapped garment flies onto her. Done closes the wardrobe and brings a camera, which
// takes her photo for the gallery, and a finish menu: back to the map, or share the photo.

#include "chapters/treats_uniform/option_picker.h"
#include "platform/particles/particle_system.h"
#include "platform/scene/menu.h"
#include "platform/skeleton/skeleton_node.h"
#include "shell/base_scene.h"
#include "shell/bone_follower_sprite.h"
#include "shell/particle_setup.h"

#include <array>
#include <memory>

class phase8_dressup : public BaseScene {
public:
    static pv::Ref<pv::Scene> scene() { return sceneOf<phase8_dressup>(); }
    /// The asset names the scene forms with numbers, for a check that all are baked.
    static std::vector<NameFormat> formedNames();

    enum Category { Cap = 1, Apron, Top, Bottom, Shoes };

    void Set_texture();
    void Random_expression();
    void Random_appreciation();
    void Done_check();
    void Start_vocal() { sound::effect("NEED TO WEAR A NEW UNIFORM.mp3"); }
    void funTouchoN() { touchLock.release(); }
    void Sound_active() { vocalFlag.release(); }
    void photoClick();
    void auto_hide();
    void Finish_action(pv::MenuItem* item);

    void touchBegan(pv::Vec2 p) override;
    void touchMoved(pv::Vec2 p) override { touchPoint_ = p; }
    void touchEnded(pv::Vec2 p) override;

    void poseForPhoto() override;
    void endPhotoPose() override;

    int chosen(int category) const { return chosen_[static_cast<size_t>(category)]; }
    bool wardrobeOpen() const { return done_->visible(); }

protected:
    bool build() override;

private:
    void addWardrobe();
    void addCharacter();
    void addFinishMenu();
    void tapCategory(int n);
    void tapGarment(int category, int k, pv::Vec2 p);
    void tapDone();
    void wear(int category, int k);
    pv::Vec2 wornPlace(int category) const;
    void raiseCharacter(bool raised);
    bool saveScene(int width, int height);

    pv::Ref<ParticleSetup> burst_;
    pv::Ref<pv::Sprite> background_, body_, flyer_, camera_, done_, frame_, flash_;
    std::array<pv::Ref<pv::Sprite>, 6> layers_; ///< [Apron] .. [Shoes] on the body
    pv::Ref<BoneFollowerSprite> cap_;
    pv::Ref<pv::SkeletonNode> character_;
    pv::Ref<pv::particles::ParticleSystem> sparkle_;
    pv::Ref<pv::Layer> photoLayer_;
    pv::Ref<pv::Menu> finishMenu_;
    pv::Ref<pv::MenuItem> menuItem_, shareItem_;
    std::unique_ptr<OptionPicker> picker_;
    int currentCategory_ = Cap;
    std::array<int, 6> chosen_{};
    std::array<bool, 6> used_{};
    int expression_ = 0;
    bool photoShowing_ = false;
    int photos_ = 0;
    pv::Vec2 touchPoint_;
};
