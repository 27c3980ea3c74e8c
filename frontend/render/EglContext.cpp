/*
 * Opens a surfaceless EGL display, picks a config, creates a desktop GL or GLES context and makes
 * it current. Each step of create() needs the one before it, and a failure returns at once with
 * the handles made so far left in the members. The destructor releases whatever those members
 * hold.
 */
#include "frontend/render/EglContext.h"

#include <epoxy/gl.h>

EglContext::~EglContext() {
    if (display_ == EGL_NO_DISPLAY) return;
    // A context that is still current is only marked for deletion by eglDestroyContext, so it is
    // unbound first.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
    // No eglTerminate: the display is one per process and the next context reuses it, and
    // terminating unloads the driver, whose still-held allocations then look like leaks.
}

bool EglContext::create(Api api, std::string& error) {
    // Mesa's default platform is X11, which fails without a server; surfaceless needs none.
    // Looked up by hand: before a display exists the loader cannot tell the EGL version.
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay)
        display_ = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    // Also reached when the extension function was not found, since display_ then still has its
    // initial value.
    if (display_ == EGL_NO_DISPLAY) {
        error = "no EGL surfaceless display (is Mesa's libegl-mesa0 installed?)";
        return false;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display_, &major, &minor)) {
        error = "cannot initialise EGL";
        // Reset so that the destructor makes no EGL calls on a display that was not initialised.
        display_ = EGL_NO_DISPLAY;
        return false;
    }
    const bool gles = api == Api::Gles3;
    // Naming a surface type replaces EGL's default, which asks for configs that can draw to
    // windows.
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE,
                                    EGL_PBUFFER_BIT,
                                    EGL_RENDERABLE_TYPE,
                                    gles ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_BIT,
                                    EGL_RED_SIZE,
                                    8,
                                    EGL_GREEN_SIZE,
                                    8,
                                    EGL_BLUE_SIZE,
                                    8,
                                    EGL_DEPTH_SIZE,
                                    24,
                                    EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig also succeeds when nothing matches, so the count has to be checked as well.
    if (!eglChooseConfig(display_, configAttribs, &config, 1, &count) || count < 1) {
        error = std::string("no EGL config for ") + (gles ? "OpenGL ES 3" : "OpenGL 3.3");
        return false;
    }
    // eglCreateContext makes a context for the API bound on this thread, so the binding has to
    // come first.
    if (!eglBindAPI(gles ? EGL_OPENGL_ES_API : EGL_OPENGL_API)) {
        error = "cannot bind the EGL API";
        return false;
    }
    const EGLint glAttribs[] = {EGL_CONTEXT_MAJOR_VERSION,
                                3,
                                EGL_CONTEXT_MINOR_VERSION,
                                3,
                                EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                EGL_NONE};
    const EGLint esAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0,
                                EGL_NONE};
    context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, gles ? esAttribs : glAttribs);
    if (context_ == EGL_NO_CONTEXT) {
        error = std::string("cannot create an ") + (gles ? "OpenGL ES 3" : "OpenGL 3.3 core") +
                " context";
        return false;
    }
    if (!eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) {
        error = "cannot make the EGL context current";
        return false;
    }
    return true;
}

std::string EglContext::rendererName() {
    // glGetString may return null, from which a std::string must not be built.
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "unknown";
}
