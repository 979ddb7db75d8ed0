/*
 * Makes a menu button by giving an image button a held action, and puts a gesture control in front
 * of the button's own control for both mouse and keys.
 */
#include "guiwidgets/CGUIImageParamDropDownList.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

CGUIImageParamDropDownList::CGUIImageParamDropDownList(
    Controls::CParamControl::TControlledParam& param)
    : TRefHolder(nullptr, param), CGUIImageActionButton(GetHeld()),
      gestureControl(&GetButtonControl(), &GetButtonControl(), GetHeld().GetParamControl())
{
    // The action was built with a null widget, before the button base existed; it gets its widget
    // here.
    GetHeld().SetWidget(this);
}

CGUIImageParamDropDownList::~CGUIImageParamDropDownList() {}

GUI::IKeyboardTarget* CGUIImageParamDropDownList::GetKeyboardControl()
{
    return &gestureControl;
}

GUI::IMouseTarget* CGUIImageParamDropDownList::GetMouseControl()
{
    return &gestureControl;
}

Graphics::I2DGraphics* CGUIImageParamDropDownList::GetContentGraphics()
{
    return CGUIImageActionButton::GetContentGraphics();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
