#pragma once
// The paged option picker of the cake scenes and the wardrobe: a column of category buttons,
// a column of thumbnails beside it on two panels, and two page arrows. A category shows its
// options 1 to 4 on page 1 and the rest (one or two) on page 2 in the top two places. A
// hidden thumbnail has scale 0, so its box is empty and it cannot be tapped.
//
//     OptionPicker picker{*this, kWardrobeLayout};
//     picker.selectCategory(1);                      // button 1 lit, page 1 shown
//     switch (auto hit = picker.hitTest(p, current); hit.kind) { ... }
//
// On the wide phones the column keeps its shift right unless that would push it off the
// screen: then the whole column moves left just enough to stay on it.

#include "platform/scene/sprite.h"
#include "shell/formed_names.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

struct PickerLayout {
    std::vector<int> optionCounts;                         ///< options of categories 1, 2, ...
    std::function<std::string(int category, int k)> thumb; ///< a thumbnail's picture
    NameFormat buttonOff{}, buttonOn{};                    ///< the category buttons, off and on
    std::vector<pv::Vec2> buttons;                         ///< design places of the buttons
    std::array<pv::Vec2, 6> slots;                         ///< thumbnail places 1 to 6
    /// Moves one thumbnail from its slot (the wardrobe nudges a few); none when empty.
    std::function<pv::Vec2(int category, int k)> nudge;
    std::string panel;              ///< the panels' picture
    std::array<pv::Vec2, 2> panels; ///< outer (buttons) and inner (thumbnails)
    std::string upArrow = "phase8_top.png", downArrow = "phase8_bottom.png";
    pv::Vec2 upAt, downAt;
    int z = 2;
};

class OptionPicker {
public:
    static constexpr uint8_t kActive = 255;
    static constexpr uint8_t kInactive = 150;

    /// Builds the picker's nodes in `parent` (the scene layer, shifted by `layerShift` on the
    /// wide phones), every thumbnail hidden.
    OptionPicker(pv::Node& parent, const PickerLayout& layout, float layerShift);

    int categories() const { return static_cast<int>(layout_.optionCounts.size()); }
    int optionCount(int category) const { return layout_.optionCounts[static_cast<size_t>(category - 1)]; }

    /// Gives every thumbnail its picture anew (after the options changed, as for a new cake type).
    void refreshThumbs();
    /// Up arrow inactive, down arrow active; every button off but button n on.
    void selectedButton(int n);
    /// Stops every thumbnail's actions and hides it.
    void Hide_all();
    /// selectedButton(n), Hide_all() and page 1 of category n.
    void selectCategory(int n);
    /// Shows one page of a category (the others of that category hidden): at once, or
    /// growing in `grow` seconds after `delay`.
    void showPage(int category, int page, float delay = 0, float grow = 0);
    /// The category whose thumbnail k is showing, tested in category order; 0 for none.
    int showingCategory(int k) const;
    /// Page 2 of the category on page 1; the arrows swap. False when no category is showing.
    bool pageDown();
    /// Page 1 of the category on page 2; the arrows swap.
    bool pageUp();

    struct Hit {
        enum Kind { None, Category, Up, Down, Thumb } kind = None;
        int category = 0, option = 0;
    };
    /// What a touch at p hits: a category button other than `current`, an active arrow, or a
    /// showing thumbnail. Buttons first, then arrows, then thumbnails.
    Hit hitTest(pv::Vec2 p, int current) const;

    pv::Sprite& thumb(int category, int k) const;
    pv::Sprite& button(int n) const { return *buttons_[static_cast<size_t>(n - 1)]; }
    pv::Sprite& up() const { return *up_; }
    pv::Sprite& down() const { return *down_; }
    pv::Sprite& panel(int i) const { return *panels_[static_cast<size_t>(i)]; }
    /// Where a node of the picker stands when in place (the scenes slide or unroll them in).
    pv::Vec2 home(const pv::Node& node) const;
    /// Every node of the picker: what the photo leaves out.
    std::vector<pv::Node*> nodes() const;
    /// The picker's x shift in this layer: I5_Width, less what keeps it on the screen.
    float shift() const { return shift_; }
    /// The thumbnails' shown scale.
    static float thumbScale();

private:
    pv::Vec2 place(pv::Vec2 design) const;

    PickerLayout layout_;
    float shift_ = 0;
    std::vector<pv::Ref<pv::Sprite>> buttons_;
    std::vector<std::vector<pv::Ref<pv::Sprite>>> thumbs_; // [category - 1][k - 1]
    std::array<pv::Ref<pv::Sprite>, 2> panels_;
    pv::Ref<pv::Sprite> up_, down_;
    std::vector<std::pair<const pv::Node*, pv::Vec2>> homes_;
};

/// A tap's pulse: up to `peak` times the node's resting scale and back, 0.2 s each way.
void pulse(pv::Node& node, float rest, float peak = 1.1f);
