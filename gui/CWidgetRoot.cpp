/*
 * Keeps a widget's state in fields and carries it to the native view while there is one. The
 * setters for enabled, visible and opacity ignore an equal value; otherwise they store it, act on
 * the view and notify last, so listeners see the new state. Position and size also flow back:
 * their getters copy the view's values into the fields, which answer alone once the view is gone.
 * DestroySystemObject drops the view but leaves the widget's fields in use.
 */
#include "gui/CWidgetRoot.h"

#include "gui/CWidgetIterator.h"
#include "gui/ICursor.h"
#include "gui/Private/NativeViewOperations.h"
#include "gui/WidgetUtilities.h"

#include <AppKit/AppKit.h>

namespace Orvex
{
namespace GUI
{

using namespace Private;

IWidget* CWidgetRoot::FromSystemHandle(id view)
{
    return GetWidgetOfNativeView(view);
}

CWidgetRoot::CWidgetRoot()
    : view(nullptr), cursor(nullptr), mouseOver(false), enabled(true), size(0, 0), visible(true),
      position(0, 0), opacity(1.0f), mouseSensitive(true), focusOnMouseOver(false)
{
}

CWidgetRoot::~CWidgetRoot()
{
    // The fields are still intact here, so listeners can read them, but the parts added by derived
    // classes are already destroyed.
    destroyed.Notify();
    view = nullptr;
    delete cursor;
    cursor = nullptr;
}

bool CWidgetRoot::IsEnabled() const
{
    return enabled;
}

Core::IEventProvider& CWidgetRoot::GetEnableChangedEventProvider()
{
    return enableChanged;
}

void CWidgetRoot::SetEnabled(bool newEnabled)
{
    if (newEnabled == enabled)
    {
        return;
    }
    enabled = newEnabled;
    EnableNativeView(view, newEnabled);
    enableChanged.Notify();
}

NSWindow* CWidgetRoot::GetSystemWindow() const
{
    return GetNativeViewWindow(view);
}

void CWidgetRoot::SetVisible(bool newVisible)
{
    if (newVisible == visible)
    {
        return;
    }
    visible = newVisible;
    ShowNativeView(view, newVisible);
    visibleChanged.Notify();
}

bool CWidgetRoot::IsVisible() const
{
    return visible;
}

bool CWidgetRoot::IsShown() const
{
    return IsNativeViewShown(view);
}

Core::IEventProvider& CWidgetRoot::GetVisibleChangedEventProvider()
{
    return visibleChanged;
}

void CWidgetRoot::SetPosition(const Core::C2DPoint& newPosition)
{
    position = newPosition;
    // Compared with the view's own position, so that a position the view already has costs no
    // native call.
    const Core::C2DPoint current = GetPosition();
    if (view != nullptr && current.IsDifferent(newPosition))
    {
        SetNativeViewPosition(view, newPosition);
    }
    // GetPosition has copied the view's old place into the field, so the new one is stored again.
    // A view at (10, 10) given (30, 10) takes the field's x through 30, 10 and 30.
    position = newPosition;
}

void CWidgetRoot::MoveBy(const Core::C2DPoint& offset)
{
    if (view != nullptr)
    {
        // The position field is left stale here; the next GetPosition reads it from the view.
        MoveNativeViewBy(view, offset);
    }
    else
    {
        position.x += offset.x;
        position.y += offset.y;
    }
}

Core::C2DPoint CWidgetRoot::GetPosition() const
{
    if (view != nullptr)
    {
        position = GetNativeViewFramePosition(view);
    }
    return position;
}

void CWidgetRoot::BringToFront()
{
    BringNativeViewToFront(view);
}

bool CWidgetRoot::IsTransparent() const
{
    return !IsNativeViewOpaque(view);
}

void CWidgetRoot::SetFocus(bool focus)
{
    if (focus)
    {
        FocusNativeView(view);
    }
    else
    {
        UnfocusNativeView(view);
    }
}

bool CWidgetRoot::HasFocus() const
{
    return HasNativeViewFocus(view);
}

Core::IEventProvider& CWidgetRoot::GetFocusChangedEventProvider()
{
    return focusChanged;
}

void CWidgetRoot::SetOpacity(float newOpacity)
{
    const float clamped = ClampOpacity(newOpacity);
    // The clamped value is compared, so two requests in a row that clamp to the same number notify
    // only once.
    if (clamped == opacity)
    {
        return;
    }
    opacity = clamped;
    // The view is only asked to redraw, so the field has to hold the new opacity before this call.
    InvalidateAll();
    opacityChanged.Notify();
}

float CWidgetRoot::GetOpacity() const
{
    return opacity;
}

Core::IEventProvider& CWidgetRoot::GetOpacityChangedEventProvider()
{
    return opacityChanged;
}

Core::TIArgEventProvider<const IEvent&>& CWidgetRoot::GetReceivedEventProvider()
{
    return receivedEvents;
}

void CWidgetRoot::SetFocusOnMouseOver(bool newFocusOnMouseOver)
{
    focusOnMouseOver = newFocusOnMouseOver;
}

bool CWidgetRoot::IsFocusOnMouseOver() const
{
    return focusOnMouseOver;
}

bool CWidgetRoot::IsMouseOver() const
{
    return mouseOver;
}

bool CWidgetRoot::HitTest(const Core::C2DPoint& point) const
{
    // A widget without a view is hit by no point.
    return view != nullptr && HitTestNativeView(view, point);
}

Core::TIArgEventProvider<const Core::C2DPoint&>& CWidgetRoot::GetPointEventProvider()
{
    return pointEvent;
}

Core::IEventProvider& CWidgetRoot::GetMouseOverChangedEventProvider()
{
    return mouseOverChanged;
}

void CWidgetRoot::SetMouseSensitive(bool sensitive)
{
    mouseSensitive = sensitive;
}

bool CWidgetRoot::IsMouseSensitive() const
{
    return mouseSensitive;
}

void CWidgetRoot::InvalidateAll()
{
    // IsShown asks the view, not the visible field, so a widget whose field says visible can still
    // be skipped here.
    if (view != nullptr && IsShown())
    {
        Invalidate(GetClientRect());
    }
}

void CWidgetRoot::SetCursor(const ICursor* newCursor)
{
    // Cloned before the old one goes, so that the widget's own cursor may be given again.
    ICursor* clone = newCursor != nullptr ? newCursor->Clone() : nullptr;
    delete cursor;
    cursor = clone;
}

const ICursor* CWidgetRoot::GetCursor() const
{
    return cursor;
}

Core::C2DPoint CWidgetRoot::GetPositionInSystemParent() const
{
    return GetSystemFramePosition();
}

NSView* CWidgetRoot::GetSystemHandle() const
{
    return view;
}

IWidget* CWidgetRoot::GetParent() const
{
    // Unlike FromSystemHandle, which only looks a widget up, this may make one for a parent view
    // that has none.
    return FindOrMakeWidgetOfNativeView(GetNativeParentView(view));
}

void CWidgetRoot::SetParent(IWidget* parent)
{
    // A null parent does not detach the view, and a parent given before the view exists is not
    // remembered.
    if (view != nullptr && parent != nullptr)
    {
        SetNativeViewParent(view, parent->GetSystemHandle());
    }
}

Containers::I2WaysIterator<IWidget>* CWidgetRoot::CreateChildrenIterator()
{
    // The widget keeps no pointer to the iterator, so deleting it falls to the caller.
    return new CWidgetIterator(*this);
}

void CWidgetRoot::MoveAbove(IWidget* sibling)
{
    if (sibling != nullptr)
    {
        MoveNativeViewAbove(view, sibling->GetSystemHandle());
    }
}

Core::C2DPoint CWidgetRoot::GetSystemFramePosition() const
{
    // Without a view GetScreenPosition falls back to the stored position, so both getters then
    // give the same point.
    return view != nullptr ? GetNativeViewFramePosition(view) : GetScreenPosition();
}

Core::C2DPoint CWidgetRoot::GetScreenPosition() const
{
    return view != nullptr ? GetNativeViewScreenPosition(view) : position;
}

void CWidgetRoot::DestroySystemObject()
{
    // The pointer is cleared only after the removal, which needs it.
    RemoveNativeView(view);
    view = nullptr;
}

Core::IEventProvider& CWidgetRoot::GetSystemObjectDestroyedEventProvider()
{
    return systemObjectDestroyed;
}

bool CWidgetRoot::HasSystemObject() const
{
    return view != nullptr;
}

void CWidgetRoot::SetSize(const Core::C2DPoint& newSize)
{
    size = Core::C2DSize(newSize.x, newSize.y);
    if (view == nullptr)
    {
        return;
    }
    // The view is asked directly rather than through GetSize, which would overwrite the size just
    // stored with the old one.
    const Core::C2DSize current = GetNativeViewSize(view);
    if (current.width != size.width || current.height != size.height)
    {
        SetNativeViewSize(view, size);
    }
}

Core::C2DPoint CWidgetRoot::GetSize() const
{
    if (view != nullptr)
    {
        // Picks up a size the view got by other ways than SetSize.
        size = GetNativeViewSize(view);
    }
    return Core::C2DPoint(size.width, size.height);
}

Core::IEventProvider& CWidgetRoot::GetSizeChangedEventProvider()
{
    return sizeChanged;
}

Core::C2DSize CWidgetRoot::GetClientSize() const
{
    return view != nullptr ? GetNativeViewSize(view) : size;
}

Core::C2DRectangle CWidgetRoot::GetClientRect() const
{
    if (view != nullptr)
    {
        return GetNativeViewClientRect(view);
    }
    return Core::C2DRectangle(0, 0, size.width, size.height);
}

Core::IEventProvider& CWidgetRoot::GetDestroyEventProvider()
{
    return destroyed;
}

} // namespace GUI
} // namespace Orvex
