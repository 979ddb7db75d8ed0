// Tool tips shown as the platform shows them: when the pointer rests in a tool-tip rectangle of a
// view (addToolTipRect:owner:userData:) for the platform's delay, the rectangle's owner is asked
// for the text at that moment and a small borderless window shows it just below the pointer, as a
// box or, for NSToolTipStyleBalloon, as a balloon whose tail points at the pointer. While it shows
// the owner is asked again now and then, so a text that changes (a parameter's value) is followed.
// It goes away when the pointer leaves the rectangle or the window, on a press, a key or the
// wheel, and after the platform's show time; a rectangle pressed in shows nothing more until the
// pointer has left it. The same on both display back ends (the tip window is an ordinary window;
// on X11 it is override-redirect, shaped like the balloon).

#include "ToolTipTracking.h"
#include "../CocoaInternal.h"
#include "AppKitInternal.h"
#include "ControlsInternal.h"
#include "MenusInternal.h"
#include "X11Display.h"
#include "core/Core/Utf8.h"

#include <AppKit/NSFont.h>
#include <AppKit/NSMenu.h>
#include <AppKit/OrvexDisplay.h>
#include <CoreFoundation/CFDate.h>
#include <CoreFoundation/CFRunLoop.h>
#include <Foundation/NSString.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{

// The platform's timing: how long the pointer rests before a tip shows, how long a tip shows,
// and how often a shown tip's text is asked again.
const CFTimeInterval kInitialDelay = 1.0;
const CFTimeInterval kShowTime = 10.0;
const CFTimeInterval kFollowPeriod = 0.1;
// Above the open menus' level: tips are override-redirect on X11 too.
const NSInteger kToolTipWindowLevel = NSPopUpMenuWindowLevel + 1;
const CGFloat kFontSize = 11;
const CGFloat kPlainPadding = 4;
const CGFloat kPlainHeight = 18;
const CGFloat kPlainBelowPointer = 20; // the tip's top edge below the pointer
const CGFloat kBalloonPadding = 8;
const CGFloat kBalloonBodyHeight = 22;
const CGFloat kBalloonRadius = 6;
const CGFloat kTailHeight = 8;
const CGFloat kTailLeft = 10; // the tail's tip, from the balloon's left edge
const CGFloat kTailWidth = 10;
const CGFloat kBalloonBelowPointer = 4; // the tail's tip below the pointer
const size_t kMaxTextBytes = 1024;

struct Tracker
{
    NSInteger windowNumber = 0; // the window the pointer is in; 0 when none
    NSPoint point = {0, 0};     // the pointer in its base coordinates
    NSInteger tag = 0;          // the rectangle under the pointer; 0 when none
    NSInteger pressedTag = 0;   // a rectangle pressed in: no tip until the pointer leaves it
    CFRunLoopTimerRef delayTimer = nullptr;
    CFRunLoopTimerRef followTimer = nullptr;
    CFAbsoluteTime shownAt = 0;
    bool shown = false;
    std::string text;
    NSInteger style = NSToolTipStylePlain;
    NSWindow* window = nullptr; // the tip window, made on first use, kept
    NSView* view = nullptr;     // its content view
};

Tracker tracker; // main thread only

Class viewClass = nullptr;

NSFont* ToolTipFont()
{
    return NSFont::systemFontOfSize(kFontSize);
}

// The tool-tip rectangle under a point of a view's tree (the point in the view's superview's
// coordinates, or the window's for a content view): the front-most view's that has one there,
// a subview before its superview. Every view counts, not only those that take the mouse: a text
// that lets clicks through to what lies below still shows its tooltip. The view is not retained.
bool FindToolTipIn(NSView* view, NSPoint windowPoint, NSView** found, NSPoint* inView,
                   NSInteger* tag, NSInteger* style)
{
    if (view->isHidden())
    {
        return false;
    }
    const NSPoint local = OrvexCocoa::WindowPointToView(view, windowPoint);
    if (!NSPointInRect(local, view->bounds()))
    {
        return false;
    }
    NSArray* subviews = view->subviews();
    for (NSUInteger i = subviews != nullptr ? subviews->count() : 0; i > 0; --i)
    {
        NSView* subview = static_cast<NSView*>(subviews->objectAtIndex(i - 1));
        if (FindToolTipIn(subview, windowPoint, found, inView, tag, style))
        {
            return true;
        }
    }
    if (!OrvexCocoa::ViewToolTipAt(view, local, tag, style))
    {
        return false;
    }
    *found = view;
    *inView = local;
    return true;
}

