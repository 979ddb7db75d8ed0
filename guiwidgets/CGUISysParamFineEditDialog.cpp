#include "guiwidgets/CGUISysParamFineEditDialog.h"

#include "datamodel/Controls/IParamControl.h"
#include "datamodel/Objects/CParamValueToText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

namespace
{

const int kFloatType = 2;
// Beyond these a float's decimals carry nothing more.
const int kMostDecimals = 12;
const int kExactDigits = 9;

// The number conversion of a parameter's own format ("%+.1f" of "%+.1f dB"): its sign flag, its
// precision and its conversion letter; false when it has none.
bool OwnConversion(const char* format, bool& sign, int& precision, char& conversion)
{
    const char* at = format != nullptr ? std::strchr(format, '%') : nullptr;
    while (at != nullptr && at[1] == '%')
        at = std::strchr(at + 2, '%');
    if (at == nullptr)
        return false;
    sign = false;
    precision = 6;
    ++at;
    while (*at != '\0' && std::strchr("-+ #0'", *at) != nullptr)
        sign = sign || *at++ == '+';
    while (*at >= '0' && *at <= '9')
        ++at;
    if (*at == '.')
    {
        precision = 0;
        for (++at; *at >= '0' && *at <= '9'; ++at)
            precision = std::min(precision * 10 + (*at - '0'), kMostDecimals);
    }
    if (*at == 'l')
        ++at;
    if (*at == '\0' || std::strchr("fFeEgG", *at) == nullptr)
        return false;
    conversion = *at;
    return true;
}

// The number format of the fine-edit box: the value as the parameter's own text gives it (its
// sign and decimals, without its unit, which the label beside shows), with as many more decimals
// as the value needs to read back exactly, so that the box never shows a rounded value.
std::string ExactFormat(const Objects::IConstParamInfo& info, float value)
{
    bool sign = false;
    int precision = 2;
    char conversion = 'f';
    const Objects::CParamValueToText* own =
        dynamic_cast<const Objects::CParamValueToText*>(info.GetValueToText());
    if (own == nullptr || !OwnConversion(own->GetFormat(), sign, precision, conversion))
    {
        sign = false;
        precision = 2;
        conversion = 'f';
    }
    if (conversion == 'F')
        conversion = 'f';
    const std::string flags = sign ? "%+." : "%.";
    if (!std::isfinite(value))
        return flags + std::to_string(precision) + conversion;
    for (int digits = precision; digits <= kMostDecimals; ++digits)
    {
        const std::string format = flags + std::to_string(digits) + conversion;
        char text[64];
        std::snprintf(text, sizeof(text), format.c_str(), static_cast<double>(value));
        // Read back as the box reads what is typed: a double, then the parameter's float.
        if (static_cast<float>(std::strtod(text, nullptr)) == value)
            return format;
    }
    return flags + std::to_string(kExactDigits) + 'g';
}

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
        valueText.SetFormat(
            ExactFormat(control.GetParamInfo(), control.GetControlledParam()->GetValue()).c_str());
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
