/*
 * Applies the attributes that parameter controls have in common, publishes a control's position as
 * a skin property, and turns "width" and "height" into sizes. ApplyParamControlAttributes is run
 * once for each control, with a prefix that keeps the attributes of several controls on one
 * element apart. In the size functions -1 stands for a missing attribute, which is not the same as
 * a given 0.
 */
#include "SkinEngine/ui/SkinUIParamControlAttributes.h"

#include "SkinEngine/ISkinUI.h"
#include "SkinEngine/ui/CSkinUIElementsHandler.h"
#include "SkinEngine/ui/SkinUIAttributes.h"
#include "SkinEngine/ui/SkinUIExports.h"
#include "SkinEngine/ui/SkinUIViewerConfigAttributes.h"
#include "core/Containers/IConstNamedAttributes.h"
#include "core/Core/C2DPoint.h"
#include "core/Core/CCharString.h"
#include "datamodel/CaptureValueWrapperInstances.h"
#include "datamodel/Controls/CParamControl.h"
#include "graphics/I2DGraphics.h"

namespace Orvex::SkinEngine
{

using DataModel::Controls::CParamControl;
using DataModel::Objects::CParamInfo;

bool ExposeParamControlValue(CSkinUIElementsHandler& handler, CParamControl& control,
                             const Containers::IConstNamedAttributes& attributes,
                             const char* prefix)
{
    // The prefix becomes part of the property name, so "x_" gives "x_value" and null gives
    // "value". That is why the lookup below gets a null prefix: passing it there too would apply
    // it twice.
    Core::CCharString suffix(prefix != nullptr ? prefix : "");
    suffix.Append("value");
    Core::CCharString fullId;
    const int exposure =
        GetPropertyExposure(handler, attributes, nullptr, suffix.GetString(), fullId);
    if (exposure == 0)
    {
        return true;
    }
    // The control's position, not the parameter's value: any parameter can be driven through
    // it, whatever its range. Its texts are its own ("%.2f"): a description without a
    // converter would leave every text of it empty.
    CParamInfo info = MakePropertyInfo(fullId.GetString(), CParamInfo::TypeInteger, 0.0f, 1.0f,
                                       control.GetPosition(), nullptr, "%.2f");
    // The wrapper forwards reads, writes and captures to the control and takes its change and
    // capture events from it, so the control has to outlive the published property.
    Core::ICapture& capture = control.GetCapture();
    auto* wrapper = new DataModel::CParamControlCaptureValueWrapper(
        &control, &CParamControl::GetPosition, &CParamControl::SetPosition,
        &CParamControl::BeginViewerCapture, &CParamControl::EndViewerCapture,
        &control.GetPositionChangedEventProvider(), &capture.GetBeginCaptureEventProvider(),
        &capture.GetEndCaptureEventProvider());
    return PublishProperty(handler, fullId.GetString(), exposure, wrapper, info);
}

bool ApplyParamControlAttributes(CSkinUIElementsHandler& handler, CParamControl& control,
                                 const Containers::IConstNamedAttributes& attributes,
                                 const char* prefix)
{
    // A failure here is only remembered: the fine ratio, the export and the capture source are
    // still handled, and the result is false at the end.
    const bool configured = ApplyViewerConfigAttributes(handler, control, attributes, prefix);
    Core::CCharString fineRatio(prefix != nullptr ? prefix : "");
    fineRatio.Append("fine_ratio");
    // With the prefix "y_" this reads "y_fine_ratio"; a missing attribute gives 10.
    control.SetFineRatio(GetIntAttribute(attributes, fineRatio.GetString(), 10));
    const bool exported = ExposeParamControlValue(handler, control, attributes, prefix);
    handler.GetSkinUI().AddCaptureSource(&control);
    return configured && exported;
}

// A given 0 and a missing attribute both yield a size of 0, but only the missing one sets the fit
// flag. "width" 0 with no "height" gives 0 x 0 with fitWidth false and fitHeight true. Other
// negative values also become 0, without the flag.
SWidgetPlacementSize GetInvisibleWidgetSize(const Containers::IConstNamedAttributes& attributes)
{
    const int width = GetSizeAttribute(attributes, "width", -1);
    const int height = GetSizeAttribute(attributes, "height", -1);
    SWidgetPlacementSize result;
    result.size = Core::C2DSize(width > 0 ? width : 0, height > 0 ? height : 0);
    result.fitWidth = width == -1;
    result.fitHeight = height == -1;
    return result;
}

// Changes only the dimensions that are given: graphics of 40 x 30 with "width" 100 become 100 x
// 30. With neither given, SetSize is not called at all.
void ApplyGivenGraphicsSize(Graphics::I2DGraphics& graphics,
                            const Containers::IConstNamedAttributes& attributes)
{
    const int width = GetSizeAttribute(attributes, "width", -1);
    const int height = GetSizeAttribute(attributes, "height", -1);
    if (width == -1 && height == -1)
    {
        return;
    }
    const Core::C2DPoint current = graphics.GetSize();
    graphics.SetSize(
        Core::C2DPoint(width != -1 ? width : current.x, height != -1 ? height : current.y));
}

Core::C2DSize GetGraphicsSize(const Graphics::I2DGraphics& graphics)
{
    const Core::C2DPoint size = graphics.GetSize();
    return Core::C2DSize(size.x, size.y);
}

} // namespace Orvex::SkinEngine
