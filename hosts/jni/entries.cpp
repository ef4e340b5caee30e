// The entry points of the Android library. The host's renderer calls the frame, surface, touch,
// key and life-cycle entries on its GL thread with the context current; the four callbacks of
// the host's bridge class may come from any thread and take effect on the frame thread. What a
// host must provide is written down in docs/java-host.md.

#include "hosts/common/linked_game.h"
#include "hosts/jni/java_bridge.h"
#include "hosts/jni/java_string.h"
#include "platform/audio/audio.h"
#include "platform/base/assets.h"
#include "platform/base/log.h"
#include "platform/host/device.h"
#include "platform/host/engine.h"
#include "platform/host/java_calls.h"

#include <jni.h>

#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const pv::hosts::Game& game() {
    static const pv::hosts::Game linked = pv::hosts::linkedGame();
    return linked;
}

// The thread that made the surface: every engine call runs there.
std::atomic<std::thread::id> frameThread;
Clock::time_point lastFrame;
bool framed = false;

// Host input that arrives off the frame thread waits here for the start of the next frame.
// Unlike engine::post it is also run while the game is in the background, so a resume that
// comes on the wrong thread still wakes the game.
std::mutex inputMutex;
std::vector<std::function<void()>> pendingInput;

// Runs host input on the frame thread: at once when it arrives there, else before the next frame.
void onFrameThread(std::function<void()> work) {
    if (frameThread.load() == std::this_thread::get_id()) {
        work();
        return;
    }
    std::lock_guard lock(inputMutex);
    pendingInput.push_back(std::move(work));
}

void runPendingInput() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(inputMutex);
        work.swap(pendingInput);
    }
    for (auto& w : work) w();
}

// On Android, standard error goes nowhere: send the log to the system log when the process has one.
void useSystemLog() {
    using Write = int (*)(int priority, const char* tag, const char* text);
    auto write = reinterpret_cast<Write>(dlsym(RTLD_DEFAULT, "__android_log_write"));
    if (!write) return;
    pv::setLogSink([write](std::string_view line) {
        constexpr int kDebug = 3;
        write(kDebug, "plumvale", std::string(line).c_str());
    });
}

constexpr jint kBackKeyCode = 4;

} // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    useSystemLog();
    // The sound device where the device has one; otherwise silence, with the same timing.
    pv::audio::install(std::make_unique<pv::audio::Audio>(pv::audio::openOutput()));
    JNIEnv* env = pv::jni::environment(vm);
    jclass renderer = nullptr;
    if (env) {
        renderer = env->FindClass(std::string(pv::host::java::kRenderer).c_str());
        if (env->ExceptionCheck()) env->ExceptionClear();
    }
    pv::host::setBridge(std::make_unique<pv::jni::JavaBridge>(vm, env, renderer));
    if (renderer) env->DeleteLocalRef(renderer);
    return JNI_VERSION_1_4;
}

JNIEXPORT void JNICALL JNI_OnUnload(JavaVM* /*vm*/, void* /*reserved*/) {
    pv::audio::shutdown();
    pv::host::setBridge(nullptr);
}

// Before the first surface: where the assets are, where the game may write, and the device
// language as a tag ("fr-FR").
JNIEXPORT void JNICALL Java_town_plumvale_engine_PlumvaleRenderer_nativeConfigure(JNIEnv* env, jclass /*cls*/,
                                                                                  jstring assetFolder,
                                                                                  jstring dataFolder,
                                                                                  jstring language) {
    std::string assets = pv::jni::toUtf8(env, assetFolder);
    if (!pv::assets::setRoot(assets)) pv::logf("The game has no assets and will show nothing.");
    pv::assets::setWritableFolder(pv::jni::toUtf8(env, dataFolder));
    pv::host::setDeviceLanguage(pv::host::languageNumberOfTag(pv::jni::toUtf8(env, language)));
}

// The renderer's initialisation entry: once for every new GL context, with the surface's size.
JNIEXPORT void JNICALL Java_town_plumvale_engine_PlumvaleRenderer_nativeInit(JNIEnv* /*env*/, jclass /*cls*/,
                                                                             jint width, jint height) {
    frameThread = std::this_thread::get_id();
    framed = false;
    pv::engine::surfaceCreated(width, height, game().makeApplication);
}

