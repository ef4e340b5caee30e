// build/plumvale: the game in a resizable window. The mouse or a touch screen is the finger,
// Escape is the back key, and minimising the window sends the game to the background.

#include "hosts/common/cli.h"
#include "hosts/common/host_options.h"
#include "hosts/common/linked_game.h"
#include "hosts/desktop/desktop_bridge.h"
#include "platform/audio/audio.h"
#include "platform/base/assets.h"
#include "platform/base/log.h"
#include "platform/host/device.h"
#include "platform/host/engine.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kFrameTime = std::chrono::microseconds(16667);

struct Options {
    bool fullscreen = false;
    pv::hosts::PixelSize size;
    // -1 means not given, since 0 is a real language number; play() then asks the locale.
    int language = -1;
    std::string assets;
    std::string data;
};

/// The window, its GL ES 2 context and the loop that feeds the engine.
class Window {
public:
    Window(SDL_Window* window, SDL_GLContext context) : window_(window), context_(context) {}
    // This object owns both handles. The context goes first, while its window still exists, and
    // both must go before SDL_Quit().
    ~Window() {
        SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
    }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void run(const pv::hosts::Game& game);
    // Only clears the flag: when called from inside a frame, that frame still finishes and is
    // shown before run() leaves its loop.
    void quit() { running_ = false; }

private:
    void handle(const SDL_Event& event);
    // Window coordinates (mouse, normalised touch) to surface pixels.
    void pixels(float windowX, float windowY, float& x, float& y) const;
    void finger(pv::TouchPhase phase, int id, float windowX, float windowY);
    int fingerNumber(SDL_FingerID id);
    void setBackground(bool background);

    SDL_Window* window_;
    SDL_GLContext context_;
    bool running_ = true;
    bool background_ = false;
    bool mouseDown_ = false;
    // Touch-screen fingers now down, each with its engine number; an entry lives from the finger's
    // first event to its release.
    std::map<SDL_FingerID, int> fingers_;
};

// Makes the surface first, then repeats: handle the waiting events, draw one frame, sleep. In the
// background no frame is drawn, but events are still handled so that the window can come back.
void Window::run(const pv::hosts::Game& game) {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    pv::engine::surfaceCreated(width, height, game.makeApplication);
    Clock::time_point last = Clock::now();
    while (running_) {
        SDL_Event event;
        // Waits up to 100 ms so that a hidden game does not spin; the null pointer leaves the
        // event in the queue for the loop below to handle.
        if (background_) SDL_WaitEventTimeout(nullptr, 100);
        while (running_ && SDL_PollEvent(&event)) handle(event);
        if (!running_) break;
        Clock::time_point start = Clock::now();
        if (!background_) {
            pv::engine::frame(std::chrono::duration<double>(start - last).count());
            SDL_GL_SwapWindow(window_);
        }
        // Moved on in the background too, so the first frame after a return is given the length of
        // one turn, about a tenth of a second, and not the whole absence.
        last = start;
        // With vsync the swap has already waited; without it, sleep out the rest of the frame.
        std::this_thread::sleep_until(start + kFrameTime);
    }
}

// On a high-density screen the surface has more pixels than the window has units: with a window
// 1024 wide and a surface 2048 wide, a click at 512 lands at pixel 1024.
void Window::pixels(float windowX, float windowY, float& x, float& y) const {
    int ww = 1, wh = 1, pw = 1, ph = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &pw, &ph);
    x = windowX * static_cast<float>(pw) / static_cast<float>(ww);
    y = windowY * static_cast<float>(ph) / static_cast<float>(wh);
}

void Window::finger(pv::TouchPhase phase, int id, float windowX, float windowY) {
    float x = 0, y = 0;
    pixels(windowX, windowY, x, y);
    pv::engine::touch(phase, id, x, y);
}

// The mouse is finger 0; touch-screen fingers are numbered from 1 as they come.
int Window::fingerNumber(SDL_FingerID id) {
    auto [it, added] = fingers_.try_emplace(id, 0);
    if (added) {
        // Takes the lowest free number: with fingers 1 and 2 down, lifting 1 makes the next touch
        // 1 again. The new entry holds 0 during the search, which never matches as n starts at 1.
        int n = 1;
        while (std::any_of(fingers_.begin(), fingers_.end(), [n](const auto& f) { return f.second == n; })) ++n;
        it->second = n;
    }
    return it->second;
}

void Window::setBackground(bool background) {
    // SDL can report one change with several events, such as minimised and hidden; the engine is
    // told only once.
    if (background == background_) return;
    background_ = background;
    if (background) {
        // A drag in progress ends like a release.
        // The engine ends a drag in progress like a release.
        mouseDown_ = false;
        pv::engine::enterBackground();
    } else {
        pv::engine::enterForeground();
    }
}

