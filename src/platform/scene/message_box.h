#pragma once
// A message for the player from the system: logged, and shown by the host where it can.

#include <functional>
#include <string_view>

namespace pv {

void messageBox(std::string_view text, std::string_view title);
/// The host's way of showing one; without it the message is only logged.
void setMessageBoxHook(std::function<void(std::string_view text, std::string_view title)> hook);

} // namespace pv
