#pragma once

// A widget root made concrete for tests: it records invalidations and native messages, and can
// take a view of the Cocoa stand-in as its own (owner link included).

#include "gui/CWidgetRoot.h"
#include "gui/Private/NativeViewOperations.h"

#include "core/System/IThreadInvoker.h"
#include "core/System/ITimerProvider.h"

#include <AppKit/AppKit.h>

#include <vector>

namespace GUITest
{

class CNoTimers : public Orvex::System::ITimerProvider
{
public:
    void AddTimer(int, Orvex::Core::ICommand*) override {}
    void RemoveTimer(Orvex::Core::ICommand*&, bool) override {}
};

class CNoInvoker : public Orvex::System::IThreadInvoker
{
public:
    bool InvokeSync(Orvex::Core::ICommand*, bool) override { return false; }
    bool InvokeAsync(Orvex::Core::ICommand*, bool) override { return false; }
};

class CTestWidget : public Orvex::GUI::CWidgetRoot
{
public:
    // The owner link goes; the view pointer stays for the root's own destruction.
    ~CTestWidget() override
    {
        if (view != nullptr)
        {
            Orvex::GUI::Private::SetNativeViewOwner(view, nullptr);
        }
    }

    // Binds the view to this widget (nullptr: lets the current one go).
    void Attach(NSView* newView)
    {
        if (view != nullptr)
        {
            Orvex::GUI::Private::SetNativeViewOwner(view, nullptr);
        }
        view = newView;
        if (view != nullptr)
        {
            Orvex::GUI::Private::SetNativeViewOwner(view, this);
        }
    }
    void SetMouseOverFlag(bool over) { mouseOver = over; }
    void NotifySizeChanged() { sizeChanged.Notify(); }
    void NotifyFocusChanged() { focusChanged.Notify(); }
    void NotifyMouseOverChanged() { mouseOverChanged.Notify(); }
    void NotifyReceived(const Orvex::GUI::IEvent& event) { receivedEvents.Notify(event); }

    void Invalidate(const Orvex::Core::C2DRectangle& area) override { invalidated.push_back(area); }
    bool IsKeyboardFocusable() const override { return keyboardFocusable; }
    void SetKeyboardFocusable(bool focusable) override { keyboardFocusable = focusable; }
    void SetBufferingMode(int) override {}
    void SetImmediateRedraw(bool) override {}
    Orvex::System::ITimerProvider& GetTimerProvider() override { return timers; }
    Orvex::System::IThreadInvoker& GetThreadInvoker() override { return invoker; }
    void ProcessNativeEvent(Orvex::GUI::INativeEvent&) override { ++processed; }

    std::vector<Orvex::Core::C2DRectangle> invalidated;
    bool keyboardFocusable = false;
    int processed = 0;

private:
    CNoTimers timers;
    CNoInvoker invoker;
};

} // namespace GUITest
