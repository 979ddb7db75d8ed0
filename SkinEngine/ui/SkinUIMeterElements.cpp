/*
 * Turns the skin's meter, graph, colour map and colour scale elements into light widgets. A start
 * handler pushes the element's style, builds the widget on a default object of the model, binds it
 * to what the skin names, applies the attributes and places the widget in the layout. The plots
 * also work out how many samples a frame may need, charge that to the parser's load budget and,
 * for curves and surfaces, hand the same count to the graphics as their limit. Exports come after
 * the attributes because they announce values read back from the graphics. Errors are collected in
 * a result flag, so a failed step does not stop the later ones.
 */
#include "SkinEngine/ui/SkinUIMeterElements.h"

#include "SkinEngine/CSkinLoadBudget.h"
#include "SkinEngine/CSkinParser.h"
#include "SkinEngine/ISkinModel.h"
#include "SkinEngine/ISkinUI.h"
#include "SkinEngine/ui/CSkinUIElementsHandler.h"
#include "SkinEngine/ui/LoadSetImage.h"
#include "SkinEngine/ui/SkinUIAttributes.h"
#include "SkinEngine/ui/SkinUIConnectionBinders.h"
#include "SkinEngine/ui/SkinUIExports.h"
#include "SkinEngine/ui/SkinUIParamControlAttributes.h"
#include "SkinEngine/ui/SkinUIViewerConfigAttributes.h"
#include "core/Containers/IConstNamedAttributes.h"
#include "core/Core/C2DPoint.h"
#include "core/Core/CCharString.h"
#include "datamodel/Controls/IParamViewerConfig.h"
#include "guiwidgets/CGUIColorScaleViewer.h"
#include "guiwidgets/CGUICurveViewer.h"
#include "guiwidgets/CGUIImageParamLinearMeter.h"
#include "guiwidgets/CGUIImageParamMeter.h"
#include "guiwidgets/CGUISurfaceColorMap.h"
#include "guiwidgets/CXYCurvesViewer.h"
#include "guiwidgets/GraphCaptureValueWrapperInstances.h"

#include <algorithm>

namespace Orvex::SkinEngine
{

using DataModel::Controls::IParamViewerConfig;
using DataModel::GUIWidgets::CCurveGraphics;
using DataModel::GUIWidgets::CGUIColorScaleViewer;
using DataModel::GUIWidgets::CGUICurveViewer;
using DataModel::GUIWidgets::CGUIImageParamLinearMeter;
using DataModel::GUIWidgets::CGUIImageParamMeter;
using DataModel::GUIWidgets::CGUISurfaceColorMap;
using DataModel::GUIWidgets::CGUISurfaceColorMapDrawer;
using DataModel::GUIWidgets::CXYCurvesGraphics;
using DataModel::GUIWidgets::CXYCurvesGraphicsIntCaptureValueWrapper;
using DataModel::GUIWidgets::CXYCurvesViewer;
using DataModel::Objects::CParamInfo;

namespace
{

// The largest count or pixel amount an export announces: 2^31.
constexpr float MaxExportedCount = 2147483648.0f;

// A colour attribute (0x00BBGGRR) as the three bytes R, G, B.
struct SColorAttribute
{
    SColorAttribute(const Containers::IConstNamedAttributes& attributes, const char* name,
                    int defaultValue)
    {
        // The lowest byte is red: 0x00FF8040 gives rgb = {0x40, 0x80, 0xFF}. The top byte is
        // ignored.
        const int color = GetColorAttribute(attributes, name, defaultValue);
        rgb[0] = static_cast<unsigned char>(color & 0xFF);
        rgb[1] = static_cast<unsigned char>((color >> 8) & 0xFF);
        rgb[2] = static_cast<unsigned char>((color >> 16) & 0xFF);
    }
    unsigned char rgb[3];
};

// Both constants read the same in either byte order, so they can be passed as 0x00BBGGRR defaults
// without conversion.
constexpr int Black = 0x000000;
constexpr int White = 0xFFFFFF;

// The plots' size: each of "width" and "height" that is not -1 taken as given (at most
// MaxPlotDimension, so that what a plot allocates per pixel stays bounded), else 0 and following
// the layout.
struct SPlotSize
{
    // The raw width and height are kept beside the bounded size because -1 must stay recognisable.
    // With width 300 and no height, size becomes 300 by 0, and Place later reports only the height
    // as left to the layout.
    SPlotSize(CSkinUIElementsHandler& handler, const Containers::IConstNamedAttributes& attributes)
        : width(GetSizeAttribute(attributes, "width", -1)),
          height(GetSizeAttribute(attributes, "height", -1)),
          size(width != -1 ? std::min(width, MaxPlotDimension) : 0,
               height != -1 ? std::min(height, MaxPlotDimension) : 0),
          drawnWidth(GetDrawnSizeAttribute(handler, attributes, "width")),
          drawnHeight(GetDrawnSizeAttribute(handler, attributes, "height"))
    {
    }

