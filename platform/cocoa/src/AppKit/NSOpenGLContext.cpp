/*
 * Gives an OpenGL context a place to draw without a window of its own: an offscreen EGL buffer
 * whose finished frames are copied into a view with Core Graphics. Each object's EGL handles sit
 * in a ContextState, while a thread-local pointer records which object is current on the thread. A
 * context starts without a surface; setting a view creates one, and an update after a resize
 * replaces it. Flushing reads the buffer back, so it needs the context to be current and the view
 * to be drawing. Setting the view and making the context current may come in either order.
 */
#include "../CocoaInternal.h"
#include "AppKitInternal.h"
#include "OpenGLRenderer.h"

#include <AppKit/NSGraphicsContext.h>
#include <AppKit/NSOpenGLContext.h>
#include <AppKit/NSView.h>
#include <CoreGraphics/CGBitmapContext.h>
#include <CoreGraphics/CGColorSpace.h>
#include <CoreGraphics/CGImage.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#ifndef GL_BGRA
#define GL_BGRA 0x80E1
#endif

namespace
{

// The size describes the existing surface and is zero while there is none. The config is kept
// because each new surface must be created with the one the context was made from.
struct ContextState
{
    EGLConfig config = nullptr;
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE;
    int width = 0;
    int height = 0;
    id view = nil; // not retained, as the platform's
};

Ivar contextIvar = nullptr;
// Mirrors EGL's own per-thread binding and holds no reference, so Dealloc has to clear it before
// the object goes.
thread_local id currentContext = nil;

ContextState& Context(id self)
{
    return OrvexCocoa::StateOf<ContextState>(self, contextIvar);
}

// One surface serves for both drawing and reading. The API is bound first because EGL keeps that
// choice per thread, and this thread may not have made it yet.
void MakeCurrent(EGLSurface surface, EGLContext context)
{
    EGLDisplay display = OrvexCocoa::OpenGLDisplay();
    if (display != EGL_NO_DISPLAY)
    {
        OrvexCocoa::BindOpenGLAPI();
        eglMakeCurrent(display, surface, surface, context);
    }
}

void DestroySurface(id self)
{
    ContextState& state = Context(self);
    if (state.surface != EGL_NO_SURFACE)
    {
        // EGL puts off destroying a surface that is still current. Rebinding the context without a
        // surface lets the buffer go while the context stays current.
        if (currentContext == self)
        {
            MakeCurrent(EGL_NO_SURFACE, state.context);
        }
        eglDestroySurface(OrvexCocoa::OpenGLDisplay(), state.surface);
        state.surface = EGL_NO_SURFACE;
    }
    // Zero sizes keep the record in step with the missing surface, also when the creation that
    // follows in FitSurface fails.
    state.width = 0;
    state.height = 0;
}

// The buffer follows the view's size (at least one pixel, as an empty buffer cannot be made, and
// at most kMaxSurfaceSide: the software driver takes tens of bytes a pixel).
constexpr CGFloat kMaxSurfaceSide = 1024;

// Makes the surface match the view, and does nothing until there is both a view and a context. A
// new size means a new buffer, so the pixels drawn before are lost and the client has to draw
// again.
void FitSurface(id self)
{
    ContextState& state = Context(self);
    if (state.view == nil || state.context == EGL_NO_CONTEXT)
    {
        return;
    }
    const NSRect bounds = static_cast<NSView*>(state.view)->bounds();
    // Clamping comes before the conversion to int, which is undefined for values out of range; NaN
    // and infinity become 1. A view of 1500 by 0.5 thus gets a buffer of 1024 by 1.
    const auto side = [](CGFloat value)
    {
        return std::isfinite(value)
                   ? static_cast<int>(std::clamp<CGFloat>(value, 1, kMaxSurfaceSide))
                   : 1;
    };
    const int width = side(bounds.size.width);
    const int height = side(bounds.size.height);
    // An unchanged size keeps the buffer and its contents, so repeated updates cost little.
    if (state.surface != EGL_NO_SURFACE && width == state.width && height == state.height)
    {
        return;
    }
    DestroySurface(self);
    const EGLint attributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    state.surface = eglCreatePbufferSurface(OrvexCocoa::OpenGLDisplay(), state.config, attributes);
    // After a failure the surface stays unset and the size zero, so the next update tries again.
    if (state.surface != EGL_NO_SURFACE)
    {
        state.width = width;
        state.height = height;
        // DestroySurface left the context bound without a surface; drawing reaches the new buffer
        // once it is bound here.
        if (currentContext == self)
        {
            MakeCurrent(state.surface, state.context);
        }
    }
}

// Creates the EGL context but no surface, as the size is known only with a view. A missing config
// or display, or a refused context, releases the object and answers nil.
id InitWithFormat(id self, SEL, id format, id share)
{
    self = OrvexCocoa::SendSuper<id()>(NSOpenGLContext::classObject(), self, OBJC_SEL("init"));
    EGLConfig config = OrvexCocoa::PixelFormatConfig(format);
    EGLDisplay display = OrvexCocoa::OpenGLDisplay();
    if (config == nullptr || display == EGL_NO_DISPLAY)
    {
        objc_msgSend<void()>(self, OBJC_SEL("release"));
        return nil;
    }
    OrvexCocoa::BindOpenGLAPI();
    // With a share context, both use one set of objects such as textures and buffers.
    EGLContext shared = share != nil ? Context(share).context : EGL_NO_CONTEXT;
    EGLContext context = eglCreateContext(display, config, shared, nullptr);
    if (context == EGL_NO_CONTEXT)
    {
        objc_msgSend<void()>(self, OBJC_SEL("release"));
        return nil;
    }
    Context(self).config = config;
    Context(self).context = context;
    return self;
}

// The order matters: with currentContext cleared first, DestroySurface does not bind the context
// again, and the EGL handles are released before FreeState takes away the state that holds them.
void Dealloc(id self, SEL _cmd)
{
    ContextState& state = Context(self);
    if (currentContext == self)
    {
        MakeCurrent(EGL_NO_SURFACE, EGL_NO_CONTEXT);
        currentContext = nil;
    }
    DestroySurface(self);
    if (state.context != EGL_NO_CONTEXT)
    {
        eglDestroyContext(OrvexCocoa::OpenGLDisplay(), state.context);
    }
    OrvexCocoa::FreeState<ContextState>(self, contextIvar);
    OrvexCocoa::SendSuper<void()>(NSOpenGLContext::classObject(), self, _cmd);
}

// Works before a view is set: the context is then current without a surface, and FitSurface binds
// the buffer once it exists.
void MakeCurrentContext(id self, SEL)
{
    ContextState& state = Context(self);
    MakeCurrent(state.surface, state.context);
    currentContext = self;
}

void SetView(id self, SEL, id view)
{
    // Another view starts with a fresh buffer, so a frame made for the old one cannot show up in
    // it. With nil the surface goes and FitSurface returns early.
    if (Context(self).view != view)
    {
        DestroySurface(self);
        Context(self).view = view;
    }
    FitSurface(self);
}

id View(id self, SEL)
{
    return Context(self).view;
}

// The context itself survives and may stay current; forgetting the view keeps a later update from
// building a surface again.
void ClearDrawable(id self, SEL)
{
    DestroySurface(self);
    Context(self).view = nil;
}

void Update(id self, SEL)
{
    FitSurface(self);
}

// Copies the frame into the view while it draws: the rows come bottom-up from the renderer, and
// the colours are premultiplied for the window's bitmap.
void FlushBuffer(id self, SEL)
{
    ContextState& state = Context(self);
    // glReadPixels reads from whichever context is current on the thread, so flushing any other
    // context would copy the wrong frame.
    if (currentContext != self || state.surface == EGL_NO_SURFACE || state.view == nil)
    {
        return;
    }
    glFinish();
    const int width = state.width;
    const int height = state.height;
    std::vector<uint8_t> frame(static_cast<size_t>(width) * height * 4);
    // Rows of four-byte pixels already end on a multiple of 4, so the frame is packed without
    // gaps.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, frame.data());
    NSGraphicsContext* graphics = NSGraphicsContext::currentContext();
    // Outside of drawing there is no graphics context to copy into, and the frame is dropped.
    if (graphics == nullptr || graphics->graphicsPort() == nullptr)
    {
        return;
    }
    std::vector<uint8_t> pixels(frame.size());
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
    {
        // With a height of 3, target row 0 takes source row 2 and row 2 takes row 0.
        const uint8_t* from = frame.data() + static_cast<size_t>(height - 1 - y) * row;
        uint8_t* to = pixels.data() + static_cast<size_t>(y) * row;
        for (int x = 0; x < width * 4; x += 4)
        {
            const unsigned alpha = from[x + 3];
            for (int c = 0; c < 3; ++c)
            {
                // Adding 127 rounds to the nearest value: colour 200 at alpha 128 gives 25727 /
                // 255 = 100, and alpha 255 leaves the colour as it was.
                to[x + c] = static_cast<uint8_t>((from[x + c] * alpha + 127) / 255);
            }
            to[x + 3] = static_cast<uint8_t>(alpha);
        }
    }
    CGColorSpaceRef space = CGColorSpaceCreateDeviceRGB();
    // Alpha first in a little-endian 32-bit pixel lies in memory as B, G, R, A, the order
    // glReadPixels was asked for. The bitmap works directly on the pixels vector, which must
    // outlive it.
    CGContextRef bitmap =
        CGBitmapContextCreate(pixels.data(), width, height, 8, row, space,
                              kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Little);
    CGColorSpaceRelease(space);
    if (bitmap == nullptr)
    {
        return;
    }
    CGImageRef image = CGBitmapContextCreateImage(bitmap);
    CGContextRelease(bitmap);
    if (image == nullptr)
    {
        return;
    }
    CGContextRef port = static_cast<CGContextRef>(graphics->graphicsPort());
    const NSRect bounds = static_cast<NSView*>(state.view)->bounds();
    // The flip and the blend mode must not leak into what the view draws afterwards.
    CGContextSaveGState(port);
    if (graphics->isFlipped())
    {
        // Images are drawn upright in y-up space: undo the flip around the view's middle.
        CGContextTranslateCTM(port, 0, bounds.origin.y * 2 + bounds.size.height);
        // Together the two steps map y to 2 * origin + height - y: with origin 0 and height 100, 0
        // becomes 100 and 100 becomes 0.
        CGContextScaleCTM(port, 1, -1);
    }
    // The frame replaces what the view showed, as a surface of its own would.
    CGContextSetBlendMode(port, kCGBlendModeCopy);
    // Drawn at the buffer's size, one unit a pixel, and not stretched to the bounds.
    CGContextDrawImage(port, CGRectMake(bounds.origin.x, bounds.origin.y, width, height), image);
    CGContextRestoreGState(port);
    CGImageRelease(image);
}

} // namespace

NSOpenGLContext* NSOpenGLContext::currentContext()
{
    return static_cast<NSOpenGLContext*>(::currentContext);
}

// Unbinds on the calling thread only; the object keeps its context and surface and can be made
// current again.
void NSOpenGLContext::clearCurrentContext()
{
    if (::currentContext != nil)
    {
        MakeCurrent(EGL_NO_SURFACE, EGL_NO_CONTEXT);
        ::currentContext = nil;
    }
}

namespace OrvexCocoa
{

// Has to run before the first instance is made, as the methods find their state through
// contextIvar.
void BuildNSOpenGLContextClass()
{
    CClassBuilder builder("NSOpenGLContext", NSObject::classObject());
    contextIvar = builder.StateVariable("_orvexContext");
    builder.Method("initWithFormat:shareContext:", &InitWithFormat)
        .Method("dealloc", &Dealloc)
        .Method("makeCurrentContext", &MakeCurrentContext)
        .Method("setView:", &SetView)
        .Method("view", &View)
        .Method("clearDrawable", &ClearDrawable)
        .Method("update", &Update)
        .Method("flushBuffer", &FlushBuffer)
        .Register();
}

} // namespace OrvexCocoa
