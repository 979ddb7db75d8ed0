#pragma once

// OpenGL contexts. A context renders into an offscreen buffer the size of its view (setView: and
// update make or resize it); flushBuffer copies the finished frame into the view, that is into the
// current graphics context while the view draws (drawRect:), which is the window's bitmap. At most
// one context is current per thread; no context is current on a new thread.

#include <AppKit/NSOpenGLPixelFormat.h>

struct NSView;

struct NSOpenGLContext : NSObject
{
    OBJC_CLASS_VIEW(NSOpenGLContext)

    NSOpenGLContext* initWithFormat_shareContext(NSOpenGLPixelFormat* format,
                                                 NSOpenGLContext* share)
    {
        return static_cast<NSOpenGLContext*>(objc_msgSend<id(id, id)>(
            this, OBJC_SEL("initWithFormat:shareContext:"), format, share));
    }

    static NSOpenGLContext* currentContext();
    static void clearCurrentContext();

    void makeCurrentContext() { objc_msgSend<void()>(this, OBJC_SEL("makeCurrentContext")); }
    void setView(NSView* view)
    {
        objc_msgSend<void(id)>(this, OBJC_SEL("setView:"), reinterpret_cast<id>(view));
    }
    NSView* view() { return reinterpret_cast<NSView*>(objc_msgSend<id()>(this, OBJC_SEL("view"))); }
    void clearDrawable() { objc_msgSend<void()>(this, OBJC_SEL("clearDrawable")); }
    void update() { objc_msgSend<void()>(this, OBJC_SEL("update")); }
    void flushBuffer() { objc_msgSend<void()>(this, OBJC_SEL("flushBuffer")); }
};
