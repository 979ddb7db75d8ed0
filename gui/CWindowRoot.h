#pragma once

// The root of every top-level window: IWindow over one native window handle and the native window
// operations. The window's state lives in the fields below until the native window exists; the
// Cocoa window binding (CWindowBase, CWindow) creates the native window from them, installs the
// content widget and supplies the operations left abstract here. Main (GUI) thread only.

#include "core/Core/C2DSize.h"
#include "core/Core/CCharString.h"
#include "core/Core/CEventProvider.h"
#include "core/Core/TArgEventProvider.h"
#include "core/Core/TCommand.h"
#include "core/Core/TOwnership.h"
#include "gui/CDefaultButtonManager.h"
#include "gui/IWindow.h"
#include "gui/IWindowProc.h"

#include <objc/objc.h>

namespace Orvex
{
namespace GUI
{

class CWindowRoot : public virtual IWindow, public virtual IWindowProc
{
public:
    // The framework window bound to a native window (its owner variable), or null.
    static IWindow* FromSystemHandle(id window);

    CWindowRoot();
    CWindowRoot(const CWindowRoot&) = delete;
    CWindowRoot& operator=(const CWindowRoot&) = delete;
    // Notifies the destroyed event first; the native window is not closed here. An owned content
    // widget is deleted, a borrowed one is no longer listened to.
    ~CWindowRoot() override;

    // IEnable (the native window is not touched)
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

    // IWindow
    NSWindow* GetNativeWindow() const override;
    void ShowTopmost() override;
    void SetTitle(const char* title) override;
    const char* GetTitle() override;
    CDefaultButtonManager& GetDefaultButtonManager() override;
    void SetCloseOnEscape(bool closeOnEscape) override;

    // I2DSize and ISystemObject (sizes are carried as points: x width, y height)
    void SetSize(const Core::C2DPoint& size) override;
    // (0, 0) without a native window: the stored size only serves its creation.
    Core::C2DPoint GetSize() const override;
    Core::IEventProvider& GetSizeChangedEventProvider() override;
    // Closes the native window; the binding forgets the handle when the close notification comes.
    void DestroySystemObject() override;
    Core::IEventProvider& GetSystemObjectDestroyedEventProvider() override;
    bool HasSystemObject() const override;
    Core::C2DSize GetClientSize() const override;
    Core::C2DRectangle GetClientRect() const override;

    // Notified first thing in the destructor.
    virtual Core::IEventProvider& GetDestroyEventProvider();

protected:
    // The content-size listener: the client area follows the content widget's size.
    void OnContentSizeChanged();

    NSWindow* window;
    Core::CEventProvider destroyed;
    Core::CEventProvider systemObjectDestroyed;
    Core::CEventProvider sizeChanged;
    Core::CEventProvider focusChanged;
    Core::CEventProvider opacityChanged;
    Core::CEventProvider enableChanged;
    Core::CEventProvider visibleChanged;
    Core::TArgEventProvider<const IEvent&> receivedEvents; // notified by the window binding
    Core::CCharString title;                               // last title set or read
    bool enabled;
    mutable Core::C2DSize size; // size for creation, also a cache of the native size
    bool visible;
    mutable Core::C2DPoint position; // top-left screen position for creation, also a cache
    float opacity;
    Core::TOwnership<IWidget> contentWidget;
    // Registered with the content widget's size-changed event by SetContentWidget.
    Core::TCommand<CWindowRoot> contentSizeListener;
    CDefaultButtonManager defaultButtonManager;
    bool closeOnEscape;
};

} // namespace GUI
} // namespace Orvex
