/*
 * Carries messages from an NSView to a widget and the view's state back into the widget's fields.
 * A message enters through a free function installed in the view's run-time class, which looks up
 * the widget and calls its On...Message method; that wraps the message in an event object and
 * hands it to a virtual handler, whose default often forwards it to nativeSuperclass.
 * GetNativeViewClass records that class, so forwarding works only after it has run. Tracking-area
 * messages take a separate route through a tracker object holding a plain pointer to the widget.
 * DestroySystemObject and the view's deallocation both finish by clearing the view pointer.
 */
#include "gui/CWidgetBase.h"

#include "gui/CRuntimeClassRegistry.h"
#include "gui/Private/CDummyEvent.h"
#include "gui/Private/COSXNativeEvent.h"
#include "gui/Private/CocoaUtilities.h"
#include "gui/Private/NativeServices.h"
#include "gui/Private/NativeViewOperations.h"
#include "gui/RuntimeClasses.h"

#include "core/Core/ICommand.h"
#include "gui/ICursor.h"

#include <AppKit/AppKit.h>
#include <Foundation/Foundation.h>

namespace Orvex
{
namespace GUI
{

using namespace Private;

namespace
{

// The tracker class declares its variable under this name, the constructor and destructor write it
// and MethodTracking reads it, so all of them must use this one constant.
const char* const kTrackerOwnerVariable = "m_GUIWidgetBaseDataMember";

// One function serves all thirteen event selectors in BuildNativeViewClass; cmd says which one
// arrived and travels with the event, so that the same message can be forwarded. With no widget
// bound the event is dropped.
void MethodViewEvent(id self, SEL cmd, id event)
{
    if (CWidgetBase* widget = CWidgetBase::FromView(self))
    {
        widget->OnViewEventMessage(self, cmd, event);
    }
}

// A null answer means that the point hits neither this view nor its subviews, so an unbound view
// gets no clicks.
id MethodHitTest(id self, SEL cmd, NSPoint point)
{
    CWidgetBase* widget = CWidgetBase::FromView(self);
    return widget != nullptr ? widget->OnHitTestMessage(self, cmd, point) : nullptr;
}

// An unbound view declines focus here, while the become and resign methods below answer YES, so
// that a focus change already under way is not held up.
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

// IsKeyboardFocusable answers from its stored flag for a bound view. If it sent canBecomeKeyView
// to the view instead, the call would land here again and recurse without end.
BOOL MethodCanBecomeKeyView(id self, SEL)
{
    CWidgetBase* widget = CWidgetBase::FromView(self);
    return widget != nullptr ? (widget->IsKeyboardFocusable() ? YES : NO) : YES;
}

void MethodDealloc(id self, SEL cmd)
{
    if (CWidgetBase* widget = CWidgetBase::FromView(self))
    {
        // The widget may delete itself in this call, as an adapter does, so nothing may use it
        // afterwards.
        widget->OnDeallocMessage(self, cmd);
        return;
    }
    // Without a widget the message must still reach the superclass, or the view's memory would
    // never be given back.
    SendToInstallerSuperclass(self, cmd, objc_imp(&MethodDealloc));
}

void MethodFrameChanged(id self, SEL, id)
{
    if (CWidgetBase* widget = CWidgetBase::FromView(self))
    {
        widget->UpdateFrame();
    }
}

// Installed for both viewDidHide and viewDidUnhide; OnVisibilityMessage reads the view's hidden
// flag to tell which state now holds.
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

// The tracker object's messages: the widget in its variable gets the message as an NS event of
// its view.
void MethodTracking(id self, SEL cmd, id event)
{
    // Stays null when the variable was cleared by the widget's destructor, so a late message ends
    // at the check below.
    void* owner = nullptr;
    object_getInstanceVariable(self, kTrackerOwnerVariable, &owner);
    CWidgetBase* widget = static_cast<CWidgetBase*>(owner);
    if (widget == nullptr)
    {
        return;
    }
    // The receiver is given as the widget's view, not the tracker object that really got the
    // message, so handlers see the same kind of event as from the view itself.
    COSXNativeNSEvent nativeEvent(widget->GetSystemHandle(), cmd, event);
    widget->OnNativeTrackingArea(nativeEvent);
}

// The area tracker class of this image, found by name or built and registered.
Class GetAreaTrackerClass()
{
    char* name = MakeImageUniqueClassName("CWidgetBase_ObjCAreaTrackerClass");
    if (name == nullptr)
    {
        return nullptr;
    }
    // Each widget's constructor comes through here, so the class is looked up first; only the
    // first widget builds it and later ones share it.
    Class cls = FindClass(name);
    if (cls == nullptr)
    {
        cls = AllocateRuntimeClass(name, nullptr);
        if (cls != nullptr)
        {
            const Core::CCharString types = MakeMethodTypes("v", "@");
            const char* messages[] = {
                "mouseMoved:", "mouseEntered:", "mouseExited:", "cursorUpdate:"};
            for (const char* message : messages)
            {
                class_addMethod(cls, sel_registerName(message), objc_imp(&MethodTracking),
                                types.GetString());
            }
            // The Objective-C runtime accepts new instance variables only between allocating a
            // class and registering it, so this must stay ahead of RegisterRuntimeClass.
            AddOwnerInstanceVariable(cls, kTrackerOwnerVariable, "^{CWidgetBase=}");
            RegisterRuntimeClass(cls);
        }
    }
    delete[] name;
    return cls;
}

} // namespace

// Leaves the widget without a view. The tracker is made here already because InstallViewObservers
// needs it as the owner of the tracking area.
CWidgetBase::CWidgetBase()
    : nativeSuperclass(nullptr), timerProvider(NSRunLoop::currentRunLoop()->getCFRunLoop()),
      trackingArea(nullptr), areaTracker(nullptr), hasFocus(false), observersInstalled(false),
      lastSize(0, 0), keyboardFocusable(false), shouldNotMoveWhileResize(false),
      redrawPending(false), immediateRedraw(false),
      displayCommand(this, &CWidgetBase::DisplayIfNeeded)
{
    LoadApplication();
    // The registry must outlive everything that adopts views, so that at unload every adopted
    // view gets its class back before the classes are disposed of.
    CRuntimeClassRegistry::GetInstance();
    Class trackerClass = GetAreaTrackerClass();
    if (trackerClass != nullptr)
    {
        areaTracker = class_createInstance(trackerClass, 0);
        // A plain pointer that does not keep the widget alive; the destructor has to clear it
        // before the tracker is released.
        object_setInstanceVariable(areaTracker, kTrackerOwnerVariable, this);
    }
}

// Handles a widget deleted while it still holds a view. When a derived destructor has detached
// already, as the adapter's does, view is null and only the tracker is left to release.
CWidgetBase::~CWidgetBase()
{
    if (view != nullptr)
    {
        NSView* old = view;
        // Unbound before anything else, so that messages the view gets while being removed, its
        // dealloc among them, do not come back to a half-destroyed widget.
        SetNativeViewOwner(old, nullptr);
        if (observersInstalled)
        {
            NSNotificationCenter::defaultCenter()->removeObserver_name_object(
                old, NSViewFrameDidChangeNotification, old);
            if (trackingArea != nullptr)
            {
                old->removeTrackingArea(trackingArea);
            }
        }
        ReleaseTrackingArea();
        observersInstalled = false;
        // Cleared before the removal, which may drop the last reference to the view.
        view = nullptr;
        RemoveNativeView(old);
    }
    ReleaseTrackingArea();
    if (areaTracker != nullptr)
    {
        // A message still on its way finds no widget.
        object_setInstanceVariable(areaTracker, kTrackerOwnerVariable, nullptr);
        objc_release(areaTracker);
        areaTracker = nullptr;
    }
}

// Gives up the reference that alloc gave in InstallViewObservers. Setting the pointer to null lets
// the destructor call this twice without a second release.
void CWidgetBase::ReleaseTrackingArea()
{
    if (trackingArea != nullptr)
    {
        trackingArea->release();
        trackingArea = nullptr;
    }
}

// The superclass is recorded even when the class already exists, because each widget forwards
// through its own field. On a null answer the field stays set, and the caller has to clear it, as
// CWidgetAdapter::Attach does.
Class CWidgetBase::GetNativeViewClass(Class superclass, const char* baseName)
{
    nativeSuperclass = superclass;
    // The builder goes through the virtual BuildNativeViewClass, so a derived widget can supply a
    // class with other methods.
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
    // The encoding for no result and one object argument, shared by the event methods and the
    // frame-change method.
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
    // The encoding for a signed char result, as BOOL is here, and no arguments; five methods below
    // share it.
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
    // The selector must match the one InstallViewObservers gives the notification centre, or the
    // first frame change would send the view a message it does not know.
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

// The cast gives null both when no widget is found and when the widget is not a CWidgetBase, so
// callers need a single check.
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
    // For example, 1.5 becomes 1, -0.2 becomes 0 and 0.4 stays. View and root get the same clamped
    // value, so the two agree.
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

// Merges redraws: with immediate redraw on, three invalidations in a row queue one display
// command, since the first sets redrawPending. If InvokeAsync answers false the flag stays clear
// and the next invalidation tries again.
void CWidgetBase::ImmediateRedrawStep()
{
    if (immediateRedraw && !redrawPending)
    {
        redrawPending = threadInvoker.InvokeAsync(&displayCommand, false);
    }
}

void CWidgetBase::DisplayIfNeeded()
{
    // Cleared before drawing, so that an invalidation made while the view draws can queue another
    // pass.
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
    // Reached when the lookup does not lead from the view to this widget; the view is then asked
    // itself, after a check that it knows the selector.
    return view->respondsToSelector(OBJC_SEL("canBecomeKeyView")) != NO &&
           objc_msgSend<BOOL()>(view, OBJC_SEL("canBecomeKeyView")) != NO;
}

// Only stores the flag; a bound view reports it the next time it is asked canBecomeKeyView.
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

// The class is passed explicitly because sending the message to the view again would end in the
// same installed method. After ForgetView both fields are null and late events go nowhere.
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
    // The view observes itself, so the notification arrives as an ordinary message in
    // MethodFrameChanged. The last argument limits it to this view's own changes.
    NSNotificationCenter::defaultCenter()->addObserver_selector_name_object(
        view, OBJC_SEL("CWidgetBase_OnFrameChanged:"), NSViewFrameDidChangeNotification, view);
    // A view with this switched off posts no frame changes, and an adopted view may come in that
    // state.
    view->setPostsFrameChangedNotifications(YES);
    // A repeated install replaces the old area; otherwise the view would report each move twice.
    if (trackingArea != nullptr)
    {
        view->removeTrackingArea(trackingArea);
    }
    ReleaseTrackingArea();
    // Entries, exits and moves over the visible rectangle, while the application is active and
    // during drags.
    const NSTrackingAreaOptions options = NSTrackingMouseEnteredAndExited | NSTrackingMouseMoved |
                                          NSTrackingActiveInActiveApp | NSTrackingInVisibleRect |
                                          NSTrackingEnabledDuringMouseDrag;
    // With NSTrackingInVisibleRect AppKit follows the visible rectangle by itself, so the bounds
    // given here need no update after a resize.
    trackingArea = NSTrackingArea::alloc()->initWithRect_options_owner_userInfo(
        view->bounds(), options, areaTracker, nullptr);
    if (trackingArea != nullptr)
    {
        view->addTrackingArea(trackingArea);
    }
    observersInstalled = true;
}

// Must run while view is still set, since the observer and the area are taken off through it. With
// nothing installed it does no harm and can be repeated.
void CWidgetBase::RemoveViewObservers()
{
    if (observersInstalled && view != nullptr)
    {
        NSNotificationCenter::defaultCenter()->removeObserver_name_object(
            view, NSViewFrameDidChangeNotification, view);
        if (trackingArea != nullptr)
        {
            view->removeTrackingArea(trackingArea);
        }
    }
    ReleaseTrackingArea();
    observersInstalled = false;
}

void CWidgetBase::UpdateFrame()
{
    const Core::C2DPoint current = GetSize();
    const bool changed = current.x != lastSize.width || current.y != lastSize.height;
    // The base is the height less one, but not below zero. Growing from 100 to 150 gives 149 - 99
    // = 50; growing from 0 to 100 gives 99 - 0 = 99.
    const int newBase = current.y - 1 > 0 ? current.y - 1 : 0;
    const int oldBase = lastSize.height - 1 > 0 ? lastSize.height - 1 : 0;
    const int delta = newBase - oldBase;
    // In an unflipped view y counts from the bottom edge, so subviews must rise by the growth in
    // height to stay at the same distance from the top. A flipped view needs no correction.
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
    // Read again because moving the subviews may have run other code. It is stored before anyone
    // is told, so a resize made by a listener measures its difference from this size.
    const Core::C2DPoint after = GetSize();
    lastSize = Core::C2DSize(after.x, after.y);
    OnNativeFrameChanged();
    // The notification also comes when the view only moves; then the frame handler and
    // received-events listeners still run, but sizeChanged stays silent.
    if (changed)
    {
        sizeChanged.Notify();
    }
    CDummyEvent dummy;
    receivedEvents.Notify(dummy);
}

// Listeners take an IEvent, a different interface from INativeEvent, so the cast looks for it on
// the actual event object; an event without it reaches no listener.
void CWidgetBase::NotifyReceivedEvent(const INativeEvent& event)
{
    const IEvent* asEvent = dynamic_cast<const IEvent*>(&event);
    if (asEvent != nullptr)
    {
        receivedEvents.Notify(*asEvent);
    }
}

void CWidgetBase::OnNativeTrackingArea(const INativeEvent& event)
{
    if (view == nullptr)
    {
        return;
    }
    // The hit test starts at the topmost view so that siblings and views lying over this one can
    // claim the point; started at view, it would see only its own subtree.
    NSView* top = view;
    while (top->superview() != nullptr)
    {
        top = top->superview();
    }
    NSEvent* nsEvent = event.GetNSEvent();
    const NSEventType type = nsEvent != nullptr ? nsEvent->type() : 0;
    // Only moves and entries are hit tested. On an exit the pointer has already left, so the test
    // would fail and the exit would be lost.
    if (nsEvent != nullptr && (type == NSMouseMoved || type == NSMouseEntered))
    {
        const NSPoint point = top->convertPoint_fromView(nsEvent->locationInWindow(), nullptr);
        NSView* hit = top->hitTest(point);
        if (hit != view)
        {
            // Another view (a child view too) covers the point.
            if (type == NSMouseMoved && IsMouseOver())
            {
                // The handler gets the first chance to end the mouse-over state. If it leaves the
                // flag set, the flag is cleared here and listeners are told, so the change is
                // announced even when the handler does nothing.
                OnNativeTrackingEvent(event);
                if (mouseOver)
                {
                    mouseOver = false;
                    mouseOverChanged.Notify();
                }
            }
            return;
        }
    }
    if (nsEvent == nullptr)
    {
        return;
    }
    const bool setsCursor = type == NSMouseMoved || type == NSMouseEntered;
    // GetCursor, not the root's own: over an adapter it is the light widget's under the pointer.
    const ICursor* shown = setsCursor ? GetCursor() : nullptr;
    if (setsCursor)
    {
        ShowCursor(shown);
    }
    OnNativeTrackingEvent(event);
    // The move may have taken the pointer onto another light widget of an adapter: its cursor
    // shows with this move, not the next one.
    if (setsCursor && view != nullptr && GetCursor() != shown)
    {
        ShowCursor(GetCursor());
    }
    NotifyReceivedEvent(event);
}

void CWidgetBase::ShowCursor(const ICursor* shown)
{
    id native = shown != nullptr ? shown->GetSystemHandle() : nullptr;
    if (native != nullptr)
    {
        SetNativeCursor(native);
    }
    else
    {
        // This cursor is created here and so released after use, while the handle of a given
        // cursor belongs to that cursor. A cursor object without a native handle also ends up as
        // the arrow.
        id arrow = CreateStandardNativeCursor(0);
        SetNativeCursor(arrow);
        objc_release(arrow);
    }
}

// Ends the binding from the widget's side. Removing the view may deallocate it at once, and then
// OnNativeViewDealloc has done all the steps below, so the second null check keeps listeners from
// being told twice.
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
    // Called while view is still set, because overrides need it: the adapter gives the view its
    // own class back at this point.
    OnNativeViewDestroyed(empty);
    if (view != nullptr)
    {
        SetNativeViewOwner(view, nullptr);
    }
    // Has to come before ForgetView, which clears the pointer it works through.
    RemoveViewObservers();
    ForgetView();
}

// Run last in both endings, since forwarding needs view and nativeSuperclass. The resize flag
// belongs to the view that went, so a later view starts without it.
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
    // Observers come off and listeners are told before the message is forwarded, because the
    // superclass's dealloc destroys the view and it must not be used after that.
    RemoveViewObservers();
    NotifyReceivedEvent(event);
    ProcessNativeEvent(const_cast<INativeEvent&>(event));
    ForgetView();
}

