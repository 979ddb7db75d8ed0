#pragma once

#include "guiwidgets/CFineEditDialogBase.h"
#include "guiwidgets/CGUISysStringEditBox.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

// The small panel in which the user edits a string, titled with the string's name; every
// keystroke sets the string, and its whole time on screen is one capture of it. It closes on
// Return, on Escape, when the field loses the focus and when the panel stops being the focused
// window. The string is borrowed and must outlive the dialog. Main thread.
class CGUISysStringFineEditDialog : public CFineEditDialogBase
{
public:
    explicit CGUISysStringFineEditDialog(Controls::CStringControl::TControlledSource& string);
    // Closes a panel still open (which ends the capture).
    ~CGUISysStringFineEditDialog() override;

    CGUISysStringEditBox& GetEditBox() { return editBox; }

protected:
    const char* GetDialogTitle() const override;
    void ConfigureContent(GUI::IWidget&) override {}

private:
    CGUISysStringEditBox editBox;
    Controls::CStringControl::TControlledSource& string;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
