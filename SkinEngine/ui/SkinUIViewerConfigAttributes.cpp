/*
 * Reads the mapping of viewer axes from skin attributes and publishes the parts of it that the
 * skin refers to as properties. ApplyViewerConfigAttributes does the work for one axis, and the
 * curve and surface functions call it once per axis with a longer prefix, while the parameter
 * viewer is its own axis without one. Attributes are written to the configuration first and
 * exports made second, because an export takes its default from the configuration's current value.
 * A refusal does not stop the work: the remaining steps still run and the refusal is carried into
 * the result.
 */
#include "SkinEngine/ui/SkinUIViewerConfigAttributes.h"

#include "SkinEngine/ModelAttributeParsers.h"
#include "SkinEngine/ui/CSkinUIElementsHandler.h"
#include "SkinEngine/ui/SkinUIAttributes.h"
#include "SkinEngine/ui/SkinUIExports.h"
#include "core/Containers/IConstNamedAttributes.h"
#include "core/Core/CCharString.h"
#include "datamodel/CaptureValueWrapperInstances.h"
#include "datamodel/Controls/ICurveViewer.h"
#include "datamodel/Controls/IParamViewer.h"
#include "datamodel/Controls/IParamViewerConfig.h"
#include "datamodel/Controls/ISurfaceViewer.h"

