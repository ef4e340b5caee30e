#pragma once
// The praise and sparkle sounds that the treat scenes share.

#include <array>

namespace treats {

/// The cake scenes' praise, by draw 1 to 11.
inline constexpr std::array<const char*, 11> kCakePraise{
    "AMAZING .mp3", "COOL .mp3",       "DELICIOUS .mp3", "FANTASTIC .mp3",      "LOVELY .mp3",     "SUPERB .mp3",
    "WOW .mp3",     "VERY YUMMY .mp3", "TERRIFIC .mp3",  "THAT'S AWESOME .mp3", "THAT'S NICE .mp3"};

/// The sparkle of an option landing, by draw 1 to 4.
inline constexpr std::array<const char*, 4> kSparkles{"sparkle 1.mp3", "sparkle 2.mp3", "Sparkle 3.mp3",
                                                      "Sparkle 4.mp3"};

/// The candy scenes' praise, by draw 0 to 12 (arc4random() % 13). The sorting scene stays
/// silent from draw 11 on, the bag scene from draw 12.
inline constexpr std::array<const char*, 12> kCandyPraise{
    "AMAZING .mp3",     "COOL .mp3",     "DELICIOUS .mp3",        "FANTASTIC .mp3",
    "LOVELY .mp3",      "SUPERB .mp3",   "THAT'S AWESOME .mp3",   "THAT'S LOOKS AWESOME .mp3",
    "THAT'S NICE .mp3", "TOO GOOD .mp3", "4. CAKE VIEW/WOW .mp3", "VERY YUMMY .mp3"};
inline constexpr unsigned kSortingPraiseLines = 11;
inline constexpr unsigned kBagPraiseLines = 12;

/// The wardrobe's praise, by draw 1 to 11.
inline constexpr std::array<const char*, 11> kDressPraise{
    "AMAZING .mp3", "COOL .mp3",   "SO PRETTY .mp3", "GOOD 1 .mp3",    "LOVELY .mp3",     "SUPERB .mp3",
    "WOW .mp3",     "LOVELY .mp3", "TERRIFIC .mp3",  "BEAUTIFUL .mp3", "THAT'S NICE .mp3"};

} // namespace treats
