/*
 * Runs a dress-up screen where taps on a wardrobe put garments on a cashier, who can then be
 * photographed. A tap on a thumbnail records the choice in chosen_, sends one shared flying
 * picture to the cashier, and half a second later Set_texture swaps the real garment in and plays
 * her answer. Timers queue idle expressions and watch for the moment every category has been
 * tried. Done swaps the wardrobe for the camera and the finish menu. Photos are taken by rendering
 * this layer off screen, so whatever must stay out of them is hidden, covered or moved away first
 * and put back afterwards.
 */
#include "chapters/treats_uniform/phase8_dressup.h"

#include "app/globals.h"
#include "app/navigation.h"
#include "chapters/treats_uniform/treat_pieces.h"
#include "chapters/treats_uniform/treat_rules.h"
#include "chapters/treats_uniform/treat_voices.h"
#include "platform/actions/actions.h"
#include "platform/base/assets.h"
#include "platform/base/image.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/render/texture.h"
#include "platform/scene/director.h"
#include "platform/scene/render_texture.h"
#include "shell/demo_class.h"
#include "shell/setting_panel.h"

using namespace std::chrono_literals;

namespace {

constexpr const char* kPhotoFile = "Image_Save.png";

// The cashier's skeleton (head, face and arms) stands over her body, which wears the clothes.
constexpr int kCharacterZ = 1;
constexpr int kBodyZ = 0;

// Each garment category: thumbnails, the garment's picture and how the cashier answers. A
// garment flies to where she wears it and sparkles there (wornPlace).
struct Garment {
    NameFormat thumb;   ///< the wardrobe's thumbnails, by option
    NameFormat picture; ///< the garment on the cashier, by option
    const char* answer = nullptr;
};
// Indexed directly by category number. Row 0 is an empty filler because categories count from 1,
// so loops over the table start at 1. Each thumb range must match its picture range, since the
// same option number forms both names.
constexpr std::array<Garment, 6> kGarments{{
    {},
    {{"phase8_cap_panel0%d.png", {1, 6}}, {"phase8_cap0%d.png", {1, 6}}, "Left_Happy"},
    {{"phase8_apron_panel0%d.png", {1, 6}}, {"phase8_apron0%d.png", {1, 6}}, "Happy"},
    {{"phase8_top_panel0%d.png", {1, 5}}, {"phase8_tops0%d.png", {1, 5}}, "Down"},
    {{"phase8_bottom_panel0%d.png", {1, 5}}, {"phase8_bottom0%d.png", {1, 5}}, "Idle_EB"},
    {{"phase8_shoes_panel0%d.png", {1, 6}}, {"phase8_shoes0%d.png", {1, 6}}, "Down"},
}};
constexpr const char* kDefaultTop = "phase8_Default_top.png";
constexpr const char* kDefaultBottom = "phase8_default_bottom.png";

// Exactly eight entries: Random_expression picks one with a three-bit mask, so a change in length
// needs a change there too.
const std::array<const char*, 8> kExpressions{"Idle",       "Idle_EB", "Happy", "Idle_EB",
                                              "Left_Happy", "Idle",    "Right", "Happy"};

// The wardrobe's five category buttons, off and on.
constexpr NameFormat kButtonOff{"dressup_object%d_off.png", {1, 5}};
constexpr NameFormat kButtonOn{"dressup_object%d_on.png", {1, 5}};

} // namespace

std::vector<NameFormat> phase8_dressup::formedNames() {
    std::vector<NameFormat> names{kButtonOff, kButtonOn};
    for (size_t category = 1; category < kGarments.size(); ++category)
        names.insert(names.end(), {kGarments[category].thumb, kGarments[category].picture});
    return names;
}