void Window::handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT: running_ = false; break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            int width = 0, height = 0;
            SDL_GL_GetDrawableSize(window_, &width, &height);
            pv::engine::surfaceResized(width, height);
            break;
        }
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: setBackground(true); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN: setBackground(false); break;
        default: break;
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        // SDL also turns touches into mouse events; dropping those keeps one touch from arriving
        // twice, as finger 0 and as a numbered finger.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
        mouseDown_ = true;
        finger(pv::TouchPhase::Began, 0, static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
        finger(pv::TouchPhase::Moved, 0, static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
        break;
    case SDL_MOUSEBUTTONUP:
        // Without a press on record, for example after going to the background cleared it, no end
        // is sent.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
        mouseDown_ = false;
        finger(pv::TouchPhase::Ended, 0, static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        // SDL gives touches as fractions of the window, 0 to 1. They become window units here
        // because finger() scales from those to pixels: 0.5 of 1024 is 512.
        float x = event.tfinger.x * static_cast<float>(ww), y = event.tfinger.y * static_cast<float>(wh);
        int id = fingerNumber(event.tfinger.fingerId);
        auto phase = event.type == SDL_FINGERDOWN     ? pv::TouchPhase::Began
                     : event.type == SDL_FINGERMOTION ? pv::TouchPhase::Moved
                                                      : pv::TouchPhase::Ended;
        finger(phase, id, x, y);
        // Done only after the release has been sent, which needs the number; removing the entry
        // frees that number for the next touch.
        if (event.type == SDL_FINGERUP) fingers_.erase(event.tfinger.fingerId);
        break;
    }
    case SDL_KEYDOWN:
        // Holding the key sends repeats; just the first press counts as a back key.
        if (!event.key.repeat && (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK))
            pv::engine::backKey();
        break;
    default: break;
    }
}

// Returns the exit code: 1 when the assets, SDL or the window fail, 0 after a normal end. The
// assets come first, so a missing folder gives a message without a window appearing.
int play(const Options& options) {
    std::error_code ec;
    if (!std::filesystem::is_directory(options.assets, ec) || !pv::assets::setRoot(options.assets)) {
        std::fprintf(stderr, "plumvale: there are no assets in %s (./play builds them, or give --assets DIR)\n",
                     options.assets.c_str());
        return 1;
    }
    pv::assets::setWritableFolder(options.data);
    pv::host::setDeviceLanguage(options.language >= 0 ? options.language : pv::hosts::languageOfLocale());

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "plumvale: no window (%s)\n", SDL_GetError());
        return 1;
    }
    // The GL attributes take effect when the window is created, so they must be set before
    // SDL_CreateWindow().
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* sdlWindow = SDL_CreateWindow("Plumvale Town", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                             options.size.width, options.size.height, flags);
    SDL_GLContext context = sdlWindow ? SDL_GL_CreateContext(sdlWindow) : nullptr;
    // Null when either the window or the context failed; the message is printed first because the
    // clean-up calls could replace SDL's error text.
    if (!context) {
        std::fprintf(stderr, "plumvale: no OpenGL ES 2 window (%s)\n", SDL_GetError());
        if (sdlWindow) SDL_DestroyWindow(sdlWindow);
        SDL_Quit();
        return 1;
    }
    SDL_SetWindowMinimumSize(sdlWindow, 320, 240);
    // Asks for vsync; if the driver refuses, the sleep in run() still holds the pace.
    SDL_GL_SetSwapInterval(1);
    {
        Window window(sdlWindow, context);
        pv::host::setBridge(std::make_unique<pv::desktop::DesktopBridge>(
            pv::desktop::userPicturesFolder(), [&] { window.quit(); },
            [sdlWindow](const std::string& title, const std::string& text) {
                SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), sdlWindow);
            }));
        window.run(pv::hosts::linkedGame());
        pv::audio::shutdown();
        // The bridge's quit function refers to window, so the bridge is removed while window still
        // exists.
        pv::host::setBridge(nullptr);
    }
    SDL_Quit();
    return 0;
}

int run(int argc, char** argv) {
    Options options;
    options.assets = pv::hosts::defaultAssetFolder();
    options.data = pv::desktop::userDataFolder();
    std::string size = "1024x768";

    CLI::App cli{"Plumvale Town: a supermarket game for children of three to seven."};
    cli.add_flag("--fullscreen", options.fullscreen, "Fill the screen");
    cli.add_option("--size", size, "Window size in pixels, WxH")
        ->check([](const std::string& s) { return pv::hosts::parsePixelSize(s) ? "" : "expected WxH, as 1024x768"; })
        ->capture_default_str();
    cli.add_option("--language", options.language,
                   "Device language number (0 English, 1 Chinese, 2 French, 3 Italian, 4 German, 5 Spanish, "
                   "6 Dutch, 7 Russian, 8 Korean, 9 Japanese, 10 Hungarian, 11 Portuguese, 12 Arabic); "
                   "default: the locale's")
        ->check(CLI::Range(0, 54));
    cli.add_option("--assets", options.assets, "Folder of the built assets")->capture_default_str();
    cli.add_option("--data", options.data, "Folder for settings and the photo")->capture_default_str();
    // On --help or a bad argument this macro prints and returns from run() with CLI11's exit code,
    // so play() is not reached.
    CLI11_PARSE(cli, argc, argv);
    // A size from the command line has passed the check above and the default parses too, so there
    // is a value to take.
    options.size = *pv::hosts::parsePixelSize(size);
    return play(options);
}

} // namespace

// What escapes the program's own handling ends it with its message, not an abort.
int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "plumvale: %s\n", e.what());
        return 1;
    }
}
