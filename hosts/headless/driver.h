#pragma once
// The headless driver: the game started as a host would, on an offscreen GL surface, and
// played by text commands, one a line, each answered by one line of JSON. Points are design
// units (1024 x 768, origin bottom left) whatever the surface size. The command `plumvale-drive`
// reads standard input through this class, and tests use it directly.
//
//   wait SECONDS                      that many 1/60 s frames, undrawn
//   down|move|up X Y [FINGER], cancel the touch, then one frame
//   back, background, foreground      as from the host, then one frame
//   banner TEXT                       the host's banner room, then one frame
//   lose-context                      a new GL context, and the renderer's entry again
//   nodes                             what is on the screen
//   shot FILE                         draws, and saves the surface as a PNG
//   frames N                          N frames stepped and drawn, with their timings
//   sight X Y PICTURE                 how much of that picture (the one nearest the point) a
//                                     child sees: `fraction` of its own drawn pixels that
//                                     nothing drawn over it hides (the hint, sparkles and the
//                                     panel aside), and what hides the rest; null when no
//                                     picture of that name is in the scene
//
// Every answer holds `time`, `scene` and the `events` since the last answer; a bad command
// answers with `error` and changes nothing.

#include "hosts/common/host_options.h"
#include "hosts/common/linked_game.h"
#include "platform/base/events.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pv::render {
class HeadlessContext;
}

namespace pv::headless {

struct DriverOptions {
    hosts::PixelSize size;
    std::optional<uint64_t> seed;
    std::string assets;
    std::string data;
    int language = 0;
};

class Driver {
public:
    /// Starts the game; null, with the reason in `error`, when there is no asset folder or no
    /// GL context. One driver at a time: the engine it drives is the process's own.
    static std::unique_ptr<Driver> start(const DriverOptions& options, hosts::Game game, std::string* error);
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    /// Runs one command line and answers it.
    nlohmann::json run(std::string_view line);
    /// The same answer as one line of text.
    std::string runLine(std::string_view line);

private:
    Driver(DriverOptions options, hosts::Game game);

    nlohmann::json answer(nlohmann::json fields);
    void oneFrame();

    DriverOptions options_;
    hosts::Game game_;
    std::unique_ptr<render::HeadlessContext> context_;
    std::mutex eventsMutex_;
    std::vector<events::Event> events_;
    // The finger that is down, for `cancel`.
    std::optional<int> finger_;
    float fingerX_ = 0, fingerY_ = 0;
};

} // namespace pv::headless
