/*
 * Keeps one shared list of observers and calls those whose name matches a post. Entries do not
 * keep their node alive, and each post first sweeps out those whose node is gone. Observing a name
 * twice adds two entries, so it brings two calls.
 */
#include "platform/scene/notifications.h"

#include <algorithm>
#include <string>

namespace pv::notifications {
namespace {
struct Observer {
    std::weak_ptr<const Node> owner;
    const Node* key = nullptr;
    std::string name;
    std::function<void()> fn;
};
std::vector<Observer>& observers() {
    static std::vector<Observer> list;
    return list;
}
} // namespace

void post(std::string_view name) {
    auto& list = observers();
    std::erase_if(list, [](const Observer& o) { return o.owner.expired(); });
    auto snapshot = list; // an observer may start or stop observing
    for (auto& o : snapshot) {
        if (o.name != name) continue;
        auto alive = o.owner.lock();
        if (!alive) continue;
        // An earlier observer in this post may have stopped this one, which the snapshot does not
        // show.
        bool still = std::any_of(list.begin(), list.end(),
                                 [&](const Observer& x) { return x.key == o.key && x.name == o.name; });
        if (still) o.fn();
    }
}

void observe(const Node& owner, std::string_view name, std::function<void()> fn) {
    // The owner must already be held by a shared reference; otherwise the weak pointer is empty
    // and the next post drops the entry.
    observers().push_back({owner.weak_from_this(), &owner, std::string(name), std::move(fn)});
}

void stopObserving(const Node& owner, std::string_view name) {
    std::erase_if(observers(), [&](const Observer& o) { return o.key == &owner && o.name == name; });
}

void stopObserving(const Node& owner) {
    std::erase_if(observers(), [&](const Observer& o) { return o.key == &owner; });
}

void reset() { observers().clear(); }

} // namespace pv::notifications
