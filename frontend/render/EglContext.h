#pragma once
#include <epoxy/egl.h>

#include <string>

/// A GL context with no window and no X server: EGL on Mesa's surfaceless platform, current on
/// the calling thread with no surface (draw into a framebuffer object).
class EglContext {
public:
    enum class Api { DesktopCore33, Gles3 };

    EglContext() = default;
    EglContext(const EglContext&) = delete;
    EglContext& operator=(const EglContext&) = delete;
    ~EglContext();

    /// False with `error` set when no EGL device or no such context is available.
    bool create(Api api, std::string& error);
    bool valid() const { return context_ != EGL_NO_CONTEXT; }
    /// "llvmpipe (LLVM 15...)" and the like.
    static std::string rendererName();

private:
    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLContext context_ = EGL_NO_CONTEXT;
};
