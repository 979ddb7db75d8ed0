/*
 * Turns the text elements of a skin into light widgets. The handlers share one course: push the
 * element's style, make a widget, give it its text or bind it, apply the text attributes, work out
 * a drawing cost, then size and place the widget. Sizing comes after the text attributes because
 * it measures with the same drawer that they change. The cost is charged to the parser's budget
 * last, and a handler answers false when the budget, the placing or, for the draggable text, the
 * control attributes refuse.
 */
#include "SkinEngine/ui/SkinUITextElements.h"
#include "SkinEngine/CSkinLoadBudget.h"
#include "SkinEngine/CSkinParser.h"

#include "SkinEngine/ISkinModel.h"
#include "SkinEngine/ISkinUI.h"
#include "SkinEngine/ui/CSkinUIElementsHandler.h"
#include "SkinEngine/ui/SkinUIAttributes.h"
#include "SkinEngine/ui/SkinUIConnectionBinders.h"
#include "SkinEngine/ui/SkinUIImageElements.h"
#include "SkinEngine/ui/SkinUIParamControlAttributes.h"
#include "core/Containers/IConstNamedAttributes.h"
#include "core/Core/C2DSize.h"
#include "graphics/CTextDrawer.h"
#include "graphics/CTextFormat.h"
#include "gui/LightWidgets/CTextLightWidget.h"
#include "guiwidgets/CGUIParamTextControl.h"
#include "guiwidgets/CGUIParamTextWidget.h"
#include "guiwidgets/CGUIStringEditableViewer.h"
#include "guiwidgets/CGUIStringViewer.h"

#include <algorithm>
#include <cstring>

