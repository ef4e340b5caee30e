/*
 * Fills a popup with a scrolling list of languages and turns a tap on a row into the stored
 * choice. init builds the list and marks the popup open; a tap goes through scrollTouchHandler to
 * Navi, which swaps in a new title screen, while CloseAction only removes the popup. The row's tag
 * carries the language number from addRows to the handler, and each way out clears the open flag.
 */
#include "menus/language_selection.h"

#include "app/globals.h"
#include "menus/main_screen.h"
#include "platform/actions/actions.h"
#include "platform/base/log.h"
#include "platform/scene/director.h"
#include "platform/storage/plist.h"
#include "platform/storage/settings.h"
#include "platform/text/label.h"
#include "shell/demo_class.h"
#include "shell/scene_kit.h"

#include <string>

using namespace std::chrono_literals;

pv::Ref<pv::Scene> LanguageSelection::scene() { return pv::Scene::with(create()); }

bool LanguageSelection::init() {
    demoClass::JOVPromotion_ShowHomeScreenPopup(false);
    demoClass::JOVPromotion_HideMoreButton();
    setTouchEnabled(true);
    // While this is set the title screen ignores taps, so a way out that left it set would leave
    // the buttons there dead.
    isMultiLanguagePopupOpen = true;
    bool landscape = My_ScreenSize.width > My_ScreenSize.height;
    pv::Vec2 centre{My_ScreenSize.width / 2, My_ScreenSize.height / 2};

    background = add(pv::Sprite::create("Complete_PopupBg.png"), 0, 1000);
    background->setPosition(centre);
    background->setScale(2 * RatioX(), 2 * RatioY());

    auto box = add(pv::Sprite::create("PopUp_Box.png"), 0);
    box->setPosition(512 * RatioX(), 384 * RatioY());
    box->setRotation(90);
    if (isIphone5)
        box->setScale(0.96f * RatioX(), 1.08f * RatioY());
    else
        box->setScale(RatioX(), RatioY());

    closeItem = pv::MenuItem::create("PopUp_Close.png", "PopUp_Close.png", [this](pv::MenuItem&) { CloseAction(); });
    closeItem->setScale(RatioX(), RatioY() * Btn_Scale_Y);
    closeItem->setTag(1001);
    closeMenu = add(pv::Menu::create(closeItem), 25);
    closeMenu->setPosition(landscape ? pv::Vec2{850, 680} : pv::Vec2{700, 800});

    scrollView = VEScrollView::create();
    scrollView->setPosition(centre);
    scrollView->setScrollType(VEScrollView::Vertical);
    // The list stays shorter than the screen: a landscape screen 768 high with RatioY at 1 leaves
    // 568.
    scrollView->setViewSize({600 * RatioX(), My_ScreenSize.height - (landscape ? 200 : 500) * RatioY()});
    // The popup owns the scroll view, so a strong pointer in its handler would form a cycle and
    // keep both alive.
    pv::Weak<LanguageSelection> self(std::static_pointer_cast<LanguageSelection>(shared_from_this()));
    scrollView->setTapHandler([self](pv::Node& cell) {
        if (auto popup = self.lock()) popup->scrollTouchHandler(cell);
    });
    addRows();
    add(scrollView, 20);
    return true;
}

// One row a language: its flag, then its code, then its name.
void LanguageSelection::addRows() {
    auto names = pv::plist::load("LanguageName.plist");
    static const pv::plist::Value kNone;
    // Without the plist the rows are still made, their texts read from the empty value.
    const auto& nameList = names ? (*names)["Name"] : kNone;
    const auto& codeList = names ? (*names)["LanguageCode"] : kNone;
    for (int n = 0; n < kLanguages; ++n) {
        auto row = pv::Sprite::create("RoundBox.png");
        row->setScale(RatioX(), RatioY());
        row->setTag(kRowTag + n);
        row->setColor({27, 181, 247});
        // Children sit in the row's own unscaled space, so their places are fractions of its size:
        // a box 600 wide puts the flag at 80 and the name near 333.
        pv::Size size = row->contentSize();
        auto flag = row->add(pv::Sprite::create(kFlagPicture(n + 1)));
        flag->setPosition(size.width / 7.5f, size.height / 2);
        flag->setScale(0.7f, 0.7f * Btn_Scale_Y);
        auto code = row->add(pv::Label::create(codeList[static_cast<size_t>(n)].asString(), "Arial Bold", 30));
        code->setPosition(size.width / 3.8f, size.height / 2);
        code->setTextColor(pv::Color3B{0, 0, 0});
        auto name = row->add(pv::Label::create(nameList[static_cast<size_t>(n)].asString(), "Arial", 30));
        name->setPosition(size.width / 1.8f, size.height / 2);
        name->setTextColor(pv::Color3B{0, 0, 0});
        scrollView->addCell(row);
    }
}

void LanguageSelection::scrollTouchHandler(pv::Node& cell) {
    sound::effect(sound::kClick);
    pv::logf("scrollTouchHandler %d\n", cell.tag());
    isLanguageByDevice = true;
    // Undoes the tag given in addRows: row 10007 is language 7, whose flag is number 8.
    LanguageID = cell.tag() - kRowTag;
    auto& store = pv::storage::settings();
    store.setBool("IsLocalAppLanguage", true);
    store.flush();
    store.setInt("MyMultiLanguageID", LanguageID);
    store.flush();
    demoClass::JOVPromotion_ShowMoreButton();
    demoClass::My_LanguageCodeIs(LanguageID);
    after(0.1s, &LanguageSelection::Navi);
}

void LanguageSelection::Navi() {
    isMultiLanguagePopupOpen = false;
    // LanguageID must be set by now, since the new title screen chooses its logo or text by it
    // while building.
    pv::replaceScene(mainscreen::scene());
    removeFromParent();
}

void LanguageSelection::CloseAction() {
    sound::effect(sound::kClick);
    demoClass::JOVPromotion_ShowMoreButton();
    isMultiLanguagePopupOpen = false;
    // The home screen popup turned off in init comes back only when isMainScreen is set; the More
    // button comes back either way.
    if (isMainScreen) {
        pv::logf("ismainScreen %d", isMainScreen ? 1 : 0);
        demoClass::JOVPromotion_ShowHomeScreenPopup(true);
    }
    removeFromParent();
}

// A popup that goes with its screen no longer holds the screens under it.
void LanguageSelection::onExit() {
    isMultiLanguagePopupOpen = false;
    Layer::onExit();
}
