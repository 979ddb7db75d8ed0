#pragma once

// The chain of objects that receive events: a view's next responder is its superview (the
// content view's is its window); an event method that a responder does not override goes on to
// the next responder, and is dropped at the end of the chain.

#include <Foundation/Foundation.h>

struct NSEvent;

struct NSResponder : NSObject
{
    OBJC_CLASS_VIEW(NSResponder)

    NSResponder* nextResponder()
    {
        return static_cast<NSResponder*>(objc_msgSend<id()>(this, OBJC_SEL("nextResponder")));
    }
    void setNextResponder(NSResponder* responder)
    {
        objc_msgSend<void(id)>(this, OBJC_SEL("setNextResponder:"), responder);
    }
    BOOL acceptsFirstResponder()
    {
        return objc_msgSend<BOOL()>(this, OBJC_SEL("acceptsFirstResponder"));
    }
    BOOL becomeFirstResponder()
    {
        return objc_msgSend<BOOL()>(this, OBJC_SEL("becomeFirstResponder"));
    }
    BOOL resignFirstResponder()
    {
        return objc_msgSend<BOOL()>(this, OBJC_SEL("resignFirstResponder"));
    }

#define ORVEX_RESPONDER_EVENT(name)                                                                \
    void name(NSEvent* event)                                                                      \
    {                                                                                              \
        objc_msgSend<void(id)>(this, OBJC_SEL(#name ":"), reinterpret_cast<id>(event));            \
    }
    ORVEX_RESPONDER_EVENT(mouseDown)
    ORVEX_RESPONDER_EVENT(mouseDragged)
    ORVEX_RESPONDER_EVENT(mouseUp)
    ORVEX_RESPONDER_EVENT(rightMouseDown)
    ORVEX_RESPONDER_EVENT(rightMouseDragged)
    ORVEX_RESPONDER_EVENT(rightMouseUp)
    ORVEX_RESPONDER_EVENT(otherMouseDown)
    ORVEX_RESPONDER_EVENT(otherMouseDragged)
    ORVEX_RESPONDER_EVENT(otherMouseUp)
    ORVEX_RESPONDER_EVENT(mouseMoved)
    ORVEX_RESPONDER_EVENT(mouseEntered)
    ORVEX_RESPONDER_EVENT(mouseExited)
    ORVEX_RESPONDER_EVENT(keyDown)
    ORVEX_RESPONDER_EVENT(keyUp)
    ORVEX_RESPONDER_EVENT(flagsChanged)
    ORVEX_RESPONDER_EVENT(scrollWheel)
    ORVEX_RESPONDER_EVENT(cursorUpdate)
#undef ORVEX_RESPONDER_EVENT
};
