/*
 * Builds an offscreen OpenGL ES 2 context whose drawing surface is a texture attached to a
 * framebuffer object, and reads that surface back as an image. create() takes the process-wide
 * display, opened under a mutex by the first caller to succeed, then makeContext() builds config,
 * context, optional pbuffer and framebuffer in that order. A failure in makeContext() goes through
 * destroyContext(), which also serves the destructor and recreate(). The GL calls act on whichever
 * context is current on the calling thread, so this one must be current before bindSurface(),
 * finish(), description() or read().
 */
#include "platform/render/headless_context.h"

#include "platform/render/gl_texture.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstring>
#include <mutex>
#include <utility>

namespace pv::render {
namespace {

#ifndef EGL_PLATFORM_SURFACELESS_MESA
#define EGL_PLATFORM_SURFACELESS_MESA 0x31DD
#endif

// Matches whole names in a space-separated list. Looking for "EGL_KHR_image" (13 characters) in
// "EGL_KHR_image_base EGL_KHR_image", the hit at 0 is rejected because '_' follows it; the search
// resumes at 13 and accepts the hit at 19, which has a space before it and the terminator after. A
// null list holds nothing.
bool hasExtension(const char* list, const char* name) {
    if (!list) return false;
    size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

// One EGL display serves every headless context of the process and stays open until it
// ends: terminating it would unload the driver under any other context, and loading the
// driver again for each context is slow.
struct SharedDisplay {
    std::mutex mutex;
    EGLDisplay display = EGL_NO_DISPLAY;
    bool surfaceless = false;
};

SharedDisplay& sharedDisplay() {
    static SharedDisplay shared;
    return shared;
}

EGLDisplay openDisplay(bool* surfaceless, std::string* error) {
    // Asked without a display, EGL lists its client extensions, or gives null where it has no such
    // list; hasExtension() then answers false and the default display is tried.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless") &&
        hasExtension(clientExtensions, "EGL_EXT_platform_base")) {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay) {
            EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr)) {
                *surfaceless = true;
                return display;
            }
        }
    }
    EGLDisplay display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr)) {
        *surfaceless = false;
        return display;
    }
    if (error) *error = "no EGL display: neither the surfaceless platform nor a default display could be opened";
    return EGL_NO_DISPLAY;
}

} // namespace

// The EGL and GL handles of one context. The display is borrowed from the shared one, so
// destroyContext() leaves it open.
struct HeadlessContext::Egl {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface pbuffer = EGL_NO_SURFACE; // only where surfaceless contexts are not offered
    GLuint framebuffer = 0;
    GLuint colour = 0;
};

std::unique_ptr<HeadlessContext> HeadlessContext::create(int width, int height, std::string* error) {
    if (width <= 0 || height <= 0) {
        if (error) *error = "the surface needs a positive size";
        return nullptr;
    }
    std::unique_ptr<HeadlessContext> ctx(new HeadlessContext);
    ctx->width_ = width;
    ctx->height_ = height;
    ctx->egl_ = std::make_unique<Egl>();

    SharedDisplay& shared = sharedDisplay();
    {
        std::lock_guard lock(shared.mutex);
        // A failed opening leaves EGL_NO_DISPLAY stored, so the next create() tries again.
        if (shared.display == EGL_NO_DISPLAY) shared.display = openDisplay(&shared.surfaceless, error);
        if (shared.display == EGL_NO_DISPLAY) return nullptr;
        ctx->egl_->display = shared.display;
    }
    if (!ctx->makeContext(error)) return nullptr;
    return ctx;
}

