#pragma once

// Binds a native widget to one NSView of a run-time class of this image, whose methods turn the
// view's messages into calls of the widget's virtual handlers. The view is made by the widget
// (CWidget) or adopted from the host (CWidgetAdapter). Every message the widget does not handle
// goes on to the native superclass (the platform's own handling). Keeps the widget's timer
// provider and thread invoker, follows frame changes (keeping the subviews of an unflipped view
// at their distance from the top edge), mirrors focus, enabled and visible changes into the
// widget's state and events, and unbinds when the view or the widget goes away.
//
// The mouse is tracked through a tracking area over the view's visible rectangle, owned by a
// small tracker object (of a run-time class over NSObject) that hands its moves, entries, exits
// and cursor updates to OnNativeTrackingArea: the cursor is set while the pointer is over the
// view, and OnNativeTrackingEvent decides about the mouse-over state. Main (GUI) thread only.

#include "core/Core/C2DSize.h"
#include "core/Core/TCommand.h"
#include "core/System/ITimerProvider.h"
#include "gui/COSXThreadInvoker.h"
#include "gui/COSXTimerProvider.h"
#include "gui/CWidgetRoot.h"

#include <Foundation/NSGeometry.h>
#include <objc/objc.h>

struct NSThread;
struct NSTrackingArea;

namespace Orvex
{
namespace GUI
{

class ICursor;
class INativeEvent;

namespace Private
{
class COSXNativeHitTestEvent;
class COSXNativeBoolReturnEvent;
class COSXNativeBoolEvent;
} // namespace Private

class CWidgetBase : public CWidgetRoot
{
public:
    CWidgetBase();
    ~CWidgetBase() override;

    // The class for the base name over the superclass (found by name, else built and
    // registered); records the superclass as the native superclass first.
    Class GetNativeViewClass(Class superclass, const char* baseName);

    // IObject / IWidgetBase / IWidget / ISystemObject
    bool HasFocus() const override;
    void SetOpacity(float opacity) override;
    void Invalidate(const Core::C2DRectangle& area) override;
    void InvalidateAll() override;
    bool IsKeyboardFocusable() const override;
    void SetKeyboardFocusable(bool focusable) override;
    void SetImmediateRedraw(bool immediate) override;
    void DestroySystemObject() override;
    System::ITimerProvider& GetTimerProvider() override;
    System::IThreadInvoker& GetThreadInvoker() override;

    // The default native processing: the native superclass's implementation of the message.
    void ProcessNativeEvent(INativeEvent& event) override;

    void SetInvokerThread(NSThread* thread);
    // The display command's target: sends displayIfNeeded to the view.
    void DisplayIfNeeded();
    // Sent by the frame-change notification, and once after the view was made.
    void UpdateFrame();
    // Each received-events listener gets the event.
    void NotifyReceivedEvent(const INativeEvent& event);
    // A message of the tracking area (its NS event's receiver is the view): hit test of the
    // pointer, cursor, OnNativeTrackingEvent, received events.
    void OnNativeTrackingArea(const INativeEvent& event);

    // Ours, for tests: the installed tracking area (null when none) and the tracker object.
    NSTrackingArea* GetTrackingArea() const { return trackingArea; }
    id GetAreaTracker() const { return areaTracker; }

    // The native superclass (null without a view).
    Class GetNativeSuperclass() const { return nativeSuperclass; }

    // Ours, for the view methods: the widget bound to a view of a run-time class, or null.
    static CWidgetBase* FromView(id view);

    // The view methods, as the run-time classes call them.
    void OnViewEventMessage(id receiver, SEL selector, id event);
    id OnHitTestMessage(id receiver, SEL selector, NSPoint point);
    BOOL OnAcceptsFirstResponderMessage(id receiver, SEL selector);
    BOOL OnBecomeFirstResponderMessage(id receiver, SEL selector);
    BOOL OnResignFirstResponderMessage(id receiver, SEL selector);
    void OnDeallocMessage(id receiver, SEL selector);
    void OnVisibilityMessage();
    void OnSetEnabledMessage(id receiver, SEL selector, BOOL enabled);
    void SetShouldNotMoveWhileResize() { shouldNotMoveWhileResize = true; }
    bool ShouldNotMoveWhileResize() const { return shouldNotMoveWhileResize; }

protected:
    virtual Class BuildNativeViewClass(Class superclass, const char* className);
    virtual void InstallViewObservers();
    virtual void RemoveViewObservers();
    virtual void OnNativeViewDealloc(const INativeEvent& event);
    virtual void OnNativeViewEvent(const INativeEvent& event);
    virtual void OnNativeTrackingEvent(const INativeEvent& event);
    virtual void OnNativeViewDestroyed(const INativeEvent& event);
    virtual void OnNativeFrameChanged();
    virtual void OnNativeHitTest(Private::COSXNativeHitTestEvent& event);
    virtual void OnNativeAcceptsFirstResponder(Private::COSXNativeBoolReturnEvent& event);
    virtual void OnNativeBecomeFirstResponder(Private::COSXNativeBoolReturnEvent& event);
    virtual void OnNativeResignFirstResponder(Private::COSXNativeBoolReturnEvent& event);
    virtual void OnNativeEnabledChanged(const Private::COSXNativeBoolEvent& event);

    Class nativeSuperclass;
    // Timers on the run loop of the thread that made the widget, in its default mode.
    COSXTimerProvider timerProvider;
    COSXThreadInvoker threadInvoker;
    NSTrackingArea* trackingArea; // retained, null when not installed
    id areaTracker;               // owned
    bool hasFocus;
    bool observersInstalled;
    Core::C2DSize lastSize;
    bool keyboardFocusable;
    bool shouldNotMoveWhileResize;
    bool redrawPending;
    bool immediateRedraw;
    Core::TCommand<CWidgetBase> displayCommand;

private:
    void ImmediateRedrawStep();
    void ReleaseTrackingArea();
    // Makes the cursor current (the arrow for none), unless it is already.
    void ShowCursor(const ICursor* shown);
    // The binding ends: what DestroySystemObject and the deallocation share.
    void ForgetView();
};

} // namespace GUI
} // namespace Orvex
