/*
 * Puts a string edit box into the shared fine-edit panel, which supplies the opening and closing.
 */
#include "guiwidgets/CGUISysStringFineEditDialog.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

CGUISysStringFineEditDialog::CGUISysStringFineEditDialog(
    Controls::CStringControl::TControlledSource& string)
    : CFineEditDialogBase(editBox, string), editBox(string), string(string)
{
}

CGUISysStringFineEditDialog::~CGUISysStringFineEditDialog()
{
    // Must run here, while editBox still exists; the base's own destructor runs after it is gone.
    CloseBeforeDestruction();
}

const char* CGUISysStringFineEditDialog::GetDialogTitle() const
{
    return string.GetInfo().GetName();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
