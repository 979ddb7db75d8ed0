/*
 * Creates an OpenGL context without a view and makes it current on construction, then clears and
 * releases it on destruction.
 */
#pragma once

// A GL context made current for the test's lifetime (no view: matrices and state only).

#include <AppKit/NSOpenGL.h>
#include <Foundation/NSAutoreleasePool.h>

class CCurrentGLContext
{
public:
    CCurrentGLContext()
    {
        // The list holds a name and value pair and must end with 0.
        const NSOpenGLPixelFormatAttribute attributes[] = {NSOpenGLPFADepthSize, 24, 0};
        NSOpenGLPixelFormat* format = NSOpenGLPixelFormat::alloc()->initWithAttributes(attributes);
        context = NSOpenGLContext::alloc()->initWithFormat_shareContext(format, nullptr);
        format->release();
        context->makeCurrentContext();
    }
    ~CCurrentGLContext()
    {
        NSOpenGLContext::clearCurrentContext();
        context->release();
    }
    // A copy would release the same context twice.
    CCurrentGLContext(const CCurrentGLContext&) = delete;
    CCurrentGLContext& operator=(const CCurrentGLContext&) = delete;

    NSOpenGLContext* context;
};
