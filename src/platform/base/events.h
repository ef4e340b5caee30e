#pragma once
// What happened, for the headless driver and the tests: scene changes, sounds started, host
// calls made, and assets that could not be had. In play nobody listens and this costs nothing.

#include <functional>
#include <string>
#include <string_view>

namespace pv::events {

enum class Kind { Scene, Effect, Music, Host, Missing };
const char* kindName(Kind kind);

struct Event {
    double time = 0; // seconds of game time
    Kind kind = Kind::Scene;
    std::string name;
    std::string detail;
};

using Listener = std::function<void(const Event&)>;
void setListener(Listener listener);

/// Game time as the frame loop counts it; the director keeps it up to date.
void setTime(double seconds);
double time();

void report(Kind kind, std::string_view name, std::string_view detail = {});

/// Reports a missing asset once per name (and logs it once); later calls are silent.
void reportMissing(std::string_view name, std::string_view detail = {});
/// Forgets which names were reported, so a new game run reports afresh.
void resetMissing();

} // namespace pv::events
