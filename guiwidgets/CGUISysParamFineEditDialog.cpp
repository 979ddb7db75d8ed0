#include "guiwidgets/CGUISysParamFineEditDialog.h"

#include "datamodel/Controls/IParamControl.h"

#include <algorithm>
#include <cstring>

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
    // A text that is no value of the parameter stays for the user to mend; the box stays open.
    editBox.SetKeepsRefusedText(true);
    FitFieldToValues(valueText);

    unitLabel.GetTextDrawer().SetTransparent(true);
    unitLabel.GetTextViewer().GetFormatter().SetTemplate("{unit}");
    unitLabel.GetTextDrawer().SetFitToText(true, true);
    unitLabelAdapter.CreateInWidget(&content);
}

// Wide enough for the longest text a value of the range gives (the ends and the current value),
// so that no value shows cut; the field scrolls for longer typing.
void CGUISysParamFineEditDialog::FitFieldToValues(Objects::CParamDataToText& valueText)
{
    const int kCharacterWidth = 8; // a digit of the field's font, with room to spare
    const int kInsets = 12;
    const Objects::IConstParamInfo& info = control.GetParamInfo();
    const float values[] = {info.GetMin(), info.GetMax(), control.GetControlledParam()->GetValue()};
    size_t longest = 0;
    for (float value : values)
    {
        char* text = nullptr;
        valueText.ValueToText(value, text);
        longest = std::max(longest, text != nullptr ? std::strlen(text) : size_t(0));
        delete[] text;
    }
    const Core::C2DPoint size = editBox.GetSize();
    const int width = static_cast<int>(longest) * kCharacterWidth + kInsets;
    if (width > size.x && width < 1000)
    {
        editBox.SetSize(Core::C2DPoint(width, size.y));
    }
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
