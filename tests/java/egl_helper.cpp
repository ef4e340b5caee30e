// A test-only helper for the Java host: makes a GL ES 2 context with a pixel-buffer surface
// current on the calling thread, without a display (Mesa's surfaceless platform when there is
// one), and reads back pixels. It is not part of the game.

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <jni.h>

#include <cstdio>
#include <cstring>

namespace {
// One display, context and surface for the whole process. destroy() puts the context and surface
// back to their empty values but keeps the display for the next create().
EGLDisplay display = EGL_NO_DISPLAY;
EGLContext context = EGL_NO_CONTEXT;
EGLSurface surface = EGL_NO_SURFACE;

EGLDisplay openDisplay() {
    // Asked without a display, this lists the client extensions; it gives null where EGL has no
    // such list, hence the test before strstr.
    const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (extensions && std::strstr(extensions, "EGL_MESA_platform_surfaceless")) {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay) {
            EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            if (d != EGL_NO_DISPLAY) return d;
        }
    }
    return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

bool create(int width, int height) {
    if (display == EGL_NO_DISPLAY) {
        display = openDisplay();
        if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) return false;
    }
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_ES2_BIT,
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
    // The call can succeed and still match nothing, so the count is checked too.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count < 1) return false;
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    surface = eglCreatePbufferSurface(display, config, surfaceAttributes);
    if (surface == EGL_NO_SURFACE) return false;
    // Comes before eglCreateContext, which makes a context for whichever API is bound to the
    // thread.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return false;
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) return false;
    // The same surface is bound for drawing and reading, so glReadPixels sees what was drawn.
    return eglMakeCurrent(display, surface, surface, context) == EGL_TRUE;
}

void destroy() {
    if (display == EGL_NO_DISPLAY) return;
    // Let go of first, because EGL puts off destroying a context or surface while it is still
    // current.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
    if (surface != EGL_NO_SURFACE) eglDestroySurface(display, surface);
    context = EGL_NO_CONTEXT;
    surface = EGL_NO_SURFACE;
}
} // namespace

extern "C" {

JNIEXPORT jboolean JNICALL Java_plumvale_test_Egl_create(JNIEnv*, jclass, jint width, jint height) {
    if (create(width, height)) return JNI_TRUE;
    // The error is read before destroy(), whose own EGL calls would replace it.
    std::fprintf(stderr, "EGL: no GL ES 2 context (error 0x%x)\n", static_cast<unsigned>(eglGetError()));
    destroy();
    return JNI_FALSE;
}

JNIEXPORT void JNICALL Java_plumvale_test_Egl_destroy(JNIEnv*, jclass) { destroy(); }

// Needs the context current on the calling thread; y counts up from the bottom row, as GL has it.
// Framebuffer 0, the pixel buffer, stays bound afterwards.
JNIEXPORT jint JNICALL Java_plumvale_test_Egl_pixel(JNIEnv*, jclass, jint x, jint y) {
    unsigned char rgba[4] = {0, 0, 0, 0};
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // Red goes in the top byte: 3F, A9, F5, FF become 0x3FA9F5FF. The shifts are done unsigned,
    // and a red of 0x80 or more gives Java a negative int.
    return static_cast<jint>((static_cast<unsigned>(rgba[0]) << 24) | (static_cast<unsigned>(rgba[1]) << 16) |
                             (static_cast<unsigned>(rgba[2]) << 8) | rgba[3]);
}

} // extern "C"
