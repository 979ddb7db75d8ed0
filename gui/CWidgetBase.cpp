#include "gui/CWidgetBase.h"

#include "gui/CRuntimeClassRegistry.h"
#include "gui/Private/CDummyEvent.h"
#include "gui/Private/COSXNativeEvent.h"
#include "gui/Private/CocoaUtilities.h"
#include "gui/Private/NativeViewOperations.h"
#include "gui/RuntimeClasses.h"

#include "core/Core/ICommand.h"

#include <AppKit/AppKit.h>
#include <Foundation/Foundation.h>

namespace Orvex
{
namespace GUI
{

using namespace Private;

namespace
{

// The superclass of the class that installed implementation for selector along the receiver's
// class chain: the platform's own handling of a message that no widget receives.
Class InstallerSuperclass(id self, SEL selector, IMP implementation)
{
    Class cls = object_getClass(self);
    while (cls != nullptr)
    {
        Class super = class_getSuperclass(cls);
        if (super == nullptr || !class_respondsToSelector(super, selector) ||
            class_getMethodImplementation(super, selector) != implementation)
        {
            return super;
        }
        cls = super;
    }
    return nullptr;
}

void MethodViewEvent(id self, SEL cmd, id event)
{
    if (CWidgetBase* widget = CWidgetBase::FromView(self))
    {
        widget->OnViewEventMessage(self, cmd, event);
    }
}

id MethodHitTest(id self, SEL cmd, NSPoint point)
{
    CWidgetBase* widget = CWidgetBase::FromView(self);
    return widget != nullptr ? widget->OnHitTestMessage(self, cmd, point) : nullptr;
}

BOOL MethodAcceptsFirstResponder(id self, SEL cmd)
{
    CWidgetBase* widget = CWidgetBase::FromView(self);
    return widget != nullptr ? widget->OnAcceptsFirstResponderMessage(self, cmd) : NO;
}

BOOL MethodBecomeFirstResponder(id self, SEL cmd)
{
    CWidgetBase* widget = CWidgetBase::FromView(self);
    return widget != nullptr ? widget->OnBecomeFirstResponderMessage(self, cmd) : YES;
}

BOOL MethodResignFirstResponder(id self, SEL cmd)
{
    CWidgetBase* widget = CWidgetBase::FromView(self);
    return widget != nullptr ? widget->OnResignFirstResponderMessage(self, cmd) : YES;
}

BOOL MethodCanBecomeKeyView(id self, SEL)
{
    CWidgetBase* widget = CWidgetBase::FromView(self);
    return widget != nullptr ? (widget->IsKeyboardFocusable() ? YES : NO) : YES;
}

void MethodDealloc(id self, SEL cmd)
{
    if (CWidgetBase* widget = CWidgetBase::FromView(self))
    {
        widget->OnDeallocMessage(self, cmd);
        return;
    }
    Class super = InstallerSuperclass(self, cmd, objc_imp(&MethodDealloc));
    if (super != nullptr)
    {
        objc_super target{self, super};
        objc_msgSendSuper<void()>(&target, cmd);
    }
}

void MethodFrameChanged(id self, SEL, id)
{
    if (CWidgetBase* widget = CWidgetBase::FromView(self))
    {
        widget->UpdateFrame();
    }
}

void MethodVisibilityChanged(id self, SEL)
{
    if (CWidgetBase* widget = CWidgetBase::FromView(self))
    {
        widget->OnVisibilityMessage();
    }
}

void MethodSetEnabled(id self, SEL cmd, BOOL enabled)
{
    if (CWidgetBase* widget = CWidgetBase::FromView(self))
    {
        widget->OnSetEnabledMessage(self, cmd, enabled);
    }
}

void MethodSetShouldNotMoveWhileResize(id self, SEL, BOOL)
{
    // Any call turns the flag on; only the end of the view turns it off.
    if (CWidgetBase* widget = CWidgetBase::FromView(self))
    {
        widget->SetShouldNotMoveWhileResize();
    }
}

BOOL MethodShouldNotMoveWhileResize(id self, SEL)
{
    CWidgetBase* widget = CWidgetBase::FromView(self);
    return widget != nullptr ? (widget->ShouldNotMoveWhileResize() ? YES : NO) : YES;
}

void TimerFired(CFRunLoopTimerRef, void* info)
{
    static_cast<Core::ICommand*>(info)->Execute();
}

} // namespace

CWidgetBase::CRunLoopTimers::CRunLoopTimers() : runLoop(NSRunLoop::currentRunLoop()->getCFRunLoop())
{
}

CWidgetBase::CRunLoopTimers::~CRunLoopTimers()
{
    for (auto& entry : timers)
    {
        CFRunLoopTimerInvalidate(entry.second);
        CFRelease(entry.second);
    }
}

void CWidgetBase::CRunLoopTimers::AddTimer(int periodMs, Core::ICommand* command)
{
    if (command == nullptr || periodMs <= 0 || runLoop == nullptr)
    {
        return;
    }
    Core::ICommand* existing = command;
    RemoveTimer(existing, false);
    const CFTimeInterval interval = periodMs / 1000.0;
    CFRunLoopTimerContext context = {0, command, nullptr, nullptr, nullptr};
    CFRunLoopTimerRef timer = CFRunLoopTimerCreate(nullptr, CFAbsoluteTimeGetCurrent() + interval,
                                                   interval, 0, 0, &TimerFired, &context);
    if (timer == nullptr)
    {
        return;
    }
    CFRunLoopAddTimer(runLoop, timer, kCFRunLoopDefaultMode);
    timers[command] = timer;
}

void CWidgetBase::CRunLoopTimers::RemoveTimer(Core::ICommand*& command, bool deleteCommand)
{
    auto found = timers.find(command);
    if (found != timers.end())
    {
        CFRunLoopTimerInvalidate(found->second);
        CFRelease(found->second);
        timers.erase(found);
    }
    if (deleteCommand && command != nullptr)
    {
        delete command;
        command = nullptr;
    }
}

CWidgetBase::CWidgetBase()
    : nativeSuperclass(nullptr), hasFocus(false), observersInstalled(false), lastSize(0, 0),
      keyboardFocusable(false), shouldNotMoveWhileResize(false), redrawPending(false),
      immediateRedraw(false), displayCommand(this, &CWidgetBase::DisplayIfNeeded)
{
    LoadApplication();
    // The registry must outlive everything that adopts views, so that at unload every adopted
    // view gets its class back before the classes are disposed of.
    CRuntimeClassRegistry::GetInstance();
}

CWidgetBase::~CWidgetBase()
{
    if (view != nullptr)
    {
        NSView* old = view;
        SetNativeViewOwner(old, nullptr);
        if (observersInstalled)
        {
            NSNotificationCenter::defaultCenter()->removeObserver_name_object(
                old, NSViewFrameDidChangeNotification, old);
        }
        observersInstalled = false;
        view = nullptr;
        RemoveNativeView(old);
    }
}

Class CWidgetBase::GetNativeViewClass(Class superclass, const char* baseName)
{
    nativeSuperclass = superclass;
    return FindOrBuildRuntimeClass(superclass, baseName,
                                   [this](Class super, const char* name)
                                   { return BuildNativeViewClass(super, name); });
}

Class CWidgetBase::BuildNativeViewClass(Class superclass, const char* className)
{
    Class cls = AllocateRuntimeClass(className, GetClassName(superclass));
    if (cls == nullptr)
    {
        return nullptr;
    }
    const Core::CCharString objectMethod = MakeMethodTypes("v", "@");
    const char* events[] = {
        "mouseDown:",         "mouseDragged:", "mouseUp:",        "rightMouseDown:",
        "rightMouseDragged:", "rightMouseUp:", "otherMouseDown:", "otherMouseDragged:",
        "otherMouseUp:",      "keyDown:",      "keyUp:",          "flagsChanged:",
        "scrollWheel:"};
    for (const char* name : events)
    {
        class_addMethod(cls, sel_registerName(name), objc_imp(&MethodViewEvent),
                        objectMethod.GetString());
    }
    class_addMethod(cls, OBJC_SEL("hitTest:"), objc_imp(&MethodHitTest),
                    MakeMethodTypes("@", "{_NSPoint=ff}").GetString());
    const Core::CCharString boolAnswer = MakeMethodTypes("c", nullptr);
    class_addMethod(cls, OBJC_SEL("acceptsFirstResponder"), objc_imp(&MethodAcceptsFirstResponder),
                    boolAnswer.GetString());
    class_addMethod(cls, OBJC_SEL("becomeFirstResponder"), objc_imp(&MethodBecomeFirstResponder),
                    boolAnswer.GetString());
    class_addMethod(cls, OBJC_SEL("resignFirstResponder"), objc_imp(&MethodResignFirstResponder),
                    boolAnswer.GetString());
    class_addMethod(cls, OBJC_SEL("canBecomeKeyView"), objc_imp(&MethodCanBecomeKeyView),
                    boolAnswer.GetString());
    const Core::CCharString plain = MakeMethodTypes("v", nullptr);
    class_addMethod(cls, OBJC_SEL("dealloc"), objc_imp(&MethodDealloc), plain.GetString());
    class_addMethod(cls, OBJC_SEL("CWidgetBase_OnFrameChanged:"), objc_imp(&MethodFrameChanged),
                    objectMethod.GetString());
    class_addMethod(cls, OBJC_SEL("viewDidHide"), objc_imp(&MethodVisibilityChanged),
                    plain.GetString());
    class_addMethod(cls, OBJC_SEL("viewDidUnhide"), objc_imp(&MethodVisibilityChanged),
                    plain.GetString());
    class_addMethod(cls, OBJC_SEL("setEnabled:"), objc_imp(&MethodSetEnabled),
                    MakeMethodTypes("v", "B").GetString());
    class_addMethod(cls, OBJC_SEL("skvExtSetShouldNotMoveWhileResize:"),
                    objc_imp(&MethodSetShouldNotMoveWhileResize),
                    MakeMethodTypes("v", "c").GetString());
    class_addMethod(cls, OBJC_SEL("skvExtShouldNotMoveWhileResize"),
                    objc_imp(&MethodShouldNotMoveWhileResize), boolAnswer.GetString());
    return cls;
}

CWidgetBase* CWidgetBase::FromView(id handle)
{
    return dynamic_cast<CWidgetBase*>(GetWidgetOfNativeView(handle));
}

bool CWidgetBase::HasFocus() const
{
    return hasFocus;
}

void CWidgetBase::SetOpacity(float newOpacity)
{
    const float clamped = newOpacity < 0.0f ? 0.0f : (newOpacity > 1.0f ? 1.0f : newOpacity);
    if (view != nullptr)
    {
        view->setAlphaValue(clamped);
    }
    CWidgetRoot::SetOpacity(clamped);
}

void CWidgetBase::Invalidate(const Core::C2DRectangle& area)
{
    InvalidateNativeViewRect(view, area);
    ImmediateRedrawStep();
}

void CWidgetBase::InvalidateAll()
{
    InvalidateNativeView(view);
    ImmediateRedrawStep();
}

void CWidgetBase::ImmediateRedrawStep()
{
    if (immediateRedraw && !redrawPending)
    {
        redrawPending = threadInvoker.InvokeAsync(&displayCommand, false);
    }
}

void CWidgetBase::DisplayIfNeeded()
{
    redrawPending = false;
    if (view != nullptr)
    {
        objc_msgSend<void()>(view, OBJC_SEL("displayIfNeeded"));
    }
}

bool CWidgetBase::IsKeyboardFocusable() const
{
    if (view == nullptr)
    {
        return false;
    }
    // Our own views answer the stored flag through canBecomeKeyView.
    if (FromView(view) == this)
    {
        return keyboardFocusable;
    }
    return view->respondsToSelector(OBJC_SEL("canBecomeKeyView")) != NO &&
           objc_msgSend<BOOL()>(view, OBJC_SEL("canBecomeKeyView")) != NO;
}

void CWidgetBase::SetKeyboardFocusable(bool focusable)
{
    keyboardFocusable = focusable;
}

void CWidgetBase::SetImmediateRedraw(bool immediate)
{
    immediateRedraw = immediate;
}

System::ITimerProvider& CWidgetBase::GetTimerProvider()
{
    return timerProvider;
}

System::IThreadInvoker& CWidgetBase::GetThreadInvoker()
{
    return threadInvoker;
}

void CWidgetBase::SetInvokerThread(NSThread* thread)
{
    threadInvoker.SetThread(thread);
}

void CWidgetBase::ProcessNativeEvent(INativeEvent& event)
{
    if (view != nullptr && nativeSuperclass != nullptr)
    {
        event.CallSuper(nativeSuperclass);
    }
}

void CWidgetBase::InstallViewObservers()
{
    if (view == nullptr)
    {
        return;
    }
    NSNotificationCenter::defaultCenter()->addObserver_selector_name_object(
        view, OBJC_SEL("CWidgetBase_OnFrameChanged:"), NSViewFrameDidChangeNotification, view);
    view->setPostsFrameChangedNotifications(YES);
    observersInstalled = true;
}

void CWidgetBase::RemoveViewObservers()
{
    if (observersInstalled && view != nullptr)
    {
        NSNotificationCenter::defaultCenter()->removeObserver_name_object(
            view, NSViewFrameDidChangeNotification, view);
    }
    observersInstalled = false;
}

void CWidgetBase::UpdateFrame()
{
    const Core::C2DPoint current = GetSize();
    const bool changed = current.x != lastSize.width || current.y != lastSize.height;
    const int newBase = current.y - 1 > 0 ? current.y - 1 : 0;
    const int oldBase = lastSize.height - 1 > 0 ? lastSize.height - 1 : 0;
    const int delta = newBase - oldBase;
    if (delta != 0 && view != nullptr && view->isFlipped() == NO)
    {
        NSArray* subviews = view->subviews();
        const NSUInteger count = subviews != nullptr ? subviews->count() : 0;
        for (NSUInteger index = 0; index < count; ++index)
        {
            NSView* subview = static_cast<NSView*>(subviews->objectAtIndex(index));
            NSPoint origin = subview->frame().origin;
            origin.y += static_cast<CGFloat>(delta);
            subview->setFrameOrigin(origin);
        }
    }
    const Core::C2DPoint after = GetSize();
    lastSize = Core::C2DSize(after.x, after.y);
    OnNativeFrameChanged();
    if (changed)
    {
        sizeChanged.Notify();
    }
    CDummyEvent dummy;
    receivedEvents.Notify(dummy);
}

void CWidgetBase::NotifyReceivedEvent(const INativeEvent& event)
{
    const IEvent* asEvent = dynamic_cast<const IEvent*>(&event);
    if (asEvent != nullptr)
    {
        receivedEvents.Notify(*asEvent);
    }
}

void CWidgetBase::DestroySystemObject()
{
    if (view == nullptr)
    {
        return;
    }
    RemoveNativeView(view);
    if (view == nullptr)
    {
        return; // the last reference went: the deallocation has unbound the view
    }
    systemObjectDestroyed.Notify();
    COSXNativeEvent empty(nullptr, nullptr);
    OnNativeViewDestroyed(empty);
    if (view != nullptr)
    {
        SetNativeViewOwner(view, nullptr);
    }
    RemoveViewObservers();
    ForgetView();
}

void CWidgetBase::ForgetView()
{
    view = nullptr;
    nativeSuperclass = nullptr;
    shouldNotMoveWhileResize = false;
}

void CWidgetBase::OnNativeViewDealloc(const INativeEvent& event)
{
    systemObjectDestroyed.Notify();
    OnNativeViewDestroyed(event);
    RemoveViewObservers();
    NotifyReceivedEvent(event);
    ProcessNativeEvent(const_cast<INativeEvent&>(event));
    ForgetView();
}

void CWidgetBase::OnNativeViewDestroyed(const INativeEvent&)
{
    threadInvoker.SetThread(nullptr);
    threadInvoker.CancelPendingCalls();
    redrawPending = false;
}

void CWidgetBase::OnNativeViewEvent(const INativeEvent& event)
{
    ProcessNativeEvent(const_cast<INativeEvent&>(event));
}

void CWidgetBase::OnNativeTrackingEvent(const INativeEvent&) {}

void CWidgetBase::OnNativeFrameChanged() {}

void CWidgetBase::OnNativeHitTest(COSXNativeHitTestEvent& event)
{
    ProcessNativeEvent(event);
}

void CWidgetBase::OnNativeAcceptsFirstResponder(COSXNativeBoolReturnEvent& event)
{
    ProcessNativeEvent(event);
}

void CWidgetBase::OnNativeBecomeFirstResponder(COSXNativeBoolReturnEvent& event)
{
    ProcessNativeEvent(event);
}

void CWidgetBase::OnNativeResignFirstResponder(COSXNativeBoolReturnEvent& event)
{
    ProcessNativeEvent(event);
}

void CWidgetBase::OnNativeEnabledChanged(const COSXNativeBoolEvent&) {}

void CWidgetBase::OnViewEventMessage(id receiver, SEL selector, id argument)
{
    if (CastObjectToClass(argument, NSEvent::classObject()) == nullptr)
    {
        return;
    }
    COSXNativeNSEvent event(receiver, selector, argument);
    OnNativeViewEvent(event);
    NotifyReceivedEvent(event);
}

id CWidgetBase::OnHitTestMessage(id receiver, SEL selector, NSPoint point)
{
    COSXNativeHitTestEvent event(receiver, selector, point);
    OnNativeHitTest(event);
    return event.GetResult();
}

BOOL CWidgetBase::OnAcceptsFirstResponderMessage(id receiver, SEL selector)
{
    COSXNativeBoolReturnEvent event(receiver, selector);
    OnNativeAcceptsFirstResponder(event);
    return event.GetResult();
}

BOOL CWidgetBase::OnBecomeFirstResponderMessage(id receiver, SEL selector)
{
    COSXNativeBoolReturnEvent event(receiver, selector);
    OnNativeBecomeFirstResponder(event);
    if (event.GetResult() != NO && !hasFocus)
    {
        hasFocus = true;
        focusChanged.Notify();
    }
    return event.GetResult();
}

BOOL CWidgetBase::OnResignFirstResponderMessage(id receiver, SEL selector)
{
    COSXNativeBoolReturnEvent event(receiver, selector);
    OnNativeResignFirstResponder(event);
    if (event.GetResult() != NO && hasFocus)
    {
        hasFocus = false;
        focusChanged.Notify();
    }
    return event.GetResult();
}

void CWidgetBase::OnDeallocMessage(id receiver, SEL selector)
{
    COSXNativeEvent event(receiver, selector);
    OnNativeViewDealloc(event);
}

void CWidgetBase::OnVisibilityMessage()
{
    if (view == nullptr)
    {
        return;
    }
    const bool nowVisible = view->isHidden() == NO;
    if (nowVisible != visible)
    {
        visible = nowVisible;
        visibleChanged.Notify();
    }
}

void CWidgetBase::OnSetEnabledMessage(id receiver, SEL selector, BOOL newEnabled)
{
    COSXNativeBoolEvent event(receiver, selector, newEnabled);
    ProcessNativeEvent(event);
    OnNativeEnabledChanged(event);
    const bool nowEnabled = newEnabled != NO;
    if (nowEnabled != enabled)
    {
        enabled = nowEnabled;
        enableChanged.Notify();
    }
}

} // namespace GUI
} // namespace Orvex