bool FindToolTip(NSWindow* window, NSPoint point, NSView** view, NSPoint* inView, NSInteger* tag,
                 NSInteger* style)
{
    NSView* content = window != nullptr ? window->contentView() : nullptr;
    return content != nullptr && FindToolTipIn(content, point, view, inView, tag, style);
}

void StopTimer(CFRunLoopTimerRef& timer)
{
    if (timer != nullptr)
    {
        CFRunLoopTimerInvalidate(timer);
        CFRelease(timer);
        timer = nullptr;
    }
}

void Hide()
{
    StopTimer(tracker.delayTimer);
    StopTimer(tracker.followTimer);
    if (tracker.shown)
    {
        tracker.shown = false;
        tracker.window->orderOut(nil);
    }
}

// The body of a balloon (below its tail), in the tip view's y-up coordinates.
NSRect BalloonBody(NSSize size)
{
    return NSMakeRect(0, 0, size.width, size.height - kTailHeight);
}

// The balloon's rows as rectangles of the window's top-left coordinates, for the window's shape:
// the tail narrowing upwards, then the body with its rounded corners.
std::vector<NSRect> BalloonRows(NSSize size)
{
    std::vector<NSRect> rows;
    const int width = static_cast<int>(size.width);
    const int height = static_cast<int>(size.height);
    const int tail = static_cast<int>(kTailHeight);
    for (int y = 0; y < tail; ++y)
    {
        const CGFloat half = kTailWidth / 2 * (y + 1) / kTailHeight;
        const CGFloat left = std::floor(kTailLeft - half);
        rows.push_back(NSMakeRect(left, y, std::ceil(kTailLeft + half) - left, 1));
    }
    const int body = height - tail;
    const CGFloat r = kBalloonRadius;
    for (int y = 0; y < body; ++y)
    {
        // How far the corner's arc lies inside the edge on this row.
        const CGFloat fromEdge = std::min<CGFloat>(y + 0.5, body - y - 0.5);
        CGFloat inset = 0;
        if (fromEdge < r)
        {
            const CGFloat dy = r - fromEdge;
            inset = std::floor(r - std::sqrt(std::max<CGFloat>(r * r - dy * dy, 0)));
        }
        rows.push_back(NSMakeRect(inset, tail + y, width - 2 * inset, 1));
    }
    return rows;
}

void AddBalloonPath(CGContextRef context, NSSize size)
{
    const NSRect body = OrvexCocoa::InsetRect(BalloonBody(size), 0.5, 0.5);
    const CGFloat left = NSMinX(body);
    const CGFloat right = NSMaxX(body);
    const CGFloat bottom = NSMinY(body);
    const CGFloat top = NSMaxY(body);
    const CGFloat r = kBalloonRadius;
    CGContextBeginPath(context);
    CGContextMoveToPoint(context, left + r, top);
    CGContextAddLineToPoint(context, kTailLeft - kTailWidth / 2, top);
    CGContextAddLineToPoint(context, kTailLeft, size.height - 0.5);
    CGContextAddLineToPoint(context, kTailLeft + kTailWidth / 2, top);
    CGContextAddArcToPoint(context, right, top, right, bottom, r);
    CGContextAddArcToPoint(context, right, bottom, left, bottom, r);
    CGContextAddArcToPoint(context, left, bottom, left, top, r);
    CGContextAddArcToPoint(context, left, top, right, top, r);
    CGContextClosePath(context);
}

void ToolTipViewDrawRect(id self, SEL, NSRect)
{
    using namespace OrvexCocoa;
    CGContextRef context = CurrentQuartzContext();
    if (context == nullptr)
    {
        return;
    }
    const NSRect bounds = static_cast<NSView*>(self)->bounds();
    const CRGB paper{1.0, 1.0, 0.88};
    const CRGB edge{0.45, 0.45, 0.45};
    const CRGB ink{0.05, 0.05, 0.05};
    if (tracker.style == NSToolTipStyleBalloon)
    {
        // What lies outside the balloon is cut away by the window's shape where the display
        // has one; elsewhere it shows the paper.
        FillRect(context, bounds, paper);
        AddBalloonPath(context, bounds.size);
        CGContextSetRGBFillColor(context, paper.red, paper.green, paper.blue, 1);
        CGContextSetRGBStrokeColor(context, edge.red, edge.green, edge.blue, 1);
        CGContextSetLineWidth(context, 1);
        CGContextDrawPath(context, kCGPathFillStroke);
        DrawLabel(context, tracker.text.c_str(), ToolTipFont(), BalloonBody(bounds.size), false,
                  kBalloonPadding, ink);
        return;
    }
    FillRect(context, bounds, paper);
    FrameRect(context, bounds, edge);
    DrawLabel(context, tracker.text.c_str(), ToolTipFont(), bounds, false, kPlainPadding, ink);
}

