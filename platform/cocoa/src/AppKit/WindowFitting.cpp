// How a window fits the screen's work area: its size and place there, and, for a window whose
// content is larger than the area, the part it shows. That part scrolls by bars at its right
// and bottom edges, by the wheel and as the keys move; a window with a default button keeps the
// row of buttons it is in at its bottom edge, in view and outside the part that scrolls.

#include "../CocoaInternal.h"
#include "AppKitInternal.h"
#include "ControlsInternal.h"
#include "WindowInternal.h"
#include "X11Display.h"

#include <AppKit/NSCell.h>
#include <AppKit/NSMenu.h>
#include <AppKit/NSWindow.h>

#include <algorithm>
#include <cmath>

namespace OrvexCocoa
{

namespace
{

WindowFit& Fit(id self)
{
    return StateOfWindow(self).fit;
}

NSRect ContentRect(id self)
{
    const WindowState& state = StateOfWindow(self);
    return ContentRectForFrame(state.frame, state.style);
}

// The bars of a window that shows part of its content, at the right and bottom edges of the
// part that scrolls.
const CGFloat kBarWidth = 10;
// Room kept between the button row and what lies above it, where the content leaves it.
const CGFloat kRowMargin = 6;

// The height of the content's bottom strip that stays in view (0 while none does).
CGFloat RowHeight(id self)
{
    return Fit(self).pinned.empty() ? 0 : Fit(self).rowHeight;
}

// Which bars a window shows for its content in the size shown: one for each way the content
// does not fit, counting what the other bar covers.
void NeededBars(NSSize document, NSSize shown, bool* across, bool* down)
{
    *across = document.width > shown.width + 0.5f;
    *down = document.height > shown.height + 0.5f;
    *across = *across || (*down && document.width + kBarWidth > shown.width + 0.5f);
    *down = *down || (*across && document.height + kBarWidth > shown.height + 0.5f);
    *across = *across || (*down && document.width + kBarWidth > shown.width + 0.5f);
}

// How far the content can scroll each way: what does not show, and what the bars cover. The
// button row is in both the content and the window, so it changes neither.
NSSize ScrollRange(id self)
{
    const NSSize document = Fit(self).document;
    const NSSize shown = ContentRect(self).size;
    bool across = false;
    bool down = false;
    NeededBars(document, shown, &across, &down);
    return NSMakeSize(across ? document.width + (down ? kBarWidth : 0) - shown.width : 0,
                      down ? document.height + (across ? kBarWidth : 0) - shown.height : 0);
}

bool ShowsPart(id self)
{
    const NSSize range = ScrollRange(self);
    return range.width > 0 || range.height > 0;
}

// A subview's frame from the content view's bottom-left corner (y up), flipped or not.
NSRect FromBottom(NSView* content, NSRect frame)
{
    if (content->isFlipped())
    {
        frame.origin.y = content->bounds().size.height - NSMaxY(frame);
    }
    return frame;
}

// The row of the default button: the content view's subviews beside the one that holds it and
// those below them, when the rest of the content lies wholly above them. The row's strip takes
// a little room above it where the content leaves some.
void FindButtonRow(id self)
{
    WindowState& state = StateOfWindow(self);
    WindowFit& fit = state.fit;
    NSView* content = objc_as<NSView>(state.contentView);
    NSCell* cell = objc_as<NSCell>(state.defaultButtonCell);
    NSView* holder = cell != nullptr ? cell->controlView() : nullptr;
    while (holder != nullptr && holder->superview() != content)
    {
        holder = holder->superview();
    }
    NSArray* subviews = content != nullptr ? content->subviews() : nullptr;
    if (holder == nullptr || subviews == nullptr)
    {
        return;
    }
    const NSRect button = FromBottom(content, holder->frame());
    CGFloat top = NSMaxY(button);
    for (NSUInteger i = 0; i < subviews->count(); ++i)
    {
        const NSRect frame =
            FromBottom(content, static_cast<NSView*>(subviews->objectAtIndex(i))->frame());
        if (frame.origin.y < NSMaxY(button) && NSMaxY(frame) > button.origin.y)
        {
            top = std::max(top, NSMaxY(frame));
        }
    }
    CGFloat above = fit.document.height;
    std::vector<PinnedView> row;
    for (NSUInteger i = 0; i < subviews->count(); ++i)
    {
        NSView* view = static_cast<NSView*>(subviews->objectAtIndex(i));
        const NSRect frame = FromBottom(content, view->frame());
        if (NSMaxY(frame) <= top)
        {
            row.push_back({objc_retain(view), view->frame(), view->frame()});
        }
        else if (frame.origin.y < top)
        {
            // A view reaches into the row: it is no row of its own.
            for (const PinnedView& pinned : row)
            {
                objc_release(pinned.view);
            }
            return;
        }
        else
        {
            above = std::min(above, frame.origin.y);
        }
    }
    const CGFloat height = std::min(top + kRowMargin, above);
    if (height > fit.document.height / 2)
    {
        for (const PinnedView& pinned : row)
        {
            objc_release(pinned.view);
        }
        return;
    }
    fit.pinned = std::move(row);
    fit.rowHeight = height;
    fit.rowDocument = fit.document;
}

// Each view of the row where it shows: at the window's bottom edge, and across where it lies
// in the content when the content fits across; else the views of the content's right half keep
// their distance from the right edge, the others from the left.
void PlaceButtonRow(id self, NSPoint contentOrigin)
{
    WindowState& state = StateOfWindow(self);
    NSView* content = static_cast<NSView*>(state.contentView);
    for (const PinnedView& pinned : state.fit.pinned)
    {
        if (static_cast<NSView*>(pinned.view)->superview() != content)
        {
            UnpinButtonRow(self); // its owner took a view away: found again as it draws
            return;
        }
    }
    const CGFloat width = ContentRect(self).size.width;
    const CGFloat documentWidth = state.fit.document.width;
    for (PinnedView& pinned : state.fit.pinned)
    {
        NSView* view = static_cast<NSView*>(pinned.view);
        if (!NSEqualRects(view->frame(), pinned.shownAt))
        {
            pinned.inContent = view->frame(); // laid out again by its owner since
        }
        NSRect shown = FromBottom(content, pinned.inContent);
        if (width < documentWidth && shown.origin.x + shown.size.width / 2 > documentWidth / 2)
        {
            shown.origin.x += width - documentWidth;
        }
        shown.origin.x -= contentOrigin.x;
        shown.origin.y -= contentOrigin.y;
        shown = FromBottom(content, shown); // flipping back is flipping again
        if (!NSEqualRects(view->frame(), shown))
        {
            view->setFrameOrigin(shown.origin);
            view->setNeedsDisplay(YES);
        }
        pinned.shownAt = shown;
    }
}

// The content scrolled as far as it goes towards the point; it draws again where it moved.
void ScrollTo(id self, NSPoint scrolled)
{
    Fit(self).scrolled = scrolled;
    PlaceContentView(self);
}

// The bars' tracks (base coordinates): the vertical one at the right edge, the horizontal one
// at the bottom of the part that scrolls; an empty rectangle for a bar the window does not need.
NSRect BarTrack(id self, int bar)
{
    const NSSize range = ScrollRange(self);
    const NSSize shown = ContentRect(self).size;
    const CGFloat row = RowHeight(self);
    if (bar == 1 && range.height > 0)
    {
        const CGFloat bottom = row + (range.width > 0 ? kBarWidth : 0);
        return NSMakeRect(shown.width - kBarWidth, bottom, kBarWidth, shown.height - bottom);
    }
    if (bar == 2 && range.width > 0)
    {
        const CGFloat right = range.height > 0 ? kBarWidth : 0;
        return NSMakeRect(0, row, shown.width - right, kBarWidth);
    }
    return NSZeroRect;
}

// The thumb inside a bar's track: as long as the part shown is of the whole.
NSRect BarThumb(id self, int bar)
{
    const WindowFit& fit = Fit(self);
    const NSRect track = BarTrack(self, bar);
    const NSSize range = ScrollRange(self);
    if (NSIsEmptyRect(track))
    {
        return track;
    }
    if (bar == 1)
    {
        const CGFloat whole = track.size.height + range.height;
        const CGFloat length = std::max<CGFloat>(20, track.size.height * track.size.height / whole);
        const CGFloat top = (track.size.height - length) * fit.scrolled.y / range.height;
        return NSMakeRect(track.origin.x + 2, NSMaxY(track) - top - length, kBarWidth - 4, length);
    }
    const CGFloat whole = track.size.width + range.width;
    const CGFloat length = std::max<CGFloat>(20, track.size.width * track.size.width / whole);
    const CGFloat left = (track.size.width - length) * fit.scrolled.x / range.width;
    return NSMakeRect(track.origin.x + left, track.origin.y + 2, length, kBarWidth - 4);
}

// What the content drew into the row's strip as it scrolled is painted over: the content's own
// face, a line where the part that scrolls ends, and the row's views.
void DrawButtonRow(id self, CGContextRef context)
{
    const WindowState& state = StateOfWindow(self);
    NSView* content = static_cast<NSView*>(state.contentView);
    const CGFloat width = ContentRect(self).size.width;
    const NSRect strip = NSMakeRect(0, 0, width, RowHeight(self));
    const NSPoint a = content->convertPoint_fromView(strip.origin, nullptr);
    const NSPoint b =
        content->convertPoint_fromView(NSMakePoint(NSMaxX(strip), NSMaxY(strip)), nullptr);
    DrawViewAlone(content, context,
                  NSMakeRect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                             std::abs(b.y - a.y)));
    FillRect(context, NSMakeRect(0, NSMaxY(strip) - 1, width, 1), CRGB{0.62, 0.62, 0.62});
    for (const PinnedView& pinned : state.fit.pinned)
    {
        DisplayViewTree(static_cast<NSView*>(pinned.view), context, true);
    }
    NoteWindowDrawn(static_cast<NSWindow*>(self), strip);
}

} // namespace

