/*
 * Builds the ordered list of animation names for one idle round of the baby, from a single fixed
 * table that both variants share.
 */
#include "chapters/stall_shelves/cart_baby.h"

#include <array>

namespace cartbaby {

// Returns a fresh vector on each call, so a caller may change its copy without affecting later
// rounds. It has 36 names, or 37 with the extra one.
std::vector<std::string> idleRound(bool withHappy) {
    // Order and repeats both matter: "Idle_Happy" comes back between the other looks, so the
    // entries must not be sorted or made unique.
    static constexpr std::array kRound{"Idle_Happy",
                                       "Idle_Happy_EB",
                                       "Idle_Happy",
                                       "Idle_Down_Normal_Lips",
                                       "Idle_Happy",
                                       "Idle_Happy_EB",
                                       "Idle_Happy",
                                       "Idle_Happy_Down",
                                       "Idle_Happy",
                                       "Idle_Happy_EB",
                                       "Idle_Happy",
                                       "Idle_Happy_Left",
                                       "Idle_Happy",
                                       "Idle_Happy_EB",
                                       "Idle_Happy",
                                       "Idle_Happy_Right",
                                       "Idle_Happy",
                                       "Idle_Happy_EB",
                                       "Idle_Happy",
                                       "Idle_Happy_Up",
                                       "Idle_Happy",
                                       "Idle_Happy",
                                       "Idle_Left_Normal_Lips",
                                       "Idle_Happy",
                                       "Idle_Happy",
                                       "Idle_Norml_Lips",
                                       "Idle_Norml_Lips_EB",
                                       "Idle_Happy",
                                       "Idle_Happy",
                                       "Idle_Right_Normal_Lips",
                                       "Idle_Happy",
                                       "Idle_Happy",
                                       "Idle_Up_Normal_Lips",
                                       "Idle_Happy",
                                       "Idle_Happy_EB",
                                       "Idle_Happy"};
    // The table is constant, so the names are copied before anything is inserted. Position 6 falls
    // between the "Idle_Happy_EB" at index 5 and the "Idle_Happy" at index 6, and the rest moves
    // back by one. Adding or removing table entries ahead of that point would shift where "happy"
    // lands.
    std::vector<std::string> names(kRound.begin(), kRound.end());
    // The stall's baby laughs once more, right after its first wink.
    if (withHappy) names.insert(names.begin() + 6, "happy");
    return names;
}

} // namespace cartbaby
