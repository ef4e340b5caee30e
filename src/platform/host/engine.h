#pragma once
// What a host calls: the surface, the frame, the finger, the back key and the life cycle.
// Every call except post() is made on the frame thread (the GL thread); post() may be called
// from any thread and runs its work on the frame thread before the next frame is drawn.

#include <functional>
#include <memory>

namespace pv {

/// The game's application object: the engine calls these on the frame thread.
class Application {
public:
    virtual ~Application() = default;
    /// Called once, after the first surface exists; runs the first scene.
    virtual bool launchFinished() = 0;
    virtual void didEnterBackground() = 0;
    virtual void willEnterForeground() = 0;
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

namespace engine {

using ApplicationFactory = std::function<std::unique_ptr<Application>()>;

/// The renderer's initialisation entry. The first call makes the one application and launches
/// it; a later call means the GL context was made anew, and every GL resource is restored.
void surfaceCreated(int pixelWidth, int pixelHeight, const ApplicationFactory& makeApplication);
/// The surface changed size without losing its context.
void surfaceResized(int pixelWidth, int pixelHeight);

/// Steps the game by the time since the last frame (capped after a stall) and draws it.
/// Does nothing while in the background.
void frame(double elapsedSeconds);

/// A finger in surface pixels, origin at the top left as hosts deliver them.
void touch(TouchPhase phase, int finger, float pixelX, float pixelY);
void backKey();

void enterBackground();
void enterForeground();

/// Runs work on the frame thread before the next frame; safe from any thread.
void post(std::function<void()> work);

} // namespace engine
} // namespace pv
