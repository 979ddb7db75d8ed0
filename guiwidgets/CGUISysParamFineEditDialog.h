#pragma once

#include "core/Core/TCommand.h"
#include "gui/CLightWidgetAdapter.h"
#include "guiwidgets/CFineEditDialogBase.h"
#include "guiwidgets/CGUIParamTextWidget.h"
#include "guiwidgets/CGUISysParamTextEditBox.h"

namespace Orvex
{
namespace DataModel
{
namespace Controls
{
class IParamControl;
}

namespace GUIWidgets
{

// The small panel in which the user types a parameter's exact value: a text field with the
// number beside a label with the unit, titled with the parameter's name. Its whole time on screen
// is one capture of the parameter. It closes on Return, on Escape, when the field loses the focus
// and when the panel stops being the focused window. It follows the control to another parameter.
// The control is borrowed and must outlive the dialog. Main thread.
class CGUISysParamFineEditDialog : public CFineEditDialogBase
{
public:
    explicit CGUISysParamFineEditDialog(Controls::IParamControl& control);
    // Closes a panel still open (which ends the capture), then lets go of the control.
    ~CGUISysParamFineEditDialog() override;

    CGUISysParamTextEditBox& GetEditBox() { return editBox; }
    CGUIParamTextWidget& GetUnitLabel() { return unitLabel; }
    GUI::CLightWidgetAdapter& GetUnitLabelAdapter() { return unitLabelAdapter; }

protected:
    const char* GetDialogTitle() const override;
    void ConfigureContent(GUI::IWidget& content) override;
    GUI::IWidget* GetSideWidget() override { return &unitLabelAdapter; }

private:
    void ReconnectParam();
    void FitFieldToValues(Objects::CParamDataToText& valueText);

    CGUISysParamTextEditBox editBox;
    CGUIParamTextWidget unitLabel;
    GUI::CLightWidgetAdapter unitLabelAdapter;
    Core::TCommand<CGUISysParamFineEditDialog> reconnectParamCommand;
    Controls::IParamControl& control;
};

// Opens the fine-edit dialog of a control for a widget (the knob's, the slider's, the parameter
// text's, the scratch pad's and the joystick's): the dialog the opener opened before is
// deleted, and a new one on the control is opened at the point given in widget coordinates
// (CFineEditDialogBase::OpenAt). dialog is the opener's owned pointer.
void OpenParamFineEditDialog(CGUISysParamFineEditDialog*& dialog, Controls::IParamControl& control,
                             GUI::ILightWidget& widget, const Core::C2DPoint& point);

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