BOOL ToolTipViewIsOpaque(id, SEL)
{
    return YES;
}

void MakeWindow()
{
    if (viewClass == nullptr)
    {
        OrvexCocoa::CClassBuilder builder("OrvexToolTipView", NSView::classObject());
        builder.Method("drawRect:", &ToolTipViewDrawRect).Method("isOpaque", &ToolTipViewIsOpaque);
        viewClass = builder.Register();
    }
    const NSRect content = NSMakeRect(0, 0, 10, 10);
    tracker.window = NSWindow::alloc()->initWithContentRect_styleMask_backing_defer(
        content, NSBorderlessWindowMask, NSBackingStoreBuffered, NO);
    tracker.window->setLevel(kToolTipWindowLevel);
    tracker.window->setReleasedWhenClosed(NO);
    tracker.view = static_cast<NSView*>(class_createInstance(viewClass, 0))->initWithFrame(content);
    tracker.window->setContentView(tracker.view);
    tracker.view->release();
}

// The tip's frame for its text, below the pointer (screen coordinates, y up), kept on the
// screen: above the pointer where there is no room below.
NSRect TipFrame(NSPoint pointer)
{
    const bool balloon = tracker.style == NSToolTipStyleBalloon;
    const CGFloat textWidth =
        std::ceil(OrvexCocoa::MeasureLabel(tracker.text.c_str(), ToolTipFont()));
    NSSize size = balloon ? NSMakeSize(std::max(textWidth + 2 * kBalloonPadding,
                                                kTailLeft + kTailWidth + kBalloonRadius),
                                       kBalloonBodyHeight + kTailHeight)
                          : NSMakeSize(textWidth + 2 * kPlainPadding, kPlainHeight);
    const NSRect screen = OrvexCocoa::MainScreenFrame();
    size.width = std::min(size.width, screen.size.width);
    CGFloat left = std::round(pointer.x) - (balloon ? kTailLeft : 0);
    CGFloat top = std::round(pointer.y) - (balloon ? kBalloonBelowPointer : kPlainBelowPointer);
    if (top - size.height < screen.origin.y)
    {
        top = std::round(pointer.y) + size.height + kPlainPadding;
    }
    left = std::max(std::min(left, NSMaxX(screen) - size.width), screen.origin.x);
    return NSMakeRect(left, top - size.height, size.width, size.height);
}

void ApplyShape(NSSize size)
{
    if (!OrvexCocoa::X11DisplayActive())
    {
        return;
    }
    const std::vector<NSRect> rows =
        tracker.style == NSToolTipStyleBalloon
            ? BalloonRows(size)
            : std::vector<NSRect>{NSMakeRect(0, 0, size.width, size.height)};
    OrvexCocoa::X11SetWindowShape(tracker.window, rows.data(), rows.size());
}

void Show(NSWindow* host, const char* text, NSInteger style)
{
    if (tracker.window == nullptr)
    {
        MakeWindow();
    }
    tracker.text = text;
    tracker.style = style;
    const NSRect frame = TipFrame(host->convertBaseToScreen(tracker.point));
    tracker.window->setFrame_display(frame, NO);
    tracker.view->setFrame(NSMakeRect(0, 0, frame.size.width, frame.size.height));
    tracker.view->setNeedsDisplay(YES);
    if (!tracker.shown)
    {
        tracker.shown = true;
        tracker.shownAt = CFAbsoluteTimeGetCurrent();
        tracker.window->orderFront(nil);
    }
    tracker.window->displayIfNeeded();
    ApplyShape(frame.size);
}

