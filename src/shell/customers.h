#pragma once
// The six customers of the shop and how scenes name them. A customer is handed from scene to
// scene as a number, whose meaning depends on the path: a ShopperCode (stall and cake paths),
// a CandyShopperCode (candy path) or a MomNumber ("Mom_%d", shopping-list path). Every scene
// turns its number into a Customer here, and gets the skeleton and the walk names from it.
//
//     Customer who = customerOfShopperCode(code);
//     auto body = makeCustomer(who);
//     queueWalk(*body, who, {1, 2, 2, 3});            // "Walk_Step_1" ... or "Walk_step_1" ...

#include "app/globals.h"
#include "platform/skeleton/skeleton_node.h"

#include <initializer_list>
#include <string>

enum class Customer { Man1, Man2, Mom1, Mom2, Mom3, Mom4 };

/// 1 man1, 2 man2, 3 Mom_1, 4 Mom_2, 5 Mom_3, 6 Mom_4; anything else reads as Mom_1.
Customer customerOfShopperCode(ShopperCode code);
/// 1 Mom_2, 2 Mom_3, 3 Mom_1, 4 Mom_4, 5 man1, 6 man2; anything else reads as Mom_2.
Customer customerOfCandyShopperCode(CandyShopperCode code);
/// The number of "Mom_%d" (1 to 4); anything else reads as Mom_1.
Customer customerOfMomNumber(int mom);

bool isMan(Customer who);
/// "man1", "Mom_3": the skeleton's file name without its extension.
std::string skeletonName(Customer who);

/// The customer's skeleton ("man1.json" with "man1.atlas", ...) at that file scale. A missing
/// file is reported and gives a node that shows nothing.
pv::Ref<pv::SkeletonNode> makeCustomer(Customer who, float scale = 1);

/// The faint copy of a standing figure in the shiny floor ("Shopkeeper_stand_1"), added to
/// `body` upside down at its origin, so that its feet meet the figure's wherever she moves and
/// it takes her scale. It plays nothing of its own: queue on it what the figure plays.
pv::Ref<pv::SkeletonNode> addFloorReflection(pv::SkeletonNode& body, const std::string& skeletonName, int z = 98);

/// A walk step's animation name: the men's rigs spell it "Walk_step_2", the mothers'
/// "Walk_Step_2"; pushing the boy's trolley, "Walk_step_2_withboy" and "Walk_Step_2_Withboy".
std::string walkStep(Customer who, int step, bool withBoy = false);

/// The customer's glad reaction to a right answer: the men's "Happy", the mothers' "Laughing".
std::string happyReaction(Customer who);

/// Queues the walk steps in order on track 0 without looping (the first is set instead,
/// dropping what was queued, when `setFirst`).
void queueWalk(pv::SkeletonNode& body, Customer who, std::initializer_list<int> steps, bool withBoy = false,
               bool setFirst = false);
