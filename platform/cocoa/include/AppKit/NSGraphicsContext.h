#pragma once

// The drawing destination of the current thread. While a view's drawRect: runs, the current
// context is the window's, with its Quartz context set up for the view: the origin at the view's
// bottom-left (top-left when flipped), clipped to the rectangle being drawn.

#include <CoreGraphics/CGContext.h>
#include <Foundation/Foundation.h>

struct NSGraphicsContext : NSObject
{
    OBJC_CLASS_VIEW(NSGraphicsContext)

    static NSGraphicsContext* currentContext();
    static void setCurrentContext(NSGraphicsContext* context);
    // A new autoreleased context over a Quartz context (retained).
    static NSGraphicsContext* graphicsContextWithGraphicsPort_flipped(void* port, BOOL flipped);
    static void saveGraphicsState_();
    static void restoreGraphicsState_();

    // The CGContextRef.
    void* graphicsPort() { return objc_msgSend<void*()>(this, OBJC_SEL("graphicsPort")); }
    BOOL isFlipped() { return objc_msgSend<BOOL()>(this, OBJC_SEL("isFlipped")); }
    void saveGraphicsState() { objc_msgSend<void()>(this, OBJC_SEL("saveGraphicsState")); }
    void restoreGraphicsState() { objc_msgSend<void()>(this, OBJC_SEL("restoreGraphicsState")); }
};