namespace Orvex::SkinEngine
{

namespace
{

// One text colour per pushable state: normal is the element's text colour, disabled and mouse
// over default to it, focused to the mouse-over colour and pushed to the focused one.
void ApplyStateTextColors(CSkinUIElementsHandler& handler,
                          DataModel::GUIWidgets::CTextControlGraphics& graphics,
                          const Containers::IConstNamedAttributes& attributes)
{
    const int normal = handler.GetCurrentTextColor();
    // The fallbacks form a chain, so these lines cannot be reordered. With a white normal colour
    // and only text_color_hover given as red, focus takes red from hover and pushed takes it from
    // focus, while disabled stays white.
    const int disabled = GetColorAttribute(attributes, "text_color_disabled", normal);
    const int hover = GetColorAttribute(attributes, "text_color_hover", normal);
    const int focus = GetColorAttribute(attributes, "text_color_focus", hover);
    const int pushed = GetColorAttribute(attributes, "text_color_pushed", focus);
    // The state numbers do not follow the order of these lines: 0 is disabled, 1 normal, 2
    // focused, 3 mouse over and 4 pushed.
    graphics.SetStateTextColor(1, CRGB(normal).rgb);
    graphics.SetStateTextColor(0, CRGB(disabled).rgb);
    graphics.SetStateTextColor(3, CRGB(hover).rgb);
    graphics.SetStateTextColor(2, CRGB(focus).rgb);
    graphics.SetStateTextColor(4, CRGB(pushed).rgb);
}

// A text showing what the skin is bound to (a model string, a parameter's text) is charged for
// the characters it opens with or MinBoundTextCharacters, whichever is more, and draws at most
// that many whatever text it is given later. Answers what it costs a frame.
long long BoundTextCost(Graphics::CTextDrawer& drawer, long long characters)
{
    // The same number is charged and set as the drawer's limit, which keeps the two from drifting
    // apart. If the minimum were 32, a text of 5 characters would be charged and capped at 32, and
    // one of 50 at 50.
    const long long charged = std::max(characters, CSkinLoadBudget::MinBoundTextCharacters);
    drawer.SetMaxCharacters(charged);
    return CSkinLoadBudget::DrawGlyphCost * charged;
}

long long TextLength(const char* text)
{
    // Counts bytes up to the terminator, so a character stored in several bytes is charged several
    // times. A null text counts as 0.
    return text != nullptr ? static_cast<long long>(std::strlen(text)) : 0;
}

} // namespace

Core::C2DSize SizeTextWidget(Graphics::CTextDrawer& drawer,
                             const Containers::IConstNamedAttributes& attributes, bool fitFirst,
                             int& width, int& height)
{
    // Both are also results: the parameter text handlers read width afterwards to tell
    // PlaceLightWidget whether the skin gave one. -1 stands for a side that follows the text.
    width = GetSizeAttribute(attributes, "width", -1);
    height = GetSizeAttribute(attributes, "height", -1);
    if (width == -1)
    {
        // Nothing limits the line: a text without a width is never wrapped.
        Graphics::CTextFormat format = drawer.GetTextFormat();
        // Clears the one flag in a copy of the drawer's format, so the other flags survive; the
        // copy has to be set back to take effect.
        format.flags &= ~Graphics::CTextFormat::kWordBreak;
        drawer.SetTextFormat(format);
    }
    if (fitFirst)
    {
        // TEXT and TEXT_FIELD ask for fitting before the measurement, the two parameter texts
        // after it. Either way a side is fitted exactly when its attribute is absent.
        drawer.SetFitToText(width == -1, height == -1);
    }
    // A width of 0 is passed when none was given; word breaking is already off by then, so the
    // text is measured as an unwrapped line.
    const Core::C2DSize measured = drawer.MeasureText(width != -1 ? width : 0, nullptr);
    if (!fitFirst)
    {
        drawer.SetFitToText(width == -1, height == -1);
    }
    // A given side wins over the measured one. With width 120, no height and a measured text of 96
    // by 14, the size is 120 by 14.
    return Core::C2DSize(width != -1 ? width : measured.width,
                         height != -1 ? height : measured.height);
}

bool OnTextStart(CSkinUIElementsHandler& handler,
                 const Containers::IConstNamedAttributes& attributes)
{
    handler.PushElementStyle(attributes);
    GUI::ILightWidget* widget = nullptr;
    Graphics::CTextDrawer* drawer = nullptr;
    // The presence of string_id alone decides between the two widgets; when it is there, "value"
    // is not read.
    const bool bound = HasAttribute(attributes, "string_id");
    if (bound)
    {
        // The viewer is built on the model's default string, so it has a string to refer to before
        // BindConstString is called for the one the attributes name.
        auto* viewer = new DataModel::GUIWidgets::CGUIStringViewer(
            handler.GetSkinUI().GetSkinModel().GetDefaultString(), true);
        BindConstString(handler, viewer->GetStringViewer(), attributes, nullptr);
        widget = viewer;
        drawer = &viewer->GetTextDrawer();
    }
    else
    {
        auto* text = new GUI::LightWidgets::CTextLightWidget(true);
        // A TEXT with neither string_id nor value becomes an empty text and costs 0. This text
        // gets no character limit, as it is charged for its full length here.
        const char* value = attributes.GetAttribute("value");
        text->GetText().SetValue(value != nullptr ? value : "");
        widget = text;
        drawer = &text->GetDrawer();
    }
    handler.ApplyTextAttributes(*drawer, attributes);
    // Each frame lays out and measures every glyph of the text, shown or clipped away; a bound
    // string is charged for its default text at least.
    const long long cost =
        bound ? BoundTextCost(*drawer, handler.GetParser().GetBudget().GetStringDefaultLength(
                                           attributes.GetAttribute("string_id")))
              : CSkinLoadBudget::DrawGlyphCost * TextLength(attributes.GetAttribute("value"));
    int width = -1;
    int height = -1;
    const Core::C2DSize size = SizeTextWidget(*drawer, attributes, true, width, height);
    const bool placed =
        handler.PlaceLightWidget(widget, attributes, false, size, false, false, true);
    // SpendDrawing stands on the left so that the cost is charged even when the placing failed;
    // with the operands swapped, a failed placing would skip the charge.
    return handler.GetParser().GetBudget().SpendDrawing(cost) && placed;
}

bool OnTextFieldStart(CSkinUIElementsHandler& handler,
                      const Containers::IConstNamedAttributes& attributes)
{
    handler.PushElementStyle(attributes);
    auto* field = new DataModel::GUIWidgets::CGUIStringEditableViewer(
        handler.GetSkinUI().GetSkinModel().GetDefaultString(), true);
    // Uses BindString where the plain TEXT uses BindConstString, because this widget also writes
    // to the string.
    BindString(handler, field->GetStringControl(), attributes, nullptr);
    handler.ApplyTextAttributes(field->GetTextDrawer(), attributes);
    // The cost comes from the string's default length as the budget knows it, not from the text
    // the field holds now. Text typed past the charged length is not drawn, as BoundTextCost caps
    // the drawer.
    const long long cost = BoundTextCost(field->GetTextDrawer(),
                                         handler.GetParser().GetBudget().GetStringDefaultLength(
                                             attributes.GetAttribute("string_id")));
    int width = -1;
    int height = -1;
    const Core::C2DSize size =
        SizeTextWidget(field->GetTextDrawer(), attributes, true, width, height);
    // The third argument is true for the two widgets the user can edit, this one and the draggable
    // parameter text, and false for the two that only show text.
    const bool placed = handler.PlaceLightWidget(field, attributes, true, size, false, false, true);
    // While the text is being edited the skin counts as captured.
    handler.GetSkinUI().AddCaptureSource(&field->GetStringControl());
    return handler.GetParser().GetBudget().SpendDrawing(cost) && placed;
}

bool OnParamTextStart(CSkinUIElementsHandler& handler,
                      const Containers::IConstNamedAttributes& attributes)
{
    handler.PushElementStyle(attributes);
    auto* text = new DataModel::GUIWidgets::CGUIParamTextWidget(
        handler.GetSkinUI().GetSkinModel().GetDefaultParam());
    BindConstParam(handler, text->GetTextViewer(), attributes);
    handler.ApplyTextAttributes(text->GetTextDrawer(), attributes);
    // The format goes in before the cost is worked out, because the length is taken from the text
    // viewer's value, and units or decimals can change how long that is.
    handler.GetModelFactory().ApplyValueFormat(text->GetTextViewer().GetFormatter(), attributes);
    const long long cost =
        BoundTextCost(text->GetTextDrawer(), TextLength(text->GetTextViewer().GetValue()));
    int width = -1;
    int height = -1;
    const Core::C2DSize size =
        SizeTextWidget(text->GetTextDrawer(), attributes, false, width, height);
    // The last argument follows whether a width was given, unlike in the string texts, which pass
    // true.
    const bool placed =
        handler.PlaceLightWidget(text, attributes, false, size, false, false, width != -1);
    return handler.GetParser().GetBudget().SpendDrawing(cost) && placed;
}

bool OnParamTextControlStart(CSkinUIElementsHandler& handler,
                             const Containers::IConstNamedAttributes& attributes)
{
    handler.PushElementStyle(attributes);
    auto* control = new DataModel::GUIWidgets::CGUIParamTextControl(
        handler.GetSkinUI().GetSkinModel().GetDefaultParam(), true);
    // The parameter is bound twice from the same attributes: once to the control that changes it
    // and once to the viewer that shows its text. Leaving out either would leave that half on the
    // default parameter.
    BindParam(handler, control->GetParamControl(), attributes, nullptr);
    BindConstParam(handler, control->GetTextViewer(), attributes);
    handler.ApplyTextAttributes(control->GetTextDrawer(), attributes);
    handler.GetModelFactory().ApplyValueFormat(control->GetTextViewer().GetFormatter(), attributes);
    const long long cost =
        BoundTextCost(control->GetTextDrawer(), TextLength(control->GetTextViewer().GetValue()));
    int width = -1;
    int height = -1;
    const Core::C2DSize size =
        SizeTextWidget(control->GetTextDrawer(), attributes, false, width, height);
    // Needs the element's style to be pushed already, since the normal colour is the handler's
    // current text colour.
    ApplyStateTextColors(handler, control->GetGraphics(), attributes);
    const int pixelRange = GetSizeAttribute(attributes, "pixel_range", -1);
    // Without the attribute the control keeps the pixel range it was built with.
    if (pixelRange != -1)
    {
        control->SetPixelRange(pixelRange);
    }
    // Only the value "horizontal" turns this on; another orientation switches it off.
    control->SetHorizontal(IsAttribute(attributes, "orientation", "horizontal"));
    // Kept in a variable so that the widget is still placed and charged when the control
    // attributes are refused; the refusal shows in the result alone.
    const bool controlled =
        ApplyParamControlAttributes(handler, control->GetParamControl(), attributes, nullptr);
    const bool placed =
        handler.PlaceLightWidget(control, attributes, true, size, false, false, width != -1);
    return handler.GetParser().GetBudget().SpendDrawing(cost) && controlled && placed;
}

void RegisterTextElementHandlers(CSkinUIElementsHandler& handler)
{
    // The handlers are passed as function pointers and nothing in this file calls them directly,
    // so a new element needs a line here as well as its function.
    handler.RegisterStartFunction("TEXT", &OnTextStart);
    handler.RegisterStartFunction("TEXT_FIELD", &OnTextFieldStart);
    handler.RegisterStartFunction("PARAM_TEXT", &OnParamTextStart);
    handler.RegisterStartFunction("PARAM_TEXT_CONTROL", &OnParamTextControlStart);
    handler.RegisterStartFunction("IMAGE", &OnImageStart);
    handler.RegisterStartFunction("IMAGE_GROUP_BOX", &OnImageGroupBoxStart);
    handler.RegisterStartFunction("IMAGE_ACTION_BUTTON", &OnImageActionButtonStart);
    handler.RegisterStartFunction("INVISIBLE_ACTION_BUTTON", &OnInvisibleActionButtonStart);
}

} // namespace Orvex::SkinEngine
