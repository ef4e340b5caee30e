/*
 * Implements the shared helpers for layout, chance, prices and sound. Pictures go through design
 * and fitScale, so a row's fit decides both its position and its scale. The draws in chance all
 * come down to number or one random bit, and sound effects start through one private function that
 * first brings the effects volume in line with the switch.
 */
#include "shell/scene_kit.h"

#include "app/globals.h"
#include "platform/audio/audio.h"
#include "platform/base/random.h"

#include <algorithm>
#include <cstdio>

pv::Vec2 design(float x, float y) { return {x * RatioX(), y * RatioY()}; }

void fitScale(pv::Node& node, Fit fit, float factor) {
    switch (fit) {
    case Fit::Design: node.setScale(RatioX() * factor, RatioY() * factor); break;
    case Fit::Mean: node.setScale(RatioMean() * factor); break;
    case Fit::None: node.setScale(factor); break;
    }
}

pv::Ref<pv::Sprite> addPicture(pv::Node& parent, const std::string& file, pv::Vec2 at, int z, Fit fit, float factor) {
    auto sprite = pv::Sprite::create(file);
    // With Fit::None the point is already in the parent's own units, so converting it would
    // misplace the child.
    sprite->setPosition(fit == Fit::None ? at : design(at));
    fitScale(*sprite, fit, factor);
    return parent.add(sprite, z);
}

std::vector<pv::Ref<pv::Sprite>> addPictures(pv::Node& parent, std::span<const PictureRow> rows) {
    std::vector<pv::Ref<pv::Sprite>> pictures;
    pictures.reserve(rows.size());
    for (const PictureRow& row : rows)
        pictures.push_back(addPicture(parent, row.file, row.at, row.z, row.fit, row.factor));
    return pictures;
}

namespace chance {

int number(int count, int first) {
    // Keeps the remainder below from dividing by zero. With count 12 and first 1, a draw of 25
    // gives 25 % 12 + 1 = 2.
    if (count <= 0) return first;
    return static_cast<int>(pv::random::arc4random() % static_cast<uint32_t>(count)) + first;
}

bool coin() { return (pv::random::arc4random() & 1u) != 0; }

std::vector<int> distinct(int howMany, int count, int first) {
    std::vector<int> drawn;
    // The loop ends only because howMany cannot exceed the range: asking for 5 out of 3 gives 3.
    // The inner max keeps the clamp's bounds in order for a negative count.
    howMany = std::clamp(howMany, 0, std::max(count, 0));
    while (static_cast<int>(drawn.size()) < howMany) {
        int n = number(count, first);
        if (std::find(drawn.begin(), drawn.end(), n) == drawn.end()) drawn.push_back(n);
    }
    return drawn;
}

int other(std::span<const int> used, int count, int first) {
    // Looks for a free number first, since the drawing loop below would never end without one.
    bool anyFree = false;
    for (int n = first; n < first + count; ++n)
        if (std::find(used.begin(), used.end(), n) == used.end()) anyFree = true;
    if (!anyFree) return first;
    for (;;) {
        int n = number(count, first);
        if (std::find(used.begin(), used.end(), n) == used.end()) return n;
    }
}

} // namespace chance

Price Price::fromDigits(int tens, int units, int tenths, int hundredths) {
    // Digits 1, 2, 0, 5 give whole 12 and cents 5.
    return {tens * 10 + units, tenths * 10 + hundredths};
}

Price Price::fromCents(int totalCents) {
    // A negative total becomes 0, so the remainder is never negative.
    totalCents = std::max(totalCents, 0);
    return {totalCents / 100, totalCents % 100};
}

std::string Price::wholeText() const { return std::to_string(whole); }

std::string Price::centsText() const {
    char text[8];
    // The clamp keeps the text at two digits even if cents was set out of range.
    std::snprintf(text, sizeof text, "%02d", std::clamp(cents, 0, 99));
    return text;
}

std::string Price::text() const { return wholeText() + "." + centsText(); }

namespace sound {

void applySwitches() {
    auto& audio = pv::audio::engine();
    audio.setMusicVolume(music == 1 ? 1.0f : 0.0f);
    audio.setEffectsVolume(music2 == 1 ? 1.0f : 0.0f);
}

namespace {
Id play(std::string_view file, bool loop) {
    auto& audio = pv::audio::engine();
    float wanted = music2 == 1 ? 1.0f : 0.0f;
    // The switch may have changed without applySwitches, so the volume is checked before each
    // effect.
    if (audio.effectsVolume() != wanted) audio.setEffectsVolume(wanted);
    return audio.playEffect(file, loop);
}
} // namespace

Id effect(std::string_view file) { return play(file, false); }
Id loop(std::string_view file) { return play(file, true); }

Id restart(Id id, std::string_view file) {
    stop(id);
    return effect(file);
}

void stop(Id id) {
    // Id 0 means that nothing was started.
    if (id != 0) pv::audio::engine().stopEffect(id);
}

void stopAll() { pv::audio::engine().stopAllEffects(); }

} // namespace sound
