/*
 * Creates a native window or panel for this object, runs it modally and reacts to its native
 * events. The parent, whatever its kind, is reduced to an NSWindow and handed to Create. The
 * titled window and the panel share one builder, which binds the new window to this object, lets
 * OnCreate accept or refuse it, and only then applies the stored title, opacity and visibility.
 * While RunModal blocks in its loop, the close callback is what ends that loop, through the
 * runningModally flag.
 */
#include "gui/CWindow.h"

#include "gui/ILightWidget.h"
#include "gui/IWidget.h"
#include "gui/Private/CAutoreleaseScope.h"
#include "gui/Private/CEvent.h"
#include "gui/Private/CModalRun.h"
#include "gui/Private/COSXKeyEvent.h"
#include "gui/Private/COSXNativeEvent.h"
#include "gui/Private/COSXOpenEvent.h"
#include "gui/Private/CocoaCoordinates.h"
#include "gui/Private/CocoaUtilities.h"
#include "gui/Private/NativeWindowOperations.h"
#include "gui/RuntimeClasses.h"

#include <AppKit/AppKit.h>

namespace Orvex
{
namespace GUI
{

using namespace Private;

CWindow::CWindow() : windowEventsHandler(this), keyboardTarget(this), runningModally(false) {}

CWindow::~CWindow() {}

bool CWindow::CreateInLightWidget(ILightWidget* parent)
{
    return CreateNativeInLightWidget(parent);
}

bool CWindow::CreateInWidget(IWidget* parent)
{
    return CreateNativeInWidget(parent);
}

bool CWindow::CreateInWindow(IWindow& parent)
{
    return CreateNativeInWindow(parent);
}

bool CWindow::Create(NSWindow* parent)
{
    return CreateNativeWindow(parent);
}

bool CWindow::CreateNativeInLightWidget(ILightWidget* parent)
{
    IWidget* host = parent != nullptr ? parent->GetHostWidget() : nullptr;
    if (host == nullptr)
    {
        return false;
    }
    // Done before creation, because the native frame is computed from the stored position. A
    // window at (20, 30) in a light widget at (100, 50) is created at (120, 80).
    MoveBy(parent->GetPositionInSystemParent());
    return CreateNativeInWidget(host);
}

bool CWindow::CreateNativeInWindow(IWindow& parent)
{
    return Create(parent.GetNativeWindow());
}

bool CWindow::CreateNativeInWidget(IWidget* widget)
{
    // A null widget gives a window without a parent, while a light widget without a host makes
    // creation fail.
    return Create(widget != nullptr ? widget->GetSystemWindow() : nullptr);
}

IWidgetEventsTarget* CWindow::GetWindowEventsHandler()
{
    return &windowEventsHandler;
}

IKeyboardTarget* CWindow::GetKeyboardTarget()
{
    return &keyboardTarget;
}

void CWindow::RunModal()
{
    CAutoreleaseScope scope;
    if (window == nullptr)
    {
        return;
    }
    // Over its parent, or, a window without one, over the window the user worked in.
    Private::CModalRun run(window->parentWindow());
    if (run.Ended())
    {
        return;
    }
    // Set before the loop starts, so that a close during it is recognised. This object must
    // outlive the loop, since the flag is written again afterwards.
    runningModally = true;
    NSWindow* modal = window;
    // The window is released by its own close, which may happen inside the loop; this reference
    // keeps it alive until the loop has returned.
    modal->retain();
    NSApp->runModalForWindow(modal);
    runningModally = false;
    modal->release();
}

bool CWindow::CreateNativeWindowOfClass(NSWindow* parent, Class superclass, const char* baseName,
                                        int styleMask)
{
    if (window != nullptr)
    {
        DestroySystemObject();
    }
    const Core::C2DRectangle rect(position, size);
    Class cls = GetNativeWindowClass(superclass, baseName);
    if (cls == nullptr)
    {
        return false;
    }
    const NSUInteger style = static_cast<NSUInteger>(styleMask);
    const NSRect frame = RectToCocoa(rect, GetMainScreen());
    // The stored size is that of the whole frame, but the initializer takes the content area. With
    // a title bar 22 points high, a 400 x 300 frame gives a 400 x 278 content.
    const NSRect content = NSWindow::contentRectForFrameRect_styleMask(frame, style);
    NSWindow* made = static_cast<NSWindow*>(class_createInstance(cls, 0))
                         ->initWithContentRect_styleMask_backing_defer(content, style,
                                                                       NSBackingStoreBuffered, YES);
    if (made == nullptr)
    {
        nativeSuperclass = nullptr;
        return false;
    }
    SetNativeWindowOwner(made, this);
    made->setAutorecalculatesKeyViewLoop(YES);
    if (parent != nullptr)
    {
        made->setParentWindow(parent);
        // A window on a lower level would open behind its parent: with the parent on level 3 and
        // this one on 0, it is raised to 3. A higher level of its own is kept.
        if (made->level() < parent->level())
        {
            made->setLevel(parent->level());
        }
    }
    // Stored before OnCreate, so that the handler can already use the window and a refusal can
    // destroy it.
    window = made;
    SetInvokerThread(NSThread::currentThread());

    COSXOpenEvent creation(rect);
    if (!GetWindowEventsHandler()->OnCreate(creation))
    {
        // Released by its close, like an accepted window, so that a refused panel does not stay.
        made->setReleasedWhenClosed(YES);
        DestroySystemObject();
        return false;
    }
    // The handler may accept and still have destroyed the window, so the field is checked again;
    // the result is then false.
    if (window != nullptr)
    {
        InstallWindowObservers();
        window->setReleasedWhenClosed(YES);
        window->recalculateKeyViewLoop();
        defaultButtonManager.SetDefaultButton(defaultButtonManager.GetDefaultButton());
        if (visible)
        {
            // Shows the window without making it the key window.
            window->orderFront(nullptr);
        }
        else
        {
            window->orderOut(nullptr);
        }
        SetNativeWindowTitle(window, title.GetString());
        SetNativeWindowAlpha(window, opacity);
    }
    return window != nullptr;
}

bool CWindow::CreateNativeTitledWindow(NSWindow* parent)
{
    return CreateNativeWindowOfClass(parent, NSWindow::classObject(), "CWindow",
                                     NSTitledWindowMask | NSClosableWindowMask);
}

bool CWindow::CreateNativePanel(NSWindow* parent)
{
    if (!CreateNativeWindowOfClass(parent, NSPanel::classObject(), "CWindow",
                                   NSTitledWindowMask | NSUtilityWindowMask))
    {
        return false;
    }
    const NSWindowButton hidden[] = {NSWindowZoomButton, NSWindowMiniaturizeButton};
    for (NSWindowButton kind : hidden)
    {
        NSView* button = window->standardWindowButton(kind);
        // AppKit gives null for a button that the window's style does not have.
        if (button != nullptr)
        {
            button->setHidden(YES);
        }
    }
    // The parent has served to set the level. With the link dropped, RunModal treats a panel as a
    // window without a parent.
    window->setParentWindow(nullptr);
    return true;
}

Class CWindow::BuildNativeWindowClass(Class superclass, const char* className)
{
    Class cls = CWindowBase::BuildNativeWindowClass(superclass, className);
    if (cls != nullptr)
    {
        // The runtime accepts new instance variables only until a class is registered, so this has
        // to happen while the class is being built.
        AddOwnerInstanceVariable(cls, kWindowOwnerVariable, "^{CWindowBase=}");
    }
    return cls;
}

void CWindow::OnNativeWindowDestroyed(const INativeEvent& event)
{
    CEvent destroyedEvent(const_cast<INativeEvent&>(event));
    // The handler hears of the destruction before the base class does its own part.
    GetWindowEventsHandler()->OnDestroy(destroyedEvent);
    CWindowBase::OnNativeWindowDestroyed(event);
}

void CWindow::OnNativeWindowEvent(COSXNativeNSEvent& event)
{
    NSEvent* nsEvent = event.GetNSEvent();
    if (nsEvent != nullptr && nsEvent->type() == NSKeyDown && closeOnEscape)
    {
        COSXKeyEvent key(event);
        if (key.GetKeyCode() == 4)
        {
            DestroySystemObject();
            // The key is used up by the close and must not be processed for a window that is gone.
            return;
        }
    }
    ProcessNativeEvent(event);
}

void CWindow::OnNativeCanBecomeKeyWindow(COSXNativeBoolReturnEvent& event)
{
    // AppKit by default refuses key status to windows without a title bar or resize bar; this
    // answer lets them take keyboard input too.
    event.SetResult(YES);
}

void CWindow::OnNativeWillClose()
{
    // stopModal ends whichever modal loop is current, so closing a window that is not running
    // modally must not call it.
    if (runningModally)
    {
        NSApp->stopModal();
    }
}

} // namespace GUI
} // namespace Orvex
