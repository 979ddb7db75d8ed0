/*
 * Binds a text field to a text control held in the first base, so the control exists before
 * CTextEditBoxBase takes its address.
 */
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

bool CGUISysParamTextEditBox::AcceptsText(const char* text) const
{
    // Only the success of the reading counts; the value is dropped.
    double value = 0.0;
    return GetHeld().ReadValue(text, value);
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
