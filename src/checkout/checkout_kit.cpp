/*
 * Builds the pieces of scenery that checkout scenes share, as sprites and labels on nodes passed
 * in by the caller. A tag or a display starts out reading zero, and later show calls only rewrite
 * the text of labels made once in the constructor. The display also remembers its last hundreds
 * digit, because whether that place is lit depends on both the number and the visibility of the
 * other digits.
 */
#include "checkout/checkout_kit.h"

#include "shell/scene_kit.h"

namespace checkout {
namespace {

constexpr const char* kTagFont = "Calibri Bold";
constexpr const char* kDisplayFont = "digital-7-regular.ttf";

pv::Ref<pv::Label> blackLabel(const std::string& text, const char* font, float size) {
    auto label = pv::Label::create(text, font, size);
    label->setTextColor(pv::Color3B{0, 0, 0});
    return label;
}

} // namespace

PriceTag::PriceTag(pv::Node& parent, pv::Vec2 at, int z) {
    tag_ = addPicture(parent, "Shoping_prize_tag.png", at, z, Fit::None);
    whole_ = tag_->add(blackLabel("0", kTagFont, 15), 1);
    whole_->setPosition(23, 36);
    auto point = tag_->add(blackLabel(".", kTagFont, 15), 1);
    point->setPosition(35, 36);
    cents_ = tag_->add(blackLabel("00", kTagFont, 15), 1);
    cents_->setPosition(50, 36);
}

void PriceTag::show(const Price& price) {
    whole_->setString(price.wholeText());
    cents_->setString(price.centsText());
}

DigitDisplay::DigitDisplay(pv::Node& parent, const Layout& layout) {
    // The hundreds place comes first, as it reads.
    const pv::Vec2 tens = layout.at[0], units = layout.at[1];
    hundreds_ = parent.add(blackLabel("0", kDisplayFont, layout.size), layout.z);
    hundreds_->setScale(layout.digitScale);
    // Steps left from the tens by the pitch between tens and units: with tens at x 200 and units
    // at 230, the hundreds stand at 170.
    hundreds_->setPosition(tens.x - (units.x - tens.x), tens.y);
    hundreds_->setVisible(false);
    for (size_t i = 0; i < labels_.size(); ++i) {
        bool point = i == 2;
        auto label = blackLabel(point ? "." : "0", kDisplayFont, layout.size);
        label->setScale(point ? layout.pointScale : layout.digitScale);
        label->setPosition(layout.at[i]);
        labels_[i] = parent.add(label, layout.z);
    }
}

void DigitDisplay::show(const Digits& d) {
    // A tens value above 9 carries the hundreds: 109.71 arrives as tens 10 and units 9, so this
    // place gets 1 and the tens label gets 10 % 10 = 0.
    hundredsDigit_ = d.tens / 10;
    hundreds_->setString(std::to_string(hundredsDigit_));
    labels_[0]->setString(std::to_string(d.tens % 10));
    labels_[1]->setString(std::to_string(d.units));
    labels_[3]->setString(std::to_string(d.tenths));
    labels_[4]->setString(std::to_string(d.hundredths));
    showHundreds();
}

void DigitDisplay::setVisible(bool on) {
    // The labels change first, because showHundreds reads the visibility of the tens label to
    // decide about the hundreds.
    for (auto& label : labels_) label->setVisible(on);
    showHundreds();
}

// Only a whole part of 100 or more lights the hundreds place.
void DigitDisplay::showHundreds() { hundreds_->setVisible(hundredsDigit_ > 0 && labels_[0]->visible()); }

pv::Ref<pv::Sprite> makeGoodsSprite(const Goods& goods) { return pv::Sprite::create(goods.picture); }

void dressCakeBoxes(const std::vector<pv::Ref<pv::Sprite>>& boxes, const std::vector<Goods>& goods,
                    const WrapPoints& at) {
    // Boxes and goods are paired by index and the shorter list ends the loop, so a surplus box
    // stays undressed.
    for (size_t i = 0; i < boxes.size() && i < goods.size(); ++i)
        addPicture(*boxes[i], goods[i].ribbon, at.ribbon, 3, Fit::None);
    for (size_t i = 0; i < boxes.size() && i < goods.size(); ++i)
        addPicture(*boxes[i], goods[i].card, at.card, 3, Fit::None);
    for (size_t i = 0; i < boxes.size() && i < goods.size(); ++i)
        addPicture(*boxes[i], goods[i].bow, at.bow, 3, Fit::None);
}

pv::Ref<pv::SkeletonNode> makeFlowCustomer(std::optional<Customer> who, const Walk& walk) {
    if (!who) return nullptr;
    auto body = makeCustomer(*who);
    body->setPosition(design(walk.start));
    body->setScale(walk.scale * RatioX(), walk.scale * RatioY());
    return body;
}

} // namespace checkout
