#include "chapters/stall_shelves/cart_baby.h"

#include "shell/idle_loop.h"

namespace cartbaby {

std::vector<std::string> idleRound(bool withHappy) {
    std::vector<std::string> names = idle_rounds::baby();
    // The stall's baby laughs once more, right after its first wink.
    if (withHappy) names.insert(names.begin() + 6, "happy");
    return names;
}

} // namespace cartbaby
