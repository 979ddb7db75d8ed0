/*
 * Wraps Core Graphics contexts as objects and keeps a stack of current ones for each thread.
 * MakeGraphicsContext creates the wrapper, PushCurrentContext and PopCurrentContext bracket a
 * stretch of drawing, and setCurrentContext swaps the innermost entry without changing the depth.
 * The class-wide save and restore act on whichever context is innermost at that moment, so a pair
 * of them balances only if the same context is current both times.
 */
#include "../CocoaInternal.h"
#include "AppKitInternal.h"

#include <AppKit/NSGraphicsContext.h>

#include <vector>

namespace
{

struct ContextState
{
    CGContextRef port = nullptr; // retained
    bool flipped = false;
};

Ivar stateIvar = nullptr;

ContextState& State(id self)
{
    return OrvexCocoa::StateOf<ContextState>(self, stateIvar);
}

// The current contexts of this thread, innermost last (each retained).
std::vector<id>& CurrentContexts()
{
    // One list per thread needs no lock, and a context made current on one thread is not current
    // on another.
    thread_local std::vector<id> contexts;
    return contexts;
}

void Dealloc(id self, SEL _cmd)
{
    // A wrapper can be made without a port, and the save and restore methods below allow for that
    // too.
    if (State(self).port != nullptr)
    {
        CGContextRelease(State(self).port);
    }
    OrvexCocoa::FreeState<ContextState>(self, stateIvar);
    OrvexCocoa::SendSuper<void()>(NSGraphicsContext::classObject(), self, _cmd);
}

void* GraphicsPort(id self, SEL)
{
    return State(self).port;
}

BOOL IsFlipped(id self, SEL)
{
    return State(self).flipped ? YES : NO;
}

void SaveGraphicsState(id self, SEL)
{
    if (State(self).port != nullptr)
    {
        CGContextSaveGState(State(self).port);
    }
}

void RestoreGraphicsState(id self, SEL)
{
    if (State(self).port != nullptr)
    {
        CGContextRestoreGState(State(self).port);
    }
}

} // namespace

NSGraphicsContext* NSGraphicsContext::currentContext()
{
    std::vector<id>& contexts = CurrentContexts();
    return contexts.empty() ? nullptr : static_cast<NSGraphicsContext*>(contexts.back());
}

void NSGraphicsContext::setCurrentContext(NSGraphicsContext* context)
{
    std::vector<id>& contexts = CurrentContexts();
    // Retained before the old entry is released, since both may be the same object.
    objc_retain(context);
    // With nothing pushed, the context becomes the bottom entry and stays until it is replaced or
    // popped. Null is stored like any other value, and currentContext then returns null.
    if (contexts.empty())
    {
        contexts.push_back(context);
        return;
    }
    objc_release(contexts.back());
    // With A and B on the stack, setting C leaves A and C, so the next pop makes A current again.
    contexts.back() = context;
}

NSGraphicsContext* NSGraphicsContext::graphicsContextWithGraphicsPort_flipped(void* port,
                                                                              BOOL flipped)
{
    NSGraphicsContext* context =
        OrvexCocoa::MakeGraphicsContext(static_cast<CGContextRef>(port), flipped != NO);
    // MakeGraphicsContext hands over an owned object; this balances it for callers who do not own
    // the result.
    context->autorelease();
    return context;
}

void NSGraphicsContext::saveGraphicsState_()
{
    NSGraphicsContext* context = currentContext();
    if (context != nullptr)
    {
        context->saveGraphicsState();
    }
}

void NSGraphicsContext::restoreGraphicsState_()
{
    NSGraphicsContext* context = currentContext();
    if (context != nullptr)
    {
        context->restoreGraphicsState();
    }
}

namespace OrvexCocoa
{

NSGraphicsContext* MakeGraphicsContext(CGContextRef context, bool flipped)
{
    NSGraphicsContext* made = NSGraphicsContext::alloc()->init();
    // The port is retained for as long as the wrapper lives, so the caller may release its own
    // reference.
    State(made).port = context != nullptr ? CGContextRetain(context) : nullptr;
    State(made).flipped = flipped;
    return made;
}

void PushCurrentContext(NSGraphicsContext* context)
{
    // The stack owns a reference to each entry, which PopCurrentContext gives back; every push
    // needs one pop.
    CurrentContexts().push_back(objc_retain(context));
}

void PopCurrentContext()
{
    std::vector<id>& contexts = CurrentContexts();
    if (!contexts.empty())
    {
        objc_release(contexts.back());
        contexts.pop_back();
    }
}

void BuildNSGraphicsContextClass()
{
    CClassBuilder builder("NSGraphicsContext", NSObject::classObject());
    stateIvar = builder.StateVariable("_orvexGraphicsContextState");
    builder.Method("dealloc", &Dealloc)
        .Method("graphicsPort", &GraphicsPort)
        .Method("isFlipped", &IsFlipped)
        .Method("saveGraphicsState", &SaveGraphicsState)
        .Method("restoreGraphicsState", &RestoreGraphicsState)
        .Register();
}

} // namespace OrvexCocoa
