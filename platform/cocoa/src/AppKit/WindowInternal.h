#pragma once

// What the two parts of a window share: the window itself (NSWindow.cpp: its frame, views,
// keys, children and drawing) and how it fits the screen's work area (WindowFitting.cpp: its
// size and place there, and the part of a larger content it shows, with its bars and the
// button row it keeps in view). Main thread.

#include <AppKit/NSEvent.h>
#include <AppKit/NSWindow.h>
#include <CoreGraphics/CGContext.h>

#include <cstdint>
#include <vector>

namespace OrvexCocoa
{

// The height of the title bar a titled window's frame has above its content.
const CGFloat kWindowTitleBarHeight = 22;

NSRect ContentRectForFrame(NSRect frame, NSUInteger style);
NSRect FrameRectForContent(NSRect content, NSUInteger style);

// A view of the button row that stays in view, where it lies in the content (its frame in the
// content view's coordinates) and where it was last put to show.
struct PinnedView
{
    id view = nil; // retained while it is kept in view
    NSRect inContent = NSZeroRect;
    NSRect shownAt = NSZeroRect;
};

// The fitting part's state. A window larger than the work area shows part of its content,
// which scrolls there: the content's whole size, and how far it is scrolled right and down.
// A window with a default button keeps the row of buttons it is in at its bottom edge,
// outside the part that scrolls.
struct WindowFit
{
    NSSize document = {0, 0};
    NSPoint scrolled = {0, 0};
    int draggedBar = 0;              // 1: the vertical bar, 2: the horizontal one, while dragged
    NSPoint dragFrom = {0, 0};       // where the drag of a bar began (base coordinates)
    NSPoint scrolledAtDrag = {0, 0}; // and how far the content was scrolled then
    bool clicking = false;           // a click gives a view the keys
    std::vector<PinnedView> pinned;  // the button row's views, while it is kept in view
    CGFloat rowHeight = 0;           // the height of the content's bottom strip that holds it
    NSSize rowDocument = {0, 0};     // the content's size when the row was found
};

// A window's state (NSWindow.cpp owns it, but for its fitting part).
struct WindowState
{
    NSRect frame = {{0, 0}, {0, 0}};
    NSUInteger style = 0;
    id contentView = nil; // retained
    id title = nil;       // retained
    bool visible = false;
    NSInteger level = NSNormalWindowLevel;
    CGFloat alpha = 1;
    bool releasedWhenClosed = true;
    bool releasePending = false; // closed and autoreleased once already
    id parent = nil;             // not retained
    std::vector<id> children;    // not retained
    id firstResponder = nil;     // not retained; nil: the window itself
    NSSelectionDirection keyViewDirection = NSDirectSelection; // while Tab moves the focus
    id mouseTarget = nil; // retained between a press and its release
    id cursorView = nil;  // the view the pointer last moved over; compared only
    NSInteger number = 0;
    id buttons[3] = {nil, nil, nil}; // retained: close, miniaturize, zoom
    id defaultButtonCell = nil;      // retained
    std::vector<uint32_t> backing;
    size_t backingWidth = 0;
    size_t backingHeight = 0;
    CGContextRef context = nullptr;
    bool drawn = false;            // since the X window was last brought in step
    NSRect drawnRect = NSZeroRect; // base coordinates
    WindowFit fit;
};

WindowState& StateOfWindow(id window);

// ---- Fitting (WindowFitting.cpp) ----

// The content size a window shows for the content size asked: all of it, unless the work area
// is smaller (a live screen only; menus and borderless windows place themselves).
NSSize ShownContentSize(id window, NSSize document);
// The content view at its whole size, moved by how far it is scrolled, and the button row
// where it shows.
void PlaceContentView(id window);
// The button row goes back where it lies in the content and is let go (the window shows all
// of it again, or its content view or the window goes).
void UnpinButtonRow(id window);
// Before the content draws: the button row is found and put in view, once the window has it.
void PrepareToDraw(id window);
// Drawn over the content after it drew: the button row and the bars.
void DrawFittingParts(id window);
// The view under a point of the window (base coordinates): the button row's own where it
// shows; null when none.
NSView* ViewAtPoint(id window, NSPoint point);
// A press on a bar moves its thumb there and drags it; true when the press was on a bar.
bool PressBar(id window, NSPoint point);
// While a bar is dragged, the drag to the point; false when none is.
bool DragBar(id window, NSPoint point);
// A release ends the drag of a bar; false when none was dragged.
bool ReleaseBar(id window, bool released);
// The wheel over the window: true when it scrolled the part shown (over a bar).
bool WheelOverBars(id window, NSEvent* event);
// What the views under the pointer leave of the wheel.
void ScrollByWheel(id window, NSEvent* event, bool across);
// The view that takes the keys comes into the part shown (not for a click: what was clicked
// shows already).
void ScrollToShow(id window, id responder);
void SetClicking(id window, bool clicking);

} // namespace OrvexCocoa