bool phase8_dressup::build() {
    pv::logf("LanguageID => %d", LanguageID);
    burst_ = addParticleBurst(200);
    runningView = FlowUniform;
    addSettingPanel();

    // These timers drive the cashier's faces and the search for a finished outfit. Done_check
    // cancels itself once it succeeds, while Random_expression goes on for as long as the scene
    // runs.
    every(3.0s, &phase8_dressup::Random_expression);
    every(0.5s, &phase8_dressup::Done_check);
    after(1.0s, &phase8_dressup::Start_vocal);

    background_ = addBackdrop("phase8_bg_ipad.png", "phase8_bg_iphone.png", 0);

    // The photo's preview frame and the camera's flash.
    photoLayer_ = add(pv::Layer::create(), 155);
    photoLayer_->setVisible(false);
    frame_ = addPicture(*photoLayer_, "phase8_photo_frame.png", {512, 384}, 2);
    flash_ = addPicture(*this, "phase8_popup_transperent.png", {512, 384}, 50, Fit::Design, 1.5f);
    flash_->setOpacity(0);

    sparkle_ = addParkedSparkle(*this, "Dressup_sparkle.plist", RatioMean(), 22);

    addWardrobe();
    addFinishMenu();
    addCharacter();

    // One picture serves every flight. It waits at scale 0, and tapGarment gives it the garment's
    // picture and the starting point.
    flyer_ = addPicture(*this, kDefaultTop, kParked, 0, Fit::None, 0);
    // The wardrobe must exist by now, as addWardrobe creates picker_. The page shown and
    // currentCategory_ have to name the same category, because touchBegan hands currentCategory_
    // to the hit test.
    picker_->showPage(Cap, 1, 1.5f, 0.8f);
    picker_->selectedButton(Cap);
    currentCategory_ = Cap;
    return true;
}

void phase8_dressup::addWardrobe() {
    PickerLayout layout;
    // The last number of each thumbnail range is also the option count, so the list becomes 6, 6,
    // 5, 5, 6, with entry 0 standing for category 1.
    for (size_t category = 1; category < kGarments.size(); ++category)
        layout.optionCounts.push_back(kGarments[category].thumb.first.last);
    layout.thumb = [](int category, int k) { return kGarments[static_cast<size_t>(category)].thumb(k); };
    layout.buttonOff = kButtonOff;
    layout.buttonOn = kButtonOn;
    layout.buttons = {{959, 563}, {959, 471}, {959, 379}, {959, 287}, {959, 195}};
    layout.slots = {{{830, 553}, {830, 457}, {830, 334}, {830, 205}, {830, 553}, {830, 457}}};
    layout.nudge = [](int category, int k) -> pv::Vec2 {
        if (category == Apron) return {-7, 0};
        if (category == Top && k == 2) return {0, -16};
        if (category == Bottom && k == 3) return {0, -15};
        return {0, 0};
    };
    layout.panel = "phase8_panel.png";
    layout.panels = {{{952, 388}, {827, 388}}};
    layout.upAt = {832, 631};
    layout.downAt = {832, 135};
    layout.z = 0;
    picker_ = std::make_unique<OptionPicker>(*this, layout, x());
    // The shift is divided by RatioX to turn it into design units, which is what the positions
    // given to addPicture are in.
    const float shift = picker_->shift() / RatioX();

    // Camera and Done sit almost on the same spot, so only one is visible at a time. touchBegan
    // checks visibility before the bounding box for this reason.
    camera_ = addPicture(*this, "phase8_camera.png", {885 + shift, 715}, 0, Fit::Mean);
    camera_->setVisible(false);
    camera_->setTag(treats::tag::kCamera);
    done_ = addPicture(*this, "phase10_Done.png", {875 + shift, 715}, 0, Fit::Mean);
    done_->setTag(treats::tag::kDone);

    // The panels unroll, the buttons drop into place, the arrows grow.
    for (int i = 0; i < 2; ++i) {
        // Each panel starts with no height. The first opens from 0.5 s to 1.3 s, and the second
        // starts just as the first ends.
        auto& panel = picker_->panel(i);
        panel.setScale(RatioX(), 0);
        panel.run(
            pv::sequence(pv::delay(i == 0 ? 0.5s : 1.3s), pv::easeBackInOut(pv::scaleTo(0.8s, RatioX(), RatioY()))));
    }
    for (int n = 1; n <= picker_->categories(); ++n) {
        auto& button = picker_->button(n);
        pv::Vec2 home = picker_->home(button);
        // 1200 lies above the 768 units of design height, so the buttons start out of sight and
        // reach home 1.8 s after the build.
        button.setY(1200 * RatioY());
        button.run(pv::sequence(pv::delay(1.0s), pv::easeBackIn(pv::moveTo(0.8s, home))));
    }
    for (auto* arrow : {&picker_->up(), &picker_->down()}) {
        arrow->setScale(0);
        arrow->run(pv::sequence(pv::delay(1.5s), pv::easeBackInOut(pv::scaleTo(0.8s, RatioMean()))));
    }
    // The wardrobe opens on its first page, so there is nothing to page up to yet.
    picker_->up().setOpacity(OptionPicker::kInactive);
}

