#pragma once

// What the AppKit classes share among their source files.

#include <AppKit/NSEvent.h>
#include <AppKit/NSGraphicsContext.h>
#include <AppKit/NSView.h>
#include <AppKit/NSWindow.h>
#include <CoreFoundation/CFDate.h>
#include <CoreGraphics/CGContext.h>

#include <vector>

namespace OrvexCocoa
{

void BuildNSResponderClass();
void BuildNSViewClass();
void BuildNSWindowClasses();
void BuildNSEventClass();
void BuildNSGraphicsContextClass();
void BuildNSApplicationClass();
void BuildNSColorClass();
void BuildNSScreenClass();
void BuildNSAlertClass();
void BuildNSFontClass();
void BuildNSCursorClass();
void BuildNSMenuClasses();
void BuildNSPopUpButtonCellClass();
void BuildNSSavePanelClasses();
// Built by BuildNSViewClass.
void BuildNSTrackingAreaClass();

// Views (NSView.cpp). Sets the window of a view and of all its subviews, sending
// viewWillMoveToWindow: and viewDidMoveToWindow to each view whose window changes.
void MoveViewTreeToWindow(NSView* view, NSWindow* window);
// Sets the superview link only (the superview's list is kept by the caller).
void SetViewSuperview(NSView* view, NSView* superview);
// The point of the view's coordinates in its window's base coordinates, and back.
NSPoint ViewPointToWindow(NSView* view, NSPoint point);
NSPoint WindowPointToView(NSView* view, NSPoint point);
// Draws the marked parts of the tree into the context (the window's, y-up, base coordinates).
void DisplayViewTree(NSView* view, CGContextRef context, bool everything);
// Draws the view's own part of the rectangle (its coordinates) into the context, not its
// subviews.
void DrawViewAlone(NSView* view, CGContextRef context, NSRect rect);
// Whether a view of the tree that is not hidden is marked for display.
bool ViewTreeNeedsDisplay(NSView* view);

// The last-added tool-tip rectangle of the view containing the point (view coordinates): its
// tag and style; false when none does.
bool ViewToolTipAt(NSView* view, NSPoint point, NSInteger* tag, NSInteger* style);

// Tracking areas (NSTrackingArea.cpp): an area taken off its view starts again outside; the
// window's sendEvent: of a mouse-moved or dragged event updates its views' areas.
void NoteTrackingAreaRemoved(id area);
void DeliverTrackingEvents(NSWindow* window, NSEvent* event);
// The pointer left the window: every area it was in hears mouseExited: (the event's location is
// where it left).
void ExitTrackingAreas(NSWindow* window, NSEvent* event);

// Windows (NSWindow.cpp).
NSWindow* WindowWithNumber(NSInteger number);

// Fitting (WindowFitting.cpp). The frame moved so that the window's content lies in the work
// area, within the window manager's frame (X11ContentArea; platform coordinates). A window
// larger than the area keeps its right and bottom edges in it, where a dialog has its buttons
// and the editor its menu; the rest reaches past the left and top edges.
NSRect FitInWorkArea(NSWindow* window, NSRect frame);
// The window's whole content shown again in what the work area leaves (its frame, of the
// window manager, may have taken room since), moved into the area.
void RefitInWorkArea(NSWindow* window);
std::vector<NSWindow*> AllWindows();
NSWindow* CurrentKeyWindow();
// The key window (if any) stops being key; no window is key afterwards.
void ResignCurrentKeyWindow();

// The context over a window's backing store, made for its content size; null for an empty size.
CGContextRef WindowDrawingContext(NSWindow* window);
// The views drew a rectangle (base coordinates) of the window's backing store.
void NoteWindowDrawn(NSWindow* window, NSRect rect);
// What the window drew since the last call, as one rectangle; false when it drew nothing. The
// rectangle may be null (what was drawn is forgotten).
bool TakeWindowDrawnRect(NSWindow* window, NSRect* rect);
// The end of a pass of the main run loop, as the platform's event loop ends it: every visible
// window that needs display draws, and the X windows show it.
void DisplayWindowsNeedingDisplay();

// Graphics contexts (NSGraphicsContext.cpp): a new context (retained for the caller) and the
// current-context stack of the thread.
NSGraphicsContext* MakeGraphicsContext(CGContextRef context, bool flipped);
void PushCurrentContext(NSGraphicsContext* context);
void PopCurrentContext();

// Events (NSEvent.cpp): what NSEvent's class methods answer.
void NoteEventSent(NSEvent* event);
NSPoint CurrentMouseLocation();
NSUInteger CurrentModifierFlags();
// While it lives, the event is the one the thread is handling (a window's sendEvent:, nested
// runs inside it included): what opens in answer to it, a menu, is opened by it.
class CHandledEvent
{
public:
    explicit CHandledEvent(NSEvent* event);
    ~CHandledEvent();
    CHandledEvent(const CHandledEvent&) = delete;
    CHandledEvent& operator=(const CHandledEvent&) = delete;

private:
    NSEvent* previous;
};
// The innermost event the thread is handling, null between events.
NSEvent* EventBeingHandled();
// When the event was made (CFAbsoluteTimeGetCurrent's clock): for an event with no timestamp
// of its own, when it happened as near as is known.
CFAbsoluteTime EventMadeTime(NSEvent* event);

// Screens (NSScreen.cpp): the frame of screen 0.
NSRect MainScreenFrame();

} // namespace OrvexCocoa
