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

// The gestures of a stepping button: each click (or Return) on it steps the control to its next
// position, wrapping from the last to the first unless loop is off; up and right (and page up)
// step to the next position, down and left (page down) to the one before, neither wrapping; the
// parameter is captured from press to release. A release outside the button steps nothing, and
// leaving the button while held pops it up until the mouse comes back. Option-click and the right
// button reset to the default, 'd' too. Every notification then goes on to the next targets.
// Widget, control and state are borrowed. Main thread.
class CButtonUserControl : public GUI::CMouseTarget, public GUI::CKeyboardTarget
{
public:
    CButtonUserControl(GUI::IMouseTarget* nextMouse, GUI::IKeyboardTarget* nextKeyboard,
                       GUI::ILightWidget& widget, Controls::CParamControl& control,
                       CPushableWidgetState& pushableState);
    ~CButtonUserControl() override;

    CButtonUserControl(const CButtonUserControl&) = delete;
    CButtonUserControl& operator=(const CButtonUserControl&) = delete;

    // How the release of a press steps: to the next position (a click, Return; wrapping when
    // looping), or up or down without wrapping (the arrow and page keys).
    enum EStep
    {
        kStepNext,
        kStepUp,
        kStepDown
    };

    // Whether stepping past the last position wraps to the first (true by default).
    void SetLoop(bool loop);
    bool GetLoop() const { return loop; }

    void OnLeftButtonDown(const GUI::IMouseEvent& event) override;
    void OnLeftButtonUp(const GUI::IMouseEvent& event) override;
    void OnLeftDoubleClick(const GUI::IMouseEvent& event) override;
    void OnRightButtonDown(const GUI::IMouseEvent& event) override;
    void OnRightButtonUp(const GUI::IMouseEvent& event) override;
    void OnMouseEnter(const GUI::IMouseEvent& event) override;
    void OnMouseLeave(const GUI::IEvent& event) override;

    void OnKeyDown(const GUI::IKeyEvent& event) override;
    void OnKeyUp(const GUI::IKeyEvent& event) override;
    bool WantsKey(const GUI::IKeyEvent& event) override;
    void OnFocusLost(const GUI::IEvent& event) override;

private:
    // Presses or releases the button; a release with advance steps the control.
    void SetButtonState(bool down, bool advance);
    void Press(const GUI::IMouseEvent& event);
    void Release(const GUI::IMouseEvent& event);

    GUI::ILightWidget& widget;
    bool pushedWhenLeft;
    Controls::CParamControl& control;
    CPushableWidgetState& pushableState;
    bool loop;
    EStep step; // of the press being held
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
