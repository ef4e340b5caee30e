#pragma once
// A message for the player from the system: logged, and shown by the host as a dialog with one
// button (the engine's Java activity's "showMessageBox"; the desktop window's own dialog).

#include <string_view>

namespace pv {

void messageBox(std::string_view text, std::string_view title);

} // namespace pv
