/*
 * Builds the widgets that set several parameters from one area and registers a start handler for
 * each of their element names. A handler pushes the element's style, creates its widget on the
 * placeholder parameter, binds the axes that name a parameter, applies the control attributes to
 * every axis, bound or not, and places the widget last. Binding comes before the control step
 * because that step may export a control's position and reads it at that moment. Step results are
 * collected instead of returned early, so a failed step does not keep the later ones from running
 * or the widget from being placed.
 */
#include "SkinEngine/ui/SkinUIPadElements.h"

#include "SkinEngine/CSkinParser.h"
#include "SkinEngine/ISkinModel.h"
#include "SkinEngine/ISkinUI.h"
#include "SkinEngine/ui/CSkinUIElementsHandler.h"
#include "SkinEngine/ui/LoadSetImage.h"
#include "SkinEngine/ui/SkinUIAttributes.h"
#include "SkinEngine/ui/SkinUIConnectionBinders.h"
#include "SkinEngine/ui/SkinUIExports.h"
#include "SkinEngine/ui/SkinUIParamControlAttributes.h"
#include "core/Containers/IConstNamedAttributes.h"
#include "core/Core/C2DPoint.h"
#include "core/Core/CCharString.h"
#include "core/CoreUtilities/CMemMessageLog.h"
#include "graphics/CColor.h"
#include "guiwidgets/CGUIImageParamJoystick.h"
#include "guiwidgets/CGUIParamMouseCoordinates.h"
#include "guiwidgets/CGUIXYZoomSelector.h"
#include "guiwidgets/CParamScratchPad.h"
#include "guiwidgets/GraphCaptureValueWrapperInstances.h"

namespace Orvex::SkinEngine
{

using DataModel::Controls::CParamControl;
using DataModel::GUIWidgets::CGUIImageParamJoystick;
using DataModel::GUIWidgets::CGUIParamMouseCoordinates;
using DataModel::GUIWidgets::CGUIXYZoomSelector;
using DataModel::GUIWidgets::CParamScratchPad;
using DataModel::Objects::CParamInfo;

namespace
{

// The largest pixel range an export announces: 2^31.
constexpr float MaxPixelRange = 2147483648.0f;

// Joins an axis prefix and an attribute name: "x_" and "param_id" give "x_param_id". The string is
// returned by value, so a GetString() pointer taken from the result within a call is valid only
// until that full expression ends and must not be kept.
Core::CCharString Prefixed(const char* prefix, const char* name)
{
    Core::CCharString text(prefix);
    text.Append(name);
    return text;
}

// Looks only at whether the attribute is present. An axis whose id names no existing parameter
// therefore still counts as connected in the handlers and suppresses their warning.
bool HasAxis(const Containers::IConstNamedAttributes& attributes, const char* prefix)
{
    return HasAttribute(attributes, Prefixed(prefix, "param_id").GetString());
}

// The skin file's path directly followed by the text, as a warning.
void WarnNotConnected(CSkinUIElementsHandler& handler, const char* text)
{
    // Without a log the message is dropped; the element is built either way.
    if (handler.GetMessageLog() == nullptr)
    {
        return;
    }
    // The callers' texts begin with a comma because they continue the path, as in "main.xml, not
    // connected to any parameter (x or y)".
    Core::CCharString message(handler.GetParser().GetCurrentFile());
    message.Append(text);
    handler.GetMessageLog()->AddMessage(1, message.GetString(), 0);
}

// The pads' size: each of "width" and "height" that is not -1 taken as given, else 0 and
// following the layout.
struct SPadSize
{
    // The value -1 doubles as the mark for a missing attribute. With "width" 120 and no "height",
    // size becomes 120 x 0 and Place passes false for the width and true for the height as the
    // flags for following the layout.
    explicit SPadSize(const Containers::IConstNamedAttributes& attributes)
        : width(GetSizeAttribute(attributes, "width", -1)),
          height(GetSizeAttribute(attributes, "height", -1)),
          size(width != -1 ? width : 0, height != -1 ? height : 0)
    {
    }

