/*
 * Turns skin elements that show one parameter control into live widgets. A table at the end ties
 * element names to start handlers, and each handler builds its widget on the skin model's default
 * parameter, requests the binding, applies attributes and hands the widget to the layout. Pictured
 * controls must load their images before they are measured, whereas invisible ones take their size
 * from the attributes alone. The handlers keep no state between calls. They hold back the result
 * of the shared attribute step until the widget is placed, so a refusal there makes the answer
 * false but does not stop the placement.
 */
#include "SkinEngine/ui/SkinUIParamControlElements.h"

#include "SkinEngine/ISkinModel.h"
#include "SkinEngine/ISkinUI.h"
#include "SkinEngine/ui/CSkinUIElementsHandler.h"
#include "SkinEngine/ui/LoadSetImage.h"
#include "SkinEngine/ui/SkinUIAttributes.h"
#include "SkinEngine/ui/SkinUIConnectionBinders.h"
#include "SkinEngine/ui/SkinUIParamControlAttributes.h"
#include "core/Containers/IConstNamedAttributes.h"
#include "core/Core/C2DPoint.h"
#include "core/Core/CCharString.h"
#include "core/CoreUtilities/CMemMessageLog.h"
#include "guiwidgets/CGUIImageParamButton.h"
#include "guiwidgets/CGUIImageParamDropDownList.h"
#include "guiwidgets/CGUIImageParamKnob.h"
#include "guiwidgets/CGUIImageParamToggleSwitch.h"
#include "guiwidgets/CGUIInvisibleParamButton.h"
#include "guiwidgets/CGUIInvisibleParamDropDownList.h"
#include "guiwidgets/CGUIInvisibleParamToggleSwitch.h"
#include "guiwidgets/CSkinLinearParamSlider.h"

