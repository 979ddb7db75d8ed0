/*
 * Supplies the recorders and the widget that let a test watch notifications from outside. The
 * recorders append to a list of names owned by the test, so one list can show the order in which
 * lifecycle, mouse and keyboard notifications arrive. CTestWidget looks at its replacement
 * pointers at each call, so a test may set, change or clear them while the view exists. It holds
 * them as plain pointers without deleting them; the test has to keep the recorders and the
 * graphics alive while the widget may use them.
 */
#pragma once

// A creatable widget whose events handler, mouse target and keyboard target can be replaced by
// recorders, with optional content graphics; recorders log every notification by name.

#include "tests/gui/native/CocoaTestSupport.h"

#include "gui/CWidget.h"
#include "gui/IEvent.h"
#include "gui/IKeyEvent.h"
#include "gui/IKeyboardTarget.h"
#include "gui/IMouseEvent.h"
#include "gui/IMouseTarget.h"
#include "gui/IMouseWheelEvent.h"
#include "gui/IWidgetEventsTarget.h"

#include <string>
#include <vector>

namespace GUITest
{

using namespace Orvex;

typedef std::vector<std::string> CNames;

class CRecordingHandler : public virtual GUI::IWidgetEventsTarget
{
public:
    explicit CRecordingHandler(CNames& log) : log(log) {}
    void OnSize(const GUI::IEvent&) override { log.push_back("OnSize"); }
    void OnMove(const GUI::IEvent&) override { log.push_back("OnMove"); }
    void OnEnable(const GUI::IEvent&) override { log.push_back("OnEnable"); }
    void OnNotification(const GUI::IEvent&) override { log.push_back("OnNotification"); }
    bool OnCreate(const GUI::IEvent&) override
    {
        // Logged before the answer, so a creation refused with accept = false still shows its
        // OnCreate.
        log.push_back("OnCreate");
        return accept;
    }
    void OnDestroy(const GUI::IEvent&) override { log.push_back("OnDestroy"); }
    void OnMovedToWindow(const GUI::IEvent&) override { log.push_back("OnMovedToWindow"); }

    CNames& log;
    bool accept = true;
};

class CRecordingTargets : public virtual GUI::IMouseTarget, public virtual GUI::IKeyboardTarget
{
public:
    explicit CRecordingTargets(CNames& log) : log(log) {}

    // Logs the name and copies buttons and position out of the event, so they can be checked after
    // the call. The next mouse notification that comes through here overwrites them: after a
    // release that also gives a click, they describe the later of the two.
    void Mouse(const char* name, const GUI::IMouseEvent& event)
    {
        log.push_back(name);
        lastLeftDown = event.IsButtonDown(0);
        lastRightDown = event.IsButtonDown(1);
        lastPosition = event.GetPosition();
    }
    void OnLeftButtonDown(const GUI::IMouseEvent& e) override { Mouse("OnLeftButtonDown", e); }
    void OnLeftButtonUp(const GUI::IMouseEvent& e) override { Mouse("OnLeftButtonUp", e); }
    void OnLeftClick(const GUI::IMouseEvent& e) override { Mouse("OnLeftClick", e); }
    void OnLeftDoubleClick(const GUI::IMouseEvent& e) override { Mouse("OnLeftDoubleClick", e); }
    void OnRightButtonDown(const GUI::IMouseEvent& e) override { Mouse("OnRightButtonDown", e); }
    void OnRightButtonUp(const GUI::IMouseEvent& e) override { Mouse("OnRightButtonUp", e); }
    void OnRightClick(const GUI::IMouseEvent& e) override { Mouse("OnRightClick", e); }
    void OnRightDoubleClick(const GUI::IMouseEvent& e) override { Mouse("OnRightDoubleClick", e); }
    void OnMouseEnter(const GUI::IMouseEvent& e) override { Mouse("OnMouseEnter", e); }
    void OnMouseMove(const GUI::IMouseEvent& e) override { Mouse("OnMouseMove", e); }
    void OnMouseOver(const GUI::IMouseEvent& e) override { Mouse("OnMouseOver", e); }
    void OnMouseLeave(const GUI::IEvent&) override { log.push_back("OnMouseLeave"); }
    void OnMouseDrag(const GUI::IMouseEvent& e) override { Mouse("OnMouseDrag", e); }
    void OnMouseWheel(const GUI::IMouseWheelEvent& e) override
    {
        // The delta joins the name, as in "OnMouseWheel -3", so that one comparison covers both.
        // The last* fields are left as they were.
        log.push_back("OnMouseWheel " + std::to_string(e.GetDelta()));
    }

    void OnKeyDown(const GUI::IKeyEvent& e) override
    {
        log.push_back("OnKeyDown " + std::to_string(e.GetKeyCode()));
    }
    void OnKeyUp(const GUI::IKeyEvent& e) override
    {
        log.push_back("OnKeyUp " + std::to_string(e.GetKeyCode()));
    }
    void OnKeyEvent(const GUI::IKeyEvent&) override { log.push_back("OnKeyEvent"); }
    // A question, not a notification, so it leaves no entry in the log.
    bool WantsKey(const GUI::IKeyEvent&) override { return wantsKeys; }
    void OnFocusGained(const GUI::IEvent&) override { log.push_back("OnFocusGained"); }
    void OnFocusLost(const GUI::IEvent&) override { log.push_back("OnFocusLost"); }

    CNames& log;
    bool wantsKeys = true;
    bool lastLeftDown = false;
    bool lastRightDown = false;
    Core::C2DPoint lastPosition;
};

// A plain view widget; each replacement is used when set.
class CTestWidget : public GUI::CWidget
{
public:
    bool CreateNativeInWidget(GUI::IWidget* parent) override
    {
        return CreatePlainViewInWidget(parent);
    }
    Graphics::I2DGraphics* GetContentGraphics() override { return graphics; }
    GUI::IWidgetEventsTarget* GetWidgetEventsHandler() override
    {
        return handler != nullptr ? handler : CWidget::GetWidgetEventsHandler();
    }
    GUI::IMouseTarget* GetMouseTarget() override
    {
        // One recorder object stands for both the mouse and the keyboard target, so setting
        // targets replaces the two together.
        return targets != nullptr ? targets : CWidget::GetMouseTarget();
    }
    GUI::IKeyboardTarget* GetKeyboardTarget() override
    {
        return targets != nullptr ? targets : CWidget::GetKeyboardTarget();
    }
    // Reads the member without calling GetBackBuffer, so the look itself changes nothing.
    Graphics::IBitmap* BackBuffer() const { return backBuffer; }
    Graphics::IBitmap* TakeBackBuffer() { return GetBackBuffer(); }

    Graphics::I2DGraphics* graphics = nullptr;
    GUI::IWidgetEventsTarget* handler = nullptr;
    CRecordingTargets* targets = nullptr;
};

// Builds a mouse event at a point in window coordinates, which run up from the bottom left. AppKit
// counts the presses of a multiple click in clickCount, so the second press and release of a
// double click both need 2. Without a window the window number is 0.
inline NSEvent* ClickEvent(NSEventType type, NSPoint location, NSWindow* window,
                           NSInteger clickCount, NSUInteger flags = 0)
{
    return NSEvent::
        mouseEventWithType_location_modifierFlags_timestamp_windowNumber_context_eventNumber_clickCount_pressure(
            type, location, flags, 0, window != nullptr ? window->windowNumber() : 0, nullptr, 0,
            clickCount, 1.0f);
}

} // namespace GUITest
