#pragma once
// The language picker: a popup over a screen listing the 55 languages, each row with its
// flag, its code and its name in its own script. A tap on a row keeps that language and opens
// the title screen in it; the close button just closes the popup.

#include "menus/scroll_view.h"
#include "platform/scene/layer.h"
#include "platform/scene/menu.h"
#include "platform/scene/scene.h"
#include "shell/formed_names.h"

class LanguageSelection : public pv::Layer {
public:
    static constexpr int kLanguages = 55;
    static constexpr int kRowTag = 10000;
    /// The flag of language n is number n + 1.
    static constexpr NameFormat kFlagPicture{"FlagNo_%d.png", {1, kLanguages}};

    static pv::Ref<LanguageSelection> create() { return pv::create<LanguageSelection>(); }
    static pv::Ref<pv::Scene> scene();
    bool init() override;
    void onExit() override;

    /// The scroll view's tap on a row: keeps the row's language and tells the host.
    void scrollTouchHandler(pv::Node& cell);
    void CloseAction();
    /// Back to the title screen, in the chosen language.
    void Navi();

    void touchBegan(pv::Vec2 point) override { touchPoint = point; }

    pv::Vec2 touchPoint;
    pv::Ref<pv::Sprite> background;
    pv::Ref<pv::MenuItem> closeItem;
    pv::Ref<pv::Menu> closeMenu;
    pv::Ref<VEScrollView> scrollView;

private:
    void addRows();
};
