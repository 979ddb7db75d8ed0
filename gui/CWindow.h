#pragma once

// A window that makes its own native window: free, attached to a parent window, to a widget's
// window or to a light widget's host's window, with the style of the concrete window kind
// (CreateNativeWindow, normally through CreateNativeWindowOfClass), and that can run modally.
// Escape closes it when close on Escape is set; closing it ends a modal run. Main (GUI) thread.

#include "gui/CNativeKeyboardTarget.h"
#include "gui/CNativeWidgetEventsHandler.h"
#include "gui/CWindowBase.h"
#include "gui/ICreatableWindow.h"

namespace Orvex
{
namespace GUI
{

class ILightWidget;

class CWindow : public CWindowBase, public virtual ICreatableWindow
{
public:
    CWindow();
    ~CWindow() override;

    // IChildCreate: CreateNativeInLightWidget, CreateNativeInWindow, CreateNativeInWidget.
    bool CreateInLightWidget(ILightWidget* parent) override;
    bool CreateInWidget(IWidget* parent) override;
    bool CreateInWindow(IWindow& window) override;
    // ICreatableWindow: CreateNativeWindow.
    bool Create(NSWindow* parent) override;

    // Attached to the light widget's host's window, moved by the light widget's position in its
    // host; false without a host.
    virtual bool CreateNativeInLightWidget(ILightWidget* parent);
    virtual bool CreateNativeInWindow(IWindow& window);
    // Null parent: a free window.
    virtual bool CreateNativeInWidget(IWidget* widget);
    // The concrete window kind makes its native window here.
    virtual bool CreateNativeWindow(NSWindow* parent) = 0;
    virtual IWidgetEventsTarget* GetWindowEventsHandler();
    virtual IKeyboardTarget* GetKeyboardTarget();

    // Runs the application's event loop modally for the window until it closes (or stopModal is
    // sent); at once without a native window.
    void RunModal();
    bool IsRunningModally() const { return runningModally; }

    // Makes the native window: an object of the class for the base name over the superclass,
    // with the stored position, size, visibility, title and opacity; attached to the parent
    // (taking its level when its own is lower); the creation event goes to the window events
    // handler's OnCreate, which may refuse it. Whether the window has a native window afterwards.
    bool CreateNativeWindowOfClass(NSWindow* parent, Class superclass, const char* baseName,
                                   int styleMask);
    // A titled window with a close button (NSWindow, "CWindow", style 3).
    bool CreateNativeTitledWindow(NSWindow* parent);
    // A titled utility panel (NSPanel, "CWindow", style 17) without zoom and miniaturize buttons,
    // detached from its parent afterwards.
    bool CreateNativePanel(NSWindow* parent);

protected:
    Class BuildNativeWindowClass(Class superclass, const char* className) override;
    void OnNativeWindowDestroyed(const INativeEvent& event) override;
    void OnNativeWindowEvent(Private::COSXNativeNSEvent& event) override;
    void OnNativeCanBecomeKeyWindow(Private::COSXNativeBoolReturnEvent& event) override;
    void OnNativeWillClose() override;

    CNativeWidgetEventsHandler windowEventsHandler;
    CNativeKeyboardTarget keyboardTarget;
    bool runningModally;
};

} // namespace GUI
} // namespace Orvex
