#pragma once

// The one EGL display of the process (Mesa's surfaceless platform), opened on first use, and the
// choice of configurations for pixel formats.

#include <EGL/egl.h>

namespace OrvexCocoa
{

struct CGLConfigRequest
{
    int depth = 0;
    int stencil = 0;
    int samples = 0;
};

// EGL_NO_DISPLAY when the renderer cannot be opened.
EGLDisplay OpenGLDisplay();
// Whether a configuration matches; the chosen one is stored in config.
bool ChooseOpenGLConfig(const CGLConfigRequest& request, EGLConfig& config);
// EGL's API choice is per thread: every thread that makes a context current binds OpenGL first.
void BindOpenGLAPI();

} // namespace OrvexCocoa

#include <objc/runtime.h>

namespace OrvexCocoa
{

void BuildNSOpenGLPixelFormatClass();
void BuildNSOpenGLContextClass();
// The configuration a pixel format was accepted with (null for nil).
EGLConfig PixelFormatConfig(id format);

} // namespace OrvexCocoa
