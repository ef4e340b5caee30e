/*
 * Reports each call to the host as an event, then forwards it to the one installed bridge, if
 * there is one.
 */
#include "platform/host/bridge.h"

#include "platform/base/events.h"

namespace pv::host {
namespace {
std::unique_ptr<Bridge>& installed() {
    static std::unique_ptr<Bridge> b;
    return b;
}
} // namespace

void setBridge(std::unique_ptr<Bridge> bridge) { installed() = std::move(bridge); }

void callStatic(const JavaCall& call) {
    // "getAd" followed by "adshow" is reported as "getAd.adshow".
    std::string name = call.thenCall.empty() ? call.method : call.method + "." + call.thenCall;
    std::string detail;
    for (const auto& argument : call.stringArguments) detail += (detail.empty() ? "" : "\n") + argument;
    events::report(events::Kind::Host, name, detail);
    if (auto& b = installed()) b->callStatic(call);
}

} // namespace pv::host
