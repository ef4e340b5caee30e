/*
 * Builds and drives the paged picker. The constructor creates all the sprites once, and the
 * methods afterwards change only their pictures, scales and opacities. Scale and opacity are also
 * the state: a thumbnail with a scale above 0 is showing, and an arrow at kActive can be tapped,
 * so no field holds the page or the category. The scene gives a touch to hitTest together with its
 * own current category, then calls selectCategory, pageUp or pageDown according to the answer.
 */
#include "chapters/treats_uniform/option_picker.h"

#include "app/globals.h"
#include "chapters/treats_uniform/treat_rules.h"
#include "platform/actions/actions.h"
#include "shell/scene_kit.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr float kScreenWidth = 1024;
constexpr int kPageSize = 4;

} // namespace

float OptionPicker::thumbScale() { return RatioMean(); }

// The layout is copied, so the caller may pass a temporary, but whatever its callbacks capture
// must live as long as the picker.
OptionPicker::OptionPicker(pv::Node& parent, const PickerLayout& layout, float layerShift) : layout_(layout) {
    const float wide = static_cast<float>(I5_Width);
    panels_[0] = addPicture(parent, layout_.panel, {0, 0}, layout_.z, Fit::None);
    panels_[1] = addPicture(parent, layout_.panel, {0, 0}, layout_.z, Fit::None);
    fitScale(*panels_[0], Fit::Mean);
    fitScale(*panels_[1], Fit::Design);
    up_ = addPicture(parent, layout_.upArrow, {0, 0}, layout_.z, Fit::None);
    down_ = addPicture(parent, layout_.downArrow, {0, 0}, layout_.z, Fit::None);
    for (size_t i = 0; i < layout_.buttons.size(); ++i)
        buttons_.push_back(
            addPicture(parent, layout_.buttonOff(static_cast<int>(i) + 1), {0, 0}, layout_.z, Fit::None));
    for (auto* node : std::initializer_list<pv::Sprite*>{up_.get(), down_.get()}) fitScale(*node, Fit::Mean);
    for (auto& b : buttons_) fitScale(*b, Fit::Mean);
    panels_[0]->setTag(treats::tag::kPanel);
    panels_[1]->setTag(treats::tag::kPanel);
    up_->setTag(treats::tag::kUp);
    down_->setTag(treats::tag::kDown);
    for (size_t i = 0; i < buttons_.size(); ++i) buttons_[i]->setTag(treats::tag::kCategory + static_cast<int>(i) + 1);

    // The wide-screen shift, less what would push the column's right edge off the screen.
    std::vector<std::pair<pv::Sprite*, pv::Vec2>> placed{{panels_[0].get(), layout_.panels[0]},
                                                         {panels_[1].get(), layout_.panels[1]},
                                                         {up_.get(), layout_.upAt},
                                                         {down_.get(), layout_.downAt}};
    for (size_t i = 0; i < buttons_.size(); ++i) placed.emplace_back(buttons_[i].get(), layout_.buttons[i]);
    float overflow = 0;
    for (auto& [node, at] : placed) {
        float right = layerShift + at.x * RatioX() + wide + node->contentSize().width * node->scaleX() / 2;
        overflow = std::max(overflow, right - kScreenWidth);
    }
    // The move left is capped at wide + layerShift, where the column stands at its plain scaled
    // design place on the screen. With wide 60 and layerShift -20, an overflow of 25 gives 60 - 25
    // = 35; an overflow of 50 is capped at 40 and gives 20, which just cancels the layer's shift.
    shift_ = wide - std::min(wide + layerShift, overflow);
    for (auto& [node, at] : placed) {
        node->setPosition(place(at));
        // Kept so that a scene can move these nodes away and bring them back; thumbnails are not
        // recorded.
        homes_.emplace_back(node, node->position());
    }

    for (int category = 1; category <= categories(); ++category) {
        auto& row = thumbs_.emplace_back();
        for (int k = 1; k <= optionCount(category); ++k) {
            // Option k stands in slot k, so a category can have at most six options. The nudge is
            // in design units, since place() scales it.
            pv::Vec2 at = layout_.slots[static_cast<size_t>(k - 1)];
            if (layout_.nudge) at = at + layout_.nudge(category, k);
            auto t = addPicture(parent, layout_.thumb(category, k), place(at), layout_.z, Fit::None);
            t->setScale(0);
            t->setTag(treats::tag::kOption + category * 10 + k);
            row.push_back(t);
        }
    }
}