namespace Orvex::SkinEngine
{

using DataModel::Controls::ICurveViewer;
using DataModel::Controls::IParamViewer;
using DataModel::Controls::IParamViewerConfig;
using DataModel::Controls::ISurfaceViewer;
using DataModel::Objects::CParamInfo;

namespace
{

// A null prefix counts as empty, so null and "zoom" give "zoom", while "x_" and "zoom" give
// "x_zoom". The string is returned by value: a pointer from GetString on the temporary is good
// only until the end of the full expression, so use it within the call or keep the string in a
// variable.
Core::CCharString Prefixed(const char* prefix, const char* name)
{
    Core::CCharString text(prefix != nullptr ? prefix : "");
    text.Append(name);
    return text;
}

bool ApplyAxisAttributes(CSkinUIElementsHandler& handler, IParamViewerConfig& config,
                         const Containers::IConstNamedAttributes& attributes, const char* prefix,
                         const char* axis)
{
    // The axis is added to the prefix, and the callee then adds the base name: "curve_" and "x_"
    // make "curve_x_", under which the zoom is read from "curve_x_zoom". The temporary lives until
    // the call returns.
    return ApplyViewerConfigAttributes(handler, config, attributes,
                                       Prefixed(prefix, axis).GetString());
}

// The x configuration from the attributes prefixed "x_", then the y one from "y_".
bool ApplyXYAttributes(CSkinUIElementsHandler& handler, IParamViewerConfig& x,
                       IParamViewerConfig& y, const Containers::IConstNamedAttributes& attributes,
                       const char* prefix)
{
    const bool xApplied = ApplyAxisAttributes(handler, x, attributes, prefix, "x_");
    // The y call stands on the left of the && so that the y axis is set up even when the x axis
    // had a refusal.
    return ApplyAxisAttributes(handler, y, attributes, prefix, "y_") && xApplied;
}

} // namespace

// Calling this again resets what the skin leaves out: zoom goes back to 1, offset to 0 and the
// scale to linear. Only the positions count keeps its earlier value.
bool ApplyViewerConfigAttributes(CSkinUIElementsHandler& handler, IParamViewerConfig& config,
                                 const Containers::IConstNamedAttributes& attributes,
                                 const char* prefix)
{
    const int count =
        GetIntAttribute(attributes, Prefixed(prefix, "positions_count").GetString(), -1);
    // -1 marks an absent attribute, and the configuration then keeps the count it already has.
    if (count != -1)
    {
        config.SetPositionsCount(count);
    }
    config.SetResponseCurve(
        ParseResponseCurve(attributes, Prefixed(prefix, "response_curve").GetString()));
    // Takes the prefix itself and adds the name on its own side, unlike the calls around it. Its
    // answer is the start of the result that the exports below add to.
    bool result = handler.GetModelFactory().ApplyReverseAttribute(config, attributes, prefix);
    config.SetZoom(GetFloatAttribute(attributes, Prefixed(prefix, "zoom").GetString(), 1.0f));
    config.SetOffset(GetFloatAttribute(attributes, Prefixed(prefix, "offset").GetString(), 0.0f));
    // The two switches have opposite defaults: zoom positions are on unless the attribute says
    // "false", while the log scale is off unless "scale" says "log".
    config.SetZoomPositions(
        !IsAttribute(attributes, Prefixed(prefix, "zoom_positions").GetString(), "false"));
    config.SetLog(IsAttribute(attributes, Prefixed(prefix, "scale").GetString(), "log"));

    Core::CCharString fullId;
    // An exposure of 0 skips the export. Otherwise fullId holds the id to publish under, such as
    // "env.x_zoom" for an element with the id "env" and the prefix "x_"; the one string serves the
    // three exports in turn.
    if (int exposure = GetPropertyExposure(handler, attributes, prefix, "positions_count", fullId))
    {
        // The description's range is 0 to 1 while its default is the count itself.
        CParamInfo info =
            MakePropertyInfo(fullId.GetString(), CParamInfo::TypeInteger, 0.0f, 1.0f,
                             static_cast<float>(config.GetPositionsCount()), nullptr, nullptr);
        // The wrapper reaches the count through the address of the configuration and its getter
        // and setter, so the configuration has to outlive the published property.
        auto* wrapper = new DataModel::CParamViewerConfigIntCaptureValueWrapper(
            &config, &IParamViewerConfig::GetPositionsCount, &IParamViewerConfig::SetPositionsCount,
            nullptr, nullptr, nullptr, nullptr, nullptr);
        // Publishing comes before the && so that an earlier refusal does not keep this property
        // from being published, while a false result stays false.
        result = PublishProperty(handler, fullId.GetString(), exposure, wrapper, info) && result;
    }
    if (int exposure = GetPropertyExposure(handler, attributes, prefix, "zoom", fullId))
    {
        // The attribute is read only for an exported zoom and sets the top of the published range:
        // with "x_max_zoom" at 4 the range is 1 to 4, without it 1 to 10.
        const float maxZoom =
            GetFloatAttribute(attributes, Prefixed(prefix, "max_zoom").GetString(), 10.0f);
        CParamInfo info = MakePropertyInfo(fullId.GetString(), CParamInfo::TypeFloat, 1.0f, maxZoom,
                                           config.GetZoom(), nullptr, nullptr);
        // Zoom and offset also hand over their changed event, which the positions count has none
        // of here.
        auto* wrapper = new DataModel::CParamViewerConfigFloatCaptureValueWrapper(
            &config, &IParamViewerConfig::GetZoom, &IParamViewerConfig::SetZoom, nullptr, nullptr,
            &config.GetZoomChangedEventProvider(), nullptr, nullptr);
        result = PublishProperty(handler, fullId.GetString(), exposure, wrapper, info) && result;
    }
    if (int exposure = GetPropertyExposure(handler, attributes, prefix, "offset", fullId))
    {
        // The default is the offset set above, so an offset of 0.25 in the skin is published as
        // the default 0.25 in a range of 0 to 1.
        CParamInfo info = MakePropertyInfo(fullId.GetString(), CParamInfo::TypeFloat, 0.0f, 1.0f,
                                           config.GetOffset(), nullptr, nullptr);
        auto* wrapper = new DataModel::CParamViewerConfigFloatCaptureValueWrapper(
            &config, &IParamViewerConfig::GetOffset, &IParamViewerConfig::SetOffset, nullptr,
            nullptr, &config.GetOffsetChangedEventProvider(), nullptr, nullptr);
        result = PublishProperty(handler, fullId.GetString(), exposure, wrapper, info) && result;
    }
    return result;
}

bool ApplyCurveViewerAttributes(CSkinUIElementsHandler& handler, ICurveViewer& viewer,
                                const Containers::IConstNamedAttributes& attributes,
                                const char* prefix)
{
    bool result = ApplyXYAttributes(handler, viewer.GetXViewerConfig(), viewer.GetYViewerConfig(),
                                    attributes, prefix);
    // Any value other than "vertical" gives a horizontal view. It is set before the export below,
    // which reads it back as its default.
    viewer.SetVertical(
        IsAttribute(attributes, Prefixed(prefix, "orientation").GetString(), "vertical"));

    Core::CCharString fullId;
    if (int exposure = GetPropertyExposure(handler, attributes, prefix, "orientation", fullId))
    {
        // A boolean published as 0 or 1, with its texts in the same order: 0 is horizontal and 1
        // vertical.
        CParamInfo info =
            MakePropertyInfo(fullId.GetString(), CParamInfo::TypeBoolean, 0.0f, 1.0f,
                             viewer.IsVertical() ? 1.0f : 0.0f, "horizontal;vertical", nullptr);
        auto* wrapper = new DataModel::CCurveViewerOrientationWrapper(
            &viewer, &ICurveViewer::IsVertical, &ICurveViewer::SetVertical, nullptr, nullptr,
            nullptr, nullptr, nullptr);
        result = PublishProperty(handler, fullId.GetString(), exposure, wrapper, info) && result;
    }
    return result;
}

bool ApplySurfaceViewerAttributes(CSkinUIElementsHandler& handler, ISurfaceViewer& viewer,
                                  const Containers::IConstNamedAttributes& attributes,
                                  const char* prefix)
{
    const bool xyApplied = ApplyXYAttributes(handler, viewer.GetXViewerConfig(),
                                             viewer.GetYViewerConfig(), attributes, prefix);
    // The z axis is applied first in the expression, so it is set up whatever the x and y axes
    // answered. A surface has no orientation to read.
    return ApplyAxisAttributes(handler, viewer.GetZViewerConfig(), attributes, prefix, "z_") &&
           xyApplied;
}

bool ApplyParamViewerAttributes(CSkinUIElementsHandler& handler, IParamViewer& viewer,
                                const Containers::IConstNamedAttributes& attributes)
{
    // The viewer is passed as its own configuration, and the null prefix leaves the attribute
    // names bare: "zoom", not "x_zoom".
    bool result = ApplyViewerConfigAttributes(handler, viewer, attributes, nullptr);
    Core::CCharString fullId;
    if (int exposure = GetPropertyExposure(handler, attributes, nullptr, "value", fullId))
    {
        CParamInfo info = MakePropertyInfo(fullId.GetString(), CParamInfo::TypeFloat, 0.0f, 1.0f,
                                           viewer.GetPosition(), nullptr, nullptr);
        // The wrapper gets a getter and no setter, which is why it goes through
        // PublishConstProperty. The begin and end capture events are passed along with the
        // position's changed event.
        auto* wrapper = new DataModel::CParamViewerCaptureValueWrapper(
            &viewer, &IParamViewer::GetPosition, &viewer.GetPositionChangedEventProvider(),
            &viewer.GetBeginCaptureEventProvider(), &viewer.GetEndCaptureEventProvider());
        result =
            PublishConstProperty(handler, fullId.GetString(), exposure, wrapper, info) && result;
    }
    return result;
}

} // namespace Orvex::SkinEngine