namespace Orvex::SkinEngine
{

using DataModel::Controls::CParamControl;
namespace Widgets = DataModel::GUIWidgets;

namespace
{

// The widget constructors take a parameter by reference, so a control has one from its first
// moment, before any binding is requested.
CParamControl::TControlledParam& DefaultParam(CSkinUIElementsHandler& handler)
{
    return handler.GetSkinUI().GetSkinModel().GetDefaultParam();
}

// A control without "param_id" has nothing to connect to: it stays on the placeholder
// parameter, and the skin's author is told.
void BindControl(CSkinUIElementsHandler& handler, CParamControl& control,
                 const Containers::IConstNamedAttributes& attributes, const char* element)
{
    // Only a null answer counts as missing; a text that is present but empty still goes on to
    // BindParam.
    if (attributes.GetAttribute("param_id") == nullptr)
    {
        // The message log is optional. Without one the control stays on the default parameter
        // silently.
        if (handler.GetMessageLog() != nullptr)
        {
            Core::CCharString text(element);
            text.Append(": \"param_id\" attribute missing. The control keeps the default "
                        "parameter.");
            handler.GetMessageLog()->AddMessage(1, text.GetString(), 0);
        }
        // Nothing is reported to the caller, so a missing "param_id" does not make the start
        // handler answer false.
        return;
    }
    BindParam(handler, control, attributes, nullptr);
}

// The frames per strip and their direction, shared by the knob and the stepping button.
template <class Widget>
void ApplyFilmStripAttributes(Widget& widget, const Containers::IConstNamedAttributes& attributes)
{
    // A missing "images_count" means two frames per strip.
    widget.GetGraphics().SetImagesCount(GetIntAttribute(attributes, "images_count", 2));
    // Only "horizontal" changes the direction. A missing or different value leaves the strip
    // direction the widget was created with.
    if (IsAttribute(attributes, "image_orientation", "horizontal"))
    {
        widget.GetGraphics().SetVerticalImageStrip(false);
    }
}

// Images, the ".pushed" export and the placement at the pictures' size: the common end of
// every pictured control. Answers the pushed-state export and the placement.
template <class Widget, class ImageGraphics>
bool FinishImageWidget(CSkinUIElementsHandler& handler, Widget* widget, ImageGraphics& graphics,
                       Widgets::CPushableWidgetState& state,
                       const Containers::IConstNamedAttributes& attributes)
{
    // The images come first because the size read below is that of the graphics holding them.
    LoadStateImages(handler, graphics, attributes);
    // The result is stored instead of returned at once, so a refused pushed-state export still
    // leaves the widget placed.
    const bool pushed = handler.ApplyPushedState(state, attributes);
    const Core::C2DSize size = GetGraphicsSize(*widget->GetContentGraphics());
    // Both fit flags are false: the measured picture size is used, and neither dimension follows
    // the content.
    const bool placed =
        handler.PlaceLightWidget(widget, attributes, true, size, false, false, true);
    return pushed && placed;
}

// There is no picture to measure here, so the size comes from "width" and "height". With a width
// of 40 and no height, the size is 40 by 0 with fitWidth false and fitHeight true.
bool PlaceInvisibleWidget(CSkinUIElementsHandler& handler, GUI::ILightWidget* widget,
                          const Containers::IConstNamedAttributes& attributes)
{
    const SWidgetPlacementSize size = GetInvisibleWidgetSize(attributes);
    return handler.PlaceLightWidget(widget, attributes, true, size.size, size.fitWidth,
                                    size.fitHeight, true);
}

// Normal, disabled, hover and focus forms of one slider image set (no pushed form).
template <class Set>
void LoadSliderImages(CSkinUIElementsHandler& handler, Set& set,
                      const Containers::IConstNamedAttributes& attributes, const char* base,
                      const char* selected)
{
    // The index is the slot of the form in the image set: 0 disabled, 1 normal, 2 focus, 3 hover.
    // The rows are not in slot order, so each must keep its own number.
    static const struct
    {
        const char* suffix;
        int index;
    } forms[] = {{"", 1}, {"_disabled", 0}, {"_hover", 3}, {"_focus", 2}};
    for (const auto& form : forms)
    {
        // The attribute name is given in three parts. For the selected track under the mouse they
        // are "image", "_selected" and "_hover", loaded into slot 3.
        LoadSetImage(handler, set, attributes, {base, selected, form.suffix}, form.index);
    }
}

} // namespace

// Requests the binding before the shared attributes and leaves sizing and placement to
// FinishImageWidget, since a knob is as large as its pictures.
bool OnImageParamKnobStart(CSkinUIElementsHandler& handler,
                           const Containers::IConstNamedAttributes& attributes)
{
    handler.PushElementStyle(attributes);
    auto* knob = new Widgets::CGUIImageParamKnob(DefaultParam(handler));
    BindControl(handler, knob->GetParamControl(), attributes, "IMAGE_PARAM_KNOB");
    ApplyFilmStripAttributes(*knob, attributes);
    const bool control =
        ApplyParamControlAttributes(handler, knob->GetParamControl(), attributes, nullptr);
    // The value -1 stands for "not given" and keeps the knob's own range. Any other result, 0
    // included, is passed on.
    const int pixelRange = GetSizeAttribute(attributes, "pixel_range", -1);
    if (pixelRange != -1)
    {
        knob->SetPixelRange(pixelRange);
    }
    // This is set in every case, so a missing "orientation" gives false, just like any value other
    // than "horizontal".
    knob->SetHorizontal(IsAttribute(attributes, "orientation", "horizontal"));
    // FinishImageWidget stands left of the && so that it runs even when control is false; swapped,
    // a refused export would leave the knob unplaced.
    return FinishImageWidget(handler, knob, knob->GetGraphics(), knob->GetPushableState(),
                             attributes) &&
           control;
}

// Shares the film strip step with the knob, and adds the choice of whether stepping loops.
bool OnImageParamButtonStart(CSkinUIElementsHandler& handler,
                             const Containers::IConstNamedAttributes& attributes)
{
    handler.PushElementStyle(attributes);
    auto* button = new Widgets::CGUIImageParamButton(DefaultParam(handler));
    BindControl(handler, button->GetParamControl(), attributes, "IMAGE_PARAM_BUTTON");
    ApplyFilmStripAttributes(*button, attributes);
    // The test is negated so that looping is the default: only "false" turns it off, and a missing
    // attribute leaves it on.
    button->SetLoop(!IsAttribute(attributes, "loop", "false"));
    const bool control =
        ApplyParamControlAttributes(handler, button->GetParamControl(), attributes, nullptr);
    return FinishImageWidget(handler, button, button->GetGraphics(), button->GetPushableState(),
                             attributes) &&
           control;
}

// Reads no film strip attributes, so "images_count" and "image_orientation" are not applied here.
// The shared attributes are applied before the binding is requested.
bool OnImageParamToggleSwitchStart(CSkinUIElementsHandler& handler,
                                   const Containers::IConstNamedAttributes& attributes)
{
    handler.PushElementStyle(attributes);
    auto* toggle = new Widgets::CGUIImageParamToggleSwitch(DefaultParam(handler));
    const bool control =
        ApplyParamControlAttributes(handler, toggle->GetParamControl(), attributes, nullptr);
    BindControl(handler, toggle->GetParamControl(), attributes, "IMAGE_PARAM_TOGGLE_SWITCH");
    return FinishImageWidget(handler, toggle, toggle->GetGraphics(), toggle->GetPushableState(),
                             attributes) &&
           control;
}

// Differs from the toggle switch by one step: the text viewer of its drop-down action gets a value
// format.
bool OnImageParamMenuButtonStart(CSkinUIElementsHandler& handler,
                                 const Containers::IConstNamedAttributes& attributes)
{
    handler.PushElementStyle(attributes);
    auto* menu = new Widgets::CGUIImageParamDropDownList(DefaultParam(handler));
    const bool control =
        ApplyParamControlAttributes(handler, menu->GetParamControl(), attributes, nullptr);
    // The formatter belongs to the menu's own action, so the format attributes of this element
    // affect this menu's texts and not those of another control.
    handler.GetModelFactory().ApplyValueFormat(
        menu->GetDropDownAction().GetTextViewer().GetFormatter(), attributes);
    BindControl(handler, menu->GetParamControl(), attributes, "IMAGE_PARAM_MENU_BUTTON");
    return FinishImageWidget(handler, menu, menu->GetGraphics(), menu->GetPushableState(),
                             attributes) &&
           control;
}

// The pictureless counterpart of the image button: the same looping rule, but no film strip, state
// images or pushed-state export.
bool OnInvisibleParamButtonStart(CSkinUIElementsHandler& handler,
                                 const Containers::IConstNamedAttributes& attributes)
{
    handler.PushElementStyle(attributes);
    auto* button = new Widgets::CGUIInvisibleParamButton(DefaultParam(handler));
    BindControl(handler, button->GetParamControl(), attributes, "INVISIBLE_PARAM_BUTTON");
    button->SetLoop(!IsAttribute(attributes, "loop", "false"));
    const bool control =
        ApplyParamControlAttributes(handler, button->GetParamControl(), attributes, nullptr);
    return PlaceInvisibleWidget(handler, button, attributes) && control;
}

// The size comes only from the attributes, so with neither "width" nor "height" the switch is
// placed at 0 by 0 with both fit flags set.
bool OnInvisibleParamToggleSwitchStart(CSkinUIElementsHandler& handler,
                                       const Containers::IConstNamedAttributes& attributes)
{
    handler.PushElementStyle(attributes);
    auto* toggle = new Widgets::CGUIInvisibleParamToggleSwitch(DefaultParam(handler));
    const bool control =
        ApplyParamControlAttributes(handler, toggle->GetParamControl(), attributes, nullptr);
    BindControl(handler, toggle->GetParamControl(), attributes, "INVISIBLE_PARAM_TOGGLE_SWITCH");
    return PlaceInvisibleWidget(handler, toggle, attributes) && control;
}

// Takes the same value format step as the pictured menu button, then the placement of the
// invisible widgets.
bool OnInvisibleParamMenuButtonStart(CSkinUIElementsHandler& handler,
                                     const Containers::IConstNamedAttributes& attributes)
{
    handler.PushElementStyle(attributes);
    auto* menu = new Widgets::CGUIInvisibleParamDropDownList(DefaultParam(handler));
    const bool control =
        ApplyParamControlAttributes(handler, menu->GetParamControl(), attributes, nullptr);
    handler.GetModelFactory().ApplyValueFormat(
        menu->GetDropDownAction().GetTextViewer().GetFormatter(), attributes);
    BindControl(handler, menu->GetParamControl(), attributes, "INVISIBLE_PARAM_MENU_BUTTON");
    return PlaceInvisibleWidget(handler, menu, attributes) && control;
}

// Does not use FinishImageWidget, because a slider is assembled from a track and a thumb with
// separate image sets, and because "width" and "height" may override the fitted size. The order is
// images, fitted parts, whole size, given size, pixel range, placement.
bool OnImageParamSliderStart(CSkinUIElementsHandler& handler,
                             const Containers::IConstNamedAttributes& attributes)
{
    handler.PushElementStyle(attributes);
    auto* slider = new Widgets::CSkinLinearParamSlider(DefaultParam(handler));
    CParamControl& paramControl = slider->GetParamControl();
    BindControl(handler, paramControl, attributes, "IMAGE_PARAM_SLIDER");
    // Continuous unless counted; the shared step below applies a given count again.
    paramControl.SetPositionsCount(GetIntAttribute(attributes, "positions_count", -1));
    slider->SetHorizontal(IsAttribute(attributes, "orientation", "horizontal"));
    const bool control = ApplyParamControlAttributes(handler, paramControl, attributes, nullptr);

    Widgets::CSkinParamLinearSliderGraphics& graphics = slider->GetGraphics();
    Widgets::CMultiBitmapLinearDrawer& track = graphics.GetTrackDrawer();
    // Missing margins are 0, so the track then has no margin at either end.
    track.SetStartMargin(GetSizeAttribute(attributes, "margin_before", 0));
    track.SetEndMargin(GetSizeAttribute(attributes, "margin_after", 0));
    // Each coordinate is read separately, and a missing one is passed as -1, so one axis can be
    // given without the other.
    graphics.SetTrackAnchor(Core::C2DPoint(GetSizeAttribute(attributes, "h_center", -1),
                                           GetSizeAttribute(attributes, "v_center", -1)));
    graphics.SetThumbAnchor(Core::C2DPoint(GetSizeAttribute(attributes, "thumb_h_center", -1),
                                           GetSizeAttribute(attributes, "thumb_v_center", -1)));
    // The track has two image sets, unselected and selected, while the thumb has one. The empty
    // text in the first and third calls means no "_selected" part in the attribute name.
    LoadSliderImages(handler, track.GetUnselectedCatalog(), attributes, "image", "");
    LoadSliderImages(handler, track.GetSelectedCatalog(), attributes, "image", "_selected");
    LoadSliderImages(handler, graphics.GetThumbDrawer().GetCatalog(), attributes, "thumb_image",
                     "");
    // Track and thumb are fitted only after their images are loaded, and the fitting size of the
    // whole slider is asked for after both.
    track.FitSizeToImages();
    graphics.GetThumbDrawer().FitSizeToImages();
    graphics.UpdateImages();
    // The fitted size has to be in place before the given one is applied, because a missing
    // dimension keeps its current value. Fitted to 20 by 100, a slider with only a width of 30
    // becomes 30 by 100.
    graphics.SetSize(graphics.GetFittingSize());
    Graphics::I2DGraphics& content = *slider->GetContentGraphics();
    ApplyGivenGraphicsSize(content, attributes);
    // After the size: the track's next resize computes the range again.
    const int pixelRange = GetSizeAttribute(attributes, "pixel_range", -1);
    if (pixelRange != -1)
    {
        slider->SetPixelRange(pixelRange);
    }
    // The size is read back from the content graphics here, so the layout receives the final size,
    // including a given "width" or "height".
    const bool placed = handler.PlaceLightWidget(slider, attributes, true, GetGraphicsSize(content),
                                                 false, false, true);
    return placed && control;
}

// A new element needs a row in this table as well as a start handler, because the parser learns
// the names from here.
void RegisterParamControlElementHandlers(CSkinUIElementsHandler& handler)
{
    // The element texts are the names registered with the parser, so changing one changes which
    // skin element reaches the handler.
    static const struct
    {
        const char* element;
        CSkinUIElementsHandler::TExternalStart function;
    } entries[] = {
        {"IMAGE_PARAM_KNOB", &OnImageParamKnobStart},
        {"IMAGE_PARAM_SLIDER", &OnImageParamSliderStart},
        {"IMAGE_PARAM_BUTTON", &OnImageParamButtonStart},
        {"IMAGE_PARAM_TOGGLE_SWITCH", &OnImageParamToggleSwitchStart},
        {"IMAGE_PARAM_MENU_BUTTON", &OnImageParamMenuButtonStart},
        {"INVISIBLE_PARAM_BUTTON", &OnInvisibleParamButtonStart},
        {"INVISIBLE_PARAM_TOGGLE_SWITCH", &OnInvisibleParamToggleSwitchStart},
        {"INVISIBLE_PARAM_MENU_BUTTON", &OnInvisibleParamMenuButtonStart},
    };
    for (const auto& entry : entries)
    {
        handler.RegisterStartFunction(entry.element, entry.function);
    }
}

} // namespace Orvex::SkinEngine
