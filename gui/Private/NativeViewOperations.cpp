/*
 * Carries out the framework's view operations on untyped handles. Each handle is first narrowed to
 * an NSView; positions and sizes are then converted between top-left integers and the superview's
 * own coordinates before the frame is read or set. A window's content view is a special case: its
 * position is fixed and a new size goes to the window. Views lead back to widgets through an
 * instance variable or, for adopted views, through lookups installed at run time. Those two
 * lookups are the only changing state kept here.
 */
#include "gui/Private/NativeViewOperations.h"

#include "gui/CWidgetRoot.h"
#include "gui/Private/CAutoreleaseScope.h"
#include "gui/Private/CocoaCoordinates.h"
#include "gui/Private/CocoaUtilities.h"
#include "gui/Private/NativeWindowOperations.h"

#include <AppKit/AppKit.h>

#include <atomic>
#include <climits>

namespace Orvex
{
namespace GUI
{
namespace Private
{

const char* const kWidgetOwnerVariable = "m_GUIWidgetBaseMember";

namespace
{

// Both stay null until SetWidgetAdapterLookup installs them. Readers copy the pointer into a local
// first, so the one they test is the one they call.
std::atomic<TWidgetLookup> findAdoptedLookup{nullptr};
std::atomic<TWidgetLookup> findOrMakeLookup{nullptr};

// A float size to whole pixels, (int)(size + 0.5); NaN and out-of-range sizes give 0.
int RoundSize(float value)
{
    const double rounded = static_cast<double>(value) + 0.5;
    // The limits are open because the cast drops the fraction: anything below INT_MAX + 1 still
    // fits. NaN fails both comparisons, and the negation sends it to 0. A size of 20.4 becomes
    // 20.9 and then 20; 20.5 becomes 21.
    if (!(rounded > static_cast<double>(INT_MIN) - 1.0 &&
          rounded < static_cast<double>(INT_MAX) + 1.0))
    {
        return 0;
    }
    return static_cast<int>(rounded);
}

Core::C2DSize SizeOf(NSRect frame)
{
    return Core::C2DSize(RoundSize(frame.size.width), RoundSize(frame.size.height));
}

// The base that y coordinates are flipped against, max(height - 1, 0): a height of 100 gives 99,
// and 0 stays 0 instead of going negative.
float HeightBase(float height)
{
    return height - 1 > 0 ? height - 1 : 0;
}

// A view in no window is never a content view.
bool IsContentView(NSView* view)
{
    NSWindow* window = view->window();
    return window != nullptr && window->contentView() == view;
}

} // namespace

IWidget* GetWidgetOfNativeView(id handle)
{
    NSView* view = AsNSView(handle);
    if (view == nullptr)
    {
        return nullptr;
    }
    // Stays null for a view whose class has no such variable, which leads on to the adopted views
    // below.
    void* owner = nullptr;
    object_getInstanceVariable(view, kWidgetOwnerVariable, &owner);
    if (owner != nullptr)
    {
        // The void pointer must be cast back to exactly the type SetNativeViewOwner stored. A cast
        // straight to IWidget could give a wrong address, since a base class part need not lie at
        // the start of the object.
        return static_cast<CWidgetRoot*>(owner);
    }
    const TWidgetLookup findAdopted = findAdoptedLookup.load();
    return findAdopted != nullptr ? findAdopted(view) : nullptr;
}

void SetNativeViewOwner(id handle, CWidgetRoot* widget)
{
    NSView* view = AsNSView(handle);
    if (view != nullptr)
    {
        object_setInstanceVariable(view, kWidgetOwnerVariable, widget);
    }
}

void SetWidgetAdapterLookup(TWidgetLookup findAdopted, TWidgetLookup findOrMake)
{
    findAdoptedLookup.store(findAdopted);
    findOrMakeLookup.store(findOrMake);
}

IWidget* FindOrMakeWidgetOfNativeView(id handle)
{
    NSView* view = AsNSView(handle);
    if (view == nullptr)
    {
        return nullptr;
    }
    const TWidgetLookup findOrMake = findOrMakeLookup.load();
    // With no adapter installed this only looks up, so a foreign view gives null.
    return findOrMake != nullptr ? findOrMake(view) : GetWidgetOfNativeView(view);
}

bool HasNativeViewFocus(id handle)
{
    NSView* view = AsNSView(handle);
    NSWindow* window = view != nullptr ? view->window() : nullptr;
    // Both conditions count: a view stays first responder of its window while another window is
    // key. The comparison is exact, so focus in a subview, or in the field editor of a text field,
    // does not count.
    return window != nullptr && window->firstResponder() == view && window->isKeyWindow() != NO;
}

NSWindow* GetNativeViewWindow(id handle)
{
    NSView* view = AsNSView(handle);
    return view != nullptr ? view->window() : nullptr;
}

NSView* GetNativeParentView(id handle)
{
    NSView* view = AsNSView(handle);
    // A content view does have a superview, the window's own frame view. Answering null keeps a
    // walk up the parents inside the framework's area.
    if (view == nullptr || IsContentView(view))
    {
        return nullptr;
    }
    return view->superview();
}

bool IsNativeViewOpaque(id handle)
{
    NSView* view = AsNSView(handle);
    return view != nullptr && view->isOpaque() != NO;
}

bool IsNativeViewShown(id handle)
{
    NSView* view = AsNSView(handle);
    // Looks at hidden flags only, so a view that is in no window can still count as shown.
    return view == nullptr || view->isHiddenOrHasHiddenAncestor() == NO;
}

void FocusNativeView(id handle)
{
    NSView* view = AsNSView(handle);
    NSWindow* window = view != nullptr ? view->window() : nullptr;
    if (window != nullptr)
    {
        // The result is not looked at: the window is made key even when the responder change is
        // refused.
        window->makeFirstResponder(view);
        window->makeKeyWindow();
    }
}

void UnfocusNativeView(id handle)
{
    if (HasNativeViewFocus(handle))
    {
        // HasNativeViewFocus has already checked the class and the window, so the plain cast
        // holds. A null responder makes the window itself first responder.
        static_cast<NSView*>(handle)->window()->makeFirstResponder(nullptr);
    }
}

void MoveNativeViewAbove(id handle, id siblingHandle)
{
    NSView* view = AsNSView(handle);
    NSView* superview = view != nullptr ? view->superview() : nullptr;
    if (superview == nullptr)
    {
        return;
    }
    NSView* sibling = AsNSView(siblingHandle);
    // The superview may hold the only reference, and removing the view drops it; the retain keeps
    // the view alive until it is added again.
    view->retain();
    view->removeFromSuperview();
    // With a null sibling the view goes above all its siblings, which is what
    // BringNativeViewToFront relies on.
    superview->addSubview_positioned_relativeTo(view, NSWindowAbove, sibling);
    view->release();
}

void BringNativeViewToFront(id handle)
{
    MoveNativeViewAbove(handle, nullptr);
}

void RemoveNativeView(id handle)
{
    NSView* view = AsNSView(handle);
    if (view != nullptr)
    {
        CAutoreleaseScope scope;
        view->removeFromSuperview();
    }
}

void EnableNativeView(id handle, bool enable)
{
    NSView* view = AsNSView(handle);
    if (view != nullptr && view->respondsToSelector(OBJC_SEL("setEnabled:")) != NO)
    {
        // setEnabled: is not declared for every NSView, hence the selector test above and the
        // typed message here.
        objc_msgSend<void(BOOL)>(view, OBJC_SEL("setEnabled:"), enable ? YES : NO);
    }
}

void ShowNativeView(id handle, bool show)
{
    NSView* view = AsNSView(handle);
    if (view != nullptr)
    {
        view->setHidden(show ? NO : YES);
    }
}

void MoveNativeViewBy(id handle, const Core::C2DPoint& offset)
{
    NSView* view = AsNSView(handle);
    if (view == nullptr || (offset.x == 0 && offset.y == 0))
    {
        return;
    }
    // The offset is y downwards: in a superview whose y grows upwards the origin goes down by dy;
    // a flipped superview already counts downwards.
    NSView* superview = view->superview();
    const bool flippedSuperview = superview != nullptr && superview->isFlipped() != NO;
    const NSPoint origin = view->frame().origin;
    const float dy = static_cast<float>(offset.y);
    // With an origin y of 40 and an offset of 5 downwards, a flipped superview gets 45 and any
    // other 35.
    view->setFrameOrigin(NSMakePoint(origin.x + static_cast<float>(offset.x),
                                     flippedSuperview ? origin.y + dy : origin.y - dy));
    view->setNeedsDisplay(YES);
}

void InvalidateNativeView(id handle)
{
    NSView* view = AsNSView(handle);
    if (view != nullptr)
    {
        view->setNeedsDisplay(YES);
    }
}

void InvalidateNativeViewRect(id handle, const Core::C2DRectangle& rect)
{
    NSView* view = AsNSView(handle);
    if (view != nullptr)
    {
        view->setNeedsDisplayInRect(RectToView(rect, view));
    }
}

bool HitTestNativeView(id handle, const Core::C2DPoint& point)
{
    NSView* view = AsNSView(handle);
    if (view == nullptr)
    {
        return false;
    }
    // hitTest: takes the point in the superview's coordinates (the window's base coordinates
    // for a view without superview), so the view's own point is converted there first.
    const NSPoint local = PointToView(point, view);
    const NSPoint inSuperview = view->convertPoint_toView(local, view->superview());
    // hitTest: answers the deepest view under the point, or nil, which it also does for a hidden
    // view.
    return view->hitTest(inSuperview) != nullptr;
}

Core::C2DSize GetNativeViewSize(id handle)
{
    NSView* view = AsNSView(handle);
    // This is the frame's size, in the superview's units, rounded to whole pixels; the bounds are
    // not consulted.
    return view != nullptr ? SizeOf(view->frame()) : Core::C2DSize(0, 0);
}

Core::C2DRectangle GetNativeViewClientRect(id handle)
{
    const Core::C2DSize size = GetNativeViewSize(handle);
    return Core::C2DRectangle(0, 0, size.width, size.height);
}

Core::C2DPoint GetNativeViewFramePosition(id handle)
{
    NSView* view = AsNSView(handle);
    if (view == nullptr || IsContentView(view))
    {
        return Core::C2DPoint(0, 0);
    }
    // The flip needs the superview's height. In an unflipped superview 100 high, a view 20 high at
    // y 10 has its top at 99 - 10 - 19 = 70.
    const Core::C2DRectangle frame = RectFromView(view->frame(), view->superview());
    return Core::C2DPoint(frame.x, frame.y);
}

void SetNativeViewPosition(id handle, const Core::C2DPoint& position)
{
    NSView* view = AsNSView(handle);
    if (view == nullptr || IsContentView(view))
    {
        return;
    }
    // The size comes back rounded, so a view with a fractional size has a whole one after being
    // moved.
    const Core::C2DSize size = GetNativeViewSize(view);
    const Core::C2DRectangle rect(position.x, position.y, size.width, size.height);
    // Reverses the conversion of GetNativeViewFramePosition: top 70 and height 20 in a superview
    // 100 high give y = 99 - 70 - 19 = 10 again.
    view->setFrame(RectToView(rect, view->superview()));
    view->setNeedsDisplay(YES);
}

void SetNativeViewSize(id handle, const Core::C2DSize& size)
{
    NSView* view = AsNSView(handle);
    if (view == nullptr)
    {
        return;
    }
    // Taken before anything is resized; the window's growth and the shift of the subviews are both
    // measured from this old frame.
    const NSRect frame = view->frame();
    const float oldBase = HeightBase(frame.size.height);
    const float newBase = HeightBase(static_cast<float>(size.height));
    if (IsContentView(view))
    {
        NSWindow* window = view->window();
        const Core::C2DSize windowSize = GetNativeWindowSize(window);
        // The window changes by as much as the content should, which leaves its title bar and
        // borders as they are. For a window of 400 by 322 with content of 400 by 300, asking for
        // 500 by 350 gives a window of 500 by 372.
        const Core::C2DSize newWindowSize(
            static_cast<int>(static_cast<float>(windowSize.width) +
                             (static_cast<float>(size.width) - frame.size.width)),
            static_cast<int>(static_cast<float>(windowSize.height) +
                             (static_cast<float>(size.height) - frame.size.height)));
        SetNativeWindowSize(window, newWindowSize);
    }
    else
    {
        const Core::C2DPoint position = GetNativeViewFramePosition(view);
        // The target keeps the top edge. In an unflipped superview 100 high, a view with its top
        // at 70 that grows from 20 to 30 gets y = 99 - 70 - 29 = 0 where it had 10.
        const NSRect target = RectToView(
            Core::C2DRectangle(position.x, position.y, size.width, size.height), view->superview());
        const SEL shouldNotMove = OBJC_SEL("skvExtShouldNotMoveWhileResize");
        // Only a view that answers this selector with NO gets the whole target frame. Without the
        // selector, or with YES, the frame origin stays, so in an unflipped superview the bottom
        // edge is kept and the top edge moves.
        if (view->respondsToSelector(shouldNotMove) == NO ||
            objc_msgSend<BOOL()>(view, shouldNotMove) != NO)
        {
            view->setFrameSize(target.size);
        }
        else
        {
            view->setFrame(target);
        }
    }
    CAutoreleaseScope scope;
    NSArray* subviews = view->subviews();
    const NSUInteger count = subviews != nullptr ? subviews->count() : 0;
    // A flipped view measures from the top already, so its subviews need no shift. A view with a
    // widget, adopted ones included, is skipped as well.
    if (view->isFlipped() == NO && GetWidgetOfNativeView(view) == nullptr && count > 0)
    {
        // Keeps the subviews at their distance from the top edge; framework views do this
        // themselves when their frame changes.
        const float dy = static_cast<float>(static_cast<int>(newBase - oldBase));
        for (NSUInteger index = 0; index < count; ++index)
        {
            NSView* subview = AsNSView(subviews->objectAtIndex(index));
            if (subview != nullptr)
            {
                const NSPoint origin = subview->frame().origin;
                subview->setFrameOrigin(NSMakePoint(origin.x, origin.y + dy));
                subview->setNeedsDisplay(YES);
            }
        }
    }
    view->setNeedsDisplay(YES);
}

void SetNativeViewParent(id handle, id superviewHandle)
{
    NSView* view = AsNSView(handle);
    NSView* newSuperview = AsNSView(superviewHandle);
    if (view == nullptr || newSuperview == nullptr || view->superview() == newSuperview)
    {
        return;
    }
    // Must be read while the view is still in its old superview, whose height and orientation the
    // conversion uses. SetNativeViewPosition then works out the origin afresh for the new
    // superview.
    const Core::C2DPoint position = GetNativeViewFramePosition(view);
    // Keeps the view alive between the two superviews, as removal may drop its last reference.
    view->retain();
    view->removeFromSuperview();
    newSuperview->addSubview(view);
    view->release();
    SetNativeViewPosition(view, position);
    view->setNeedsDisplay(YES);
    newSuperview->setNeedsDisplay(YES);
}

void ViewToScreenPoint(id handle, Core::C2DPoint& point)
{
    NSView* view = AsNSView(handle);
    if (view == nullptr)
    {
        return;
    }
    // Goes from top-left view coordinates to Cocoa's view coordinates, then to the window's base
    // coordinates, for which the null view stands. The rest turns that into a top-left point in
    // the window and then on the screen.
    const NSPoint base = view->convertPoint_toView(PointToView(point, view), nullptr);
    NSWindow* window = view->window();
    point = PointFromCocoa(base, window);
    WindowToScreenPoint(window, point);
}

Core::C2DPoint GetNativeViewScreenPosition(id handle)
{
    // A null handle leaves the point untouched, so the answer is then (0, 0).
    Core::C2DPoint point(0, 0);
    ViewToScreenPoint(handle, point);
    return point;
}

bool ScreenToViewPoint(id handle, Core::C2DPoint& point)
{
    NSView* view = AsNSView(handle);
    NSWindow* window = view != nullptr ? view->window() : nullptr;
    if (window == nullptr)
    {
        return false;
    }
    // The steps of ViewToScreenPoint in reverse order, worked on a copy; the caller's point is
    // written once, at the end.
    Core::C2DPoint inWindow = point;
    ScreenToWindowPoint(window, inWindow);
    const NSPoint local = view->convertPoint_fromView(PointToCocoa(inWindow, window), nullptr);
    point = PointFromView(local, view);
    return true;
}

} // namespace Private
} // namespace GUI
} // namespace Orvex
