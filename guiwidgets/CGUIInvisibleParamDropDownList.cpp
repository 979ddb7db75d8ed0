/*
 * Joins a menu action to an invisible button. The holder is the first base, so the action exists
 * before the button base takes it and is released only after that base has unregistered from it.
 */
#include "guiwidgets/CGUIInvisibleParamDropDownList.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

CGUIInvisibleParamDropDownList::CGUIInvisibleParamDropDownList(
    Controls::CParamControl::TControlledParam& param)
    : TRefHolder(nullptr, param), CGUIInvisibleActionButton(GetHeld()),
      gestureControl(&GetButtonControl(), &GetButtonControl(), GetHeld().GetParamControl())
{
    // The action is built before its widget, so it learns of it only here.
    GetHeld().SetWidget(this);
}

CGUIInvisibleParamDropDownList::~CGUIInvisibleParamDropDownList() {}

GUI::IKeyboardTarget* CGUIInvisibleParamDropDownList::GetKeyboardControl()
{
    return &gestureControl;
}

GUI::IMouseTarget* CGUIInvisibleParamDropDownList::GetMouseControl()
{
    return &gestureControl;
}

Graphics::I2DGraphics* CGUIInvisibleParamDropDownList::GetContentGraphics()
{
    return CGUIInvisibleActionButton::GetContentGraphics();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