void phase8_dressup::addFinishMenu() {
    const auto wide = static_cast<float>(I5_Width);
    menuItem_ = pv::MenuItem::create("Setting_Menu.png", "Setting_Menu.png", this, &phase8_dressup::Finish_action);
    // Both items call Finish_action, which tells them apart by tag alone: 1001 leaves for the map,
    // 1002 shares.
    menuItem_->setTag(1001);
    menuItem_->setPosition(81 * RatioX() - wide, 705 * RatioY());
    shareItem_ = pv::MenuItem::create("Setting_share.png", "Setting_share.png", this, &phase8_dressup::Finish_action);
    shareItem_->setTag(1002);
    shareItem_->setPosition(181 * RatioX() - wide, 705 * RatioY());
    for (auto* item : {menuItem_.get(), shareItem_.get()}) {
        item->setScale(RatioMean());
        for (const auto& picture : item->children()) picture->setTag(item->tag());
    }
    finishMenu_ = add(pv::Menu::create(menuItem_, shareItem_));
    finishMenu_->setPosition(0, 0);
    finishMenu_->setVisible(false);
}

// The cashier: her skeleton (head, face and arms) over the body picture that wears the garments,
// and the cap riding on her hair.
void phase8_dressup::addCharacter() {
    character_ = pv::SkeletonNode::create("Dress_Up.json", "Dress_Up.atlas");
    character_->setTimeScale(1);
    character_->setScale(RatioMean() * 0.9f);
    character_->setPosition(design(498, 80 - static_cast<float>(I5_Width) / 4.1f));
    add(character_, kCharacterZ);
    character_->setAnimation(0, "Idle", true);

    body_ = addPicture(*this, "phase8_character_body.png", {512, 384}, kBodyZ);
    addPicture(*body_, "phase8_character_shadow.png", {80, 12}, -1, Fit::None); // moves with her, as her layer does
    // The garments are children of the body picture, placed in its own coordinates, so they move,
    // scale and change depth with it. Apron and shoes start at scale 0, which is how wear also
    // takes them off.
    layers_[Bottom] = addPicture(*body_, kDefaultBottom, {131.8f, 175}, 0, Fit::None);
    layers_[Top] = addPicture(*body_, kDefaultTop, {159, 367}, 0, Fit::None);
    layers_[Apron] = addPicture(*body_, "phase8_apron01.png", {143, 235}, 0, Fit::None, 0);
    layers_[Shoes] = addPicture(*body_, "phase8_shoes01.png", {142, 24}, 0, Fit::None, 0);

    // The cap follows a bone of the skeleton instead of lying on the body, so it moves with her
    // head. It may be null if it cannot be created; wear and wornPlace both check for that.
    cap_ = BoneFollowerSprite::create("phase8_cap02.png", character_);
    if (cap_) {
        cap_->AttachBone("hair", 0, -90, 0.36f, 0.36f, 0);
        cap_->CanUpdateRotation(false);
        cap_->setAnchor(0.5f, 0);
        cap_->setOpacity(0);
    }
}

void phase8_dressup::touchBegan(pv::Vec2 p) {
    touchPoint_ = p;
    // Taps are ignored while a photo is on show and during the short holds that follow a tap, so a
    // garment in flight or a page change is not interrupted.
    if (photoShowing_ || touchLock) return;
    auto hit = picker_->hitTest(p, currentCategory_);
    if (hit.kind == OptionPicker::Hit::Category) {
        tapCategory(hit.category);
    } else if (camera_->visible() && camera_->boundingBox().contains(p)) {
        pulse(*camera_, RatioMean());
        photoClick();
    } else if (done_->visible() && done_->boundingBox().contains(p)) {
        tapDone();
    } else if (hit.kind == OptionPicker::Hit::Up || hit.kind == OptionPicker::Hit::Down) {
        touchLock.hold(0.5s);
        sound::effect(sound::kClick);
        if (hit.kind == OptionPicker::Hit::Up)
            picker_->pageUp();
        else
            picker_->pageDown();
    } else if (hit.kind == OptionPicker::Hit::Thumb) {
        tapGarment(hit.category, hit.option, p);
    }
}

