#pragma once

// Binds a window (CWindowRoot) to one NSWindow or NSPanel of a run-time class of this image: the
// window's methods reach the virtual handlers below, its resize and close notifications update
// the stored size and end modal runs, its content widget is kept, and the binding is torn down
// when the native window is closed, deallocated or the object goes away. Every message not
// handled goes on to the native superclass (the platform's own handling). Keeps the window's
// timer provider and thread invoker. Main (GUI) thread only.

#include "gui/COSXThreadInvoker.h"
#include "gui/COSXTimerProvider.h"
#include "gui/CWindowRoot.h"

#include <objc/objc.h>

struct NSThread;
struct NSWindow;

namespace Orvex
{
namespace GUI
{

class INativeEvent;

namespace Private
{
class COSXNativeNSEvent;
class COSXNativeBoolReturnEvent;
} // namespace Private

class CWindowBase : public CWindowRoot
{
public:
    CWindowBase();
    // With a native window: unbinds it (no events) and closes it.
    ~CWindowBase() override;

    // The class for the base name over the superclass (found by name, else built and
    // registered); records the superclass as the native superclass first.
    Class GetNativeWindowClass(Class superclass, const char* baseName);

    // IWindow: the widget of the content view (adopted on demand); null without a window.
    IWidget* GetContentWidget() override;
    // The widget must not be null; ownership 1 makes the window delete it when replaced or at
    // the end. The window's client area follows the widget's size.
    void SetContentWidget(IWidget* widget, int ownership) override;
    // Closes the native window and sends the destroyed events (unless its deallocation did).
    void DestroySystemObject() override;
    System::ITimerProvider& GetTimerProvider() override;
    System::IThreadInvoker& GetThreadInvoker() override;
    // The default native processing: the native superclass's implementation of the message.
    void ProcessNativeEvent(INativeEvent& event) override;

    virtual void SetInvokerThread(NSThread* thread);
    // Sends center to the native window.
    void CenterOnScreen();

    Class GetNativeSuperclass() const { return nativeSuperclass; }

    // Ours, for the window methods of the run-time classes.
    static CWindowBase* FromWindow(id window);
    void OnKeyDownMessage(id receiver, SEL selector, id event);
    BOOL OnAcceptsFirstResponderMessage(id receiver, SEL selector);
    BOOL OnCanBecomeKeyWindowMessage(id receiver, SEL selector);
    void OnKeyStateMessage(id receiver, SEL selector);
    void OnWillCloseMessage();
    void OnDeallocMessage(id receiver, SEL selector);
    // The resize notification: stored size, OnNativeResized, size event, received events.
    void OnResized();

protected:
    virtual Class BuildNativeWindowClass(Class superclass, const char* className);
    virtual void InstallWindowObservers();
    virtual void RemoveWindowObservers();
    virtual void OnNativeWindowDealloc(const INativeEvent& event);
    virtual void OnNativeKeyDown(Private::COSXNativeNSEvent& event);
    virtual void OnNativeWindowDestroyed(const INativeEvent& event);
    virtual void OnNativeWindowEvent(Private::COSXNativeNSEvent& event);
    virtual void OnNativeResized();
    virtual void OnNativeAcceptsFirstResponder(Private::COSXNativeBoolReturnEvent& event);
    virtual void OnNativeCanBecomeKeyWindow(Private::COSXNativeBoolReturnEvent& event);
    virtual void OnNativeWillClose();

    // Forgets the native window (owner variable, observers, handle, superclass).
    void ForgetWindow();
    // Before the window's views are taken down, however it closes: the view that has the
    // keyboard gives it up (a text field ends its editing), while everything it may tell is
    // still there. Whether the window is still open afterwards (its owner may have closed it).
    bool GiveUpKeyboard();

    Class nativeSuperclass;
    COSXTimerProvider timerProvider;
    COSXThreadInvoker threadInvoker;
    bool observersInstalled;
    bool givingUpKeyboard = false;
};

} // namespace GUI
} // namespace Orvex
