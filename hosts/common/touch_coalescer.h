#pragma once
// Hands touches to the engine so that it sees at most one move a frame (the game counts moves
// when a child scrubs). A move waits for the next frame, and a later move of the same finger
// replaces it; any other phase of that finger sends its waiting move first, so order is kept.

#include "platform/host/engine.h"

#include <functional>
#include <vector>

namespace pv::hosts {

class TouchCoalescer {
public:
    using Sink = std::function<void(TouchPhase, int finger, float x, float y)>;

    /// Delivers to `sink`, by default straight to the engine.
    explicit TouchCoalescer(Sink sink = engine::touch);

    void touch(TouchPhase phase, int finger, float x, float y);
    /// Sends every waiting move, in the order the fingers first moved. Call it before each frame.
    void flush();

private:
    struct Move {
        int finger;
        float x, y;
    };
    Sink sink_;
    std::vector<Move> waiting_;
};

} // namespace pv::hosts
