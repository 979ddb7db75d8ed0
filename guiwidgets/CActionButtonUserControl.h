#pragma once

#include "core/Core/TConnectablePointer.h"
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
namespace Objects
{
class IConstAction;
}

namespace GUIWidgets
{

class CPushableWidgetState;

// The gestures of an action button: a click whose release is over the button, or Return, runs
// the action currently held by the action member. Leaving the button while held pops it up until
// the mouse comes back. Every notification then goes on to the next targets. Widget, member and
// state are borrowed. Main thread.
class CActionButtonUserControl : public GUI::CMouseTarget, public GUI::CKeyboardTarget
{
public:
    CActionButtonUserControl(GUI::IMouseTarget* nextMouse, GUI::IKeyboardTarget* nextKeyboard,
                             GUI::ILightWidget& widget,
                             Core::TConnectablePointer<Objects::IConstAction>& action,
                             CPushableWidgetState& pushableState);
    ~CActionButtonUserControl() override;

    CActionButtonUserControl(const CActionButtonUserControl&) = delete;
    CActionButtonUserControl& operator=(const CActionButtonUserControl&) = delete;

    void OnLeftButtonDown(const GUI::IMouseEvent& event) override;
    void OnLeftButtonUp(const GUI::IMouseEvent& event) override;
    void OnLeftDoubleClick(const GUI::IMouseEvent& event) override;
    void OnMouseEnter(const GUI::IMouseEvent& event) override;
    void OnMouseLeave(const GUI::IEvent& event) override;

    void OnKeyDown(const GUI::IKeyEvent& event) override;
    void OnKeyUp(const GUI::IKeyEvent& event) override;
    bool WantsKey(const GUI::IKeyEvent& event) override;

private:
    void Press();
    // Pops the button up; runs the action when it showed pushed and execute is set.
    void Release(bool execute);

    GUI::ILightWidget& widget;
    bool pushedWhenLeft;
    Core::TConnectablePointer<Objects::IConstAction>& action;
    CPushableWidgetState& pushableState;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
