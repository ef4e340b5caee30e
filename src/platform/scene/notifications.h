#pragma once
// Notifications by name: anyone posts, nodes observe. An observer goes away with its node.

#include "platform/scene/node.h"

#include <functional>
#include <string_view>

namespace pv::notifications {

/// Posted after a lost GL context is restored, once every texture is back: labels and
/// skeletons that made their own textures make them again.
constexpr std::string_view kContextRestored = "pv_context_restored";

/// Calls every observer of the name (on the frame thread).
void post(std::string_view name);
/// Observes the name for as long as the owner lives (or until it stops observing).
void observe(const Node& owner, std::string_view name, std::function<void()> fn);
void stopObserving(const Node& owner, std::string_view name);
void stopObserving(const Node& owner);
/// Drops every observer (between test cases).
void reset();

} // namespace pv::notifications