// The text the owner gives for where the pointer is, when the pointer is still in the same
// rectangle of a visible window; false when there is none (or it is empty).
bool AskText(NSWindow** host, std::string* text, NSInteger* style)
{
    NSWindow* window = OrvexCocoa::WindowWithNumber(tracker.windowNumber);
    if (window == nullptr || !window->isVisible())
    {
        return false;
    }
    NSView* view = nullptr;
    NSPoint local = {0, 0};
    NSInteger tag = 0;
    if (!FindToolTip(window, tracker.point, &view, &local, &tag, style) || tag != tracker.tag)
    {
        return false;
    }
    NSString* answer = OrvexViewRequestToolTip(view, local);
    const char* utf8 = answer != nullptr ? answer->UTF8String() : nullptr;
    if (utf8 == nullptr || *utf8 == '\0')
    {
        return false;
    }
    *host = window;
    // A skin's text may be of any length: a tip shows at most a screen's width of its start.
    size_t length = std::strlen(utf8);
    if (length > kMaxTextBytes)
    {
        // not inside a character
        length = Orvex::Core::Utf8CharacterStart(std::string_view(utf8, length), kMaxTextBytes);
    }
    text->assign(utf8, length);
    return true;
}

void Follow(CFRunLoopTimerRef, void*)
{
    NSWindow* host = nullptr;
    std::string text;
    NSInteger style = NSToolTipStylePlain;
    if (CFAbsoluteTimeGetCurrent() - tracker.shownAt >= kShowTime || !AskText(&host, &text, &style))
    {
        Hide();
        return;
    }
    if (text != tracker.text || style != tracker.style)
    {
        Show(host, text.c_str(), style);
    }
}

CFRunLoopTimerRef AddTimer(CFTimeInterval delay, CFTimeInterval interval,
                           CFRunLoopTimerCallBack callout)
{
    CFRunLoopTimerRef timer = CFRunLoopTimerCreate(nullptr, CFAbsoluteTimeGetCurrent() + delay,
                                                   interval, 0, 0, callout, nullptr);
    CFRunLoopAddTimer(CFRunLoopGetMain(), timer, kCFRunLoopCommonModes);
    return timer;
}

void Rested(CFRunLoopTimerRef, void*)
{
    StopTimer(tracker.delayTimer);
    NSWindow* host = nullptr;
    std::string text;
    NSInteger style = NSToolTipStylePlain;
    if (OrvexCocoa::MenuTrackingActive() || !AskText(&host, &text, &style))
    {
        return;
    }
    Show(host, text.c_str(), style);
    tracker.followTimer = AddTimer(kFollowPeriod, kFollowPeriod, &Follow);
}

void Forget()
{
    Hide();
    tracker.windowNumber = 0;
    tracker.tag = 0;
    tracker.pressedTag = 0;
}

void PointerMoved(NSWindow* window, NSPoint point)
{
    NSView* view = nullptr;
    NSPoint local = {0, 0};
    NSInteger tag = 0;
    NSInteger style = NSToolTipStylePlain;
    if (window == tracker.window || !FindToolTip(window, point, &view, &local, &tag, &style))
    {
        Forget();
        return;
    }
    const bool same = tracker.windowNumber == window->windowNumber() && tag == tracker.tag;
    tracker.windowNumber = window->windowNumber();
    tracker.point = point;
    if (same && tracker.shown)
    {
        return; // a shown tip stays where it is while the pointer stays in its rectangle
    }
    Hide();
    tracker.tag = tag;
    if (tag != tracker.pressedTag)
    {
        tracker.pressedTag = 0;
        // The delay counts from the last move: the pointer has to rest.
        tracker.delayTimer = AddTimer(kInitialDelay, 0, &Rested);
    }
}

} // namespace

namespace OrvexCocoa
{

void NoteToolTipEvent(NSWindow* window, NSEvent* event)
{
    switch (event->type())
    {
    case NSMouseMoved:
        PointerMoved(window, event->locationInWindow());
        break;
    case NSLeftMouseDown:
    case NSRightMouseDown:
    case NSOtherMouseDown:
    case NSKeyDown:
    case NSScrollWheel:
        Hide();
        tracker.pressedTag = tracker.tag;
        break;
    case NSLeftMouseDragged:
    case NSRightMouseDragged:
    case NSOtherMouseDragged:
        Hide();
        break;
    default:
        break;
    }
}

void NoteToolTipPointerLeft(NSWindow* window)
{
    if (window != nullptr && window->windowNumber() == tracker.windowNumber)
    {
        Forget();
    }
}

NSWindow* ShownToolTipWindow()
{
    return tracker.shown ? tracker.window : nullptr;
}

} // namespace OrvexCocoa

NSWindow* OrvexDisplayGetToolTipWindow()
{
    return OrvexCocoa::ShownToolTipWindow();
}