void phase8_dressup::touchEnded(pv::Vec2 p) {
    touchPoint_ = p;
    pv::logf("touch ended %.0f %.0f", static_cast<double>(p.x), static_cast<double>(p.y));
}

void phase8_dressup::tapCategory(int n) {
    sound::effect("Tap button.mp3");
    touchLock.hold(0.5s);
    currentCategory_ = n;
    picker_->selectCategory(n);
}

// A garment flies from the wardrobe onto the cashier; the worn one again takes it off.
void phase8_dressup::tapGarment(int category, int k, pv::Vec2 p) {
    sound::effect("Tap button.mp3");
    pulse(picker_->thumb(category, k), OptionPicker::thumbScale());
    touchLock.hold(0.5s);
    currentCategory_ = category;
    // A reference, so the assignments below change chosen_ itself. 0 means nothing chosen: with
    // option 3 worn, a tap on 3 sets 0 and returns, while a tap on 4 stores 4 and starts a flight.
    int& worn = chosen_[static_cast<size_t>(category)];
    if (worn == k) {
        worn = 0;
        wear(category, 0);
        return;
    }
    worn = k;
    // Stays true even if the garment is taken off again, because Done_check asks what has been
    // tried, not what is worn.
    used_[static_cast<size_t>(category)] = true;
    const auto& garment = kGarments[static_cast<size_t>(category)];
    flyer_->setPicture(garment.picture(k));
    flyer_->setPosition(p);
    flyer_->stopAllActions();
    flyer_->setScale(0);
    // The garment moves and grows for 0.5 s, then drops to scale 0 at once, just as Set_texture
    // shows the worn one in its place.
    flyer_->run(pv::sequence(pv::spawn(pv::moveTo(0.5s, wornPlace(category)), pv::scaleTo(0.5s, RatioMean())),
                             pv::scaleTo(0, 0)));
    // Set_texture takes no arguments and reads currentCategory_ and chosen_ when it fires. The 0.5
    // s touch hold above keeps another tap from changing them during the flight.
    after(0.5s, &phase8_dressup::Set_texture);
}

// The middle of a category's garment where the cashier wears it, in this layer: the cap on her
// hair, the others on the body picture.
pv::Vec2 phase8_dressup::wornPlace(int category) const {
    const pv::Node* worn =
        category == Cap ? static_cast<const pv::Node*>(cap_.get()) : layers_[static_cast<size_t>(category)].get();
    // Without a cap picture the skeleton's own origin serves as the target, so the flight still
    // ends on her.
    if (!worn) return toLocal(character_->toWorld({}));
    // The middle is taken from the picture shown at the moment of the call. Set_texture therefore
    // asks again after wear, when the new garment's size counts.
    const pv::Size size = worn->contentSize();
    return toLocal(worn->toWorld({size.width / 2, size.height / 2}));
}

// Puts garment k of a category on the cashier; 0 goes back to what she wore at first.
void phase8_dressup::wear(int category, int k) {
    const auto& garment = kGarments[static_cast<size_t>(category)];
    // Each kind of garment is taken off differently: the cap turns transparent, top and bottom
    // return to their default pictures, and apron and shoes shrink to nothing.
    if (category == Cap) {
        if (!cap_) return;
        if (k != 0) cap_->setPicture(garment.picture(k));
        cap_->setOpacity(k == 0 ? 0 : 255);
        return;
    }
    auto& layer = *layers_[static_cast<size_t>(category)];
    if (k != 0) {
        layer.setPicture(garment.picture(k));
        // Needed for apron and shoes, which are at scale 0 while not worn; a new picture alone
        // would stay invisible.
        layer.setScale(1);
    } else if (category == Top) {
        layer.setPicture(kDefaultTop);
    } else if (category == Bottom) {
        layer.setPicture(kDefaultBottom);
    } else {
        layer.setScale(0);
    }
}

