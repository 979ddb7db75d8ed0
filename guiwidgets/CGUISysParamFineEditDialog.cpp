#include "guiwidgets/CGUISysParamFineEditDialog.h"

#include "datamodel/Controls/IParamControl.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

namespace
{

const int kFloatType = 2;

} // namespace

CGUISysParamFineEditDialog::CGUISysParamFineEditDialog(Controls::IParamControl& control)
    : CFineEditDialogBase(editBox, control), editBox(*control.GetControlledParam()),
      unitLabel(*control.GetControlledParam()), unitLabelAdapter(&unitLabel, 0),
      reconnectParamCommand(this, &CGUISysParamFineEditDialog::ReconnectParam), control(control)
{
    control.GetExtraEventProvider().AddListener(&reconnectParamCommand);
}

CGUISysParamFineEditDialog::~CGUISysParamFineEditDialog()
{
    CloseBeforeDestruction();
    control.GetExtraEventProvider().RemoveListener(&reconnectParamCommand);
}

const char* CGUISysParamFineEditDialog::GetDialogTitle() const
{
    return control.GetParamInfo().GetName();
}

void CGUISysParamFineEditDialog::ConfigureContent(GUI::IWidget& content)
{
    Objects::CParamDataToText& valueText = editBox.GetTextControl().GetFormatter();
    valueText.SetTemplate("{value}");
    if (control.GetParamInfo().GetType() == kFloatType)
        valueText.SetFormat("%f");

    unitLabel.GetTextDrawer().SetTransparent(true);
    unitLabel.GetTextViewer().GetFormatter().SetTemplate("{unit}");
    unitLabel.GetTextDrawer().SetFitToText(true, true);
    unitLabelAdapter.CreateInWidget(&content);
}

void CGUISysParamFineEditDialog::ReconnectParam()
{
    TICaptureObject<float, Objects::IConstParamInfo>* param = control.GetControlledParam();
    if (param == nullptr)
        return;
    unitLabel.GetTextViewer().Connect(*param);
    editBox.GetTextControl().Connect(*param);
}

void OpenParamFineEditDialog(CGUISysParamFineEditDialog*& dialog, Controls::IParamControl& control,
                             GUI::ILightWidget& widget, const Core::C2DPoint& point)
{
    delete dialog;
    dialog = nullptr;
    dialog = new CGUISysParamFineEditDialog(control);
    dialog->OpenAt(widget, point);
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
