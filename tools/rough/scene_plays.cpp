#include "tools/rough/scene_plays.h"

#include "platform/scene/director.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace pv::rough {
namespace {

std::vector<ScenePlay>& table() {
    static std::vector<ScenePlay> plays;
    return plays;
}

constexpr const char* kTitle = "mainscreen";
constexpr const char* kMap = "Levelscreen";

// Where each chapter's place stands on the map (design units), chapters 1 to 8.
constexpr std::array<std::array<float, 2>, 8> kChapterPlaces{
    {{411, 203}, {161, 523}, {871, 286}, {792, 654}, {405, 683}, {140, 255}, {907, 495}, {571, 496}}};

// The biggest touchable picture that lies wholly in the region, as a child sees the largest thing there.
std::optional<Box> biggestIn(Play& play, float x0, float y0, float x1, float y1) {
    std::optional<Box> best;
    for (const Seen& s : play.pictures()) {
        if (s.box.x < x0 || s.box.x + s.box.w > x1 || s.box.y < y0 || s.box.y + s.box.h > y1) continue;
        if (!best || s.box.w * s.box.h > best->w * best->h) best = s.box;
    }
    return best;
}

// A chapter's place on the map: a picture of a place's size standing where the place stands
// (on the wide phones the town stands 44 units further right).
std::optional<Box> placeOf(Play& play, int chapter) {
    const auto& place = kChapterPlaces[static_cast<size_t>(chapter - 1)];
    std::optional<Box> best;
    float bestDistance = 70;
    for (const Seen& s : play.pictures()) {
        if (s.box.w < 120 || s.box.w > 280 || s.box.h < 120 || s.box.h > 280) continue;
        for (float shift : {0.0f, 44.0f}) {
            float d = std::hypot(s.box.cx() - place[0] - shift, s.box.cy() - place[1]);
            if (d < bestDistance) {
                bestDistance = d;
                best = s.box;
            }
        }
    }
    return best;
}

// The panel's button with that tag, when it is on the screen.
std::optional<Box> panelButton(Play& play, int tag) {
    for (const Seen& s : play.nodes())
        if (s.tag == tag && s.touchable()) return s.box;
    return std::nullopt;
}

// One way back: the back key, or where the scene has none that answers, the panel's menu.
void stepBack(Play& play) {
    std::string before = play.scene();
    play.run("back");
    play.wait(1.6);
    if (play.scene() != before) return;
    if (auto gear = panelButton(play, 1000)) {
        play.tap(*gear);
        play.wait(1.2);
        if (auto menu = panelButton(play, 1001)) {
            play.tap(*menu);
            play.wait(2.5);
        }
    }
}

bool hostCalled(const Play& play, const std::string& method, size_t since) {
    const auto& events = play.events();
    return std::any_of(events.begin() + static_cast<long>(std::min(since, events.size())), events.end(),
                       [&](const json& e) { return e["kind"] == "host" && e["name"] == method; });
}

// Taps the title's play button until the map comes, as a child taps again when nothing happens.
bool playToMap(Play& play) {
    for (int tries = 0; tries < 4; ++tries) {
        auto button = biggestIn(play, 300, 150, 730, 520);
        if (!button) play.fail("the title shows no play button");
        play.tap(*button);
        if (play.waitForScene(kMap, 3)) return true;
    }
    return false;
}

// The title: its play button still leads to the map.
void finishTitle(Play& play) {
    if (!playToMap(play)) play.fail("the title's play button no longer leads to the map");
}

// The map: a place still answers a tap, and opens its chapter where there is one.
void finishMap(Play& play) {
    play.wait(2.0);
    size_t before = play.events().size();
    auto tile = placeOf(play, 1);
    if (!tile) play.fail("the map shows no place for chapter 1");
    play.tap(*tile);
    if (!hostCalled(play, "hideMore", before)) play.fail("the map's place for chapter 1 no longer answers a tap");
    play.wait(2.5);
}

const RegisterScenePlay title{{kTitle, toTitle, finishTitle}};
const RegisterScenePlay map{{kMap, toChapterMap, finishMap}};

} // namespace

std::vector<const ScenePlay*> scenePlays() {
    std::vector<const ScenePlay*> plays;
    for (const ScenePlay& p : table())
        if (findScenePlay(p.name) == &p) plays.push_back(&p);
    return plays;
}

const ScenePlay* findScenePlay(const std::string& name) {
    const ScenePlay* found = nullptr;
    for (const ScenePlay& p : table())
        if (p.name == name && (!found || (found->standIn && !p.standIn))) found = &p;
    return found;
}

RegisterScenePlay::RegisterScenePlay(ScenePlay play) { table().push_back(std::move(play)); }

void toTitle(Play& play) {
    play.wait(0.5);
    for (int tries = 0; tries < 8 && play.scene() != kTitle; ++tries) stepBack(play);
    if (play.scene() != kTitle)
        play.fail("the back key and the panel no longer lead to the title from " + play.scene());
    play.wait(1.5);
}

void toChapterMap(Play& play) {
    play.wait(0.5);
    for (int tries = 0; tries < 8 && play.scene() != kTitle && play.scene() != kMap; ++tries) stepBack(play);
    if (play.scene() == kTitle) playToMap(play);
    if (play.scene() != kMap) play.fail("no way leads to the chapter map from " + play.scene());
    play.wait(2.0); // the home button has slid into its corner across the places by then
}

void leadsToTheMap(Play& play) {
    play.wait(2.0); // the panel answers the back key once the scene has settled
    toChapterMap(play);
}

std::function<void(Play&)> opensDirectly(std::string name, std::function<void()> handOver,
                                         std::function<Ref<Scene>()> make) {
    return [name = std::move(name), handOver = std::move(handOver), make = std::move(make)](Play& play) {
        // From the map, as the game itself leaves a scene: through the panel or the back key,
        // which stop what the scene left playing.
        toChapterMap(play);
        handOver();
        director().replace(make(), roundFade(1.0));
        if (!play.waitForScene(name, 3)) play.fail(name + " does not open");
        play.wait(1.0);
    };
}

void openChapter(Play& play, int chapter) {
    if (chapter < 1 || chapter > 8) play.fail("there is no chapter " + std::to_string(chapter));
    toChapterMap(play);
    auto tile = placeOf(play, chapter);
    if (!tile) play.fail("the map shows no place for chapter " + std::to_string(chapter));
    play.tap(*tile);
    for (double waited = 0; play.scene() == kMap; waited += 0.25) {
        if (waited > 4) play.fail("the map's place for chapter " + std::to_string(chapter) + " opens nothing");
        play.wait(0.25);
    }
    play.wait(1.5);
}

} // namespace pv::rough