bool HeadlessContext::makeContext(std::string* error) {
    // Undoes whatever was made so far: if the pbuffer fails, the context made just before it is
    // destroyed too.
    auto fail = [&](const char* what) {
        if (error) *error = what;
        destroyContext();
        return false;
    };
    SharedDisplay& shared = sharedDisplay();
    // Both conditions count: a context without any surface needs the display's own extension as
    // well as the surfaceless platform. Otherwise a pbuffer is made, even on a surfaceless
    // display.
    bool surfaceless = shared.surfaceless &&
                       hasExtension(eglQueryString(egl_->display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context");
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return fail("EGL cannot bind OpenGL ES");
    // A surface type of 0 asks for no particular kind. Leaving the attribute out would not do the
    // same, since EGL then requires window support.
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_ES2_BIT,
                                       EGL_SURFACE_TYPE,
                                       surfaceless ? 0 : EGL_PBUFFER_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_ALPHA_SIZE,
                                       8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig succeeds even when nothing matches, so the count is checked as well.
    if (!eglChooseConfig(egl_->display, configAttributes, &config, 1, &count) || count < 1)
        return fail("no EGL configuration for OpenGL ES 2 with RGBA8");
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    egl_->context = eglCreateContext(egl_->display, config, EGL_NO_CONTEXT, contextAttributes);
    if (egl_->context == EGL_NO_CONTEXT) return fail("EGL cannot make an OpenGL ES 2 context");
    if (!surfaceless) {
        // One pixel is enough: the pbuffer only lets the context become current, and drawing goes
        // to the framebuffer object.
        const EGLint pbufferAttributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        egl_->pbuffer = eglCreatePbufferSurface(egl_->display, config, pbufferAttributes);
        if (egl_->pbuffer == EGL_NO_SURFACE) return fail("EGL cannot make a pbuffer surface");
    }
    if (!eglMakeCurrent(egl_->display, egl_->pbuffer, egl_->pbuffer, egl_->context))
        return fail("EGL cannot make the context current");

    glGenTextures(1, &egl_->colour);
    glBindTexture(GL_TEXTURE_2D, egl_->colour);
    // Only level 0 gets storage and the size may not be a power of two; ES 2 can sample such a
    // texture only with a filter that uses no mipmaps and with clamped edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &egl_->framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, egl_->framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, egl_->colour, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        return fail("the surface framebuffer is incomplete");
    glViewport(0, 0, width_, height_);
    // Storage allocated from a null pointer has undefined contents, so the surface is cleared to
    // transparent.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    return true;
}

// Resets each handle it drops, so a second call, such as the destructor's after a failed
// makeContext(), finds nothing left to destroy.
void HeadlessContext::destroyContext() {
    if (!egl_ || egl_->display == EGL_NO_DISPLAY) return;
    // The framebuffer and its texture die with the context.
    egl_->framebuffer = 0;
    egl_->colour = 0;
    // EGL puts off destroying a context while it is current, so it is released first. Another
    // context that is current stays so.
    if (eglGetCurrentContext() == egl_->context)
        eglMakeCurrent(egl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (egl_->context != EGL_NO_CONTEXT) {
        eglDestroyContext(egl_->display, egl_->context);
        gl::markContextLost(); // textures that outlive it must not touch their old names
    }
    if (egl_->pbuffer != EGL_NO_SURFACE) eglDestroySurface(egl_->display, egl_->pbuffer);
    egl_->context = EGL_NO_CONTEXT;
    egl_->pbuffer = EGL_NO_SURFACE;
}

HeadlessContext::~HeadlessContext() { destroyContext(); }

void HeadlessContext::makeCurrent() {
    eglMakeCurrent(egl_->display, egl_->pbuffer, egl_->pbuffer, egl_->context);
    bindSurface();
}

void HeadlessContext::bindSurface() {
    glBindFramebuffer(GL_FRAMEBUFFER, egl_->framebuffer);
    glViewport(0, 0, width_, height_);
}

void HeadlessContext::finish() { glFinish(); }

std::string HeadlessContext::description() const {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return std::string(renderer ? renderer : "unknown GL driver") +
           (egl_->pbuffer == EGL_NO_SURFACE ? ", surfaceless" : ", pbuffer");
}

// Reads this context's surface whatever framebuffer is bound, then restores that binding, so it
// can be called in the middle of drawing to another target.
Image HeadlessContext::read() {
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, egl_->framebuffer);
    Image image(width_, height_);
    image.premultiplied = true;
    // Rows of four-byte pixels are already multiples of 4 (3 pixels take 12 bytes), so they arrive
    // without padding, as the image stores them.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    gl::flipRows(image);
    return image;
}

// Keeps the size and the display. On success the new context is current with its cleared surface
// bound; the reason for a failure is not passed on.
bool HeadlessContext::recreate() {
    destroyContext();
    return makeContext(nullptr);
}

} // namespace pv::render
