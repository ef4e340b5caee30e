#pragma once
// The director runs the game: it owns the running scene, steps actions and timers once a
// frame, hands the finger and the back key to the scene, changes scenes between frames (with
// a round fade through a colour where asked), and draws through the renderer. It is what the
// host's engine entries drive (platform/host/engine.h).

#include "platform/host/engine.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include "platform/scene/scene.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace pv {

class Layer;
class MenuItem;

/// A scene change: at once, or a round fade out through a colour and in again. During a fade
/// the new scene already runs; nothing of the old one (touch, back key, a further change)
/// gets through.
struct SceneChange {
    Seconds fade = 0;
    Color3B color = Color3B::black();
};
inline SceneChange roundFade(Seconds duration, Color3B color = Color3B::black()) { return {duration, color}; }

/// What the driver reports of the last frame.
struct FrameStats {
    double stepMs = 0;
    double drawMs = 0;
    int drawCalls = 0;
    size_t textureBytes = 0;
};

class Director {
public:
    Director();
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // Scenes -----------------------------------------------------------------------------
    /// The first scene, or a plain change if one runs already.
    void run(Ref<Scene> scene);
    /// Changes the scene between frames. A change asked for by the scene that a fade is
    /// leaving is ignored.
    void replace(Ref<Scene> scene, SceneChange how = {});
    /// The newest scene (during a fade, the one coming in).
    Scene* runningScene() const;
    bool inTransition() const;

    // The frame ----------------------------------------------------------------------------
    /// Steps the game by dt seconds (capped after a stall) and draws if a renderer is set.
    void frame(double dt);
    /// A frame without drawing (the driver's `wait`): the queued work, the finger's last move,
    /// then actions and timers. Nothing happens in the background.
    void step(double dt);
    void draw();
    /// Game time in seconds.
    double time() const { return time_; }
    uint64_t frameNumber() const { return frameNumber_; }
    /// True while actions and timers are being stepped: timers made now wait for the next frame.
    bool stepping() const { return stepping_; }
    static constexpr double kMaxStep = 0.1;

    // Input --------------------------------------------------------------------------------
    /// A finger in design units (1024 x 768, origin bottom left).
    void touch(TouchPhase phase, int finger, Vec2 designPoint);
    /// A finger in surface pixels, origin top left, stretched onto the design space.
    void touchPixels(TouchPhase phase, int finger, float px, float py);
    void backKey();
    bool fingerDown() const { return finger_.has_value(); }

    // Life cycle -----------------------------------------------------------------------------
    void setApplication(std::unique_ptr<Application> app) { app_ = std::move(app); }
    Application* application() const { return app_.get(); }
    void enterBackground();
    void enterForeground();
    bool inBackground() const { return background_; }
    /// Runs work on the frame thread at the start of the next frame; safe from any thread.
    void post(std::function<void()> work);

    // Drawing --------------------------------------------------------------------------------
    void setRenderer(std::unique_ptr<render::Renderer> renderer) { renderer_ = std::move(renderer); }
    render::Renderer* renderer() const { return renderer_.get(); }
    void setSurfaceSize(int pixelWidth, int pixelHeight);
    int surfaceWidth() const { return surfaceW_; }
    int surfaceHeight() const { return surfaceH_; }
    /// The texture cache made with the first surface (null before it, and in tests).
    render::TextureCache* textures() const { return textures_.get(); }
    /// Called after a lost GL context is made anew, before labels and skeletons are told. When
    /// the director made the texture cache itself it restores the renderer and the cache
    /// first; a host that installed its own texture loader restores them here.
    void setContextRestorer(std::function<void()> restorer) { contextRestorer_ = std::move(restorer); }
    /// The renderer's initialisation entry: the first call launches the application, later
    /// ones restore every GL resource and tell the game it came back.
    void surfaceCreated(int pixelWidth, int pixelHeight, const engine::ApplicationFactory& makeApplication);
    const FrameStats& stats() const { return stats_; }

    /// Drops every scene and queued work (between test cases, or when the game ends).
    void reset();

private:
    struct Fade;
    void applyPendingChange();
    void startScene(Ref<Scene> scene);
    void stepScene(Node& root, float dt, bool oldScene);
    void deliverMove();
    void dispatch(TouchPhase phase, Vec2 point);
    void drainPosted();
    void leave(const Ref<Scene>& scene);

    Ref<Scene> scene_;
    Ref<Scene> leaving_; // the old scene while a fade runs
    std::unique_ptr<Fade> fade_;
    std::optional<std::pair<Ref<Scene>, SceneChange>> pending_;
    bool steppingOld_ = false;
    std::vector<Ref<Node>> busy_;
    std::vector<Node::DueTimer> due_;

    double time_ = 0;
    uint64_t frameNumber_ = 1;
    bool stepping_ = false;
    bool background_ = false;

    std::optional<int> finger_;
    std::optional<Vec2> pendingMove_;
    Vec2 lastPoint_;
    Weak<MenuItem> trackedItem_;
    bool touchToMenu_ = false;

    std::unique_ptr<Application> app_;
    std::unique_ptr<render::Renderer> renderer_;
    std::unique_ptr<render::TextureCache> textures_;
    bool pruneTextures_ = false;
    bool ownsGraphics_ = false; // made the texture cache, so restores it and the renderer
    std::function<size_t()> textureBytes_;
    std::function<void()> contextRestorer_;
    Weak<Scene> fingerScene_;
    int surfaceW_ = 1024, surfaceH_ = 768;
    FrameStats stats_;

    std::mutex postMutex_;
    std::vector<std::function<void()>> posted_;
};

/// The one director that the engine entries drive.
Director& director();

/// Shorthands for scene code.
inline void replaceScene(Ref<Scene> scene, SceneChange how = {}) { director().replace(std::move(scene), how); }

} // namespace pv
