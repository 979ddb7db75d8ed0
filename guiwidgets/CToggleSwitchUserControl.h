#pragma once

#include "gui/CKeyboardTarget.h"
#include "gui/CMouseTarget.h"

namespace Orvex
{
namespace GUI
{
class ILightWidget;
}

namespace DataModel
{
namespace Controls
{
class CParamControl;
}

namespace GUIWidgets
{

class CPushableWidgetState;

// The gestures of a momentary switch: while the left button or a switch key (Return, the
// arrows, page up and down) is held on it, the control sits at position 1, inside one capture;
// released, it returns to 0. Dragging out releases it, dragging back in presses it again. Every
// notification then goes on to the next targets. Widget, control and state are borrowed. Main
// thread.
class CToggleSwitchUserControl : public GUI::CMouseTarget, public GUI::CKeyboardTarget
{
public:
    CToggleSwitchUserControl(GUI::IMouseTarget* nextMouse, GUI::IKeyboardTarget* nextKeyboard,
                             GUI::ILightWidget& widget, Controls::CParamControl& control,
                             CPushableWidgetState& pushableState);
    ~CToggleSwitchUserControl() override;

    CToggleSwitchUserControl(const CToggleSwitchUserControl&) = delete;
    CToggleSwitchUserControl& operator=(const CToggleSwitchUserControl&) = delete;

    bool IsPressed() const { return pressed; }

    void OnLeftButtonDown(const GUI::IMouseEvent& event) override;
    void OnLeftButtonUp(const GUI::IMouseEvent& event) override;
    void OnLeftDoubleClick(const GUI::IMouseEvent& event) override;
    void OnMouseEnter(const GUI::IMouseEvent& event) override;
    void OnMouseLeave(const GUI::IEvent& event) override;

    bool WantsKey(const GUI::IKeyEvent& event) override;
    void OnKeyDown(const GUI::IKeyEvent& event) override;
    void OnKeyUp(const GUI::IKeyEvent& event) override;

private:
    void SetPressed(bool pressed);

    GUI::ILightWidget& widget;
    bool pressed;
    bool pressedWhenLeft;
    Controls::CParamControl& control;
    CPushableWidgetState& pushableState;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
