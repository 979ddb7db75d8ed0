/*
 * Binds a text field to a string control, built first as the leading base, with live update on so
 * typing takes effect immediately.
 */
#include "guiwidgets/CGUISysStringEditBox.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

CGUISysStringEditBox::CGUISysStringEditBox(Controls::CStringControl::TControlledSource& string)
    : TRefHolder<Controls::CStringControl, 0>(string), CTextEditBoxBase(&GetHeld())
{
    SetLiveUpdate(true);
}

CGUISysStringEditBox::~CGUISysStringEditBox() {}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
