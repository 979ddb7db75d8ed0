/*
 * Holds a window's properties and applies them to its native window when there is one. Setters
 * such as SetTitle store the value and pass it to the native helpers, while the position, size and
 * title getters read the native window back into the same fields, which thus serve as creation
 * values and as caches. A getter called inside a setter can therefore overwrite what was just
 * stored. Changes of enabled state, visibility and opacity are notified here; focus, size and
 * received events are raised by CWindowBase when native messages come in.
 */
#include "gui/CWindowRoot.h"

#include "gui/IWidget.h"
#include "gui/Private/NativeWindowOperations.h"
#include "gui/WidgetUtilities.h"

#include <AppKit/AppKit.h>

namespace Orvex
{
namespace GUI
{

using namespace Private;

IWindow* CWindowRoot::FromSystemHandle(id window)
{
    return GetWindowOfNativeWindow(window);
}

CWindowRoot::CWindowRoot()
    : window(nullptr), enabled(true), size(0, 0), visible(true), position(0, 0), opacity(1.0f),
      contentWidget(nullptr, 0), contentSizeListener(this, &CWindowRoot::OnContentSizeChanged),
      closeOnEscape(false)
{
}

// Derived parts are already gone when the destroyed event is sent, so virtual calls made by a
// listener end in this class. The content listener is removed because a borrowed widget may
// outlive the window and would keep a pointer to a dead member.
CWindowRoot::~CWindowRoot()
{
    destroyed.Notify();
    window = nullptr;
    if (contentWidget.Get() != nullptr)
    {
        contentWidget->GetSizeChangedEventProvider().RemoveListener(&contentSizeListener);
    }
    // The members go in reverse order: the default-button manager lets its buttons go before an
    // owned content widget (which may hold them) is deleted.
}

bool CWindowRoot::IsEnabled() const
{
    return enabled;
}

Core::IEventProvider& CWindowRoot::GetEnableChangedEventProvider()
{
    return enableChanged;
}

void CWindowRoot::SetEnabled(bool newEnabled)
{
    if (newEnabled != enabled)
    {
        enabled = newEnabled;
        enableChanged.Notify();
    }
}

NSWindow* CWindowRoot::GetSystemWindow() const
{
    return GetNativeParentWindow(window);
}

void CWindowRoot::SetVisible(bool newVisible)
{
    // Compares with the last request, not with what is on screen; IsShown asks the native window
    // instead.
    if (newVisible == visible)
    {
        return;
    }
    visible = newVisible;
    ShowNativeWindow(window, newVisible);
    visibleChanged.Notify();
}

bool CWindowRoot::IsVisible() const
{
    return visible;
}

bool CWindowRoot::IsShown() const
{
    return IsNativeWindowVisible(window);
}

Core::IEventProvider& CWindowRoot::GetVisibleChangedEventProvider()
{
    return visibleChanged;
}

void CWindowRoot::SetPosition(const Core::C2DPoint& newPosition)
{
    position = newPosition;
    if (window != nullptr && GetPosition().IsDifferent(newPosition))
    {
        SetNativeWindowPosition(window, newPosition);
    }
    // Stored again because GetPosition has just replaced the field with the native position. For a
    // window at (10, 20) moved to (50, 60), the field goes (50, 60), (10, 20), and here back to
    // (50, 60).
    position = newPosition;
}

void CWindowRoot::MoveBy(const Core::C2DPoint& offset)
{
    if (window != nullptr)
    {
        // The field is left alone here; the next GetPosition reads the new place from the native
        // window.
        MoveNativeWindowBy(window, offset);
    }
    else
    {
        position.x += offset.x;
        position.y += offset.y;
    }
}

Core::C2DPoint CWindowRoot::GetPosition() const
{
    if (window != nullptr)
    {
        position = GetNativeWindowPosition(window);
    }
    return position;
}

void CWindowRoot::BringToFront()
{
    BringNativeWindowToFront(window);
}

bool CWindowRoot::IsTransparent() const
{
    return !IsNativeWindowOpaque(window);
}

// Sends no focus event itself: CWindowBase raises it when the native window reports that it became
// or resigned key.
void CWindowRoot::SetFocus(bool focus)
{
    if (focus)
    {
        MakeNativeWindowKey(window);
    }
    else
    {
        ResignNativeWindowKey(window);
    }
}

bool CWindowRoot::HasFocus() const
{
    return IsNativeWindowKey(window);
}

Core::IEventProvider& CWindowRoot::GetFocusChangedEventProvider()
{
    return focusChanged;
}

void CWindowRoot::SetOpacity(float newOpacity)
{
    const float clamped = ClampOpacity(newOpacity);
    // Compared after clamping, so a different request that clamps to the current opacity changes
    // nothing and sends no event.
    if (clamped == opacity)
    {
        return;
    }
    opacity = clamped;
    SetNativeWindowAlpha(window, clamped);
    opacityChanged.Notify();
}

float CWindowRoot::GetOpacity() const
{
    return opacity;
}

Core::IEventProvider& CWindowRoot::GetOpacityChangedEventProvider()
{
    return opacityChanged;
}

Core::TIArgEventProvider<const IEvent&>& CWindowRoot::GetReceivedEventProvider()
{
    return receivedEvents;
}

NSWindow* CWindowRoot::GetNativeWindow() const
{
    return window;
}

void CWindowRoot::ShowTopmost()
{
    ShowNativeWindowTopmost(window);
}

void CWindowRoot::SetTitle(const char* newTitle)
{
    title.SetString(newTitle);
    SetNativeWindowTitle(window, newTitle);
}

const char* CWindowRoot::GetTitle()
{
    if (window != nullptr)
    {
        GetNativeWindowTitle(window, title);
    }
    // The pointer belongs to the title field, which SetTitle and further GetTitle calls rewrite,
    // so callers should copy the text if they keep it.
    return title.GetString();
}

CDefaultButtonManager& CWindowRoot::GetDefaultButtonManager()
{
    return defaultButtonManager;
}

void CWindowRoot::SetCloseOnEscape(bool newCloseOnEscape)
{
    closeOnEscape = newCloseOnEscape;
}

void CWindowRoot::SetSize(const Core::C2DPoint& newSize)
{
    size = Core::C2DSize(newSize.x, newSize.y);
    // Without a native window the new size just waits in the field for creation. With one, GetSize
    // has put the old native size back into it, and the resize notification refreshes it through
    // CWindowBase::OnResized.
    if (window != nullptr && GetSize().IsDifferent(newSize))
    {
        SetNativeWindowSize(window, Core::C2DSize(newSize.x, newSize.y));
    }
}

Core::C2DPoint CWindowRoot::GetSize() const
{
    if (window == nullptr)
    {
        return Core::C2DPoint(0, 0);
    }
    size = GetNativeWindowSize(window);
    return Core::C2DPoint(size.width, size.height);
}

Core::IEventProvider& CWindowRoot::GetSizeChangedEventProvider()
{
    return sizeChanged;
}

void CWindowRoot::DestroySystemObject()
{
    CloseNativeWindow(window);
}

Core::IEventProvider& CWindowRoot::GetSystemObjectDestroyedEventProvider()
{
    return systemObjectDestroyed;
}

bool CWindowRoot::HasSystemObject() const
{
    return window != nullptr;
}

Core::C2DSize CWindowRoot::GetClientSize() const
{
    return window != nullptr ? GetNativeWindowClientSize(window) : Core::C2DSize(0, 0);
}

Core::C2DRectangle CWindowRoot::GetClientRect() const
{
    return GetNativeWindowClientRect(window);
}

Core::IEventProvider& CWindowRoot::GetDestroyEventProvider()
{
    return destroyed;
}

// Without a native window both the window size and the client size are (0, 0), so the content's
// size itself is stored as the size for creation.
void CWindowRoot::OnContentSizeChanged()
{
    IWidget* content = contentWidget.Get();
    if (content == nullptr)
    {
        return;
    }
    // The frame keeps its borders and title bar around a client area of the content's size.
    const Core::C2DPoint contentSize = content->GetSize();
    const Core::C2DPoint windowSize = GetSize();
    const Core::C2DSize clientSize = GetClientSize();
    // For a 400 x 322 window with a 400 x 300 client area and content of 500 x 350, this gives 500
    // x 372: the 22 of the title bar is kept.
    SetSize(Core::C2DPoint(windowSize.x + contentSize.x - clientSize.width,
                           windowSize.y + contentSize.y - clientSize.height));
}

} // namespace GUI
} // namespace Orvex
