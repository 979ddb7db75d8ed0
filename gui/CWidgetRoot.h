#pragma once

// The root of every native-backed widget: IWidget over one native view handle and the native
// view operations. The widget's state lives in the fields below and works without a view; the
// Cocoa binding (CWidgetBase, CWidget) creates the view from it, reads and writes the fields
// directly, and supplies the operations left abstract here. Main (GUI) thread only; the event
// providers are not thread-safe.

#include "core/Core/C2DSize.h"
#include "core/Core/CEventProvider.h"
#include "core/Core/TArgEventProvider.h"
#include "gui/IWidget.h"
#include "gui/IWindowProc.h"

#include <objc/objc.h>

namespace Orvex
{
namespace GUI
{

class CWidgetRoot : public virtual IWidget, public virtual IWindowProc
{
public:
    // The framework widget bound to a native view (its owner variable or its adapter), or null.
    static IWidget* FromSystemHandle(id view);

    CWidgetRoot();
    CWidgetRoot(const CWidgetRoot&) = delete;
    CWidgetRoot& operator=(const CWidgetRoot&) = delete;
    // Notifies the destroyed event first; the native view is not removed here.
    ~CWidgetRoot() override;

    // IEnable
    bool IsEnabled() const override;
    Core::IEventProvider& GetEnableChangedEventProvider() override;
    void SetEnabled(bool enabled) override;

    // IObject
    NSWindow* GetSystemWindow() const override;
    void SetVisible(bool visible) override;
    bool IsVisible() const override;
    bool IsShown() const override;
    Core::IEventProvider& GetVisibleChangedEventProvider() override;
    void SetPosition(const Core::C2DPoint& position) override;
    void MoveBy(const Core::C2DPoint& offset) override;
    Core::C2DPoint GetPosition() const override;
    void BringToFront() override;
    bool IsTransparent() const override;
    void SetFocus(bool focus) override;
    bool HasFocus() const override;
    Core::IEventProvider& GetFocusChangedEventProvider() override;
    void SetOpacity(float opacity) override;
    float GetOpacity() const override;
    Core::IEventProvider& GetOpacityChangedEventProvider() override;
    Core::TIArgEventProvider<const IEvent&>& GetReceivedEventProvider() override;

    // IWidgetBase
    void SetFocusOnMouseOver(bool focusOnMouseOver) override;
    bool IsFocusOnMouseOver() const override;
    bool IsMouseOver() const override;
    bool HitTest(const Core::C2DPoint& point) const override;
    Core::TIArgEventProvider<const Core::C2DPoint&>& GetPointEventProvider() override;
    Core::IEventProvider& GetMouseOverChangedEventProvider() override;
    void SetMouseSensitive(bool sensitive) override;
    bool IsMouseSensitive() const override;
    void InvalidateAll() override;
    void SetCursor(const ICursor* cursor) override;
    const ICursor* GetCursor() const override;
    Core::C2DPoint GetPositionInSystemParent() const override;

    // IWidget
    NSView* GetSystemHandle() const override;
    IWidget* GetParent() const override;
    void SetParent(IWidget* parent) override;
    Containers::I2WaysIterator<IWidget>* CreateChildrenIterator() override;
    void MoveAbove(IWidget* sibling) override;
    Core::C2DPoint GetSystemFramePosition() const override;
    Core::C2DPoint GetScreenPosition() const override;

    // ISystemObject and I2DSize (sizes are carried as points: x width, y height)
    void DestroySystemObject() override;
    Core::IEventProvider& GetSystemObjectDestroyedEventProvider() override;
    bool HasSystemObject() const override;
    void SetSize(const Core::C2DPoint& size) override;
    Core::C2DPoint GetSize() const override;
    Core::IEventProvider& GetSizeChangedEventProvider() override;
    Core::C2DSize GetClientSize() const override;
    Core::C2DRectangle GetClientRect() const override;

    // Notified first thing in the destructor.
    virtual Core::IEventProvider& GetDestroyEventProvider();

protected:
    NSView* view;    // null before creation and after DestroySystemObject
    ICursor* cursor; // owned clone, or null
    Core::CEventProvider mouseOverChanged;
    bool mouseOver; // set and cleared by the Cocoa binding
    Core::CEventProvider destroyed;
    Core::CEventProvider systemObjectDestroyed;
    Core::CEventProvider sizeChanged;
    Core::CEventProvider focusChanged;
    Core::TArgEventProvider<const Core::C2DPoint&> pointEvent;
    Core::TArgEventProvider<const IEvent&> receivedEvents;
    Core::CEventProvider opacityChanged;
    Core::CEventProvider enableChanged;
    Core::CEventProvider visibleChanged;
    bool enabled;
    mutable Core::C2DSize size; // also a cache of the view's size
    bool visible;
    mutable Core::C2DPoint position; // also a cache of the view's position in its superview
    float opacity;
    bool mouseSensitive;
    bool focusOnMouseOver;
};

} // namespace GUI
} // namespace Orvex