    // Gives the content graphics the size, then places the widget with it as preferred size.
    bool Place(CSkinUIElementsHandler& handler, GUI::ILightWidget* widget,
               const Containers::IConstNamedAttributes& attributes) const
    {
        widget->GetContentGraphics()->SetSize(Core::C2DPoint(size.width, size.height));
        return handler.PlaceLightWidget(widget, attributes, true, size, width == -1, height == -1,
                                        true);
    }

    // These two must stay declared before size: members are initialised in declaration order, and
    // size is computed from both.
    int width;
    int height;
    Core::C2DSize size;
};

// Member pointers let one export function and one loop serve the x, y and z ranges, which the pad
// offers only as separate getters and setters.
typedef int (CParamScratchPad::*TPixelRangeGetter)() const;
typedef void (CParamScratchPad::*TPixelRangeSetter)(int);

// The axis's drag range as a writable integer parameter; it announces nothing.
bool ExportPixelRange(CSkinUIElementsHandler& handler, CParamScratchPad& pad,
                      const Containers::IConstNamedAttributes& attributes, const char* prefix,
                      TPixelRangeGetter getter, TPixelRangeSetter setter)
{
    // An exposure of 0 means there is nothing to publish for this axis, which counts as success.
    Core::CCharString fullId;
    const int exposure = GetPropertyExposure(handler, attributes, prefix, "pixel_range", fullId);
    if (exposure == 0)
    {
        return true;
    }
    // The description takes the pad's range at this moment as its value, so a range given in the
    // skin has to be set on the pad before this function runs.
    CParamInfo info =
        MakePropertyInfo(fullId.GetString(), CParamInfo::TypeInteger, 0.0f, MaxPixelRange,
                         static_cast<float>((pad.*getter)()), nullptr, nullptr);
    // The wrapper reads and writes through the pad's address, so the pad has to outlive the
    // published property. The null arguments leave out the capture calls and event providers that
    // the wrapper in ExposeParamControlValue is given; code that needs the current range has to
    // read it again.
    auto* wrapper = new DataModel::GUIWidgets::CParamScratchPadIntCaptureValueWrapper(
        &pad, getter, setter, nullptr, nullptr, nullptr, nullptr, nullptr);
    return PublishProperty(handler, fullId.GetString(), exposure, wrapper, info);
}

} // namespace

// A missing axis keeps the placeholder it was created on, so the pad also works with x or y alone.
// With neither, it is still built and placed, and only a warning is logged.
bool OnXYParamPadStart(CSkinUIElementsHandler& handler,
                       const Containers::IConstNamedAttributes& attributes)
{
    handler.PushElementStyle(attributes);
    TParamObject& placeholder = handler.GetSkinUI().GetSkinModel().GetDefaultParam();
    auto* pad = new CGUIParamMouseCoordinates(placeholder, placeholder);

    const bool hasX = HasAxis(attributes, "x_");
    const bool hasY = HasAxis(attributes, "y_");
    if (hasX)
    {
        BindParam(handler, pad->GetXControl(), attributes, "x_");
    }
    if (hasY)
    {
        BindParam(handler, pad->GetYControl(), attributes, "y_");
    }
    if (!hasX && !hasY)
    {
        WarnNotConnected(handler, ", not connected to any parameter (x or y)");
    }

    bool result = ApplyParamControlAttributes(handler, pad->GetXControl(), attributes, "x_");
    // The call stands to the left of && on purpose: the other way round, a failure on x would skip
    // y and leave it without its fine ratio, export and capture source. The loops and the
    // placement calls below keep the same order.
    result = ApplyParamControlAttributes(handler, pad->GetYControl(), attributes, "y_") && result;
    return SPadSize(attributes).Place(handler, pad, attributes) && result;
}

bool OnXYZParamScratchPadStart(CSkinUIElementsHandler& handler,
                               const Containers::IConstNamedAttributes& attributes)
{
    handler.PushElementStyle(attributes);
    TParamObject& placeholder = handler.GetSkinUI().GetSkinModel().GetDefaultParam();
    auto* pad = new CParamScratchPad(placeholder, placeholder, placeholder);

    // One row for each axis, so that binding, control attributes and pixel ranges go through the
    // same x, y, z order. The rows hold references into the pad and are used only while this
    // handler runs.
    const struct
    {
        const char* prefix;
        CParamControl& control;
        TPixelRangeGetter getter;
        TPixelRangeSetter setter;
    } axes[] = {
        {"x_", pad->GetXControl(), &CParamScratchPad::GetXPixelRange,
         &CParamScratchPad::SetXPixelRange},
        {"y_", pad->GetYControl(), &CParamScratchPad::GetYPixelRange,
         &CParamScratchPad::SetYPixelRange},
        {"z_", pad->GetZControl(), &CParamScratchPad::GetZPixelRange,
         &CParamScratchPad::SetZPixelRange},
    };

    bool connected = false;
    for (const auto& axis : axes)
    {
        if (HasAxis(attributes, axis.prefix))
        {
            BindParam(handler, axis.control, attributes, axis.prefix);
            connected = true;
        }
    }
    // Only z has a switch of its own on the pad. An unbound x or y simply stays on the
    // placeholder.
    if (!HasAxis(attributes, "z_"))
    {
        pad->SetZAxisEnabled(false);
    }
    if (!connected)
    {
        WarnNotConnected(handler, ", not connected to any parameter (x, y or z)");
    }

    bool result = true;
    for (const auto& axis : axes)
    {
        result =
            ApplyParamControlAttributes(handler, axis.control, attributes, axis.prefix) && result;
    }
    // Each range is set from its attribute before it is exported, because the export starts from
    // the getter: with "x_pixel_range" 300 the property starts at 300, and without the attribute
    // it starts at the pad's own range.
    for (const auto& axis : axes)
    {
        const int range =
            GetSizeAttribute(attributes, Prefixed(axis.prefix, "pixel_range").GetString(), -1);
        if (range != -1)
        {
            (pad->*axis.setter)(range);
        }
        result =
            ExportPixelRange(handler, *pad, attributes, axis.prefix, axis.getter, axis.setter) &&
            result;
    }
    return SPadSize(attributes).Place(handler, pad, attributes) && result;
}

bool OnXYZImageParamJoystickStart(CSkinUIElementsHandler& handler,
                                  const Containers::IConstNamedAttributes& attributes)
{
    handler.PushElementStyle(attributes);
    TParamObject& placeholder = handler.GetSkinUI().GetSkinModel().GetDefaultParam();
    auto* joystick = new CGUIImageParamJoystick(placeholder, placeholder, placeholder);

    const struct
    {
        const char* prefix;
        CParamControl& control;
    } axes[] = {{"x_", joystick->GetXControl()},
                {"y_", joystick->GetYControl()},
                {"z_", joystick->GetZControl()}};

    bool result = true;
    bool connected = false;
    for (const auto& axis : axes)
    {
        if (HasAxis(attributes, axis.prefix))
        {
            BindParam(handler, axis.control, attributes, axis.prefix);
            // The enabled attribute is read for bound axes only. An unbound axis goes to the other
            // branch and is disabled whatever its attribute says.
            result = handler.GetModelFactory().ApplyEnabledAttribute(axis.control, attributes,
                                                                     axis.prefix) &&
                     result;
            connected = true;
        }
        else
        {
            // An axis without a parameter stays on the placeholder and takes no gesture.
            axis.control.SetEnabled(false);
            // The z axis is recognised by the address of its control, not by its prefix. It needs
            // this second step because the joystick keeps a z switch apart from the control's
            // enabled state.
            if (&axis.control == &joystick->GetZControl())
            {
                joystick->SetZAxisEnabled(false);
            }
        }
    }
    if (!connected)
    {
        WarnNotConnected(handler, ", not connected to any parameter (x, y or z)");
    }

    for (const auto& axis : axes)
    {
        result =
            ApplyParamControlAttributes(handler, axis.control, attributes, axis.prefix) && result;
    }

    DataModel::GUIWidgets::CImageJoystickGraphics& graphics = joystick->GetGraphics();
    // The last argument tells the thumb's states apart: 0 disabled, 1 normal, 2 focus, 3 hover, 4
    // pushed. The calls are not in that order, so take care to keep each suffix with its number.
    LoadSetImage(handler, graphics, attributes, {"thumb_image"}, 1);
    LoadSetImage(handler, graphics, attributes, {"thumb_image", "_disabled"}, 0);
    LoadSetImage(handler, graphics, attributes, {"thumb_image", "_hover"}, 3);
    LoadSetImage(handler, graphics, attributes, {"thumb_image", "_focus"}, 2);
    LoadSetImage(handler, graphics, attributes, {"thumb_image", "_pushed"}, 4);
    // The current margin serves as the default, so a missing attribute leaves it as it is.
    graphics.SetHMargin(GetSizeAttribute(attributes, "h_margin", graphics.GetHMargin()));
    graphics.SetVMargin(GetSizeAttribute(attributes, "v_margin", graphics.GetVMargin()));

    const SPadSize size(attributes);
    result = handler.ApplyPushedState(joystick->GetPushableState(), attributes) && result;
    return size.Place(handler, joystick, attributes) && result;
}

bool OnXYZoomSelectPadStart(CSkinUIElementsHandler& handler,
                            const Containers::IConstNamedAttributes& attributes)
{
    handler.PushElementStyle(attributes);
    TParamObject& placeholder = handler.GetSkinUI().GetSkinModel().GetDefaultParam();
    // Six separate controls start on the same placeholder: position, zoom and offset for x and for
    // y. Any subset may be bound; the rest keep the placeholder, and no warning is logged even if
    // none is bound.
    auto* selector = new CGUIXYZoomSelector(placeholder, placeholder, placeholder, placeholder,
                                            placeholder, placeholder);

    const struct
    {
        const char* prefix;
        CParamControl& control;
    } axes[] = {{"x_", selector->GetXControl()},
                {"y_", selector->GetYControl()},
                {"x_zoom_", selector->GetXZoomControl()},
                {"y_zoom_", selector->GetYZoomControl()},
                {"x_offset_", selector->GetXOffsetControl()},
                {"y_offset_", selector->GetYOffsetControl()}};

    for (const auto& axis : axes)
    {
        if (HasAxis(attributes, axis.prefix))
        {
            BindParam(handler, axis.control, attributes, axis.prefix);
        }
    }

    // The packed colour has its first component in the lowest byte: 0x332211 is split into 0x11,
    // 0x22, 0x33. Without the attribute the rectangle is white.
    const int color = GetColorAttribute(attributes, "color", 0xFFFFFF);
    const unsigned char rgb[3] = {static_cast<unsigned char>(color & 0xFF),
                                  static_cast<unsigned char>((color >> 8) & 0xFF),
                                  static_cast<unsigned char>((color >> 16) & 0xFF)};
    selector->GetSelectorGraphics().GetRectangleGraphics().SetColor(Graphics::CColor(rgb));

    bool result = true;
    for (const auto& axis : axes)
    {
        result =
            ApplyParamControlAttributes(handler, axis.control, attributes, axis.prefix) && result;
    }
    return SPadSize(attributes).Place(handler, selector, attributes) && result;
}

// The names here are the element names a skin has to use, so changing one breaks the skins that
// contain it.
void RegisterPadElementHandlers(CSkinUIElementsHandler& handler)
{
    handler.RegisterStartFunction("XY_PARAM_PAD", &OnXYParamPadStart);
    handler.RegisterStartFunction("XYZ_PARAM_SCRATCH_PAD", &OnXYZParamScratchPadStart);
    handler.RegisterStartFunction("XYZ_IMAGE_PARAM_JOYSTICK", &OnXYZImageParamJoystickStart);
    handler.RegisterStartFunction("XY_ZOOM_SELECT_PAD", &OnXYZoomSelectPadStart);
}

} // namespace Orvex::SkinEngine
