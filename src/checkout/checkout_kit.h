#pragma once
// What the checkout scenes draw alike: the price tag on a weighed bag, the till's digit
// display, the goods of a flow as sprites, and the customer walking up to the counter.

#include "checkout/checkout_rules.h"
#include "platform/scene/sprite.h"
#include "platform/skeleton/skeleton_node.h"
#include "platform/text/label.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace checkout {

/// The praise of the cash drawer and the bag packing, drawn with arc4random() & 3.
inline constexpr std::array<const char*, 4> kPraise{"GOT IT .mp3", "HMM .mp3", "THAT'S PERFECT .mp3", "VERY GOOD .mp3"};

/// The price tag "Shoping_prize_tag.png" with its whole part, "." and two-digit cents.
class PriceTag {
public:
    /// A tag as a child of `parent` at `at` (in the parent's pixels), at z.
    PriceTag(pv::Node& parent, pv::Vec2 at, int z);
    void show(const Price& price);
    pv::Sprite& sprite() const { return *tag_; }

private:
    pv::Ref<pv::Sprite> tag_;
    pv::Ref<pv::Label> whole_, cents_;
};

/// The four digit labels and the point of a seven-segment display, a digit to each place as the
/// segments stand. A whole part of 100 or more shows its hundreds in one more place left of the
/// tens, at the same pitch, so that "109.71" reads as one number.
class DigitDisplay {
public:
    struct Layout {
        std::array<pv::Vec2, 5> at; ///< tens, units, ".", tenths, hundredths (screen points)
        float size = 0;             ///< font size
        float digitScale = 0, pointScale = 0;
        int z = 0;
    };
    DigitDisplay(pv::Node& parent, const Layout& layout);
    void show(const Digits& digits);
    void show(const Price& price) { show(digitsOf(price)); }
    void zero() { show(Digits{}); }
    void setVisible(bool on);
    /// The five labels, for actions on them (the hundreds place follows the tens).
    const std::array<pv::Ref<pv::Label>, 5>& labels() const { return labels_; }

private:
    void showHundreds();

    std::array<pv::Ref<pv::Label>, 5> labels_;
    pv::Ref<pv::Label> hundreds_;
    int hundredsDigit_ = 0;
};

/// The sprite of one item of a flow, dressed as the flow wants it: a cake box gets its ribbon,
/// card and bow (added at z 3 at the given points of the box), a missing picture is left out.
struct WrapPoints {
    pv::Vec2 ribbon, card, bow;
};
pv::Ref<pv::Sprite> makeGoodsSprite(const Goods& goods);
/// Dresses the cake boxes: every ribbon first, then every card, then every bow, as they lie
/// on top of each other.
void dressCakeBoxes(const std::vector<pv::Ref<pv::Sprite>>& boxes, const std::vector<Goods>& goods,
                    const WrapPoints& at);

/// Where a customer walks in from and to, at which scale.
struct Walk {
    pv::Vec2 start, stop;
    float scale = 0;
    float seconds = 0;
};

/// The flow's customer, as the scenes show them: the skeleton placed at its start, or null when
/// the flow and code name nobody.
pv::Ref<pv::SkeletonNode> makeFlowCustomer(std::optional<Customer> who, const Walk& walk);

} // namespace checkout
