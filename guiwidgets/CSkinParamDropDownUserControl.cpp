/*
 * Adds reset gestures for one parameter in front of a mouse target and a keyboard target. A right
 * click is passed on first and resets afterwards, while a reset key resets first and is passed on
 * afterwards.
 */
#include "guiwidgets/CSkinParamDropDownUserControl.h"

#include "datamodel/Controls/IParamControl.h"
#include "gui/EKeyCode.h"
#include "gui/IKeyEvent.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

namespace
{

// WantsKey and OnKeyDown share this test, so the keys claimed are the keys acted on, in either
// letter case.
bool IsResetKey(const GUI::IKeyEvent& event)
{
    return event.GetKeyCode() == GUI::kKeyCharacter &&
           (event.GetCharacter() == 'd' || event.GetCharacter() == 'D');
}

} // namespace

CSkinParamDropDownUserControl::CSkinParamDropDownUserControl(GUI::IMouseTarget* nextMouse,
                                                             GUI::IKeyboardTarget* nextKeyboard,
                                                             Controls::IParamControl& control)
    : GUI::CMouseTarget(nextMouse), GUI::CKeyboardTarget(nextKeyboard), control(control)
{
}

CSkinParamDropDownUserControl::~CSkinParamDropDownUserControl() {}

void CSkinParamDropDownUserControl::OnRightClick(const GUI::IMouseEvent& event)
{
    GUI::CMouseTarget::OnRightClick(event);
    // The capture begins and ends here, so the gesture does not depend on a later release event.
    control.BeginCapture();
    control.ResetToDefault();
    control.EndCapture();
}

bool CSkinParamDropDownUserControl::WantsKey(const GUI::IKeyEvent& event)
{
    if (IsResetKey(event))
    {
        return true;
    }
    return GUI::CKeyboardTarget::WantsKey(event);
}

void CSkinParamDropDownUserControl::OnKeyDown(const GUI::IKeyEvent& event)
{
    if (IsResetKey(event))
    {
        control.ResetToDefault();
    }
    GUI::CKeyboardTarget::OnKeyDown(event);
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
