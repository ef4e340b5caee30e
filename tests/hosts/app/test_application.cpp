/*
 * Turns whatever the host sends into log lines, and calls the host back so that both directions
 * can be tested. The host obtains the application from game(); its launch notes the current thread
 * and runs a scene with the one layer. Touches, the back key, life-cycle events and the host's
 * callbacks then all end in Record::add, which labels each line by comparing the calling thread
 * with the noted one. Launch therefore has to come first for the labels to mean anything.
 */
#include "tests/hosts/app/test_application.h"

#include "platform/base/assets.h"
#include "platform/host/device.h"
#include "platform/host/java_calls.h"
#include "platform/scene/director.h"
#include "platform/scene/layer.h"
#include "platform/scene/scene.h"
#include "platform/scene/sprite.h"

#include <cstdio>
#include <fstream>
#include <mutex>
#include <thread>

namespace pv::testapp {
namespace {

// Guards the list and the append to the log file together, so both hold the lines in the same
// order.
std::mutex recordMutex;
std::vector<std::string> recorded;
// Set at launch. Until then it holds the default id, which matches no running thread, so lines
// read "off the frame thread".
std::thread::id frameThread;

// Every host call the game can make, once each.
void makeEveryHostCall() {
    namespace java = host::java;
    java::showMoreButton();
    java::hideMoreButton();
    java::showHomeScreenPopup(true);
    java::showHomeScreenPopup(false);
    java::showFullScreenAd();
    java::tellLanguage(13);
    java::openShareSheet("Image_Save.png");
    // The emoji lies beyond U+FFFF: Java keeps it as a surrogate pair, and JNI's modified UTF-8
    // encodes it differently from plain UTF-8, so this name tests the host's string conversion.
    java::saveToGallery(assets::writableFolder() + "Фото 😀.png");
    java::showBanner(true);
    java::showBanner(false);
    java::showVideoAd();
    java::setMultiTouch(true);
    java::setMultiTouch(false);
    java::backOnTitle();
    java::openUrl("market://search?q=pub:QuorvelWorks");
}

std::string at(const char* what, Vec2 p) {
    // Coordinates are rounded to whole units, so (511.6, 384.2) reads "512 384". A text over 63
    // characters would be cut, not overflow.
    char text[64];
    std::snprintf(text, sizeof text, "%s %.0f %.0f", what, static_cast<double>(p.x), static_cast<double>(p.y));
    return text;
}

// The one screen: the card, the finger and the back key.
class CardLayer final : public Layer {
public:
    bool init() override {
        setTouchEnabled(true);
        setBackKeyEnabled(true);
        auto card = Sprite::create(kCardPicture);
        card->setPosition(kCard.center());
        add(card);
        return true;
    }

    void touchBegan(Vec2 p) override {
        // Recorded before the host calls, so the touch is in the log even if one of them fails.
        Record::add(at("touch began", p));
        // Three rounds in one frame: a reference kept per call would show in the host.
        if (kCard.contains(p))
            for (int round = 0; round < 3; ++round) makeEveryHostCall();
    }
    void touchMoved(Vec2 p) override { Record::add(at("touch moved", p)); }
    // The join keeps the frame thread waiting until the call is over; destroying a running
    // std::thread unjoined would terminate the program.
    void touchEnded(Vec2 p) override {
        Record::add(at("touch ended", p));
        // A host call from a thread that the Java side never saw.
        std::thread([] { host::java::openUrl("market://search?q=pub:QuorvelWorks"); }).join();
    }
    void touchCancelled(Vec2 p) override { Record::add(at("touch cancelled", p)); }
    void backKeyPressed() override {
        Record::add("back");
        host::java::backOnTitle();
    }
};

class TestApplication final : public Application {
public:
    bool launchFinished() override {
        // Must precede the first Record::add, or the launch line itself would be labelled as off
        // the frame thread.
        frameThread = std::this_thread::get_id();
        Record::add("launch");
        host::java::tellLanguage(host::deviceLanguage());
        director().run(Scene::with(pv::create<CardLayer>()));
        return true;
    }
    void didEnterBackground() override { Record::add("background"); }
    void willEnterForeground() override { Record::add("foreground"); }
};

} // namespace

void Record::add(const std::string& what) {
    std::string line =
        what + (std::this_thread::get_id() == frameThread ? " on the frame thread" : " off the frame thread");
    std::lock_guard lock(recordMutex);
    recorded.push_back(line);
    // The stream is a temporary that closes at the end of the statement, so each line is handed
    // over at once and can be read while the application runs.
    std::ofstream(assets::writableFolder() + "test-application.log", std::ios::app) << line << '\n';
}

std::vector<std::string> Record::lines() {
    std::lock_guard lock(recordMutex);
    return recorded;
}

// Empties only the list in memory; the log file keeps its lines.
void Record::clear() {
    std::lock_guard lock(recordMutex);
    recorded.clear();
}

hosts::Game game() {
    // The order of the callbacks matters: the last three take no arguments, so swapping two would
    // still compile but record the wrong event.
    return hosts::Game{
        [] { return std::make_unique<TestApplication>(); },
        [](const std::string& text) { Record::add("banner " + text); },
        [] { Record::add("video ad available"); },
        [] { Record::add("video ad shown"); },
        [] { Record::add("share done"); },
    };
}

} // namespace pv::testapp
