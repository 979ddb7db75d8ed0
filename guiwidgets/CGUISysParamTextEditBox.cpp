#include "guiwidgets/CGUISysParamTextEditBox.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

CGUISysParamTextEditBox::CGUISysParamTextEditBox(
    Controls::CParamTextControl::TControlledParam& param)
    : TRefHolder<Controls::CParamTextControl, 0>(param), CTextEditBoxBase(&GetHeld())
{
    SetLiveUpdate(false);
}

CGUISysParamTextEditBox::~CGUISysParamTextEditBox() {}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
