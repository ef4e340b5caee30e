#pragma once
// The baby who rides in the customers' carts in both chapters: its idle round of looks and
// smiles. The stall's round has one "happy" more than the shopping lists' round.

#include <string>
#include <vector>

namespace cartbaby {

/// The names of one idle round, with the extra "happy" of the stall or without it.
std::vector<std::string> idleRound(bool withHappy);

} // namespace cartbaby
