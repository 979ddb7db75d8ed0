#include "SkinEngine/ui/SkinUINativeTextElements.h"

#include "SkinEngine/CSkinLoadBudget.h"
#include "SkinEngine/CSkinParser.h"
#include "SkinEngine/ISkinModel.h"
#include "SkinEngine/ISkinUI.h"
#include "SkinEngine/ui/CSkinUIElementsHandler.h"
#include "SkinEngine/ui/SkinUIAttributes.h"
#include "SkinEngine/ui/SkinUIConnectionBinders.h"
#include "core/Containers/IConstNamedAttributes.h"
#include "core/Core/C2DSize.h"
#include "core/Core/ICommand.h"
#include "graphics/CTextDrawer.h"
#include "gui/Private/COSXNativeEvent.h"
#include "gui/Private/NativeControls.h"
#include "gui/Widgets/CTextEditBoxBase.h"
#include "gui/Widgets/CTooltip.h"
#include "guiwidgets/CGUISysParamTextEditBox.h"
#include "guiwidgets/CGUISysParamTooltip.h"
#include "guiwidgets/CGUISysStringEditBox.h"
#include "guiwidgets/CGUISysStringTooltip.h"

#include <algorithm>
#include <cstring>
#include <string>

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

// A skin's edit box, held to the charge of a text showing what the skin is bound to (as
// TEXT_FIELD is, CSkinLoadBudget::MinBoundTextCharacters): the characters it opens with or that
// bound, whichever is more, charged as the skin opens. The native field draws every character it
// holds each frame (its platform lays out the whole text, shown or scrolled away): unfocused it
// holds at most the charged characters of the model's text, cut after a whole character; the
// whole text only while it has the keys (one field at a time), so that what the user edits, and
// what editing gives back to the model, is the whole text.
template <class Box> class TChargedEditBox : public Box
{
public:
    template <class Source>
    TChargedEditBox(Source& source, long long characters) : Box(source), characters(characters)
    {
    }

    void InvalidateAll() override
    {
        GUI::CWidgetBase::InvalidateAll();
        ShowModelText();
    }
    // Before the field is made.
    void SetCharacters(long long charged) { characters = charged; }

protected:
    bool CreateNativeInWidget(GUI::IWidget* parent) override
    {
        // The field is made empty, then given its part of the text: made with the whole text, a
        // thousand fields of a linked 64 KiB string held a quarter of a gigabyte until the
        // texts they were made with were released.
        auto* const model = this->textModel;
        this->textModel = nullptr;
        const bool created = Box::CreateNativeInWidget(parent);
        this->textModel = model;
        ShowModelText();
        return created;
    }
    // The whole text before the field takes the keys (it selects what it holds then), the
    // charged part once it has given them up (and its editing has reached the model).
    void OnNativeBecomeFirstResponder(GUI::Private::COSXNativeBoolReturnEvent& event) override
    {
        whole = true;
        ShowModelText();
        Box::OnNativeBecomeFirstResponder(event);
        if (event.GetResult() == NO)
        {
            whole = false;
            ShowModelText();
        }
    }
    void OnNativeResignFirstResponder(GUI::Private::COSXNativeBoolReturnEvent& event) override
    {
        Box::OnNativeResignFirstResponder(event);
        if (event.GetResult() != NO)
        {
            whole = false;
            ShowModelText();
        }
    }

private:
    // The model's text in the field (as the box shows it, unless it does already): whole while
    // the field has the keys, else its charged characters.
    void ShowModelText()
    {
        NSTextField* field = GUI::Private::AsNSTextField(this->view);
        if (this->updating || field == nullptr || this->textModel == nullptr)
        {
            return;
        }
        const char* value = this->textModel->GetValue();
        if (value == nullptr)
        {
            value = "";
        }
        const std::size_t length =
            whole ? std::strlen(value) : Graphics::CTextDrawer::CharactersPrefix(value, characters);
        NSString* current = field->stringValue();
        const char* shown = current != nullptr ? current->UTF8String() : nullptr;
        if (shown != nullptr && std::strlen(shown) == length &&
            std::memcmp(shown, value, length) == 0)
        {
            return;
        }
        this->updating = true;
        field->setStringValue(NSString::stringWithUTF8String(std::string(value, length).c_str()));
        this->updating = false;
    }

    long long characters;
    bool whole = false;
};

// What a frame of an edit box showing a text of this many characters costs: it is charged that
// many characters or MinBoundTextCharacters, whichever is more, and shows at most that many.
long long ChargedCharacters(long long characters)
{
    return std::max(characters, CSkinLoadBudget::MinBoundTextCharacters);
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
    // Charged for its string's longest default, as a TEXT_FIELD is: the model's text may be far
    // longer once the skin has linked it.
    const long long characters =
        ChargedCharacters(handler.GetParser().GetBudget().GetStringDefaultLength(
            attributes.GetAttribute("string_id")));
    auto* field = new TChargedEditBox<DataModel::GUIWidgets::CGUISysStringEditBox>(
        handler.GetSkinUI().GetSkinModel().GetDefaultString(), characters);
    BindString(handler, field->GetStringControl(), attributes, nullptr);
    const bool ok = ApplyTextEditAttributes(handler, *field, attributes);
    // An edit in progress counts as a capture of the skin.
    handler.GetSkinUI().AddCaptureSource(&field->GetStringControl());
    return handler.GetParser().GetBudget().SpendDrawing(CSkinLoadBudget::DrawGlyphCost *
                                                        characters) &&
           ok;
}

bool OnParamTextEditBoxStart(CSkinUIElementsHandler& handler,
                             const Containers::IConstNamedAttributes& attributes)
{
    handler.PushElementStyle(attributes);
    // Charged for the value text it opens with, as a PARAM_TEXT is.
    auto* field = new TChargedEditBox<DataModel::GUIWidgets::CGUISysParamTextEditBox>(
        handler.GetSkinUI().GetSkinModel().GetDefaultParam(),
        CSkinLoadBudget::MinBoundTextCharacters);
    BindParam(handler, field->GetTextControl(), attributes, nullptr);
    const bool formatted = handler.GetModelFactory().ApplyValueFormat(
        field->GetTextControl().GetFormatter(), attributes);
    const char* text = field->GetTextControl().GetValue();
    const long long characters =
        ChargedCharacters(text != nullptr ? static_cast<long long>(std::strlen(text)) : 0);
    field->SetCharacters(characters);
    const bool ok = ApplyTextEditAttributes(handler, *field, attributes);
    handler.GetSkinUI().AddCaptureSource(&field->GetTextControl());
    return handler.GetParser().GetBudget().SpendDrawing(CSkinLoadBudget::DrawGlyphCost *
                                                        characters) &&
           formatted && ok;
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
