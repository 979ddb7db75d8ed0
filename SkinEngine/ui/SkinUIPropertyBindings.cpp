/*
 * Publishes properties of graph drawers and of the scratch pad as skin model parameters, so that
 * other parts of a skin can refer to them. Each property takes the same path: ask for its
 * exposure, stop successfully if that is 0, describe it with its current value as default, wrap
 * the object's accessors, and register the wrapper. The wrappers keep the address of the drawer or
 * pad, not a copy, so they work on the live object. Extra pixels are read-only and use the
 * drawer's change provider, while the other properties are writable and are given none.
 */
#include "SkinEngine/ui/SkinUIPropertyBindings.h"

#include "SkinEngine/ui/SkinUIExports.h"
#include "core/Containers/IConstNamedAttributes.h"
#include "core/Core/CCharString.h"
#include "guiwidgets/CCurveGraphics.h"
#include "guiwidgets/CGUISurfaceColorMapDrawer.h"
#include "guiwidgets/CGridGraphics.h"
#include "guiwidgets/CParamScratchPad.h"
#include "guiwidgets/CXYCurvesGraphics.h"
#include "guiwidgets/GraphCaptureValueWrapperInstances.h"

#include <cstring>

namespace Orvex::SkinEngine
{

using DataModel::Objects::CParamInfo;
namespace Widgets = DataModel::GUIWidgets;

namespace
{

// 2^31 as a float: the open upper end of pixel and count ranges.
constexpr float kLargeMax = 2147483648.0f;

// Both extra-pixels bindings of one drawer class; Wrapper is its read-only instance.
template <class Wrapper, class Drawer>
bool PublishDrawerExtraPixels(CSkinUIElementsHandler& handler,
                              const Containers::IConstNamedAttributes& attributes, Drawer& drawer)
{
    // Pairs each suffix with the getter it publishes, so one loop serves both axes and a name
    // cannot drift from its value.
    struct SAxis
    {
        const char* suffix;
        float (Drawer::*getter)() const;
    };
    // The table order is the order of registration: x first, then y.
    const SAxis axes[] = {{"x_extra_pixels", &Drawer::GetXExtraPixels},
                          {"y_extra_pixels", &Drawer::GetYExtraPixels}};
    bool result = true;
    for (const SAxis& axis : axes)
    {
        Core::CCharString fullId;
        // Fills fullId as well as answering: for a drawer with the id "grid" the first pass gives
        // "grid.x_extra_pixels". The exposure is handed on to the publishing call below.
        const int exposure = GetPropertyExposure(handler, attributes, nullptr, axis.suffix, fullId);
        if (exposure == 0)
        {
            // Only this axis is skipped. The skin may refer to one axis without the other, and an
            // unused one does not count as a failure.
            continue;
        }
        // The getter is called once here to take the default, so the default stays at the value of
        // this moment while the wrapper reads later ones.
        CParamInfo info = MakePropertyInfo(fullId.GetString(), CParamInfo::TypeInteger, 0.0f,
                                           kLargeMax, (drawer.*axis.getter)(), nullptr, nullptr);
        // Only a getter is given, which keeps the property read-only. The provider is what tells
        // listeners that the value has changed.
        auto* wrapper = new Wrapper(&drawer, axis.getter,
                                    &drawer.GetExtraPixelsChangedEventProvider(), nullptr, nullptr);
        // The call stands left of the && so that it runs even after a refusal. If x is refused and
        // y accepted, result goes from false to true && false, which is false.
        result =
            PublishConstProperty(handler, fullId.GetString(), exposure, wrapper, info) && result;
    }
    return result;
}

// The upper end of the range is a parameter because the two graphs that share this code publish
// different ones.
template <class Graphics>
bool PublishGraphicsAntiAlias(CSkinUIElementsHandler& handler,
                              const Containers::IConstNamedAttributes& attributes,
                              Graphics& graphics, float max)
{
    typedef DataModel::TParamCaptureValueWrapper<Graphics, bool, bool> TWrapper;
    Core::CCharString fullId;
    const int exposure = GetPropertyExposure(handler, attributes, nullptr, "anti_alias", fullId);
    if (exposure == 0)
    {
        return true;
    }
    // The boolean becomes a number for the default: 1 when anti-aliasing is on, 0 when it is off.
    CParamInfo info =
        MakePropertyInfo(fullId.GetString(), CParamInfo::TypeBoolean, 0.0f, max,
                         graphics.GetAntiAlias() ? 1.0f : 0.0f, Widgets::kAntiAliasTexts, nullptr);
    // Getter and setter are both given, so a write through the parameter reaches the graphics
    // object itself.
    auto* wrapper = new TWrapper(&graphics, &Graphics::GetAntiAlias, &Graphics::SetAntiAlias,
                                 nullptr, nullptr, nullptr, nullptr, nullptr);
    return PublishProperty(handler, fullId.GetString(), exposure, wrapper, info);
}

} // namespace

// The overload selects the wrapper class that matches the drawer type, because the getter pointers
// are formed for that type.
bool PublishExtraPixels(CSkinUIElementsHandler& handler,
                        const Containers::IConstNamedAttributes& attributes,
                        Widgets::CGridGraphics& graphics)
{
    return PublishDrawerExtraPixels<Widgets::CGridGraphicsFloatCaptureValueWrapper>(
        handler, attributes, graphics);
}

// Curve graph form: the same two suffixes and range, read through the wrapper class for curve
// graphics.
bool PublishExtraPixels(CSkinUIElementsHandler& handler,
                        const Containers::IConstNamedAttributes& attributes,
                        Widgets::CCurveGraphics& graphics)
{
    return PublishDrawerExtraPixels<Widgets::CCurveGraphicsFloatCaptureValueWrapper>(
        handler, attributes, graphics);
}

// XY curves form: the template also takes the change provider from this graph, so it announces its
// own changes.
bool PublishExtraPixels(CSkinUIElementsHandler& handler,
                        const Containers::IConstNamedAttributes& attributes,
                        Widgets::CXYCurvesGraphics& graphics)
{
    return PublishDrawerExtraPixels<Widgets::CXYCurvesGraphicsFloatCaptureValueWrapper>(
        handler, attributes, graphics);
}

// This one is a drawer inside a surface graph rather than a graphics class, but it offers the same
// getters and provider, which is all the template asks for.
bool PublishExtraPixels(CSkinUIElementsHandler& handler,
                        const Containers::IConstNamedAttributes& attributes,
                        Widgets::CGUISurfaceColorMapDrawer& drawer)
{
    return PublishDrawerExtraPixels<Widgets::CSurfaceColorMapFloatCaptureValueWrapper>(
        handler, attributes, drawer);
}

bool PublishAntiAlias(CSkinUIElementsHandler& handler,
                      const Containers::IConstNamedAttributes& attributes,
                      Widgets::CCurveGraphics& graphics)
{
    // The curve graph's range is not 0 to 1: stored skins link to it as it is.
    return PublishGraphicsAntiAlias(handler, attributes, graphics, kLargeMax);
}

// Here the range is 0 to 1, matching the two states of the switch.
bool PublishAntiAlias(CSkinUIElementsHandler& handler,
                      const Containers::IConstNamedAttributes& attributes,
                      Widgets::CXYCurvesGraphics& graphics)
{
    return PublishGraphicsAntiAlias(handler, attributes, graphics, 1.0f);
}

// The style travels as a number: the range 0 to 1 covers the two texts, 0 for dots and 1 for the
// curve.
bool PublishGraphStyle(CSkinUIElementsHandler& handler,
                       const Containers::IConstNamedAttributes& attributes,
                       Widgets::CXYCurvesGraphics& graphics)
{
    Core::CCharString fullId;
    const int exposure = GetPropertyExposure(handler, attributes, nullptr, "graph_style", fullId);
    if (exposure == 0)
    {
        return true;
    }
    // The style is cast to float because parameter descriptions hold their default, like their
    // limits, as a float.
    CParamInfo info = MakePropertyInfo(fullId.GetString(), CParamInfo::TypeInteger, 0.0f, 1.0f,
                                       static_cast<float>(graphics.GetGraphStyle()),
                                       Widgets::kGraphStyleTexts, nullptr);
    auto* wrapper = new Widgets::CXYCurvesGraphicsStyleCaptureValueWrapper(
        &graphics, &Widgets::CXYCurvesGraphics::GetGraphStyle,
        &Widgets::CXYCurvesGraphics::SetGraphStyle, nullptr, nullptr, nullptr, nullptr, nullptr);
    return PublishProperty(handler, fullId.GetString(), exposure, wrapper, info);
}

// The published suffix is "positions_count", but the value behind it is the graph's points count;
// writing the parameter calls SetPointsCount.
bool PublishPositionsCount(CSkinUIElementsHandler& handler,
                           const Containers::IConstNamedAttributes& attributes,
                           Widgets::CXYCurvesGraphics& graphics)
{
    Core::CCharString fullId;
    const int exposure =
        GetPropertyExposure(handler, attributes, nullptr, "positions_count", fullId);
    if (exposure == 0)
    {
        return true;
    }
    // The points count at this moment becomes the default, so the graph should have its initial
    // count before this is called.
    CParamInfo info =
        MakePropertyInfo(fullId.GetString(), CParamInfo::TypeInteger, 0.0f, kLargeMax,
                         static_cast<float>(graphics.GetPointsCount()), nullptr, nullptr);
    auto* wrapper = new Widgets::CXYCurvesGraphicsIntCaptureValueWrapper(
        &graphics, &Widgets::CXYCurvesGraphics::GetPointsCount,
        &Widgets::CXYCurvesGraphics::SetPointsCount, nullptr, nullptr, nullptr, nullptr, nullptr);
    return PublishProperty(handler, fullId.GetString(), exposure, wrapper, info);
}

// Chooses the accessor pair by axis first, so that the publishing steps after it are written once
// for all three axes.
bool PublishPixelRange(CSkinUIElementsHandler& handler,
                       const Containers::IConstNamedAttributes& attributes, const char* axis,
                       Widgets::CParamScratchPad& pad)
{
    typedef int (Widgets::CParamScratchPad::*TGetter)() const;
    typedef void (Widgets::CParamScratchPad::*TSetter)(int);
    TGetter getter = nullptr;
    TSetter setter = nullptr;
    // The null test must come before strcmp, which may not be given a null pointer.
    if (axis != nullptr && std::strcmp(axis, "x_") == 0)
    {
        getter = &Widgets::CParamScratchPad::GetXPixelRange;
        setter = &Widgets::CParamScratchPad::SetXPixelRange;
    }
    else if (axis != nullptr && std::strcmp(axis, "y_") == 0)
    {
        getter = &Widgets::CParamScratchPad::GetYPixelRange;
        setter = &Widgets::CParamScratchPad::SetYPixelRange;
    }
    else if (axis != nullptr && std::strcmp(axis, "z_") == 0)
    {
        getter = &Widgets::CParamScratchPad::GetZPixelRange;
        setter = &Widgets::CParamScratchPad::SetZPixelRange;
    }
    else
    {
        // An unknown or null axis ends here, before any identifier is built, and counts as success
        // because nothing was to be published.
        return true;
    }
    Core::CCharString fullId;
    // The axis goes in as the prefix of the suffix: the id "pad" with "x_" gives
    // "pad.x_pixel_range".
    const int exposure = GetPropertyExposure(handler, attributes, axis, "pixel_range", fullId);
    if (exposure == 0)
    {
        return true;
    }
    // Calls the chosen getter on this pad; both pointers are set by now, since the branch without
    // a match has already returned.
    CParamInfo info = MakePropertyInfo(fullId.GetString(), CParamInfo::TypeInteger, 0.0f, kLargeMax,
                                       static_cast<float>((pad.*getter)()), nullptr, nullptr);
    auto* wrapper = new Widgets::CParamScratchPadIntCaptureValueWrapper(
        &pad, getter, setter, nullptr, nullptr, nullptr, nullptr, nullptr);
    return PublishProperty(handler, fullId.GetString(), exposure, wrapper, info);
}

// The y and z calls stand left of the && so that a refusal of an earlier axis does not skip them.
bool PublishPixelRanges(CSkinUIElementsHandler& handler,
                        const Containers::IConstNamedAttributes& attributes,
                        Widgets::CParamScratchPad& pad)
{
    bool result = PublishPixelRange(handler, attributes, "x_", pad);
    result = PublishPixelRange(handler, attributes, "y_", pad) && result;
    return PublishPixelRange(handler, attributes, "z_", pad) && result;
}

} // namespace Orvex::SkinEngine
