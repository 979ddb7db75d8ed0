#pragma once

// OpenGL pixel formats: a zero-terminated list of attributes (some followed by a value) that is
// accepted when the renderer has a matching configuration, and refused (init answers nil)
// otherwise. Contexts render through Mesa into an offscreen buffer (EGL pbuffers on the
// surfaceless platform), so the same code runs with and without a display.

#include <Foundation/Foundation.h>

typedef uint32_t NSOpenGLPixelFormatAttribute;
enum : NSOpenGLPixelFormatAttribute
{
    NSOpenGLPFADoubleBuffer = 5,
    NSOpenGLPFAColorSize = 8,
    NSOpenGLPFAAlphaSize = 11,
    NSOpenGLPFADepthSize = 12,
    NSOpenGLPFAStencilSize = 13,
    NSOpenGLPFASampleBuffers = 55,
    NSOpenGLPFASamples = 56,
    NSOpenGLPFANoRecovery = 72,
    NSOpenGLPFAAccelerated = 73
};

struct NSOpenGLPixelFormat : NSObject
{
    OBJC_CLASS_VIEW(NSOpenGLPixelFormat)

    NSOpenGLPixelFormat* initWithAttributes(const NSOpenGLPixelFormatAttribute* attributes)
    {
        return static_cast<NSOpenGLPixelFormat*>(
            objc_msgSend<id(const NSOpenGLPixelFormatAttribute*)>(
                this, OBJC_SEL("initWithAttributes:"), attributes));
    }
    // Ours: the number of samples per pixel the format was accepted with (0 without multisampling).
    NSInteger orvexSamples() { return objc_msgSend<NSInteger()>(this, OBJC_SEL("orvexSamples")); }
};

extern "C"
{
    // Test hook: formats asking for more samples per pixel than this are refused (-1, the
    // default, refuses only what the renderer cannot do).
    void OrvexSetOpenGLMaxSamples(int samples);
}
