/*
 * Shows a movable part of one document view, which is held as an ordinary subview. ScrollToPoint
 * limits the wanted offset, keeps it in ClipState and moves the document's frame the opposite way;
 * DocumentVisibleRect later combines the kept offset with the current bounds. Changing the
 * document ends in ScrollToPoint too, so offset and frame stay in step.
 */
#include "../CocoaInternal.h"
#include "ControlsInternal.h"

#include <AppKit/NSClipView.h>

#include <algorithm>

namespace
{

struct ClipState
{
    NSPoint scroll = {0, 0};
};

Ivar stateIvar = nullptr;

ClipState& State(id self)
{
    return OrvexCocoa::StateOf<ClipState>(self, stateIvar);
}

void Dealloc(id self, SEL _cmd)
{
    OrvexCocoa::FreeState<ClipState>(self, stateIvar);
    OrvexCocoa::SendSuper<void()>(NSClipView::classObject(), self, _cmd);
}

// The document view is the clip view's subview (the first, when someone added more).
NSView* Document(id self)
{
    NSArray* subviews = static_cast<NSView*>(self)->subviews();
    return subviews != nullptr && subviews->count() > 0
               ? static_cast<NSView*>(subviews->objectAtIndex(0))
               : nullptr;
}

id DocumentView(id self, SEL)
{
    return Document(self);
}

void ScrollToPoint(id self, SEL, NSPoint point)
{
    NSView* document = Document(self);
    if (document == nullptr)
    {
        State(self).scroll = NSMakePoint(0, 0);
        return;
    }
    const NSSize visible = static_cast<NSView*>(self)->bounds().size;
    const NSSize size = document->frame().size;
    // The inner min stops at the far edge and the outer max at 0: with a document 500 wide and 200
    // visible, 400 becomes 300 and -5 becomes 0. A document smaller than the clip view gives a
    // negative limit, which also ends as 0.
    point.x = std::max<CGFloat>(0, std::min<CGFloat>(point.x, size.width - visible.width));
    point.y = std::max<CGFloat>(0, std::min<CGFloat>(point.y, size.height - visible.height));
    State(self).scroll = point;
    document->setFrameOrigin(NSMakePoint(-point.x, -point.y));
    static_cast<NSView*>(self)->setNeedsDisplay(YES);
}

void SetDocumentView(id self, SEL, id view)
{
    NSView* old = Document(self);
    // Setting the same document again keeps its scroll position.
    if (old == view)
    {
        return;
    }
    if (old != nullptr)
    {
        old->removeFromSuperview();
    }
    // The old document is already out, so nil or an object that is not a view just removes it.
    if (objc_as<NSView>(view) != nullptr)
    {
        static_cast<NSView*>(self)->addSubview(static_cast<NSView*>(view));
    }
    ScrollToPoint(self, nullptr, NSMakePoint(0, 0));
}

NSRect DocumentVisibleRect(id self, SEL)
{
    const NSPoint scroll = State(self).scroll;
    const NSSize size = static_cast<NSView*>(self)->bounds().size;
    return NSMakeRect(scroll.x, scroll.y, size.width, size.height);
}

} // namespace

namespace OrvexCocoa
{

void BuildNSClipViewClass()
{
    CClassBuilder builder("NSClipView", NSView::classObject());
    stateIvar = builder.StateVariable("_orvexClipState");
    builder.Method("dealloc", &Dealloc)
        .Method("documentView", &DocumentView)
        .Method("setDocumentView:", &SetDocumentView)
        .Method("scrollToPoint:", &ScrollToPoint)
        .Method("documentVisibleRect", &DocumentVisibleRect)
        .Register();
}

} // namespace OrvexCocoa
