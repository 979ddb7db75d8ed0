/*
 * Builds the NSResponder class at run time: a link to the next responder, default answers about
 * first responder status, and one shared handler for the event messages. An event nobody overrides
 * travels link by link until a class handles it or the chain ends.
 */
#include "../CocoaInternal.h"
#include "AppKitInternal.h"

#include <AppKit/NSResponder.h>

namespace
{

Ivar nextIvar = nullptr;

id NextResponder(id self, SEL)
{
    return object_getIvar(self, nextIvar);
}

void SetNextResponder(id self, SEL, id responder)
{
    object_setIvar(self, nextIvar, responder);
}

// Every event message not handled goes on along the chain.
void PassOn(id self, SEL _cmd, id event)
{
    // Sent as a message, not read from nextIvar, so a subclass that overrides nextResponder steers
    // the chain. _cmd still holds the selector that arrived, which lets one function serve all
    // these events; with no next responder the event is dropped.
    id next = objc_msgSend<id()>(self, OBJC_SEL("nextResponder"));
    if (next != nil)
    {
        objc_msgSend<void(id)>(next, _cmd, event);
    }
}

BOOL No(id, SEL)
{
    return NO;
}

BOOL Yes(id, SEL)
{
    return YES;
}

} // namespace

namespace OrvexCocoa
{

void BuildNSResponderClass()
{
    CClassBuilder builder("NSResponder", NSObject::classObject());
    nextIvar = builder.StateVariable("_orvexNextResponder");
    builder.Method("nextResponder", &NextResponder)
        .Method("setNextResponder:", &SetNextResponder)
        .Method("acceptsFirstResponder", &No)
        .Method("becomeFirstResponder", &Yes)
        .Method("resignFirstResponder", &Yes);
    const char* events[] = {
        "mouseDown:",         "mouseDragged:", "mouseUp:",        "rightMouseDown:",
        "rightMouseDragged:", "rightMouseUp:", "otherMouseDown:", "otherMouseDragged:",
        "otherMouseUp:",      "mouseMoved:",   "mouseEntered:",   "mouseExited:",
        "keyDown:",           "keyUp:",        "flagsChanged:",   "scrollWheel:",
        "cursorUpdate:"};
    for (const char* event : events)
    {
        builder.Method(event, &PassOn);
    }
    builder.Register();
}

} // namespace OrvexCocoa
