#include "job.h"

#include <algorithm>
#include <mutex>

namespace pv::bake {

namespace {
// The kinds registered by the program's static objects. Kept in a function so that it exists
// before the first registration, whatever the order in which files start.
struct Registry {
    std::mutex mutex;
    std::vector<Kind> kinds;
};
Registry& registry() {
    static Registry r;
    return r;
}
} // namespace

bool registerKind(Kind kind) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    r.kinds.push_back(std::move(kind));
    return true;
}

std::vector<Kind> registeredKinds() {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    auto kinds = r.kinds;
    std::sort(kinds.begin(), kinds.end(), [](const Kind& a, const Kind& b) { return a.name < b.name; });
    return kinds;
}

} // namespace pv::bake
