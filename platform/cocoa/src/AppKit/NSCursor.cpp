/*
 * Provides the standard cursors as shared objects made on first use, and remembers which one is
 * current for the whole process. Each is little more than a name; Set records the cursor and tells
 * the X11 side when it differs from the last one. Reference counting is switched off for the
 * class, so the atomic pointer can hold a cursor without owning it.
 */
#include "../CocoaInternal.h"
#include "AppKitInternal.h"

#include "X11Display.h"

#include <AppKit/NSCursor.h>

#include <atomic>

namespace
{

Ivar nameIvar = nullptr;
std::atomic<id> current{nil};

// A shared cursor that is never deallocated: its name is a static text.
NSCursor* Shared(const char* name)
{
    NSCursor* cursor = NSCursor::alloc()->init();
    // The variable holds a plain character pointer dressed as an object, so it must never be sent
    // a message or released. CursorName casts it back.
    object_setIvar(cursor, nameIvar, reinterpret_cast<id>(const_cast<char*>(name)));
    return cursor;
}

const char* CursorName(id self, SEL)
{
    return reinterpret_cast<const char*>(object_getIvar(self, nameIvar));
}

void Set(id self, SEL)
{
    // The exchange stores the new cursor and yields the old one in one step, so setting the same
    // cursor twice in a row notifies X11 once.
    if (current.exchange(self) != self)
    {
        OrvexCocoa::X11CursorChanged(static_cast<NSCursor*>(self));
    }
}

// Shared cursors ignore reference counting, as the platform's do.
id Retain(id self, SEL)
{
    return self;
}

void Release(id, SEL) {}

} // namespace

// The static local is initialised once, even when several threads ask first.
#define ORVEX_STANDARD_CURSOR(method, name)                                                        \
    NSCursor* NSCursor::method()                                                                   \
    {                                                                                              \
        static NSCursor* cursor = Shared(name);                                                    \
        return cursor;                                                                             \
    }

ORVEX_STANDARD_CURSOR(arrowCursor, "arrow")
ORVEX_STANDARD_CURSOR(IBeamCursor, "IBeam")
ORVEX_STANDARD_CURSOR(pointingHandCursor, "pointingHand")
ORVEX_STANDARD_CURSOR(crosshairCursor, "crosshair")
ORVEX_STANDARD_CURSOR(openHandCursor, "openHand")
ORVEX_STANDARD_CURSOR(closedHandCursor, "closedHand")
ORVEX_STANDARD_CURSOR(resizeUpCursor, "resizeUp")
ORVEX_STANDARD_CURSOR(resizeLeftRightCursor, "resizeLeftRight")
ORVEX_STANDARD_CURSOR(resizeUpDownCursor, "resizeUpDown")
ORVEX_STANDARD_CURSOR(operationNotAllowedCursor, "operationNotAllowed")

NSCursor* NSCursor::currentCursor()
{
    // Before any Set the arrow is reported but not recorded, so a first Set of the arrow still
    // notifies X11.
    id cursor = current.load();
    return cursor != nil ? static_cast<NSCursor*>(cursor) : arrowCursor();
}

namespace OrvexCocoa
{

void BuildNSCursorClass()
{
    CClassBuilder builder("NSCursor", NSObject::classObject());
    nameIvar = builder.StateVariable("_orvexCursorName");
    builder.Method("orvexCursorName", &CursorName)
        .Method("set", &Set)
        .Method("retain", &Retain)
        .Method("release", &Release)
        .Register();
}

} // namespace OrvexCocoa
