#pragma once
// The debug log. It has no levels; nothing in the game depends on what it says.
// Hosts choose where lines go (standard error by default).

#include <functional>
#include <string_view>

namespace pv {

/// printf-style, as the game's own log lines are written ("isIphone => %d").
void logf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logLine(std::string_view line);

/// Replaces the sink; an empty function restores standard error.
void setLogSink(std::function<void(std::string_view)> sink);

} // namespace pv