JNIEXPORT void JNICALL Java_town_plumvale_engine_PlumvaleRenderer_nativeResize(JNIEnv* /*env*/, jclass /*cls*/,
                                                                               jint width, jint height) {
    pv::engine::surfaceResized(width, height);
}

JNIEXPORT void JNICALL Java_town_plumvale_engine_PlumvaleRenderer_nativeRender(JNIEnv* /*env*/, jclass /*cls*/) {
    Clock::time_point now = Clock::now();
    double elapsed = framed ? std::chrono::duration<double>(now - lastFrame).count() : 1.0 / 60;
    lastFrame = now;
    framed = true;
    runPendingInput();
    pv::engine::frame(elapsed);
}

JNIEXPORT void JNICALL Java_town_plumvale_engine_PlumvaleRenderer_nativeTouchesBegin(JNIEnv* /*env*/, jclass /*cls*/,
                                                                                     jint finger, jfloat x, jfloat y) {
    onFrameThread([=] { pv::engine::touch(pv::TouchPhase::Began, finger, x, y); });
}

JNIEXPORT void JNICALL Java_town_plumvale_engine_PlumvaleRenderer_nativeTouchesMove(JNIEnv* /*env*/, jclass /*cls*/,
                                                                                    jint finger, jfloat x, jfloat y) {
    onFrameThread([=] { pv::engine::touch(pv::TouchPhase::Moved, finger, x, y); });
}

JNIEXPORT void JNICALL Java_town_plumvale_engine_PlumvaleRenderer_nativeTouchesEnd(JNIEnv* /*env*/, jclass /*cls*/,
                                                                                   jint finger, jfloat x, jfloat y) {
    onFrameThread([=] { pv::engine::touch(pv::TouchPhase::Ended, finger, x, y); });
}

JNIEXPORT void JNICALL Java_town_plumvale_engine_PlumvaleRenderer_nativeTouchesCancel(JNIEnv* /*env*/, jclass /*cls*/,
                                                                                      jint finger, jfloat x, jfloat y) {
    onFrameThread([=] { pv::engine::touch(pv::TouchPhase::Cancelled, finger, x, y); });
}

// True when the game takes the key (only the back key).
JNIEXPORT jboolean JNICALL Java_town_plumvale_engine_PlumvaleRenderer_nativeKeyDown(JNIEnv* /*env*/, jclass /*cls*/,
                                                                                    jint keyCode) {
    if (keyCode != kBackKeyCode) return JNI_FALSE;
    onFrameThread([] { pv::engine::backKey(); });
    return JNI_TRUE;
}

JNIEXPORT void JNICALL Java_town_plumvale_engine_PlumvaleRenderer_nativeOnPause(JNIEnv* /*env*/, jclass /*cls*/) {
    onFrameThread([] { pv::engine::enterBackground(); });
}

JNIEXPORT void JNICALL Java_town_plumvale_engine_PlumvaleRenderer_nativeOnResume(JNIEnv* /*env*/, jclass /*cls*/) {
    onFrameThread([] {
        framed = false; // the time spent away is not game time
        pv::engine::enterForeground();
    });
}

// The host's bridge class: any thread.
JNIEXPORT void JNICALL Java_com_quorvelapps_plumvaleTown_AndroidJNI_ScaleMyView(JNIEnv* env, jclass /*cls*/,
                                                                                jstring room) {
    std::string text = pv::jni::toUtf8(env, room);
    pv::engine::post([text] { game().bannerRoom(text); });
}

JNIEXPORT void JNICALL Java_com_quorvelapps_plumvaleTown_AndroidJNI_isAdColonyAdAvailable(JNIEnv* /*env*/,
                                                                                          jclass /*cls*/) {
    pv::engine::post([] { game().videoAdAvailable(); });
}

JNIEXPORT void JNICALL Java_com_quorvelapps_plumvaleTown_AndroidJNI_AdColonyVideoShown(JNIEnv* /*env*/,
                                                                                       jclass /*cls*/) {
    pv::engine::post([] { game().videoAdShown(); });
}

JNIEXPORT void JNICALL Java_com_quorvelapps_plumvaleTown_AndroidJNI_saveShareCallback(JNIEnv* /*env*/, jclass /*cls*/) {
    pv::engine::post([] { game().shareDone(); });
}

} // extern "C"
