#pragma once
// Pieces that the treat scenes build alike: a cake with its layers, a gift box with its
// wrapping, the flight of a chosen option onto its place, and the nodes a photo leaves out.

#include "chapters/treats_uniform/option_picker.h"
#include "chapters/treats_uniform/treat_rules.h"
#include "platform/particles/particle_system.h"
#include "platform/scene/sprite.h"

#include <array>
#include <vector>

class SettingPanel;
class SceneLock;

/// A cake body with its cream, decoration and text-plate layers (hidden until chosen), the
/// cream's front piece (never shown) and a flyer that carries an option onto it.
struct CakeView {
    pv::Ref<pv::Sprite> body;
    std::array<pv::Ref<pv::Sprite>, 5> layers; ///< [2] cream, [3] decoration, [4] text plate
    pv::Ref<pv::Sprite> front, flyer;
    int type = 1;

    /// A plain body of that type with every layer hidden.
    static CakeView make(int type);
    /// Puts option k of a category on the cake (1 the flavour: the body's own picture); k = 0
    /// takes it off.
    void show(int category, int k);
    /// Shows every choice of a finished cake.
    void dress(const treats::Cake& cake);
    /// Where an option of a category lands, in the body's pixels.
    pv::Vec2 target(int category) const;
};

/// A gift box: its picture is the paper; ribbon, bow and card lie on it, and a flyer carries a
/// part onto it.
struct BoxView {
    pv::Ref<pv::Sprite> box, shadow, flyer;
    std::array<pv::Ref<pv::Sprite>, 5> layers; ///< [2] ribbon, [3] bow, [4] card

    static BoxView make();
    /// Puts option k of a category on the box (1 the paper); k = 0 takes it off.
    void show(int category, int k);
    pv::Vec2 target(int category) const;
};

/// Flies `flyer` (a child of `onto`) from a screen-layer point to `target` in `onto`'s pixels,
/// growing from nothing to full size, then hides it.
void flyOnto(pv::Sprite& flyer, const pv::Node& layer, pv::Vec2 from, pv::Vec2 target, float growSeconds = 0.5f);

/// Hides nodes for a photo and puts back exactly what it hid.
class PhotoHider {
public:
    void hide(const std::vector<pv::Node*>& nodes);
    void restore();

private:
    std::vector<pv::Node*> hidden_;
};

/// The picker of both cake scenes: four categories beside the table, with that scene's
/// thumbnails and button pictures ("%d" formats).
PickerLayout cakePickerLayout(std::vector<int> optionCounts, std::function<std::string(int, int)> thumb,
                              NameFormat buttonOff, NameFormat buttonOn, int z);

/// Where the cake scenes' Done button is made in `layer`: its place on the 4:3 screen, whatever
/// the layer's wide-screen shift; lineUpTopRow then puts it beside the panel's next button.
pv::Vec2 doneButtonPlace(const pv::Node& layer);

/// The top right of the cake scenes: the panel's next button where the panel puts it, the Done
/// button on its left and, in cake making (`withPrevious`), the panel's previous button on
/// Done's left, box against box, previous at next's height. On the wide phones the panel's
/// buttons are bigger, and fixed places would make the three overlap and lift previous over
/// the top edge of the screen.
void lineUpTopRow(SettingPanel* panel, pv::Sprite& done, bool withPrevious);

/// The sparkle that restarts where an option lands: made stopped, parked off screen.
pv::Ref<pv::particles::ParticleSystem> addParkedSparkle(pv::Node& parent, const std::string& file, float scale, int z);

/// The candy scenes keep the counter free: the gear goes to the top right, previous and next
/// to the bottom corners.
void moveControlsToCorners(SettingPanel* panel);

/// The candy bags' counter runs into the bottom right corner, where jar 8 stands on it: the
/// panel's next button stands beside previous in the bottom left instead, box against box.
/// Call it once the layer has its wide-screen shift.
void putNextBesidePrevious(SettingPanel* panel);

/// The cake scenes' answer to an option put on: a sparkle sound, then, unless a voice plays,
/// a praise line that holds the voice lock for 2.5 s. The praise is drawn either way.
void cakeAppreciation(SceneLock& vocalFlag);