void CWidgetBase::OnNativeViewDestroyed(const INativeEvent&)
{
    threadInvoker.SetThread(nullptr);
    threadInvoker.CancelPendingCalls();
    // The queued display command is cancelled and will not clear this flag itself; left set, it
    // would block immediate redraws for good.
    redrawPending = false;
}

// The default passes the event to the native superclass; an override that does not call it keeps
// the event from the platform's own handling.
void CWidgetBase::OnNativeViewEvent(const INativeEvent& event)
{
    ProcessNativeEvent(const_cast<INativeEvent&>(event));
}

void CWidgetBase::OnNativeTrackingEvent(const INativeEvent&) {}

void CWidgetBase::OnNativeFrameChanged() {}

// The answer travels inside the event object: forwarding fills it in, and OnHitTestMessage reads
// it once the handler returns. The three first-responder handlers below work the same way.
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

// Called after setEnabled: was forwarded but before the widget's enabled field changes, so an
// override still sees the old value there.
void CWidgetBase::OnNativeEnabledChanged(const COSXNativeBoolEvent&) {}

void CWidgetBase::OnViewEventMessage(id receiver, SEL selector, id argument)
{
    // An argument that is not an NSEvent is dropped, neither handled nor forwarded.
    if (CastObjectToClass(argument, NSEvent::classObject()) == nullptr)
    {
        return;
    }
    COSXNativeNSEvent event(receiver, selector, argument);
    // Handling the event may delete this widget (a key that closes its window): the listeners
    // then hear nothing more of it.
    struct CDestroyedFlag : Core::ICommand
    {
        void Execute() override { destroyed = true; }
        bool destroyed = false;
    } flag;
    // The flag lives on the stack, so it must be taken off the provider again when the widget
    // survives. When the widget is destroyed, the early return touches no member, the provider
    // included.
    GetDestroyEventProvider().AddListener(&flag);
    OnNativeViewEvent(event);
    if (flag.destroyed)
    {
        return;
    }
    GetDestroyEventProvider().RemoveListener(&flag);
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
    // Focus counts as gained only when the event's answer is yes, and the hasFocus check keeps a
    // repeated message from notifying twice.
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
    // A refused resign leaves hasFocus set, and the refusal is passed back to the caller below.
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
    // An adapter deletes itself inside this call, so no member may be used after it; the event is
    // a local and stays valid.
    OnNativeViewDealloc(event);
}

void CWidgetBase::OnVisibilityMessage()
{
    if (view == nullptr)
    {
        return;
    }
    // isHidden reports the view's own flag only. Hiding a parent also sends viewDidHide, but the
    // flag stays NO, so visible does not change and nobody is notified.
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
    // Forwarded first and without a virtual step, so the native control already has its new state
    // when OnNativeEnabledChanged and the listeners run.
    ProcessNativeEvent(event);
    OnNativeEnabledChanged(event);
    const bool nowEnabled = newEnabled != NO;
    // Setting the same value again still reaches the native control but raises no enableChanged.
    if (nowEnabled != enabled)
    {
        enabled = nowEnabled;
        enableChanged.Notify();
    }
}

} // namespace GUI
} // namespace Orvex