void UnpinButtonRow(id self)
{
    WindowFit& fit = Fit(self);
    std::vector<PinnedView> pinned;
    pinned.swap(fit.pinned);
    fit.rowHeight = 0;
    for (const PinnedView& each : pinned)
    {
        NSView* view = static_cast<NSView*>(each.view);
        if (view->superview() == StateOfWindow(self).contentView &&
            NSEqualRects(view->frame(), each.shownAt))
        {
            view->setFrameOrigin(each.inContent.origin);
        }
        objc_release(each.view);
    }
}

NSSize ShownContentSize(id self, NSSize document)
{
    const WindowState& state = StateOfWindow(self);
    if ((state.style & NSTitledWindowMask) == 0 || state.level >= NSPopUpMenuWindowLevel ||
        !X11DisplayActive())
    {
        return document;
    }
    const NSSize area = X11ContentArea().size;
    if (document.width <= area.width && document.height <= area.height)
    {
        return document;
    }
    const NSSize room = {std::max<CGFloat>(area.width, 4 * kBarWidth),
                         std::max<CGFloat>(area.height, 4 * kBarWidth)};
    NSSize shown = {std::min(document.width, room.width), std::min(document.height, room.height)};
    bool across = false;
    bool down = false;
    NeededBars(document, shown, &across, &down);
    // A bar takes room of its own where the work area has it, not the content's.
    if (across)
    {
        shown.height = std::min(document.height + kBarWidth, room.height);
    }
    if (down)
    {
        shown.width = std::min(document.width + kBarWidth, room.width);
    }
    return shown;
}

