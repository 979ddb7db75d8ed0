/*
 * Keeps two facts for a cell, the view that shows it and whether it scrolls, in a CellState
 * reached through one instance variable, and passes clicks on to that view. BuildNSCellClass
 * stores that variable while it registers the methods, so it has to run before State is used.
 */
#include "../CocoaInternal.h"
#include "ControlsInternal.h"

#include <AppKit/NSCell.h>

namespace
{

struct CellState
{
    id controlView = nil; // not retained
    bool scrollable = false;
};

Ivar stateIvar = nullptr;

CellState& State(id self)
{
    return OrvexCocoa::StateOf<CellState>(self, stateIvar);
}

void Dealloc(id self, SEL _cmd)
{
    // The state goes before the super call, because NSObject's dealloc ends the life of the object
    // that holds it.
    OrvexCocoa::FreeState<CellState>(self, stateIvar);
    OrvexCocoa::SendSuper<void()>(NSCell::classObject(), self, _cmd);
}

id ControlView(id self, SEL)
{
    return State(self).controlView;
}

void SetControlView(id self, SEL, id view)
{
    State(self).controlView = view;
}

BOOL IsScrollable(id self, SEL)
{
    return State(self).scrollable ? YES : NO;
}

void SetScrollable(id self, SEL, BOOL scrollable)
{
    State(self).scrollable = scrollable != NO;
}

void PerformClick(id self, SEL _cmd, id sender)
{
    id view = State(self).controlView;
    // The selector is the cell's own performClick:, so the view gets the same message; without a
    // view that responds, the click does nothing.
    if (view != nil && objc_msgSend<BOOL(SEL)>(view, OBJC_SEL("respondsToSelector:"), _cmd))
    {
        objc_msgSend<void(id)>(view, _cmd, sender);
    }
}

} // namespace

namespace OrvexCocoa
{

void BuildNSCellClass()
{
    CClassBuilder builder("NSCell", NSObject::classObject());
    stateIvar = builder.StateVariable("_orvexCellState");
    builder.Method("dealloc", &Dealloc)
        .Method("controlView", &ControlView)
        .Method("setControlView:", &SetControlView)
        .Method("isScrollable", &IsScrollable)
        .Method("setScrollable:", &SetScrollable)
        .Method("performClick:", &PerformClick)
        .Register();
}

} // namespace OrvexCocoa