    // Gives the content graphics the size, then places the widget, not mouse-sensitive unless
    // the skin asks.
    bool Place(CSkinUIElementsHandler& handler, GUI::ILightWidget* widget,
               const Containers::IConstNamedAttributes& attributes) const
    {
        // The graphics get their size before the widget enters the layout. The two comparisons
        // with -1 tell the handler which sides the skin left open, which the 0 in size alone would
        // not distinguish from a given 0.
        widget->GetContentGraphics()->SetSize(Core::C2DPoint(size.width, size.height));
        return handler.PlaceLightWidget(widget, attributes, false, size, width == -1, height == -1,
                                        true);
    }

    // width and height must stay declared before size: members are initialised in declaration
    // order, and size is computed from these two.
    int width;
    int height;
    Core::C2DSize size;
    // The sides as a frame may draw them (-1: as the layout makes them).
    int drawnWidth;
    int drawnHeight;
};

// A plot's side as it may be drawn: given, or as large as the layout may make it.
long long DrawnSide(int given)
{
    // A side left to the layout is not known while the skin loads, so the largest side a surface
    // may have is assumed. The charge therefore covers the worst case and not the size first
    // shown.
    return given != -1 ? std::min(given, MaxPlotDimension) : CSkinLoadBudget::MaxSurfaceSide;
}

// The samples a plot computes along an axis for a frame: its positions when they are discrete,
// else its pixels times its samples per pixel.
long long SamplesAlong(const IParamViewerConfig& config, long long pixels, float rate)
{
    // A visible count of -1 marks an axis without discrete positions. Otherwise the larger of the
    // visible and the total count is taken: 16 visible out of 128 gives 128, so that showing more
    // of the axis later is already covered. Negative counts become 0.
    const float visible = config.GetVisiblePositionsCount();
    if (visible != -1.0f)
        return std::max(0LL, static_cast<long long>(std::max(
                                 visible, static_cast<float>(config.GetPositionsCount()))));
    // Adding 0.5 before the cast rounds to the nearest sample: 301 pixels at rate 0.5 give 150.5,
    // which becomes 151. A rate of 0 or below yields no samples.
    return rate > 0.0f ? static_cast<long long>(static_cast<float>(pixels) * rate + 0.5f) : 0;
}

// What evaluating the formula of the curve or surface a plot draws costs as it opens (an
// operation a token); what the objects it calls hold is charged once linked.
long long FormulaCost(CSkinUIElementsHandler& handler,
                      const Containers::IConstNamedAttributes& attributes, const char* idName)
{
    // idName is the name of the attribute that holds the object's id, such as "curve_id", and not
    // the id itself. A formula costed at 10 tokens gives 10 times FormulaTokenCost.
    return CSkinLoadBudget::FormulaTokenCost *
           handler.GetFormulaEvaluationCost(attributes.GetAttribute(idName));
}

// What a plot's sample costs: its drawing, and evaluating the formula once.
long long SampleCost(CSkinUIElementsHandler& handler,
                     const Containers::IConstNamedAttributes& attributes, const char* idName)
{
    // Callers multiply this by their number of samples, so it must stay a cost per sample. Whoever
    // needs the formula's part alone uses FormulaCost or subtracts DrawSampleCost.
    return CSkinLoadBudget::DrawSampleCost + FormulaCost(handler, attributes, idName);
}

// Places a widget at its content's own size.
bool PlaceAtContentSize(CSkinUIElementsHandler& handler, GUI::ILightWidget* widget,
                        const Containers::IConstNamedAttributes& attributes)
{
    // The size is read from the graphics at this moment, so callers must have loaded the pictures
    // and fitted the graphics to them first. Neither side is flagged as left to the layout.
    const Core::C2DSize size = GetGraphicsSize(*widget->GetContentGraphics());
    return handler.PlaceLightWidget(widget, attributes, false, size, false, false, true);
}

// A positions count given by the skin for an axis whose positions a plot samples one by one is
// kept at most MaxPlotAxisPositions.
void BoundAxisPositions(IParamViewerConfig& config,
                        const Containers::IConstNamedAttributes& attributes, const char* name)
{
    // Both conditions are needed. The first leaves alone a count that does not come from the skin,
    // since a missing attribute reads as -1; the second avoids touching a config whose count is
    // already within the limit. The attributes must have been applied to the config before this
    // call.
    if (GetIntAttribute(attributes, name, -1) > MaxPlotAxisPositions &&
        config.GetPositionsCount() > MaxPlotAxisPositions)
    {
        config.SetPositionsCount(MaxPlotAxisPositions);
    }
}

// Samples or cells per pixel: at most the bound (0 and below stay as given: they draw nothing).
float BoundedRate(const Containers::IConstNamedAttributes& attributes, const char* name,
                  float bound)
{
    // A missing attribute means one sample per pixel. Only the upper side is limited: with a bound
    // of 4, a rate of 10 becomes 4 while 0.5 stays 0.5.
    const float rate = GetFloatAttribute(attributes, name, 1.0f);
    return rate > bound ? bound : rate;
}

// The XY graph's number of samples written through its export is kept within
// 0..MaxGraphPointsCount like the attribute, so that a model value cannot make each draw
// allocate gigabytes.
class CBoundedPointsCountWrapper
    : public DataModel::GUIWidgets::CXYCurvesGraphicsIntCaptureValueWrapper
{
public:
    // The base class gets the plain getter and setter of the graphics, so reading is unchanged and
    // only SetValue below adds a limit.
    explicit CBoundedPointsCountWrapper(CXYCurvesGraphics* graphics)
        : CXYCurvesGraphicsIntCaptureValueWrapper(graphics, &CXYCurvesGraphics::GetPointsCount,
                                                  &CXYCurvesGraphics::SetPointsCount, nullptr,
                                                  nullptr, nullptr, nullptr, nullptr)
    {
    }

    void SetValue(float value) override
    {
        // The test is written as a negated <= and not as >, because NaN fails both comparisons:
        // this way NaN is replaced by the maximum too, where > would let it pass on to the setter.
        if (!(value <= static_cast<float>(MaxGraphPointsCount)))
        {
            value = static_cast<float>(MaxGraphPointsCount);
        }
        CXYCurvesGraphicsIntCaptureValueWrapper::SetValue(value);
    }
};

// The read-only ".x_extra_pixels" and ".y_extra_pixels" of a plot's graphics G, announced
// through its extra-pixels-changed event.
template <class Wrapper, class G>
bool ExportExtraPixels(CSkinUIElementsHandler& handler, G& graphics,
                       const Containers::IConstNamedAttributes& attributes, const char* suffix,
                       float (G::*getter)() const)
{
    // The getter serves twice: once for the value announced in the info, and again inside the
    // wrapper for later reads. G and the wrapper type vary by plot, so one template covers the
    // curve, XY and colour map graphics.
    Core::CCharString fullId;
    const int exposure = GetPropertyExposure(handler, attributes, nullptr, suffix, fullId);
    // An element that does not expose the property is no error, so nothing is allocated and the
    // caller's result stays as it was.
    if (exposure == 0)
    {
        return true;
    }
    CParamInfo info = MakePropertyInfo(fullId.GetString(), CParamInfo::TypeInteger, 0.0f,
                                       MaxExportedCount, (graphics.*getter)(), nullptr, nullptr);
    // The wrapper receives the graphics' own event provider, which is how a change of the extra
    // pixels can reach those who read the export. It is given no setter, in line with the const
    // publication below.
    auto* wrapper = new Wrapper(&graphics, getter, &graphics.GetExtraPixelsChangedEventProvider(),
                                nullptr, nullptr);
    return PublishConstProperty(handler, fullId.GetString(), exposure, wrapper, info);
}

// The writable ".anti_alias" ("Off;On"); it announces nothing.
template <class Wrapper, class G>
bool ExportAntiAlias(CSkinUIElementsHandler& handler, G& graphics,
                     const Containers::IConstNamedAttributes& attributes)
{
    Core::CCharString fullId;
    const int exposure = GetPropertyExposure(handler, attributes, nullptr, "anti_alias", fullId);
    if (exposure == 0)
    {
        return true;
    }
    // The announced value is read back from the graphics, so the "anti_alias" attribute has to be
    // applied before this runs; otherwise the export would start from the graphics' built-in
    // setting.
    CParamInfo info = MakePropertyInfo(fullId.GetString(), CParamInfo::TypeBoolean, 0.0f, 1.0f,
                                       graphics.GetAntiAlias() ? 1.0f : 0.0f,
                                       DataModel::GUIWidgets::kAntiAliasTexts, nullptr);
    auto* wrapper = new Wrapper(&graphics, &G::GetAntiAlias, &G::SetAntiAlias, nullptr, nullptr,
                                nullptr, nullptr, nullptr);
    return PublishProperty(handler, fullId.GetString(), exposure, wrapper, info);
}

bool ExportXYGraphStyle(CSkinUIElementsHandler& handler, CXYCurvesGraphics& graphics,
                        const Containers::IConstNamedAttributes& attributes)
{
    Core::CCharString fullId;
    const int exposure = GetPropertyExposure(handler, attributes, nullptr, "graph_style", fullId);
    if (exposure == 0)
    {
        return true;
    }
    // The style travels as a number between 0 and 1, cast from the graphics' enum, and
    // kGraphStyleTexts supplies its texts. The enum and the texts must therefore keep the same
    // order and number of entries.
    CParamInfo info = MakePropertyInfo(fullId.GetString(), CParamInfo::TypeInteger, 0.0f, 1.0f,
                                       static_cast<float>(graphics.GetGraphStyle()),
                                       DataModel::GUIWidgets::kGraphStyleTexts, nullptr);
    auto* wrapper = new DataModel::GUIWidgets::CXYCurvesGraphicsStyleCaptureValueWrapper(
        &graphics, &CXYCurvesGraphics::GetGraphStyle, &CXYCurvesGraphics::SetGraphStyle, nullptr,
        nullptr, nullptr, nullptr, nullptr);
    return PublishProperty(handler, fullId.GetString(), exposure, wrapper, info);
}

// Asks whether the points count will be exported without publishing anything. The XY graph needs
// the answer early, when it charges the budget, while the export itself follows later; both use
// the same "positions_count" suffix and must keep doing so.
bool ExposesPointsCount(CSkinUIElementsHandler& handler,
                        const Containers::IConstNamedAttributes& attributes)
{
    Core::CCharString fullId;
    return GetPropertyExposure(handler, attributes, nullptr, "positions_count", fullId) != 0;
}

bool ExportXYPointsCount(CSkinUIElementsHandler& handler, CXYCurvesGraphics& graphics,
                         const Containers::IConstNamedAttributes& attributes)
{
    Core::CCharString fullId;
    const int exposure =
        GetPropertyExposure(handler, attributes, nullptr, "positions_count", fullId);
    if (exposure == 0)
    {
        return true;
    }
    CParamInfo info =
        MakePropertyInfo(fullId.GetString(), CParamInfo::TypeInteger, 0.0f, MaxExportedCount,
                         static_cast<float>(graphics.GetPointsCount()), nullptr, nullptr);
    // The bounded wrapper, and not the range announced in the info, is what holds a written value
    // down to MaxGraphPointsCount. The charge made for an exposed count relies on that limit.
    return PublishProperty(handler, fullId.GetString(), exposure,
                           new CBoundedPointsCountWrapper(&graphics), info);
}

} // namespace

// Shows a parameter through a set of pictures, and takes its size from them. The pictures must be
// loaded before the graphics are fitted, and the fitting must precede the placement, which reads
// the resulting size.
bool OnImageParamMeterStart(CSkinUIElementsHandler& handler,
                            const Containers::IConstNamedAttributes& attributes)
{
    handler.PushElementStyle(attributes);
    // The constructor needs a parameter at once, so the model's default one stands in until the
    // binding on the next line.
    auto* meter = new CGUIImageParamMeter(handler.GetSkinUI().GetSkinModel().GetDefaultParam());
    BindConstParam(handler, meter->GetViewer(), attributes);

    DataModel::GUIWidgets::CGUIImageParamMeterGraphics& graphics = meter->GetGraphics();
    // The number of pictures and the direction of the strip are set before any picture is loaded.
    // The skin only has to give the direction for a horizontal strip; any other value leaves the
    // graphics' default.
    graphics.SetImagesCount(GetIntAttribute(attributes, "images_count", 2));
    if (IsAttribute(attributes, "image_orientation", "horizontal"))
    {
        graphics.SetVerticalImageStrip(false);
    }
    bool result = ApplyParamViewerAttributes(handler, meter->GetViewer(), attributes);
    // The last argument selects the look being filled: 1 for the enabled form and 0 for the
    // disabled one, whose attribute name carries the "_disabled" suffix.
    LoadSetImage(handler, graphics, attributes, {"image"}, 1);
    LoadSetImage(handler, graphics, attributes, {"image", "_disabled"}, 0);
    graphics.FitSizeToImages();
    // The placement is the left operand, so the widget is handed over even if applying the viewer
    // attributes failed.
    return PlaceAtContentSize(handler, meter, attributes) && result;
}

// Shows a parameter as a track with an unselected and a selected part and a thumb. The size is
// built from the inside out: track and thumb fit their own pictures, the graphics then fit both,
// and a size given by the skin is applied last.
bool OnImageParamLinearMeterStart(CSkinUIElementsHandler& handler,
                                  const Containers::IConstNamedAttributes& attributes)
{
    handler.PushElementStyle(attributes);
    auto* meter =
        new CGUIImageParamLinearMeter(handler.GetSkinUI().GetSkinModel().GetDefaultParam());
    BindConstParam(handler, meter->GetViewer(), attributes);

    DataModel::GUIWidgets::CGUIImageParamLinearMeterGraphics& graphics = meter->GetGraphics();
    DataModel::GUIWidgets::CMultiBitmapLinearDrawer& track = graphics.GetTrackDrawer();
    Graphics::CMultiImageDrawer& thumb = graphics.GetThumbDrawer();
    // Only the exact text "horizontal" makes the track horizontal; a missing or different value
    // makes it vertical.
    track.SetHorizontal(IsAttribute(attributes, "orientation", "horizontal"));
    bool result = ApplyParamViewerAttributes(handler, meter->GetViewer(), attributes);
    // The margins are set before the fitting size is asked for further down, so that the fitting
    // can take them into account.
    track.SetStartMargin(GetSizeAttribute(attributes, "margin_before", 0));
    track.SetEndMargin(GetSizeAttribute(attributes, "margin_after", 0));

    // Only the enabled and disabled forms: a meter has no hover, focus or pushed look.
    LoadSetImage(handler, track.GetUnselectedCatalog(), attributes, {"image"}, 1);
    LoadSetImage(handler, track.GetUnselectedCatalog(), attributes, {"image", "_disabled"}, 0);
    // The selected part has its own catalog, filled from attributes with the "_selected" part in
    // their names. For its disabled form the suffixes are joined in this order, selected before
    // disabled.
    LoadSetImage(handler, track.GetSelectedCatalog(), attributes, {"image", "_selected"}, 1);
    LoadSetImage(handler, track.GetSelectedCatalog(), attributes,
                 {"image", "_selected", "_disabled"}, 0);
    LoadSetImage(handler, thumb.GetCatalog(), attributes, {"thumb_image"}, 1);
    LoadSetImage(handler, thumb.GetCatalog(), attributes, {"thumb_image", "_disabled"}, 0);

    track.FitSizeToImages();
    thumb.FitSizeToImages();
    graphics.UpdateImages();
    // The fitting size is the starting point. ApplyGivenGraphicsSize must come after it, or this
    // call would overwrite what the skin asked for, and PlaceAtContentSize must come last because
    // it reads the final size.
    graphics.SetSize(graphics.GetFittingSize());
    ApplyGivenGraphicsSize(*meter->GetContentGraphics(), attributes);
    return PlaceAtContentSize(handler, meter, attributes) && result;
}

// Draws one curve as a line or as bars. The number of points is fixed here from the axis, the size
// and the sample rate, and is used three times: as the graphics' limit, for the immediate charge
// and for the charge on the linked objects.
bool OnCurveGraphStart(CSkinUIElementsHandler& handler,
                       const Containers::IConstNamedAttributes& attributes)
{
    handler.PushElementStyle(attributes);
    auto* graph = new CGUICurveViewer(handler.GetSkinUI().GetSkinModel().GetDefaultCurve());
    BindCurve(handler, graph->GetCurveViewer(), attributes, nullptr);
    bool result = ApplyCurveViewerAttributes(handler, graph->GetCurveViewer(), attributes, nullptr);
    // Must follow ApplyCurveViewerAttributes, as it checks the positions count that the attributes
    // left in the config. Only the X axis is sampled one by one here.
    BoundAxisPositions(graph->GetCurveViewer().GetXViewerConfig(), attributes, "x_positions_count");

    CCurveGraphics& graphics = graph->GetCurveGraphics();
    // Without a "color" attribute the curve takes the current text colour, read after the
    // element's own style was pushed.
    graphics.SetColor(SColorAttribute(attributes, "color", handler.GetCurrentTextColor()).rgb);
    graphics.SetPenStyle(ParsePenStyle(attributes, "pen_style"));
    graphics.SetBarGraph(IsAttribute(attributes, "graph_style", "bargraph"));
    // Anti-aliasing is on unless the skin says exactly "false", so a missing attribute leaves it
    // on.
    graphics.SetAntiAlias(!IsAttribute(attributes, "anti_alias", "false"));
    graphics.SetSampleRate(BoundedRate(attributes, "sample_rate", MaxGraphSampleRate));
    const SPlotSize size(handler, attributes);
    // A vertical curve runs its X axis along the height, so that side decides the number of
    // points. The orientation is read from the viewer, after its attributes have been applied.
    const bool vertical = graph->GetCurveViewer().IsVertical();
    // What is charged is what any frame may draw: positions counts the model sets later through
    // the exports are held to it.
    const long long points =
        SamplesAlong(graph->GetCurveViewer().GetXViewerConfig(),
                     DrawnSide(vertical ? size.drawnHeight : size.drawnWidth),
                     BoundedRate(attributes, "sample_rate", MaxGraphSampleRate));
    // The limit is at least 2 even when no points are expected, while the charge below uses the
    // unraised count. A continuous axis 400 pixels long at rate 1 gives 400 for both.
    graphics.SetMaxPoints(std::max(points, 2LL));
    // The charge is the left operand so that it is made even if result is already false. With 400
    // points and a formula of 10 tokens it is 400 * (DrawSampleCost + 10 * FormulaTokenCost).
    result = handler.GetParser().GetBudget().SpendDrawing(
                 SampleCost(handler, attributes, "curve_id") * points) &&
             result;
    // Only the formula's cost is passed on, without the drawing cost, because drawing has just
    // been charged in full.
    ChargeLinkedEvaluation(handler, graph->GetCurveViewer(), nullptr, points,
                           FormulaCost(handler, attributes, "curve_id"));

    using DataModel::GUIWidgets::CCurveGraphicsBoolCaptureValueWrapper;
    using DataModel::GUIWidgets::CCurveGraphicsFloatCaptureValueWrapper;
    // In each of these statements the export stands left of &&, so one failed export does not keep
    // the following ones from being published.
    result =
        ExportAntiAlias<CCurveGraphicsBoolCaptureValueWrapper>(handler, graphics, attributes) &&
        result;
    result =
        ExportExtraPixels<CCurveGraphicsFloatCaptureValueWrapper>(
            handler, graphics, attributes, "y_extra_pixels", &CCurveGraphics::GetYExtraPixels) &&
        result;
    result =
        ExportExtraPixels<CCurveGraphicsFloatCaptureValueWrapper>(
            handler, graphics, attributes, "x_extra_pixels", &CCurveGraphics::GetXExtraPixels) &&
        result;
    return size.Place(handler, graph, attributes) && result;
}

// Draws one curve against another, taking a number of points instead of one per pixel. That makes
// the cost independent of the plot's size, but dependent on whether the model may change the count
// through an export.
bool OnXYCurvesGraphStart(CSkinUIElementsHandler& handler,
                          const Containers::IConstNamedAttributes& attributes)
{
    handler.PushElementStyle(attributes);
    // The same default curve serves for both axes until each viewer is bound to its own.
    TCurveObject& placeholder = handler.GetSkinUI().GetSkinModel().GetDefaultCurve();
    auto* graph = new CXYCurvesViewer(placeholder, placeholder);
    // The prefixes keep the two curves' attributes apart: "x_" and "y_" for the binding,
    // "x_curve." and "y_curve." for the viewer settings below.
    BindCurve(handler, graph->GetXCurveViewer(), attributes, "x_");
    BindCurve(handler, graph->GetYCurveViewer(), attributes, "y_");
    bool result =
        ApplyCurveViewerAttributes(handler, graph->GetXCurveViewer(), attributes, "x_curve.");
    result =
        ApplyCurveViewerAttributes(handler, graph->GetYCurveViewer(), attributes, "y_curve.") &&
        result;
    // Both curves follow the element's own orientation, not one of their own.
    const bool vertical = IsAttribute(attributes, "orientation", "vertical");
    // Comes after the viewer attributes on purpose, so that it overrides an orientation they may
    // have set for one curve alone.
    graph->GetXCurveViewer().SetVertical(vertical);
    graph->GetYCurveViewer().SetVertical(vertical);

    CXYCurvesGraphics& graphics = graph->GetXYCurvesGraphics();
    graphics.SetColor(SColorAttribute(attributes, "color", handler.GetCurrentTextColor()).rgb);
    graphics.SetPenStyle(ParsePenStyle(attributes, "pen_style"));
    graphics.SetGraphStyle(IsAttribute(attributes, "graph_style", "curve")
                               ? CXYCurvesGraphics::Curve
                               : CXYCurvesGraphics::Dots);
    graphics.SetAntiAlias(!IsAttribute(attributes, "anti_alias", "false"));
    // Missing means 1024 points. std::min limits only the upper side, which is why the count is
    // raised to at least 0 where the cost is computed.
    graphics.SetPointsCount(
        std::min(GetIntAttribute(attributes, "positions_count", 1024), MaxGraphPointsCount));
    const SPlotSize size(handler, attributes);
    // Its export may set as many points as the attribute may.
    // Each point evaluates both curves once.
    const long long pointCost =
        SampleCost(handler, attributes, "x_curve_id") +
        (SampleCost(handler, attributes, "y_curve_id") - CSkinLoadBudget::DrawSampleCost);
    // An exposed count is charged at its maximum from the start, as the model may raise it at any
    // time: with "positions_count" at 100, the charge is for 100 points unless exposed, and then
    // for MaxGraphPointsCount.
    const long long points = ExposesPointsCount(handler, attributes)
                                 ? MaxGraphPointsCount
                                 : std::max(0, graphics.GetPointsCount());
    // pointCost holds the drawing cost once and both formulas. With a drawing cost of 1 and
    // formulas costing 5 and 7, it is 6 + (8 - 1) = 13 for a point.
    result = handler.GetParser().GetBudget().SpendDrawing(pointCost * points) && result;
    // Taking the drawing cost off again leaves the two formulas, 12 in the example above, which is
    // the part that concerns the linked curves.
    ChargeLinkedEvaluation(handler, graph->GetXCurveViewer(), &graph->GetYCurveViewer(), points,
                           pointCost - CSkinLoadBudget::DrawSampleCost);

    using DataModel::GUIWidgets::CXYCurvesGraphicsBoolCaptureValueWrapper;
    using DataModel::GUIWidgets::CXYCurvesGraphicsFloatCaptureValueWrapper;
    result =
        ExportExtraPixels<CXYCurvesGraphicsFloatCaptureValueWrapper>(
            handler, graphics, attributes, "x_extra_pixels", &CXYCurvesGraphics::GetXExtraPixels) &&
        result;
    result =
        ExportExtraPixels<CXYCurvesGraphicsFloatCaptureValueWrapper>(
            handler, graphics, attributes, "y_extra_pixels", &CXYCurvesGraphics::GetYExtraPixels) &&
        result;
    result =
        ExportAntiAlias<CXYCurvesGraphicsBoolCaptureValueWrapper>(handler, graphics, attributes) &&
        result;
    result = ExportXYGraphStyle(handler, graphics, attributes) && result;
    // Publishes the count that was charged for above. Its condition must stay the one
    // ExposesPointsCount tests, or the model could raise the count beyond what was paid.
    result = ExportXYPointsCount(handler, graphics, attributes) && result;
    return size.Place(handler, graph, attributes) && result;
}

// Draws a surface as a map of coloured cells. The cell count is the product of the samples along
// both axes, so both axes are bounded, and the count serves as the drawer's limit as well as the
// basis of the charges.
bool OnSurfaceColormap2DPlotStart(CSkinUIElementsHandler& handler,
                                  const Containers::IConstNamedAttributes& attributes)
{
    handler.PushElementStyle(attributes);
    auto* map = new CGUISurfaceColorMap(handler.GetSkinUI().GetSkinModel().GetDefaultSurface());
    BindSurface(handler, map->GetSurfaceViewer(), attributes);
    bool result =
        ApplySurfaceViewerAttributes(handler, map->GetSurfaceViewer(), attributes, nullptr);
    BoundAxisPositions(map->GetSurfaceViewer().GetXViewerConfig(), attributes, "x_positions_count");
    BoundAxisPositions(map->GetSurfaceViewer().GetYViewerConfig(), attributes, "y_positions_count");

    CGUISurfaceColorMapDrawer& drawer = map->GetColorMapDrawer();
    // Without attributes the map runs from black for low values to white for high ones.
    drawer.SetLowColor(SColorAttribute(attributes, "low_color", Black).rgb);
    drawer.SetHighColor(SColorAttribute(attributes, "high_color", White).rgb);
    drawer.SetAntiAlias(!IsAttribute(attributes, "anti_alias", "false"));
    // The limited density is kept in a variable because the drawer and the cell count must use the
    // same value; otherwise the charge would not match what is drawn.
    const float density = BoundedRate(attributes, "sample_rate", MaxColorMapDensity);
    drawer.SetDensity(density);
    // The X axis is measured along the width and the Y axis along the height. A 200 by 100 map at
    // density 0.5 has 100 * 50 = 5000 cells; with 64 discrete X positions it has 64 * 50 = 3200.
    const SPlotSize size(handler, attributes);
    // What is charged is what any frame may compute: positions counts the model sets later
    // through the exports are held to it.
    const long long cells =
        SamplesAlong(map->GetSurfaceViewer().GetXViewerConfig(), DrawnSide(size.drawnWidth),
                     density) *
        SamplesAlong(map->GetSurfaceViewer().GetYViewerConfig(), DrawnSide(size.drawnHeight),
                     density);
    // The drawer's limit stays at 4 or more, even when an axis yields no samples and cells is 0.
    drawer.SetMaxCells(std::max(cells, 4LL));
    result = handler.GetParser().GetBudget().SpendDrawing(
                 SampleCost(handler, attributes, "surface_id") * cells) &&
             result;
    // As with the curve graph, only the formula's share is passed on for the linked surface, with
    // the same cell count.
    ChargeLinkedEvaluation(handler, map->GetSurfaceViewer(), cells,
                           FormulaCost(handler, attributes, "surface_id"));

    using DataModel::GUIWidgets::CSurfaceColorMapFloatCaptureValueWrapper;
    result = ExportExtraPixels<CSurfaceColorMapFloatCaptureValueWrapper>(
                 handler, drawer, attributes, "x_extra_pixels",
                 &CGUISurfaceColorMapDrawer::GetXExtraPixels) &&
             result;
    result = ExportExtraPixels<CSurfaceColorMapFloatCaptureValueWrapper>(
                 handler, drawer, attributes, "y_extra_pixels",
                 &CGUISurfaceColorMapDrawer::GetYExtraPixels) &&
             result;
    return size.Place(handler, map, attributes) && result;
}

// Draws the colours between a low and a high colour for a parameter's range. It is built on the
// parameter's info and not on the parameter, as it shows the scale and not a current value.
bool OnColorScaleStart(CSkinUIElementsHandler& handler,
                       const Containers::IConstNamedAttributes& attributes)
{
    handler.PushElementStyle(attributes);
    auto* scale =
        new CGUIColorScaleViewer(handler.GetSkinUI().GetSkinModel().GetDefaultParam().GetInfo());
    BindParamInfo(handler, scale->GetConfig(), attributes, nullptr);
    bool result = ApplyViewerConfigAttributes(handler, scale->GetConfig(), attributes, nullptr);
    // Runs after ApplyViewerConfigAttributes, which works on the same config, so that it sees the
    // count the skin gave.
    BoundAxisPositions(scale->GetConfig(), attributes, "positions_count");

    DataModel::GUIWidgets::CColorScaleGraphics& graphics = scale->GetColorScaleGraphics();
    graphics.SetLowColor(SColorAttribute(attributes, "low_color", Black).rgb);
    graphics.SetHighColor(SColorAttribute(attributes, "high_color", White).rgb);
    // Only "vertical" changes anything; any other value leaves the orientation the graphics
    // started with.
    if (IsAttribute(attributes, "orientation", "vertical"))
    {
        graphics.SetVertical(true);
    }
    const SPlotSize size(handler, attributes);
    // The placement is evaluated first and its failure kept in result, so the area below is still
    // charged.
    result = size.Place(handler, scale, attributes) && result;
    // Its colours fill whatever size the layout gives it, each frame.
    if (size.drawnWidth == -1 || size.drawnHeight == -1)
    {
        // Applies as soon as one side is open. Both drawn sides are passed on unchanged, so an
        // open one arrives as -1.
        result = handler.SpendDrawnArea(size.drawnWidth, size.drawnHeight) && result;
    }
    return result;
}

// Connects the element names to their handlers. A new meter element needs a handler with the same
// signature and a line here; without it, this function leaves the name unknown to the handler
// table.
void RegisterMeterElementHandlers(CSkinUIElementsHandler& handler)
{
    handler.RegisterStartFunction("IMAGE_PARAM_METER", &OnImageParamMeterStart);
    handler.RegisterStartFunction("IMAGE_PARAM_LINEAR_METER", &OnImageParamLinearMeterStart);
    handler.RegisterStartFunction("CURVE_GRAPH", &OnCurveGraphStart);
    handler.RegisterStartFunction("XY_CURVES_GRAPH", &OnXYCurvesGraphStart);
    handler.RegisterStartFunction("SURFACE_COLORMAP_2DPLOT", &OnSurfaceColormap2DPlotStart);
    handler.RegisterStartFunction("COLOR_SCALE", &OnColorScaleStart);
}

} // namespace Orvex::SkinEngine