void PlaceContentView(id self)
{
    WindowState& state = StateOfWindow(self);
    WindowFit& fit = state.fit;
    if (state.contentView == nil)
    {
        return;
    }
    // A content of another size has its row found again.
    if (!ShowsPart(self) || !NSEqualSizes(fit.document, fit.rowDocument))
    {
        UnpinButtonRow(self);
    }
    const NSSize range = ScrollRange(self);
    fit.scrolled.x = std::max<CGFloat>(0, std::min(fit.scrolled.x, range.width));
    fit.scrolled.y = std::max<CGFloat>(0, std::min(fit.scrolled.y, range.height));
    const NSSize shown = ContentRect(self).size;
    NSView* view = static_cast<NSView*>(state.contentView);
    const NSRect frame =
        NSMakeRect(-fit.scrolled.x, shown.height - fit.document.height + fit.scrolled.y,
                   fit.document.width, fit.document.height);
    if (!NSEqualRects(view->frame(), frame))
    {
        if (!NSEqualSizes(view->frame().size, frame.size))
        {
            view->setFrameSize(frame.size);
        }
        view->setFrameOrigin(frame.origin);
        view->setNeedsDisplay(YES);
    }
    PlaceButtonRow(self, frame.origin);
}

void PrepareToDraw(id self)
{
    // The row is looked for once the window has its buttons and its default one (they are
    // added after the window is made).
    if (!ShowsPart(self) || !Fit(self).pinned.empty() || StateOfWindow(self).contentView == nil)
    {
        return;
    }
    FindButtonRow(self);
    if (!Fit(self).pinned.empty())
    {
        PlaceContentView(self);
        // The row now covers the content's bottom: what has the keys comes out from under it.
        ScrollToShow(self, StateOfWindow(self).firstResponder);
    }
}