pv::Vec2 OptionPicker::place(pv::Vec2 at) const { return {at.x * RatioX() + shift_, at.y * RatioY()}; }

pv::Vec2 OptionPicker::home(const pv::Node& node) const {
    for (auto& [n, at] : homes_)
        if (n == &node) return at;
    return node.position();
}

pv::Sprite& OptionPicker::thumb(int category, int k) const {
    return *thumbs_[static_cast<size_t>(category - 1)][static_cast<size_t>(k - 1)];
}

void OptionPicker::refreshThumbs() {
    for (int category = 1; category <= categories(); ++category)
        for (int k = 1; k <= optionCount(category); ++k) thumb(category, k).setPicture(layout_.thumb(category, k));
}

void OptionPicker::selectedButton(int n) {
    // hitTest reads these opacities to decide whether an arrow can be tapped.
    up_->setOpacity(kInactive);
    down_->setOpacity(kActive);
    for (int k = 1; k <= static_cast<int>(buttons_.size()); ++k)
        button(k).setPicture((k == n ? layout_.buttonOn : layout_.buttonOff)(k));
}

void OptionPicker::Hide_all() {
    for (auto& row : thumbs_)
        for (auto& t : row) {
            // A growth or pulse still running would set the scale above 0 again and bring the
            // thumbnail back.
            t->stopAllActions();
            t->setScale(0);
        }
}

void OptionPicker::selectCategory(int n) {
    selectedButton(n);
    Hide_all();
    showPage(n, 1);
}

void OptionPicker::showPage(int category, int page, float delay, float grow) {
    // Touches this category alone; on a change of category Hide_all() must come first, or the old
    // thumbnails stay up in the same slots.
    for (int k = 1; k <= optionCount(category); ++k) {
        auto& t = thumb(category, k);
        t.stopAllActions();
        // Option 5 on page 2 gives false == false and shows; on page 1 it gives false == true and
        // is hidden.
        bool onPage = (k <= kPageSize) == (page == 1);
        if (!onPage) {
            t.setScale(0);
        } else if (grow > 0 || delay > 0) {
            t.setScale(0);
            t.run(pv::sequence(pv::delay(delay), pv::scaleTo(grow, thumbScale())));
        } else {
            t.setScale(thumbScale());
        }
    }
}

int OptionPicker::showingCategory(int k) const {
    for (int category = 1; category <= categories(); ++category)
        if (k <= optionCount(category) && thumb(category, k).scale() > 0) return category;
    return 0;
}

bool OptionPicker::pageDown() {
    up_->setOpacity(kActive);
    down_->setOpacity(kInactive);
    int category = showingCategory(1);
    if (category == 0) return false;
    showPage(category, 2);
    return true;
}

bool OptionPicker::pageUp() {
    down_->setOpacity(kActive);
    up_->setOpacity(kInactive);
    // Option 5 is the first of page 2 and stands for it, as option 1 does for page 1; a category
    // with four options or fewer is never found here.
    int category = showingCategory(5);
    if (category == 0) return false;
    showPage(category, 1);
    return true;
}

OptionPicker::Hit OptionPicker::hitTest(pv::Vec2 p, int current) const {
    for (int n = 1; n <= static_cast<int>(buttons_.size()); ++n)
        if (n != current && button(n).visible() && button(n).boundingBox().contains(p)) return {Hit::Category, n, 0};
    if (up_->visible() && up_->opacity() == kActive && up_->boundingBox().contains(p)) return {Hit::Up, 0, 0};
    if (down_->visible() && down_->opacity() == kActive && down_->boundingBox().contains(p)) return {Hit::Down, 0, 0};
    for (int category = 1; category <= categories(); ++category)
        for (int k = 1; k <= optionCount(category); ++k)
            if (thumb(category, k).boundingBox().contains(p)) return {Hit::Thumb, category, k};
    return {};
}

std::vector<pv::Node*> OptionPicker::nodes() const {
    std::vector<pv::Node*> all{panels_[0].get(), panels_[1].get(), up_.get(), down_.get()};
    for (auto& b : buttons_) all.push_back(b.get());
    for (auto& row : thumbs_)
        for (auto& t : row) all.push_back(t.get());
    return all;
}

void pulse(pv::Node& node, float rest, float peak) {
    // Both scales are absolute, so rest must be the node's own resting scale: 0.8 with a peak of
    // 1.1 grows to 0.88 and ends at 0.8.
    node.run(pv::sequence(pv::scaleTo(0.2f, rest * peak), pv::scaleTo(0.2f, rest)));
}
