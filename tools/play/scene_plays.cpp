#include "tools/play/scene_plays.h"

#include "tools/play/players/players.h"

#include "platform/scene/director.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace pv::play {
namespace {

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

} // namespace

// Taps the title's play button until the map comes, as a child taps again when nothing happens.
// A chapter's place on the map: a picture of a place's size standing where the place stands
// (on the wide phones the town stands 44 units further right).
std::optional<Box> chapterPlace(Play& play, int chapter) {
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

bool playToMap(Play& play) {
    // The title takes no touch while its logo comes in; a child taps again when nothing happens.
    for (int tries = 0; tries < 10; ++tries) {
        auto button = biggestIn(play, 300, 150, 730, 520);
        if (!button) {
            play.wait(1.0);
            continue;
        }
        play.tap(*button);
        if (play.waitForScene(kMap, 3)) return true;
    }
    return false;
}

const std::vector<ScenePlay>& scenePlays() {
    static const std::vector<ScenePlay> plays = [] {
        std::vector<ScenePlay> all;
        for (auto part : {menuPlays, stallShelvesPlays, checkoutPlays, upkeepParkingPlays, treatsUniformPlays})
            for (ScenePlay& p : part()) all.push_back(std::move(p));
        return all;
    }();
    return plays;
}

const ScenePlay* findScenePlay(const std::string& name) {
    for (const ScenePlay& p : scenePlays())
        if (p.name == name) return &p;
    return nullptr;
}

void playChapter(Play& play, int chapter) {
    openChapter(play, chapter);
    const std::string first = play.scene();
    // No chapter has more scenes than this; one that keeps coming back is stuck.
    constexpr int kMostScenes = 12;
    for (int played = 0; played < kMostScenes; ++played) {
        const std::string scene = play.scene();
        const ScenePlay* player = findScenePlay(scene);
        if (!player) play.fail("chapter " + std::to_string(chapter) + " opened " + scene + ", which has no player");
        if (player->standIn) play.fail("the player of " + scene + " is a stand-in");
        player->finish(play);
        if (play.scene() == scene) {
            if (!nextButtonPulses(play))
                play.fail(scene + "'s player ended with neither another scene nor the next button pulsing");
            return;
        }
        // A chapter whose scene leads back to its first one (a level won leads back to the level
        // map) ends there.
        if (play.scene() == first) return;
        if (play.scene() == kMap || play.scene() == kTitle)
            play.fail("chapter " + std::to_string(chapter) + " went back to " + play.scene() + " from " + scene);
    }
    play.fail("chapter " + std::to_string(chapter) + " does not end");
}

bool closePanel(Play& play) {
    constexpr int kGear = 1000, kFirstColumnItem = 1001, kLastColumnItem = 1004;
    std::optional<Box> gear;
    bool open = false;
    for (const Seen& s : play.nodes()) {
        if (!s.touchable()) continue;
        if (s.tag == kGear) gear = s.box;
        if (s.tag >= kFirstColumnItem && s.tag <= kLastColumnItem) open = true;
    }
    if (!open || !gear) return false;
    play.tap(*gear);
    play.wait(1.2); // the column slides back into the gear and hides
    return true;
}

bool nextButtonPulses(Play& play) {
    constexpr int kNextItem = 1006, kMenuItem = 1001;
    const int button = play.tagged(kNextItem).empty() ? kMenuItem : kNextItem;
    const auto before = play.tagged(button);
    if (before.empty()) return false;
    // The finish menu's pulse rests a second between beats.
    for (int look = 0; look < 14; ++look) {
        play.wait(0.1);
        const auto after = play.tagged(button);
        if (after.empty()) return false;
        if (after.front().box.w != before.front().box.w) return true;
    }
    return false;
}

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
    auto tile = chapterPlace(play, chapter);
    if (!tile) play.fail("the map shows no place for chapter " + std::to_string(chapter));
    play.tap(*tile);
    for (double waited = 0; play.scene() == kMap; waited += 0.25) {
        if (waited > 4) play.fail("the map's place for chapter " + std::to_string(chapter) + " opens nothing");
        play.wait(0.25);
    }
    play.wait(1.5);
}

} // namespace pv::play