void DrawFittingParts(id self)
{
    if (!ShowsPart(self) || !StateOfWindow(self).drawn)
    {
        return;
    }
    CGContextRef context = WindowDrawingContext(static_cast<NSWindow*>(self));
    if (context == nullptr)
    {
        return;
    }
    if (RowHeight(self) > 0)
    {
        DrawButtonRow(self, context);
    }
    for (int bar = 1; bar <= 2; ++bar)
    {
        const NSRect track = BarTrack(self, bar);
        if (NSIsEmptyRect(track))
        {
            continue;
        }
        FillRect(context, track, CRGB{0.76, 0.76, 0.76});
        FillRect(context, BarThumb(self, bar), CRGB{0.35, 0.35, 0.35});
        NoteWindowDrawn(static_cast<NSWindow*>(self), track);
    }
    if (!NSIsEmptyRect(BarTrack(self, 1)) && !NSIsEmptyRect(BarTrack(self, 2)))
    {
        const NSSize shown = ContentRect(self).size;
        const NSRect corner =
            NSMakeRect(shown.width - kBarWidth, RowHeight(self), kBarWidth, kBarWidth);
        FillRect(context, corner, CRGB{0.76, 0.76, 0.76});
        NoteWindowDrawn(static_cast<NSWindow*>(self), corner);
    }
}

NSView* ViewAtPoint(id self, NSPoint point)
{
    NSView* content = objc_as<NSView>(StateOfWindow(self).contentView);
    if (content == nullptr)
    {
        return nullptr;
    }
    if (point.y >= RowHeight(self))
    {
        return content->hitTest(point);
    }
    // In the row's strip only the row's views: the content beneath has scrolled out of view.
    const NSPoint inContent = content->convertPoint_fromView(point, nullptr);
    const std::vector<PinnedView>& pinned = Fit(self).pinned;
    for (auto it = pinned.rbegin(); it != pinned.rend(); ++it)
    {
        if (NSView* hit = static_cast<NSView*>(it->view)->hitTest(inContent); hit != nullptr)
        {
            return hit;
        }
    }
    return content;
}

bool PressBar(id self, NSPoint point)
{
    WindowFit& fit = Fit(self);
    for (int bar = 1; bar <= 2; ++bar)
    {
        const NSRect track = BarTrack(self, bar);
        if (NSIsEmptyRect(track) || !NSPointInRect(point, track))
        {
            continue;
        }
        const NSRect thumb = BarThumb(self, bar);
        if (!NSPointInRect(point, NSMakeRect(thumb.origin.x - 2, thumb.origin.y - 2,
                                             thumb.size.width + 4, thumb.size.height + 4)))
        {
            // Off the thumb: the thumb's centre comes to the press.
            const NSSize range = ScrollRange(self);
            NSPoint to = fit.scrolled;
            if (bar == 1)
            {
                const CGFloat free = track.size.height - thumb.size.height;
                const CGFloat top = NSMaxY(track) - point.y - thumb.size.height / 2;
                to.y = free > 0 ? range.height * top / free : 0;
            }
            else
            {
                const CGFloat free = track.size.width - thumb.size.width;
                const CGFloat left = point.x - track.origin.x - thumb.size.width / 2;
                to.x = free > 0 ? range.width * left / free : 0;
            }
            ScrollTo(self, to);
        }
        fit.draggedBar = bar;
        fit.dragFrom = point;
        fit.scrolledAtDrag = fit.scrolled;
        return true;
    }
    return false;
}

bool DragBar(id self, NSPoint point)
{
    const WindowFit& fit = Fit(self);
    const int bar = fit.draggedBar;
    if (bar == 0)
    {
        return false;
    }
    const NSRect track = BarTrack(self, bar);
    const NSRect thumb = BarThumb(self, bar);
    const NSSize range = ScrollRange(self);
    NSPoint to = fit.scrolledAtDrag;
    if (bar == 1)
    {
        const CGFloat free = track.size.height - thumb.size.height;
        to.y += free > 0 ? (fit.dragFrom.y - point.y) * range.height / free : 0;
    }
    else
    {
        const CGFloat free = track.size.width - thumb.size.width;
        to.x += free > 0 ? (point.x - fit.dragFrom.x) * range.width / free : 0;
    }
    ScrollTo(self, to);
    return true;
}

bool ReleaseBar(id self, bool released)
{
    WindowFit& fit = Fit(self);
    if (fit.draggedBar == 0)
    {
        return false;
    }
    fit.draggedBar = released ? 0 : fit.draggedBar;
    return true;
}