void phase8_dressup::Set_texture() {
    Random_appreciation();
    int k = chosen_[static_cast<size_t>(currentCategory_)];
    if (k == 0) return;
    wear(currentCategory_, k);
    sparkle_->setPosition(wornPlace(currentCategory_));
    sparkle_->resetSystem();
    // Drops the queued expressions and resets the pose, so that her answer starts at once instead
    // of waiting behind them.
    character_->clearTracks();
    character_->setToSetupPose();
    character_->addAnimation(0, kGarments[static_cast<size_t>(currentCategory_)].answer, false);
}

void phase8_dressup::Random_appreciation() {
    sound::effect("dress up sparkle.mp3");
    int praise = chance::number(11);
    // The sparkle sound accompanies every garment, but praise is skipped while vocalFlag is held,
    // so quick changes do not pile voices on top of each other.
    if (vocalFlag) return;
    vocalFlag.hold(3.0s);
    sound::effect(treats::kDressPraise[static_cast<size_t>(praise - 1)]);
}

void phase8_dressup::Random_expression() {
    // The mask gives 0 to 7, and adding 1 makes expression_ run from 1 to 8. Low bits of 5 give 6,
    // which reads index 5, "Idle".
    expression_ = static_cast<int>(pv::random::arc4random() & 7) + 1;
    character_->addAnimation(0, kExpressions[static_cast<size_t>(expression_ - 1)], false);
}

void phase8_dressup::Done_check() {
    for (int category = Cap; category <= Shoes; ++category)
        if (!used_[static_cast<size_t>(category)]) return;
    sound::effect("THANK YOU .mp3");
    // Stops the polling, so the thanks are spoken once and only one pulse runs on the Done button.
    // The button itself works before this point too.
    cancel(&phase8_dressup::Done_check);
    done_->run(pv::forever(pv::sequence(pv::scaleTo(0.2s, RatioMean() * 0.9f), pv::scaleTo(0.2s, RatioMean()))));
}

// Done closes the wardrobe for good: the camera and the finish menu take its place.
void phase8_dressup::tapDone() {
    burst_->ShowParticle(true, design(384, 512), 0.1f);
    sound::effect(sound::kClick);
    finishMenu_->setVisible(true);
    if (auto* panel = this->panel()) panel->HidePanel();
    menuItem_->run(pv::forever(
        pv::sequence(pv::scaleTo(0.2s, RatioMean() * 0.9f), pv::scaleTo(0.1s, RatioMean()), pv::delay(1.0s))));
    camera_->setVisible(true);
    done_->setVisible(false);
    done_->stopAllActions();
    // If Done is tapped before every category was tried, the check is still polling and could
    // later thank her and animate the hidden button.
    cancel(&phase8_dressup::Done_check);
    picker_->Hide_all();
    for (auto* node : picker_->nodes()) node->setVisible(false);
}

// For a photo the room and the cashier cover the buttons and panels; the stars of the bursts
// and the garment sparkle stay out of the picture. Raised or back in place, her skeleton (head
// and arms) stays over her body (the clothes), as built: the body is reordered first.
void phase8_dressup::raiseCharacter(bool raised) {
    // Goes back to -1 rather than the 0 it was built with: the wardrobe and the body share depth
    // 0, and the room must stay behind them.
    background_->setZ(raised ? 2 : -1);
    body_->setZ(raised ? 2 : kBodyZ);
    character_->setZ(raised ? 2 : kCharacterZ);
    burst_->setVisible(!raised);
    sparkle_->setVisible(!raised);
}

bool phase8_dressup::saveScene(int width, int height) {
    if (auto* textures = pv::director().textures()) textures->removeAll();
    auto photo = pv::RenderTexture::create(width, height);
    if (!photo || !photo->render(*this)) return false;
    return photo->savePng(pv::assets::writableFolder() + "/" + kPhotoFile);
}

