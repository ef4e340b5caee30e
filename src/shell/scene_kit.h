#pragma once
// The small helpers that scenes write their layouts and rules with, so that each is written
// once: design-space points and scales, chance through the platform's one source, price tags,
// and sound effects that follow the panel's sound switches.
//
//     static constexpr PictureRow kCounter[] = {
//         {"ph3_basket.png", {-900, 310}, 3, Fit::Mean},
//         {"ph3_cone_back-part.png", {406, -200}, 4, Fit::Mean},
//     };
//     auto counter = addPictures(*this, kCounter);
//     auto plate = addPicture(*this, "ph3_plate.png", {521, 374}, 3, Fit::Mean, 0);
//     auto kinds = chance::distinct(5, 12);           // five distinct kinds of 1 to 12
//     Price price = Price::fromDigits(1, 2, 0, 5);    // "12" and "05"
//     clickId = sound::restart(clickId, "Other button.mp3");

#include "platform/audio/output.h"
#include "platform/base/geometry.h"
#include "platform/scene/sprite.h"
#include "shell/formed_names.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Design space --------------------------------------------------------------------------------

/// A point written in the 1024 x 768 design space, placed on the screen: (x RatioX, y RatioY).
pv::Vec2 design(float x, float y);
inline pv::Vec2 design(pv::Vec2 p) { return design(p.x, p.y); }

/// How a picture of a layout table is scaled.
enum class Fit {
    Design, ///< (RatioX, RatioY) times the factor: backdrops and most pictures
    Mean,   ///< RatioMean times the factor, the same both ways: buttons and goods
    None,   ///< the factor alone: children placed in their parent picture's own pixels
};

/// Sets the node's scale by that rule.
void fitScale(pv::Node& node, Fit fit, float factor = 1);

/// Adds a picture to a parent at a design point (converted unless the fit is None), at z, scaled
/// by the fit: one row of a layout table.
pv::Ref<pv::Sprite> addPicture(pv::Node& parent, const std::string& file, pv::Vec2 at, int z, Fit fit = Fit::Design,
                               float factor = 1);

/// One row of a layout table: a picture, its design point, its z and its fit.
struct PictureRow {
    const char* file;
    pv::Vec2 at;
    int z = 0;
    Fit fit = Fit::Design;
    float factor = 1;
};

/// Adds every row of a layout table to the parent, in order, and hands the pictures back.
std::vector<pv::Ref<pv::Sprite>> addPictures(pv::Node& parent, std::span<const PictureRow> rows);

/// Where nodes that are out of play wait, far off the screen.
inline constexpr pv::Vec2 kParked{10000, 10000};

// Chance ------------------------------------------------------------------------------------

/// Every draw goes through the platform's one source, so one seed gives one game.
namespace chance {
/// arc4random() % count + first: a number from [first, first + count).
int number(int count, int first = 1);
/// One bit of a draw: arc4random() & 1.
bool coin();
/// `howMany` distinct numbers from [first, first + count) in the order drawn (a draw that
/// repeats one already drawn is thrown away). Never more than the range holds.
std::vector<int> distinct(int howMany, int count, int first = 1);
/// A number from [first, first + count) that is none of `used`; `first` if all are used.
int other(std::span<const int> used, int count, int first = 1);
/// One entry of a list, drawn with arc4random() % size.
template <class T, size_t N> const T& oneOf(const std::array<T, N>& list) {
    static_assert(N > 0);
    return list[static_cast<size_t>(number(static_cast<int>(N), 0))];
}
} // namespace chance

// Prices ------------------------------------------------------------------------------------

/// A price as the scale, the printer and the till show it: a whole part and two-digit cents.
struct Price {
    int whole = 0;
    int cents = 0; ///< 0 to 99

    /// From the four display digits: tens, units, tenths and hundredths.
    static Price fromDigits(int tens, int units, int tenths, int hundredths);
    static Price fromCents(int totalCents);
    int totalCents() const { return whole * 100 + cents; }
    /// "12"
    std::string wholeText() const;
    /// "05": always two digits.
    std::string centsText() const;
    /// "12.05"
    std::string text() const;
    Price operator+(const Price& other) const { return fromCents(totalCents() + other.totalCents()); }
    bool operator==(const Price&) const = default;
};

// Sound -------------------------------------------------------------------------------------

/// Sound effects and music as the panel's switches want them: `music` sets the music volume
/// and `music2` the effects volume (0 or 1). Effects still start and report while muted, so
/// a scene's timing is the same with the sound off.
namespace sound {
using Id = pv::audio::SoundId;
/// The common button click.
inline constexpr const char* kClick = "Other button.mp3";

/// Plays an effect once and answers its id (0 when the file is missing).
Id effect(std::string_view file);
/// Plays an effect looping until stopped. Scenes loop through BaseScene::loopEffect, which
/// stops the loop when the scene goes.
Id loop(std::string_view file);
/// Stops the effect `id` and plays `file` instead, answering the new id: a click that cuts
/// off the one before it.
Id restart(Id id, std::string_view file);
void stop(Id id);
void stopAll();
/// Applies the switches to the volumes now.
void applySwitches();
} // namespace sound