bool WheelOverBars(id self, NSEvent* event)
{
    const NSPoint point = event->locationInWindow();
    const bool across = NSPointInRect(point, BarTrack(self, 2));
    if (!across && !NSPointInRect(point, BarTrack(self, 1)))
    {
        return false;
    }
    ScrollByWheel(self, event, across);
    return true;
}

// The wheel scrolls the part shown: down and up, or across (with Shift, over the bottom bar, or
// when only that way is hidden).
void ScrollByWheel(id self, NSEvent* event, bool across)
{
    if (event == nullptr || !ShowsPart(self))
    {
        return;
    }
    const CGFloat kLine = 24;
    const NSSize range = ScrollRange(self);
    NSPoint to = Fit(self).scrolled;
    CGFloat dx = event->deltaX();
    CGFloat dy = event->deltaY();
    if (across || range.height <= 0 || (event->modifierFlags() & NSShiftKeyMask) != 0)
    {
        dx += dy;
        dy = 0;
    }
    to.x -= dx * kLine;
    to.y -= dy * kLine;
    ScrollTo(self, to);
}

void ScrollToShow(id self, id responder)
{
    NSView* view = objc_as<NSView>(responder);
    const WindowState& state = StateOfWindow(self);
    if (view == nullptr || !ShowsPart(self) || view == state.contentView || state.fit.clicking)
    {
        return;
    }
    for (const PinnedView& pinned : state.fit.pinned)
    {
        for (NSView* level = view; level != nullptr; level = level->superview())
        {
            if (level == pinned.view)
            {
                return; // the row is always in view
            }
        }
    }
    const NSRect bounds = view->bounds();
    const NSPoint a = view->convertPoint_toView(bounds.origin, nullptr);
    const NSPoint b =
        view->convertPoint_toView(NSMakePoint(NSMaxX(bounds), NSMaxY(bounds)), nullptr);
    const NSRect rect = NSMakeRect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                                   std::abs(b.y - a.y));
    const NSSize range = ScrollRange(self);
    const NSSize shown = ContentRect(self).size;
    // The part shown, in base coordinates: left of the vertical bar, above the horizontal one
    // and the button row.
    const CGFloat right = shown.width - (range.height > 0 ? kBarWidth : 0);
    const CGFloat bottom = RowHeight(self) + (range.width > 0 ? kBarWidth : 0);
    // Along each axis: a view that fits is shown whole; a larger one is left as it is when part
    // of it shows already, else its start (left, top) comes in.
    const auto along = [](CGFloat start, CGFloat end, CGFloat low, CGFloat high)
    {
        if (end - start <= high - low)
        {
            return start < low ? start - low : end > high ? end - high : CGFloat(0);
        }
        return end <= low || start >= high ? start - low : CGFloat(0);
    };
    NSPoint to = state.fit.scrolled;
    to.x += along(rect.origin.x, NSMaxX(rect), 0, right);
    // Up is down the content: the top edge is the start.
    to.y += along(-NSMaxY(rect), -rect.origin.y, -shown.height, -bottom);
    ScrollTo(self, to);
}

void SetClicking(id self, bool clicking)
{
    Fit(self).clicking = clicking;
}

NSRect FitInWorkArea(NSWindow* window, NSRect frame)
{
    const NSUInteger style = window->styleMask();
    const NSRect area = X11ContentArea();
    NSRect content = ContentRectForFrame(frame, style);
    const CGFloat right = NSMaxX(area);
    const CGFloat top = NSMaxY(area);
    // y goes up: the bottom edge is the origin's. A window larger than the area keeps its
    // right and bottom edges in it, where a dialog has its buttons and the editor its menu.
    content.origin.x =
        std::min(right - content.size.width, std::max(content.origin.x, area.origin.x));
    content.origin.y =
        std::max(area.origin.y, std::min(content.origin.y, top - content.size.height));
    return FrameRectForContent(content, style);
}

void RefitInWorkArea(NSWindow* window)
{
    WindowState& state = StateOfWindow(window);
    const NSRect frame = state.frame;
    NSRect whole = FrameRectForContent(NSRect{frame.origin, state.fit.document}, state.style);
    whole.origin.y = NSMaxY(frame) - whole.size.height;
    window->setFrame_display(whole, NO);
    window->setFrameOrigin(FitInWorkArea(window, StateOfWindow(window).frame).origin);
}

} // namespace OrvexCocoa
