#pragma once

// The clip view of a scroll view: shows part of its document view (its only subview). The
// stand-in models the platform's scrolled bounds origin by moving the document view's frame by
// minus the scroll point; documentVisibleRect answers the visible part in document coordinates.

#include <AppKit/NSView.h>

struct NSClipView : NSView
{
    OBJC_CLASS_VIEW(NSClipView)

    NSView* documentView()
    {
        return static_cast<NSView*>(objc_msgSend<id()>(this, OBJC_SEL("documentView")));
    }
    // Retained as a subview; the previous document view is removed.
    void setDocumentView(NSView* view)
    {
        objc_msgSend<void(id)>(this, OBJC_SEL("setDocumentView:"), view);
    }
    // The document point shown at the clip view's origin, kept within the document.
    void scrollToPoint(NSPoint point)
    {
        objc_msgSend<void(NSPoint)>(this, OBJC_SEL("scrollToPoint:"), point);
    }
    NSRect documentVisibleRect()
    {
        return objc_msgSend<NSRect()>(this, OBJC_SEL("documentVisibleRect"));
    }
};
