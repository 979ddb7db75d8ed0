/*
 * Carries out window operations on untyped handles through AppKit, turning the toolkit's top-left,
 * y-down coordinates into Cocoa's bottom-left, y-up ones and back. Point conversions go through
 * PointToCocoa and PointFromCocoa, whose second argument names the space, a window or the main
 * screen; moving and resizing flip y by hand on the frame. The client rectangle stays in Cocoa
 * coordinates, so its y must not be mixed with the positions used elsewhere. The way back from a
 * native window to its toolkit object is a raw pointer, written by SetNativeWindowOwner and read
 * by GetWindowOfNativeWindow.
 */
#include "gui/Private/NativeWindowOperations.h"

#include "gui/CWindowRoot.h"
#include "gui/Private/CAutoreleaseScope.h"
#include "gui/Private/CocoaCoordinates.h"
#include "gui/Private/CocoaUtilities.h"

#include <AppKit/AppKit.h>
#include <CoreGraphics/CGWindowLevel.h>

#include <climits>

namespace Orvex
{
namespace GUI
{
namespace Private
{

const char* const kWindowOwnerVariable = "m_GUIWindowBaseMember";

namespace
{

// Adds one half and cuts the fraction: 99.5 gives 100, 99.4 gives 99. A value outside the int
// range, or not a number, gives 0.
int RoundSize(float value)
{
    const double rounded = static_cast<double>(value) + 0.5;
    // Written as a negated range test so that NaN, for which both comparisons are false, also
    // lands in the branch; converting it to int would be undefined.
    if (!(rounded > static_cast<double>(INT_MIN) - 1.0 &&
          rounded < static_cast<double>(INT_MAX) + 1.0))
    {
        return 0;
    }
    return static_cast<int>(rounded);
}

// Cuts towards zero, so 10.9 gives 10 and -10.9 gives -10; INT_MIN stands for a value that does
// not fit or is not a number.
int Truncate(float value)
{
    // As a float INT_MAX becomes 2147483648, hence the strict upper bound. The lower bound rounds
    // to INT_MIN itself, which the branch answers anyway.
    if (!(value > static_cast<float>(INT_MIN) - 1.0f && value < static_cast<float>(INT_MAX)))
    {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

// The distance from the bottom row to the top row: 100 gives 99, and 1 or less gives 0.
float HeightBase(float height)
{
    return height - 1 > 0 ? height - 1 : 0;
}

} // namespace

IWindow* GetWindowOfNativeWindow(id handle)
{
    NSWindow* window = AsNSWindow(handle);
    if (window == nullptr)
    {
        return nullptr;
    }
    void* owner = nullptr;
    object_getInstanceVariable(window, kWindowOwnerVariable, &owner);
    // The cast must name the type that was stored, CWindowRoot; the step to IWindow is then an
    // ordinary base conversion that adjusts the pointer if needed.
    return owner != nullptr ? static_cast<CWindowRoot*>(owner) : nullptr;
}

void SetNativeWindowOwner(id handle, CWindowRoot* object)
{
    NSWindow* window = AsNSWindow(handle);
    if (window != nullptr)
    {
        object_setInstanceVariable(window, kWindowOwnerVariable, object);
    }
}

bool IsNativeWindowKey(id handle)
{
    NSWindow* window = AsNSWindow(handle);
    return window != nullptr && window->isKeyWindow() != NO;
}

void ResignNativeWindowKey(id handle)
{
    // Without the key test a call for some other window would still deactivate the whole
    // application.
    if (!IsNativeWindowKey(handle) || NSApp == nullptr)
    {
        return;
    }
    // Deactivating the application leaves no window key; the window stays where it is.
    if (NSApp->respondsToSelector(OBJC_SEL("deactivate")) != NO)
    {
        objc_msgSend<void()>(NSApp, OBJC_SEL("deactivate"));
    }
}

NSWindow* GetNativeParentWindow(id handle)
{
    NSWindow* window = AsNSWindow(handle);
    return window != nullptr ? window->parentWindow() : nullptr;
}

bool IsNativeWindowVisible(id handle)
{
    NSWindow* window = AsNSWindow(handle);
    return window != nullptr && window->isVisible() != NO;
}

void SetNativeWindowTitle(id handle, const char* title)
{
    NSWindow* window = AsNSWindow(handle);
    if (window == nullptr)
    {
        return;
    }
    CAutoreleaseScope scope;
    NSString* text = CreateNSString(title != nullptr ? title : "");
    window->setTitle(text);
    // Balances the reference CreateNSString gave; the window keeps its own copy of the title.
    text->release();
}

void GetNativeWindowTitle(id handle, Core::CCharString& out)
{
    NSWindow* window = AsNSWindow(handle);
    if (window == nullptr)
    {
        return;
    }
    NSString* title = window->title();
    out.SetString(title != nullptr ? title->UTF8String() : "");
}

void SetNativeWindowAlpha(id handle, float alpha)
{
    NSWindow* window = AsNSWindow(handle);
    if (window != nullptr)
    {
        window->setAlphaValue(alpha);
    }
}

// Judged by the alpha value alone, not by the window's own opaque flag; 0.99 already answers
// false.
bool IsNativeWindowOpaque(id handle)
{
    NSWindow* window = AsNSWindow(handle);
    return window != nullptr && window->alphaValue() == 1.0f;
}

void MakeNativeWindowKey(id handle)
{
    NSWindow* window = AsNSWindow(handle);
    if (window != nullptr)
    {
        window->makeKeyWindow();
    }
}

void BringNativeWindowToFront(id handle)
{
    NSWindow* window = AsNSWindow(handle);
    if (window != nullptr)
    {
        window->makeKeyAndOrderFront(nullptr);
    }
}

// Ordering to the front here does not make the window key, unlike BringNativeWindowToFront; hiding
// takes it off the screen without closing it.
void ShowNativeWindow(id handle, bool show)
{
    NSWindow* window = AsNSWindow(handle);
    if (window == nullptr)
    {
        return;
    }
    if (show)
    {
        window->orderFront(nullptr);
    }
    else
    {
        window->orderOut(nullptr);
    }
}

void ShowNativeWindowTopmost(id handle)
{
    NSWindow* window = AsNSWindow(handle);
    if (window != nullptr)
    {
        // The level is set first so that the ordering below takes place within it.
        window->setLevel(CGWindowLevelForKey(static_cast<CGWindowLevelKey>(13)));
        window->makeKeyAndOrderFront(nullptr);
    }
}

void CloseNativeWindow(id handle)
{
    NSWindow* window = AsNSWindow(handle);
    if (window == nullptr)
    {
        return;
    }
    CAutoreleaseScope scope;
    NSWindow* parent = window->parentWindow();
    if (parent != nullptr)
    {
        // Detached before closing so that the parent does not go on listing a closed window as its
        // child.
        parent->removeChildWindow(window);
    }
    // Closing may release the window, so nothing may use it after this.
    window->close();
}

Core::C2DSize GetNativeWindowSize(id handle)
{
    NSWindow* window = AsNSWindow(handle);
    if (window == nullptr)
    {
        return Core::C2DSize(0, 0);
    }
    const NSRect frame = window->frame();
    return Core::C2DSize(RoundSize(frame.size.width), RoundSize(frame.size.height));
}

void SetNativeWindowSize(id handle, const Core::C2DSize& size)
{
    NSWindow* window = AsNSWindow(handle);
    if (window == nullptr)
    {
        return;
    }
    const NSRect frame = window->frame();
    const float height = static_cast<float>(size.height);
    // Cocoa keeps the bottom edge, so the origin moves by the change in height. With y 200 and
    // height 100, a new height of 60 gives 200 + 99 - 59 = 240, and the top stays at 300.
    const float y = frame.origin.y + HeightBase(frame.size.height) - HeightBase(height);
    window->setFrame_display(NSMakeRect(frame.origin.x, y, static_cast<float>(size.width), height),
                             YES);
}

void MoveNativeWindowBy(id handle, const Core::C2DPoint& offset)
{
    NSWindow* window = AsNSWindow(handle);
    if (window != nullptr)
    {
        const NSPoint origin = window->frame().origin;
        // A positive y offset means down, which is a smaller y in Cocoa: offset (10, 5) takes
        // origin (100, 300) to (110, 295).
        window->setFrameOrigin(NSMakePoint(origin.x + static_cast<float>(offset.x),
                                           origin.y - static_cast<float>(offset.y)));
    }
}

Core::C2DRectangle GetNativeWindowClientRect(id handle)
{
    NSWindow* window = AsNSWindow(handle);
    if (window == nullptr)
    {
        return Core::C2DRectangle(0, 0, 0, 0);
    }
    const NSRect content = window->contentRectForFrameRect(window->frame());
    return Core::C2DRectangle(Truncate(content.origin.x), Truncate(content.origin.y),
                              RoundSize(content.size.width), RoundSize(content.size.height));
}

Core::C2DSize GetNativeWindowClientSize(id handle)
{
    const Core::C2DRectangle rect = GetNativeWindowClientRect(handle);
    return Core::C2DSize(rect.width, rect.height);
}

void WindowToScreenPoint(id handle, Core::C2DPoint& point)
{
    NSWindow* window = AsNSWindow(handle);
    if (window != nullptr)
    {
        // Two steps: from top-left window coordinates to the window's base coordinates and on to
        // the screen, then a flip against the main screen.
        const NSPoint screen = window->convertBaseToScreen(PointToCocoa(point, window));
        point = PointFromCocoa(screen, GetMainScreen());
    }
}

void ScreenToWindowPoint(id handle, Core::C2DPoint& point)
{
    NSWindow* window = AsNSWindow(handle);
    if (window != nullptr)
    {
        const NSPoint base = window->convertScreenToBase(PointToCocoa(point, GetMainScreen()));
        point = PointFromCocoa(base, window);
    }
}

Core::C2DPoint GetNativeWindowPosition(id handle)
{
    Core::C2DPoint point(0, 0);
    // The window's own top-left corner, mapped to the screen; without a window the point stays (0,
    // 0).
    WindowToScreenPoint(handle, point);
    return point;
}

void SetNativeWindowPosition(id handle, const Core::C2DPoint& position)
{
    NSWindow* window = AsNSWindow(handle);
    if (window == nullptr)
    {
        return;
    }
    // The size comes back rounded, so a fractional frame becomes whole when it is moved: a width
    // of 300.5 is set as 301.
    const Core::C2DSize size = GetNativeWindowSize(window);
    const Core::C2DRectangle rect(position.x, position.y, size.width, size.height);
    window->setFrame_display(RectToCocoa(rect, GetMainScreen()), YES);
}

} // namespace Private
} // namespace GUI
} // namespace Orvex
