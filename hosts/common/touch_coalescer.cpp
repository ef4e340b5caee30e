/*
 * Keeps at most one waiting move per finger in a small list that touch() fills and flush()
 * empties; other phases are passed on at once.
 */
#include "hosts/common/touch_coalescer.h"

#include <algorithm>

namespace pv::hosts {

TouchCoalescer::TouchCoalescer(Sink sink) : sink_(std::move(sink)) {}

void TouchCoalescer::touch(TouchPhase phase, int finger, float x, float y) {
    auto same = std::find_if(waiting_.begin(), waiting_.end(), [&](const Move& m) { return m.finger == finger; });
    if (phase == TouchPhase::Moved) {
        if (same != waiting_.end())
            *same = {finger, x, y};
        else
            waiting_.push_back({finger, x, y});
        return;
    }
    if (same != waiting_.end()) {
        Move m = *same;
        waiting_.erase(same);
        sink_(TouchPhase::Moved, m.finger, m.x, m.y);
    }
    sink_(phase, finger, x, y);
}

void TouchCoalescer::flush() {
    // The list is taken out first, so a sink that calls touch() again adds to a fresh list and not
    // to the one being walked.
    auto moves = std::move(waiting_);
    waiting_.clear();
    for (const Move& m : moves) sink_(TouchPhase::Moved, m.finger, m.x, m.y);
}

} // namespace pv::hosts