// The photo: the cashier and the room drawn over the buttons, saved and handed to the gallery,
// then shown in a frame for 3 s. A photo that could not be saved is neither handed on nor shown.
void phase8_dressup::photoClick() {
    // Blocks touches until auto_hide clears it. That call is scheduled before anything can fail,
    // so the early returns below still end with the screen usable again.
    photoShowing_ = true;
    sound::effect("CAMERA CLICK.mp3");
    photoLayer_->setVisible(true);
    // The frame's layer lies above everything raised for the photo, so it is moved far off screen
    // while the picture is drawn and returns afterwards.
    photoLayer_->setPosition(3000, 3000);
    after(3.0s, &phase8_dressup::auto_hide);
    flash_->run(pv::fadeTo(0.5s, 255));

    raiseCharacter(true);
    bool saved = saveScene(static_cast<int>(1024 * RatioX()), static_cast<int>(768 * RatioY()));
    raiseCharacter(false);
    photoLayer_->setPosition(0, 0);
    if (!saved) {
        pv::logf("Image could not be saved: %s", kPhotoFile);
        return;
    }
    demoClass::saveToGallry(kPhotoFile);

    std::string path = pv::assets::writableFolder() + "/" + kPhotoFile;
    // The preview is made from the saved file itself. If it cannot be read or decoded, the empty
    // frame stays up until auto_hide.
    auto bytes = pv::readFile(path);
    auto image = bytes ? pv::decodePng(*bytes) : std::nullopt;
    auto* textures = pv::director().textures();
    if (!image || !textures) return;
    // The counter gives each photo its own key, "photo 1", "photo 2" and so on, so a texture
    // cached for an earlier one is not mistaken for it. The lambda holds its own copy of the
    // pixels and does not depend on the local image.
    auto texture = textures->generate("photo " + std::to_string(++photos_), [picture = *image] { return picture; });
    if (!texture) return;
    auto preview = pv::Sprite::create(texture);
    preview->setPosition(design(512, 395));
    bool phone = isIphone || isIphone5;
    preview->setScale(0.6f * (phone ? 1 : RatioX()), 0.5f * (phone ? 1 : RatioY()));
    photoLayer_->add(preview, 3);
}

void phase8_dressup::auto_hide() {
    photoShowing_ = false;
    flash_->stopAllActions();
    flash_->setOpacity(0);
    photoLayer_->setVisible(false);
    photoLayer_->setPosition(kParked);
}

void phase8_dressup::Finish_action(pv::MenuItem* item) {
    if (item->tag() == 1001) {
        // With new tags neither branch below matches any more, so further taps during the
        // one-second fade do nothing.
        menuItem_->setTag(10010);
        shareItem_->setTag(10020);
        sound::stopAll();
        sound::effect(sound::kClick);
        pv::replaceScene(chapterMapScene(), pv::roundFade(1.0s));
        return;
    }
    if (item->tag() != 1002 || shareItem_->runningActionCount() > 0) return;
    sound::stopAll();
    sound::effect(sound::kClick);
    // The delay has no visible effect. It counts as a running action, which makes the check above
    // ignore further share taps for 2 s.
    shareItem_->run(pv::delay(2.0s));
    if (auto* panel = this->panel()) panel->SetLeypadOFF();

    PhotoHider hider;
    hider.hide({sparkle_.get(), finishMenu_.get(), &picker_->panel(0), &picker_->panel(1), camera_.get()});
    float scaleX = this->scaleX(), scaleY = this->scaleY();
    // The layer is rendered at its plain size to fit the image dimensions, so its scale is saved
    // first and restored straight after, whether or not the save worked.
    setScale(1.0f);
    bool saved = isIphone5 ? saveScene(568, 320)
                           : saveScene(static_cast<int>(1024 * RatioX()), static_cast<int>(768 * RatioY()));
    setScale(scaleX, scaleY);
    finishMenu_->setVisible(true);
    camera_->setVisible(true);
    if (!saved) {
        pv::logf("Image could not be saved: %s", kPhotoFile);
        return;
    }
    pv::logf("Image Captured Successfully");
    demoClass::Open_Share_Sheet();
}

// Lets a caller outside this class take the picture. endPhotoPose must follow, or the room keeps
// covering the buttons and the sparkles stay hidden.
void phase8_dressup::poseForPhoto() { raiseCharacter(true); }

void phase8_dressup::endPhotoPose() { raiseCharacter(false); }
