#pragma once
// The rules of the treat and uniform chapters that need no screen: the candy plates and where
// each candy rests, the start draw that puts every loose candy on a wrong plate, the wishes of
// the customers, the cake and box choices with their exact match, and the picture names of
// the goods that several scenes show (a cake or a wrapped box looks the same in the boxing
// scene, at the scanner and in the bag).

#include "platform/base/geometry.h"
#include "shell/formed_names.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace treats {

/// A picture name with its "%d" filled in, in order: fill("ph7_cake%d_flavour0%d.png", 1, 3).
std::string fill(std::string_view pattern, int a, int b = 0);

// Screen tags -----------------------------------------------------------------------------------

/// Tags on what a child can touch or must read, so that a list of what is on the screen names it.
namespace tag {
inline constexpr int kCakeStand = 7101, kCandyStand = 7102;
inline constexpr int kCategory = 7200; ///< + category
inline constexpr int kPanel = 7290, kUp = 7291, kDown = 7292;
inline constexpr int kCamera = 7298, kDone = 7299;
inline constexpr int kOption = 7300; ///< + category * 10 + option
inline constexpr int kCandy = 7400;  ///< + candy number
inline constexpr int kBowl = 7500;   ///< + kind
inline constexpr int kBag = 7510;
inline constexpr int kWrappingWish = 7700; ///< + category * 10 + option
inline constexpr int kCandyWish = 7800;    ///< + kind
inline constexpr int kBox = 7900;          ///< + box 1 to 3
} // namespace tag

// Candies -------------------------------------------------------------------------------------

/// Candies 1 to 24 are fixed decor on the plates, 25 to 46 can be dragged.
inline constexpr int kFirstLooseCandy = 25;
inline constexpr int kLastCandy = 46;
inline constexpr int kLooseCandies = kLastCandy - kFirstLooseCandy + 1; // 22
inline constexpr int kCandyKinds = 8;

/// One group of loose candies of one kind, its plate and the zone a candy must touch.
struct CandyGroup {
    int firstCandy, lastCandy; ///< loose candies of the group
    int plate;                 ///< the plate and the kind, 1 to 8
    pv::Rect dropZone;         ///< design units, lower-left corner first
    float dragHeight;          ///< how far above the finger the candy rides
};

/// The eight groups in order (group 1 holds candies 25 to 27 and lies on plate 4).
const std::array<CandyGroup, 8>& candyGroups();
/// The group (0 to 7) of a loose candy.
int groupOf(int candy);
/// The kind (the plate number 1 to 8) a candy of either sort shows.
int kindOfCandy(int candy);
/// The resting place on its own plate of a loose candy, or a decor candy's place.
pv::Vec2 candyPlace(int candy);
/// Where plate k (1 to 8) stands in the sorting scene.
pv::Vec2 sortingPlate(int plate);

/// Start places: for each loose candy the candy number whose place it starts on.
using StartPlaces = std::array<int, kLastCandy + 1>;
/// Draws the start places: every place used once, no candy on a place of its own group.
/// Candies take a free place outside their group in number order; a candy that finds only
/// places of its own group free starts the draw again.
StartPlaces drawStartPlaces();
/// The properties the sorting scene relies on: a permutation with no candy at home.
bool isValidStart(const StartPlaces& start);

// Wishes ----------------------------------------------------------------------------------------

/// Three different customers (codes 1 to 6) in serving order.
std::array<int, 3> drawThreeCustomers();
/// Three different candy kinds 1 to 8, drawn as (arc4random() & 7) + 1 with repeats thrown away.
std::array<int, 3> drawCandyWish();

/// The four parts of a wrapped box; 0 is none, 1 to 6 an option.
struct Wrapping {
    int paper = 0, ribbon = 0, bow = 0, card = 0;
    int& part(int category); ///< 1 paper, 2 ribbon, 3 bow, 4 card
    int part(int category) const;
    bool operator==(const Wrapping&) const = default;
};
/// A wish: each part drawn as arc4random() % 6 + 1, independently.
Wrapping drawWrappingWish();

/// A tap on option k of a category whose choice is `current`: the same option takes it off (0),
/// another one puts it on.
inline int toggled(int current, int k) { return current == k ? 0 : k; }

// Shared pictures -------------------------------------------------------------------------------

/// A cake as cake making leaves it: type 1 or 2; flavour 0 to 5, cream, decoration, text 0 to 6.
struct Cake {
    int type = 1, flavour = 0, cream = 0, decoration = 0, text = 0;
};

/// The candy pictures: on the sorting plates and jars (by kind), loose (by candy), in the
/// hand (by kind), in the wish bubble (by kind) and in the bag (by kind, three a kind).
inline constexpr NameFormat kPlatePicture{"candyview1_plate_candy0%d.png", {1, kCandyKinds}};
inline constexpr NameFormat kCandyPicture{"candyview1_candy0%d.png", {1, kLastCandy}};
inline constexpr NameFormat kHeldCandyPicture{"candyview2_hand_select_candy0%d.png", {1, kCandyKinds}};
inline constexpr NameFormat kWishCandyPicture{"candyview2_popup_candy0%d.png", {1, kCandyKinds}};
inline constexpr NameFormat kBagCandyPicture{"candyview2_pocket_candy%d0%d.png", {1, kCandyKinds}, {1, 3}};
/// The front piece of the piped creams 3 and 4, by cake type.
inline constexpr NameFormat kCreamFrontPicture{"ph7_cake%d_cream0%d_front.png", {1, 2}, {3, 4}};

/// The cake's body: "ph7_Cake%d_flavour.png" while no flavour is chosen, else "ph7_cake%d_flavour0%d.png".
std::string cakeBodyPicture(const Cake& cake);
/// The layers on the body, in the body's own pixels, the same in every scene that shows a cake.
struct CakeLayer {
    int category; ///< 2 cream, 3 decoration, 4 text plate
    pv::Vec2 at;  ///< for this cake type
    int z;
};
std::array<CakeLayer, 3> cakeLayers(int type);
/// "ph7_cake%d_cream0%d.png", "ph7_cake%d_decoration0%d.png", "ph7_cake%d_text0%d.png".
std::string cakeLayerPicture(int type, int category, int option);
/// The picker thumbnail of a cake option: "ph7_thumb_cake%d_flavour0%d.png" and so on.
std::string cakeThumbPicture(int type, int category, int option);

/// The box of a wrapping: "ph7_view2box.png" while unwrapped, else "ph7_view2_paper0%d.png".
std::string boxPicture(int paper);
/// "ph7_view2_ribbon0%d.png", "ph7_view2_bow0%d.png", "ph7_view2_card0%d.png" (category 2 to 4).
std::string wrappingPicture(int category, int option);
/// The picker and wish thumbnail: "ph7_view2_thumb_paper0%d.png" and so on (category 1 to 4).
std::string wrappingThumbPicture(int category, int option);

} // namespace treats
