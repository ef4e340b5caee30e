#pragma once
// A GL context with no display: EGL's surfaceless platform where the driver offers it, else
// a small pbuffer on the default display. Its "surface" is a framebuffer object of the given
// pixel size, bound when the context is made current, so the renderer draws into it as it
// would into a window. The headless driver and the tests draw through it.

#include "platform/base/image.h"

#include <memory>
#include <string>

namespace pv::render {

class HeadlessContext {
public:
    /// A current OpenGL ES 2 context with a surface of width x height pixels, or null with
    /// the reason in `error`.
    static std::unique_ptr<HeadlessContext> create(int width, int height, std::string* error = nullptr);
    ~HeadlessContext();
    HeadlessContext(const HeadlessContext&) = delete;
    HeadlessContext& operator=(const HeadlessContext&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }

    /// The GL driver and how the context was made, for logs ("llvmpipe ..., surfaceless").
    std::string description() const;

    /// Makes this context current on the calling thread and binds its surface.
    void makeCurrent();
    /// Binds the surface framebuffer (after drawing into something else).
    void bindSurface();
    /// Waits until everything drawn so far has reached the surface.
    void finish();
    /// Waits for drawing to finish and returns the surface, rows from the top, premultiplied.
    Image read();

    /// Destroys the GL context and makes a new one with a new, empty surface, as a device does
    /// when it loses its context: every GL name made before is gone. False if no new context
    /// could be made (the object is then unusable).
    bool recreate();

private:
    HeadlessContext() = default;
    bool makeContext(std::string* error);
    void destroyContext();

    struct Egl;
    std::unique_ptr<Egl> egl_;
    int width_ = 0;
    int height_ = 0;
};

} // namespace pv::render
