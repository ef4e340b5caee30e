// The players of the title screen and the chapter map.
#include "tools/play/players/players.h"

#include <algorithm>

namespace pv::play {
namespace {

bool hostCalled(const Play& play, const std::string& method, size_t since) {
    const auto& events = play.events();
    return std::any_of(events.begin() + static_cast<long>(std::min(since, events.size())), events.end(),
                       [&](const json& e) { return e["kind"] == "host" && e["name"] == method; });
}

// The title: its play button leads to the map.
void finishTitle(Play& play) {
    if (!playToMap(play)) play.fail("the title's play button does not lead to the map");
}

// The map: chapter 1's place answers a tap and opens the chapter.
void finishMap(Play& play) {
    play.wait(2.0);
    size_t before = play.events().size();
    auto tile = chapterPlace(play, 1);
    if (!tile) play.fail("the map shows no place for chapter 1");
    play.tap(*tile);
    if (!hostCalled(play, "hideMore", before)) play.fail("the map's place for chapter 1 does not answer a tap");
    if (!play.waitForScene("Phase_1", 4)) play.fail("the map's place for chapter 1 opens nothing");
}

} // namespace

std::vector<ScenePlay> menuPlays() {
    return {
        {"mainscreen", toTitle, finishTitle},
        {"Levelscreen", toChapterMap, finishMap},
    };
}

} // namespace pv::play
