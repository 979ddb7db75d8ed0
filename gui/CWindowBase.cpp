/*
 * Routes the Objective-C messages of a native window to the C++ object that owns it, and takes the
 * pair apart when either side goes. The functions added to the run-time class find the owner with
 * FromWindow; the owner wraps the message in an event object and hands it to a virtual OnNative
 * handler, whose default for key, responder and key-window messages is the native superclass. The
 * handle and nativeSuperclass are shared state: ProcessNativeEvent does nothing once either is
 * null, so deallocation clears them only after the superclass has run.
 */
#include "gui/CWindowBase.h"

#include "gui/CWidgetAdapter.h"
#include "gui/IWidget.h"
#include "gui/Private/CDummyEvent.h"
#include "gui/Private/COSXNativeEvent.h"
#include "gui/Private/CocoaUtilities.h"
#include "gui/Private/NativeWindowOperations.h"
#include "gui/RuntimeClasses.h"

#include <AppKit/AppKit.h>
#include <Foundation/Foundation.h>

namespace Orvex
{
namespace GUI
{

using namespace Private;

namespace
{

void MethodKeyDown(id self, SEL cmd, id event)
{
    if (CWindowBase* window = CWindowBase::FromWindow(self))
    {
        window->OnKeyDownMessage(self, cmd, event);
    }
}

BOOL MethodAcceptsFirstResponder(id self, SEL cmd)
{
    CWindowBase* window = CWindowBase::FromWindow(self);
    return window != nullptr ? window->OnAcceptsFirstResponderMessage(self, cmd) : NO;
}

// An unbound window answers NO without asking the superclass, so it cannot become key once its
// owner is gone.
BOOL MethodCanBecomeKeyWindow(id self, SEL cmd)
{
    CWindowBase* window = CWindowBase::FromWindow(self);
    return window != nullptr ? window->OnCanBecomeKeyWindowMessage(self, cmd) : NO;
}

void MethodKeyState(id self, SEL cmd)
{
    if (CWindowBase* window = CWindowBase::FromWindow(self))
    {
        window->OnKeyStateMessage(self, cmd);
        return;
    }
    // Without an owner the message must still reach the platform, or the native window would miss
    // its own key-state handling.
    SendToInstallerSuperclass(self, cmd, objc_imp(&MethodKeyState));
}

void MethodWillClose(id self, SEL, id)
{
    if (CWindowBase* window = CWindowBase::FromWindow(self))
    {
        window->OnWillCloseMessage();
    }
}

void MethodDealloc(id self, SEL cmd)
{
    if (CWindowBase* window = CWindowBase::FromWindow(self))
    {
        window->OnDeallocMessage(self, cmd);
        return;
    }
    // Taken once the destructor or ForgetWindow has cleared the owner: the superclass still has to
    // deallocate the native object, but no events are sent.
    SendToInstallerSuperclass(self, cmd, objc_imp(&MethodDealloc));
}

void MethodResized(id self, SEL, id)
{
    if (CWindowBase* window = CWindowBase::FromWindow(self))
    {
        window->OnResized();
    }
}

} // namespace

// Timers and invoked calls are tied to the run loop and thread that construct the object, so it
// has to be constructed on the GUI thread.
CWindowBase::CWindowBase()
    : nativeSuperclass(nullptr), timerProvider(NSRunLoop::currentRunLoop()->getCFRunLoop()),
      threadInvoker(NSThread::currentThread()), observersInstalled(false)
{
    LoadApplication();
}

CWindowBase::~CWindowBase()
{
    if (window != nullptr)
    {
        NSWindow* old = window;
        // With the owner cleared first, messages sent during the close find no object, so no
        // handler runs on a half-destroyed one. The observers go while the handle is still set,
        // because RemoveWindowObservers skips a null window.
        SetNativeWindowOwner(old, nullptr);
        RemoveWindowObservers();
        window = nullptr;
        nativeSuperclass = nullptr;
        CloseNativeWindow(old);
    }
}

CWindowBase* CWindowBase::FromWindow(id handle)
{
    IWindow* owner = GetWindowOfNativeWindow(handle);
    // The owner may be another kind of IWindow; the cast then gives null and the message counts as
    // unowned.
    return owner != nullptr ? dynamic_cast<CWindowBase*>(owner) : nullptr;
}

Class CWindowBase::GetNativeWindowClass(Class superclass, const char* baseName)
{
    nativeSuperclass = superclass;
    // The build step is virtual, so a derived window can add its own methods to the class. It is
    // skipped when the class already exists, which is why nativeSuperclass is set outside it.
    return FindOrBuildRuntimeClass(superclass, baseName,
                                   [this](Class super, const char* name)
                                   { return BuildNativeWindowClass(super, name); });
}

Class CWindowBase::BuildNativeWindowClass(Class superclass, const char* className)
{
    Class cls = AllocateRuntimeClass(className, GetClassName(superclass));
    if (cls == nullptr)
    {
        return nullptr;
    }
    const Core::CCharString objectMethod = MakeMethodTypes("v", "@");
    const Core::CCharString boolAnswer = MakeMethodTypes("c", nullptr);
    const Core::CCharString plain = MakeMethodTypes("v", nullptr);
    class_addMethod(cls, OBJC_SEL("keyDown:"), objc_imp(&MethodKeyDown), objectMethod.GetString());
    class_addMethod(cls, OBJC_SEL("acceptsFirstResponder"), objc_imp(&MethodAcceptsFirstResponder),
                    boolAnswer.GetString());
    class_addMethod(cls, OBJC_SEL("canBecomeKeyWindow"), objc_imp(&MethodCanBecomeKeyWindow),
                    boolAnswer.GetString());
    // Gaining and losing key status share one function; the selector it receives tells the
    // superclass call which of the two to run.
    class_addMethod(cls, OBJC_SEL("becomeKeyWindow"), objc_imp(&MethodKeyState), plain.GetString());
    class_addMethod(cls, OBJC_SEL("resignKeyWindow"), objc_imp(&MethodKeyState), plain.GetString());
    // This selector and CWindowBase_OnResized: must match the ones InstallWindowObservers
    // registers, or the notifications would be sent to a method the window lacks.
    class_addMethod(cls, OBJC_SEL("CWindowBase_OnWillClose:"), objc_imp(&MethodWillClose),
                    objectMethod.GetString());
    class_addMethod(cls, OBJC_SEL("dealloc"), objc_imp(&MethodDealloc), plain.GetString());
    class_addMethod(cls, OBJC_SEL("CWindowBase_OnResized:"), objc_imp(&MethodResized),
                    objectMethod.GetString());
    return cls;
}

IWidget* CWindowBase::GetContentWidget()
{
    if (window == nullptr)
    {
        return nullptr;
    }
    return FindOrMakeWidgetAdapter(window->contentView());
}

void CWindowBase::SetContentWidget(IWidget* widget, int ownership)
{
    if (widget == nullptr)
    {
        return;
    }
    IWidget* current = contentWidget.Get();
    if (current != nullptr)
    {
        // Done before Set, which may delete the old widget. When the same widget is set again,
        // this also keeps the listener from being registered twice.
        current->GetSizeChangedEventProvider().RemoveListener(&contentSizeListener);
    }
    // An owned widget that is replaced is deleted; setting the same widget keeps it.
    contentWidget.Set(widget, ownership);
    NSView* contentView = widget->GetSystemHandle();
    if (window != nullptr && contentView != nullptr)
    {
        // The size is read first: setContentView: fits the view to the window's content.
        const NSSize contentSize = contentView->frame().size;
        window->setContentView(contentView);
        window->setContentSize(contentSize);
    }
    widget->GetSizeChangedEventProvider().AddListener(&contentSizeListener);
}

void CWindowBase::DestroySystemObject()
{
    // A close asked for while the keyboard is given up (a field's focus listener) is the one
    // under way.
    if (window == nullptr || givingUpKeyboard || !GiveUpKeyboard())
    {
        return;
    }
    // Closing may deallocate the native window at once. OnNativeWindowDealloc has then sent the
    // destroyed events and nulled the handle; otherwise they are sent below, with an empty event
    // because no native message is behind them.
    CloseNativeWindow(window);
    if (window == nullptr)
    {
        return; // released when closed: the deallocation has unbound the window
    }
    systemObjectDestroyed.Notify();
    COSXNativeEvent empty(nullptr, nullptr);
    OnNativeWindowDestroyed(empty);
    // Comes last so that destroyed listeners still find the handle. Clearing the owner also keeps
    // a later dealloc from sending the events a second time.
    ForgetWindow();
}

void CWindowBase::ForgetWindow()
{
    if (window != nullptr)
    {
        SetNativeWindowOwner(window, nullptr);
    }
    RemoveWindowObservers();
    window = nullptr;
    nativeSuperclass = nullptr;
}

bool CWindowBase::GiveUpKeyboard()
{
    // A nested call, made while the first responder is resigning, changes nothing and only reports
    // whether a window is bound.
    if (window == nullptr || givingUpKeyboard)
    {
        return window != nullptr;
    }
    NSWindow* native = window;
    // Resigning the first responder can run listeners that unbind the window; the extra reference
    // keeps the local handle valid for the comparison and the release below.
    native->retain();
    givingUpKeyboard = true;
    native->makeFirstResponder(nullptr);
    givingUpKeyboard = false;
    const bool open = window == native;
    native->release();
    return open;
}

System::ITimerProvider& CWindowBase::GetTimerProvider()
{
    return timerProvider;
}

System::IThreadInvoker& CWindowBase::GetThreadInvoker()
{
    return threadInvoker;
}

void CWindowBase::ProcessNativeEvent(INativeEvent& event)
{
    if (window != nullptr && nativeSuperclass != nullptr)
    {
        event.CallSuper(nativeSuperclass);
    }
}

void CWindowBase::SetInvokerThread(NSThread* thread)
{
    threadInvoker.SetThread(thread);
}

void CWindowBase::CenterOnScreen()
{
    if (window != nullptr)
    {
        window->center();
    }
}

void CWindowBase::InstallWindowObservers()
{
    if (window == nullptr)
    {
        return;
    }
    NSNotificationCenter* center = NSNotificationCenter::defaultCenter();
    // The native window observes itself, and passing it as the object too limits the notifications
    // to this one window.
    center->addObserver_selector_name_object(window, OBJC_SEL("CWindowBase_OnResized:"),
                                             NSWindowDidResizeNotification, window);
    center->addObserver_selector_name_object(window, OBJC_SEL("CWindowBase_OnWillClose:"),
                                             NSWindowWillCloseNotification, window);
    observersInstalled = true;
}

void CWindowBase::RemoveWindowObservers()
{
    if (observersInstalled && window != nullptr)
    {
        NSNotificationCenter* center = NSNotificationCenter::defaultCenter();
        center->removeObserver_name_object(window, NSWindowDidResizeNotification, window);
        center->removeObserver_name_object(window, NSWindowWillCloseNotification, window);
    }
    observersInstalled = false;
}

// The order matters. Listeners run first, while the native window still exists. The superclass
// call frees it and needs both the handle and nativeSuperclass, so these are cleared afterwards.
// ForgetWindow cannot replace the last lines: called earlier it would null the superclass and the
// dealloc would not be passed on, called later it would touch a freed window.
void CWindowBase::OnNativeWindowDealloc(const INativeEvent& event)
{
    GiveUpKeyboard();
    systemObjectDestroyed.Notify();
    OnNativeWindowDestroyed(event);
    RemoveWindowObservers();
    if (const IEvent* asEvent = dynamic_cast<const IEvent*>(&event))
    {
        receivedEvents.Notify(*asEvent);
    }
    ProcessNativeEvent(const_cast<INativeEvent&>(event));
    window = nullptr;
    nativeSuperclass = nullptr;
}

void CWindowBase::OnNativeKeyDown(COSXNativeNSEvent& event)
{
    // A key message without an event is dropped and does not reach the superclass either.
    if (event.GetNSEvent() != nullptr)
    {
        OnNativeWindowEvent(event);
    }
}

// Reached from DestroySystemObject and from deallocation, but not from the destructor, which
// clears the owner before it closes the window.
void CWindowBase::OnNativeWindowDestroyed(const INativeEvent&)
{
    threadInvoker.SetThread(nullptr);
    threadInvoker.CancelPendingCalls();
}

void CWindowBase::OnNativeWindowEvent(COSXNativeNSEvent& event)
{
    ProcessNativeEvent(event);
}

void CWindowBase::OnNativeResized() {}

void CWindowBase::OnNativeAcceptsFirstResponder(COSXNativeBoolReturnEvent& event)
{
    ProcessNativeEvent(event);
}

void CWindowBase::OnNativeCanBecomeKeyWindow(COSXNativeBoolReturnEvent& event)
{
    ProcessNativeEvent(event);
}

void CWindowBase::OnNativeWillClose() {}

void CWindowBase::OnKeyDownMessage(id receiver, SEL selector, id event)
{
    COSXNativeNSEvent nativeEvent(receiver, selector, event);
    OnNativeKeyDown(nativeEvent);
}

BOOL CWindowBase::OnAcceptsFirstResponderMessage(id receiver, SEL selector)
{
    COSXNativeBoolReturnEvent event(receiver, selector);
    OnNativeAcceptsFirstResponder(event);
    return event.GetResult();
}

BOOL CWindowBase::OnCanBecomeKeyWindowMessage(id receiver, SEL selector)
{
    COSXNativeBoolReturnEvent event(receiver, selector);
    OnNativeCanBecomeKeyWindow(event);
    return event.GetResult();
}

void CWindowBase::OnKeyStateMessage(id receiver, SEL selector)
{
    COSXNativeEvent event(receiver, selector);
    ProcessNativeEvent(event);
    // Raised after the superclass has handled the message, and for both gain and loss, so a
    // listener has to ask HasFocus which it was.
    focusChanged.Notify();
}

void CWindowBase::OnWillCloseMessage()
{
    // The close box and the window manager close the window from outside: the keyboard is
    // given up here, as DestroySystemObject does.
    GiveUpKeyboard();
    // Copied because OnNativeWillClose is virtual and may unbind the window; the child must still
    // be detached from its parent. If giving up the keyboard already unbound it, this is null and
    // the detaching is skipped.
    NSWindow* native = window;
    OnNativeWillClose();
    NSWindow* parent = native != nullptr ? native->parentWindow() : nullptr;
    if (parent != nullptr)
    {
        parent->removeChildWindow(native);
    }
}

void CWindowBase::OnDeallocMessage(id receiver, SEL selector)
{
    COSXNativeEvent event(receiver, selector);
    OnNativeWindowDealloc(event);
}

void CWindowBase::OnResized()
{
    GetSize(); // the stored size follows the native one
    OnNativeResized();
    sizeChanged.Notify();
    // A resize arrives as a notification, with no native event to wrap, so a dummy tells the
    // received-event listeners that something happened.
    CDummyEvent dummy;
    receivedEvents.Notify(dummy);
}

} // namespace GUI
} // namespace Orvex
