/*
 * Passes events to a single listener and remembers which missing names were already reported. The
 * mutex guards the listener and that set, and is held only briefly, never during a callback.
 */
#include "platform/base/events.h"

#include "platform/base/log.h"

#include <mutex>
#include <set>

namespace pv::events {
namespace {
std::mutex mutex;
Listener listener;
double now = 0;
std::set<std::string, std::less<>> reported;
} // namespace

const char* kindName(Kind kind) {
    switch (kind) {
    case Kind::Scene: return "scene";
    case Kind::Effect: return "effect";
    case Kind::Music: return "music";
    case Kind::Host: return "host";
    case Kind::Missing: return "missing";
    }
    return "?";
}

void setListener(Listener l) {
    std::lock_guard lock(mutex);
    listener = std::move(l);
}

void setTime(double seconds) { now = seconds; }
double time() { return now; }

void report(Kind kind, std::string_view name, std::string_view detail) {
    Listener l;
    {
        std::lock_guard lock(mutex);
        // Calls a copy outside the lock, so a listener may itself report or replace the listener
        // without deadlock.
        l = listener;
    }
    if (l) l(Event{now, kind, std::string(name), std::string(detail)});
}

void reportMissing(std::string_view name, std::string_view detail) {
    {
        std::lock_guard lock(mutex);
        if (reported.find(name) != reported.end()) return;
        // Recorded before logging, so of two threads reporting the same name only one goes on. The
        // lock ends here because report takes the same mutex.
        reported.emplace(name);
    }
    if (detail.empty())
        logf("missing: %.*s", static_cast<int>(name.size()), name.data());
    else
        logf("missing: %.*s (%.*s)", static_cast<int>(name.size()), name.data(), static_cast<int>(detail.size()),
             detail.data());
    report(Kind::Missing, name, detail);
}

void resetMissing() {
    std::lock_guard lock(mutex);
    reported.clear();
}

} // namespace pv::events
