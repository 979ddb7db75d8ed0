#include "SkinEngine/ui/SkinUINativeTextElements.h"

#include "SkinEngine/ISkinModel.h"
#include "SkinEngine/ISkinUI.h"
#include "SkinEngine/ui/CSkinUIElementsHandler.h"
#include "SkinEngine/ui/SkinUIAttributes.h"
#include "SkinEngine/ui/SkinUIConnectionBinders.h"
#include "core/Containers/IConstNamedAttributes.h"
#include "core/Core/C2DSize.h"
#include "core/Core/ICommand.h"
#include "gui/Widgets/CTextEditBoxBase.h"
#include "gui/Widgets/CTooltip.h"
#include "guiwidgets/CGUISysParamTextEditBox.h"
#include "guiwidgets/CGUISysParamTooltip.h"
#include "guiwidgets/CGUISysStringEditBox.h"
#include "guiwidgets/CGUISysStringTooltip.h"

namespace Orvex::SkinEngine
{

namespace
{

// Detaches a tooltip from its target when the skin is disconnected: the target may be a light
// widget hosted by an adapter that the skin deletes before its tooltips.
class CDetachTooltip : public Core::ICommand
{
public:
    explicit CDetachTooltip(GUI::Widgets::CTooltipBase& tooltip) : tooltip(tooltip) {}
    void Execute() override { tooltip.CreateInWidget(nullptr); }

private:
    GUI::Widgets::CTooltipBase& tooltip;
};

// Owned by the skin UI, detached at disconnection, opened on the current parent.
void OpenTooltip(CSkinUIElementsHandler& handler, GUI::Widgets::CTooltipBase& tooltip)
{
    handler.GetSkinUI().AddEventConnection(new CDetachTooltip(tooltip));
    handler.OpenWindow(&tooltip);
}

} // namespace

bool ApplyTextEditAttributes(CSkinUIElementsHandler& handler, GUI::Widgets::CTextEditBoxBase& field,
                             const Containers::IConstNamedAttributes& attributes)
{
    field.SetTextColor(PackedToColor(handler.GetCurrentTextColor()));
    field.SetBackgroundColor(
        GetColorAttribute(attributes, "background_color", field.GetBackgroundColor()));
    const Graphics::CColor editBackground =
        GetColorAttribute(attributes, "background_color", field.GetEditBackgroundColor());
    field.SetEditBackgroundColor(
        GetColorAttribute(attributes, "background_edit_color", editBackground));
    field.SetBordered(!IsAttribute(attributes, "show_edges", "false"));
    field.SetFont(handler.GetCurrentFont());
    field.SetLiveUpdate(IsAttribute(attributes, "change_on_type", "true"));
    const bool applied = handler.ApplyNativeWidgetAttributes(field, attributes);
    const Core::C2DSize size(GetSizeAttribute(attributes, "width", 100),
                             GetSizeAttribute(attributes, "height", 20));
    const bool placed =
        handler.PlaceNativeWidget(&field, &field, attributes, size, false, false, true);
    return applied && placed;
}

bool OnTextEditBoxStart(CSkinUIElementsHandler& handler,
                        const Containers::IConstNamedAttributes& attributes)
{
    handler.PushElementStyle(attributes);
    auto* field = new DataModel::GUIWidgets::CGUISysStringEditBox(
        handler.GetSkinUI().GetSkinModel().GetDefaultString());
    BindString(handler, field->GetStringControl(), attributes, nullptr);
    const bool ok = ApplyTextEditAttributes(handler, *field, attributes);
    // An edit in progress counts as a capture of the skin.
    handler.GetSkinUI().AddCaptureSource(&field->GetStringControl());
    return ok;
}

bool OnParamTextEditBoxStart(CSkinUIElementsHandler& handler,
                             const Containers::IConstNamedAttributes& attributes)
{
    handler.PushElementStyle(attributes);
    auto* field = new DataModel::GUIWidgets::CGUISysParamTextEditBox(
        handler.GetSkinUI().GetSkinModel().GetDefaultParam());
    BindParam(handler, field->GetTextControl(), attributes, nullptr);
    const bool formatted = handler.GetModelFactory().ApplyValueFormat(
        field->GetTextControl().GetFormatter(), attributes);
    const bool ok = ApplyTextEditAttributes(handler, *field, attributes);
    handler.GetSkinUI().AddCaptureSource(&field->GetTextControl());
    return formatted && ok;
}

bool OnTooltipStart(CSkinUIElementsHandler& handler,
                    const Containers::IConstNamedAttributes& attributes)
{
    const bool balloon = IsAttribute(attributes, "tip_style", "balloon");
    GUI::Widgets::CTooltipBase* tooltip = nullptr;
    GUI::IChildCreate* child = nullptr;
    if (HasAttribute(attributes, "string_id"))
    {
        auto* stringTooltip = new DataModel::GUIWidgets::CGUISysStringTooltip(
            handler.GetSkinUI().GetSkinModel().GetDefaultString(), balloon);
        BindConstString(handler, stringTooltip->GetStringViewer(), attributes, nullptr);
        tooltip = stringTooltip;
        child = stringTooltip;
    }
    else
    {
        auto* textTooltip = new GUI::Widgets::CTooltip(balloon);
        const char* text = attributes.GetAttribute("text");
        textTooltip->SetText(text != nullptr ? text : "");
        tooltip = textTooltip;
        child = textTooltip;
    }
    handler.GetSkinUI().AddOwnedWidget(child);
    handler.ApplyTooltipAttributes(*tooltip, attributes);
    OpenTooltip(handler, *tooltip);
    return true;
}

bool OnParamTooltipStart(CSkinUIElementsHandler& handler,
                         const Containers::IConstNamedAttributes& attributes)
{
    const bool balloon = IsAttribute(attributes, "tip_style", "balloon");
    auto* tooltip = new DataModel::GUIWidgets::CGUISysParamTooltip(
        handler.GetSkinUI().GetSkinModel().GetDefaultParam(), balloon);
    BindConstParam(handler, tooltip->GetTextViewer(), attributes);
    handler.GetSkinUI().AddOwnedWidget(tooltip);
    handler.ApplyTooltipAttributes(*tooltip, attributes);
    const bool ok = handler.GetModelFactory().ApplyValueFormat(
        tooltip->GetTextViewer().GetFormatter(), attributes);
    OpenTooltip(handler, *tooltip);
    return ok;
}

void RegisterNativeTextElementHandlers(CSkinUIElementsHandler& handler)
{
    handler.RegisterStartFunction("TEXT_EDIT_BOX", &OnTextEditBoxStart);
    handler.RegisterStartFunction("PARAM_TEXT_EDIT_BOX", &OnParamTextEditBoxStart);
    handler.RegisterStartFunction("TOOLTIP", &OnTooltipStart);
    handler.RegisterStartFunction("PARAM_TOOLTIP", &OnParamTooltipStart);
}

} // namespace Orvex::SkinEngine
