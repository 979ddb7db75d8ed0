/*
 * Turns the skin's scale elements into widgets that draw grid lines or labels along a parameter
 * description or a curve. A start handler pushes the element's style, creates the widget on a
 * default object of the skin model, binds its scale, applies the looks, charges the load budget
 * for one frame's drawing and places the widget. The order matters: colours and fonts come from
 * the pushed style, and the charge is worked out from the scale, the subdivisions and the label
 * text. Answers that count are kept in flags and combined at the end, so a refused export or
 * charge does not stop the placement.
 */
#include "SkinEngine/ui/SkinUIGridElements.h"

#include "SkinEngine/CSkinLoadBudget.h"
#include "SkinEngine/CSkinParser.h"
#include "SkinEngine/ISkinModel.h"
#include "SkinEngine/ISkinUI.h"
#include "SkinEngine/ui/CSkinUIElementsHandler.h"
#include "SkinEngine/ui/SkinUIAttributes.h"
#include "SkinEngine/ui/SkinUIConnectionBinders.h"
#include "SkinEngine/ui/SkinUIExports.h"
#include "SkinEngine/ui/SkinUIViewerConfigAttributes.h"
#include "core/Containers/IConstNamedAttributes.h"
#include "core/Core/C2DPoint.h"
#include "core/Core/C2DSize.h"
#include "core/Core/CCharString.h"
#include "core/CoreUtilities/CMemMessageLog.h"
#include "guiwidgets/CGUICurveGridViewer.h"
#include "guiwidgets/CGUIGrid.h"
#include "guiwidgets/CGUIRuler.h"
#include "guiwidgets/CGUIXCurveRuler.h"
#include "guiwidgets/CGUIYCurveRuler.h"
#include "guiwidgets/CGridGraphics.h"
#include "guiwidgets/GraphCaptureValueWrapperInstances.h"

#include <algorithm>
#include <cstring>

namespace Orvex::SkinEngine
{

using DataModel::GUIWidgets::CGridGraphics;
using DataModel::GUIWidgets::CGUIRulerGraphics;
using DataModel::Objects::CParamInfo;

namespace
{

// The plot size: each given side, 0 for the others (they follow the layout).
Core::C2DSize PlotSize(int width, int height)
{
    // The 0 is a placeholder, since -1 means "not given" and is no usable size. A width of 200
    // without a height gives 200 by 0. Callers must keep the original -1, because afterwards a
    // side given as 0 looks the same as a missing one.
    return Core::C2DSize(width != -1 ? width : 0, height != -1 ? height : 0);
}

// Read-only ".x_extra_pixels" and ".y_extra_pixels" over the grid graphics, announced by its
// extra-pixels-changed event.
bool ExportExtraPixels(CSkinUIElementsHandler& handler, CGridGraphics& graphics,
                       const Containers::IConstNamedAttributes& attributes)
{
    // The getter in each row serves twice: it supplies the default value of the description, and
    // the wrapper keeps it to read the value later.
    typedef float (CGridGraphics::*TGetter)() const;
    const struct
    {
        const char* suffix;
        TGetter getter;
    } exports[] = {{"x_extra_pixels", &CGridGraphics::GetXExtraPixels},
                   {"y_extra_pixels", &CGridGraphics::GetYExtraPixels}};
    bool result = true;
    Core::CCharString fullId;
    for (const auto& entry : exports)
    {
        // An exposure of 0 means the skin does not refer to this identifier. The entry is then
        // skipped without touching the result, so an unused export never counts as a failure.
        const int exposure =
            GetPropertyExposure(handler, attributes, nullptr, entry.suffix, fullId);
        if (exposure == 0)
        {
            continue;
        }
        // The upper bound is 2 to the 31st, which a float holds exactly; the largest 32-bit
        // integer, one less, would be rounded to it anyway.
        CParamInfo info =
            MakePropertyInfo(fullId.GetString(), CParamInfo::TypeInteger, 0.0f, 2147483648.0f,
                             (graphics.*entry.getter)(), nullptr, nullptr);
        auto* wrapper = new DataModel::GUIWidgets::CGridGraphicsFloatCaptureValueWrapper(
            &graphics, entry.getter, &graphics.GetExtraPixelsChangedEventProvider(), nullptr,
            nullptr);
        // The publishing call stands before "&& result" on purpose. With the operands swapped, a
        // refusal of the first property would skip the call for the second, which would then stay
        // unpublished, and its wrapper would have no owner.
        result =
            PublishConstProperty(handler, fullId.GetString(), exposure, wrapper, info) && result;
    }
    return result;
}

// What a frame of a grid draws: each axis's lines (its positions, or one a pixel when it is
// continuous, each with its subdivisions) times their length, the other side. A side that
// follows the layout is counted at the largest surface.
long long GridDrawing(const CGridGraphics& graphics,
                      const DataModel::Controls::IParamViewerConfig& xConfig,
                      const DataModel::Controls::IParamViewerConfig& yConfig, int width, int height)
{
    // For a 200 by 100 plot with 5 visible x positions, 3 subdivisions and the y grid off, the x
    // axis has 5 * (3 + 1) = 20 lines of length 100, so the result is 2000. A continuous x axis
    // would count 200 * 4 = 800 lines, giving 80000.
    const long long w = width != -1 ? width : CSkinLoadBudget::MaxSurfaceSide;
    const long long h = height != -1 ? height : CSkinLoadBudget::MaxSurfaceSide;
    const auto lines = [](const DataModel::Controls::IParamViewerConfig& config, long long side,
                          int subdivisions)
    {
        // A count of -1 marks a continuous scale, which is charged one line a pixel of the side.
        // Other counts are clamped to between 0 and 1e9 before the cast, because converting a
        // float outside the range of the integer type is undefined.
        const float visible = config.GetVisiblePositionsCount();
        const long long main =
            visible == -1.0f ? side
                             : static_cast<long long>(std::min(std::max(visible, 0.0f), 1.0e9f));
        // Subdivisions are capped at the side's length in pixels, so an extreme count in the skin
        // cannot inflate the product without limit. The 1 added stands for the main line itself.
        return main * (std::min<long long>(subdivisions, side) + 1);
    };
    // Lines of the x axis run along the height and those of the y axis along the width, hence the
    // crossed factors. A disabled axis costs nothing, so the enabled flags and subdivision counts
    // must be final before this is called.
    long long total = 0;
    if (graphics.IsXGridEnabled())
        total += lines(xConfig, w, graphics.GetXSubdivCount()) * h;
    if (graphics.IsYGridEnabled())
        total += lines(yConfig, h, graphics.GetYSubdivCount()) * w;
    return total;
}

// Sizes the content graphics by rule P and places the widget; answers the placement.
template <class Widget>
bool PlacePlot(CSkinUIElementsHandler& handler, Widget* widget,
               const Containers::IConstNamedAttributes& attributes, int width, int height)
{
    // The fit flags are taken from the original width and height rather than from the computed
    // size, where a missing side has already become 0. This is the step that hands the widget to
    // the handler, so callers must reach it on every path.
    const Core::C2DSize size = PlotSize(width, height);
    widget->GetContentGraphics()->SetSize(Core::C2DPoint(size.width, size.height));
    return handler.PlaceLightWidget(widget, attributes, false, size, width == -1, height == -1,
                                    true);
}

// The label attributes shared by the rulers: value texts, colour, margin, alignment and font.
void ApplyLabelAttributes(CSkinUIElementsHandler& handler, CGUIRulerGraphics& graphics,
                          const Containers::IConstNamedAttributes& attributes, int margin,
                          const char* alignAttribute)
{
    // The margin arrives resolved because callers differ in how they find it: the plain ruler has
    // a general fallback, the curve scales have none. The alignment attribute's name is passed in
    // for the same reason, as it depends on the direction of the labels.
    graphics.SetMargin(margin);
    graphics.SetCentered(IsAttribute(attributes, alignAttribute, "center"));
    graphics.SetFont(handler.GetCurrentFont());
}

// Sets up how label values are written and coloured. It must run before the labels are measured or
// charged, since the format decides the text that FitHeightToLabel and ChargeLabels work from.
// Without a "color" attribute the labels take the current text colour.
void ApplyLabelFormatAndColor(CSkinUIElementsHandler& handler, CGUIRulerGraphics& graphics,
                              const Containers::IConstNamedAttributes& attributes)
{
    handler.GetModelFactory().ApplyValueFormat(graphics.GetLabelTextViewer().GetFormatter(),
                                               attributes);
    const CRGB color(GetColorAttribute(attributes, "color", handler.GetCurrentTextColor()));
    graphics.SetColor(color.rgb);
}

// Charges a ruler for its labels: each frame lays out a label at every position (one a pixel of
// the width when the scale is continuous, a side following the layout counted at the largest
// surface), each as long as the label it shows at load or MinLabelCharacters, whichever is
// more (the unit and the values arrive once the scale is bound). The labels of a frame draw at
// most the characters charged.
bool ChargeLabels(CSkinUIElementsHandler& handler, CGUIRulerGraphics& graphics, int width)
{
    // With 11 visible positions and a label of 20 characters, and a minimum no higher than that,
    // 11 * 20 = 220 characters are charged, each at the cost of a glyph. The scale must already be
    // bound and configured, or the count would describe the default one.
    const float visible = graphics.GetConfig().GetVisiblePositionsCount();
    // The number of positions wins over the width: a stepped scale costs the same however wide the
    // ruler is. The width matters only for a continuous scale, and the largest surface side only
    // when that width is -1 as well.
    const long long labels = visible != -1.0f
                                 ? static_cast<long long>(std::min(std::max(visible, 0.0f), 1.0e9f))
                             : width != -1 ? width
                                           : CSkinLoadBudget::MaxSurfaceSide;
    // A null label counts as length 0, so the minimum applies to it as it does to a short text.
    const char* label = graphics.GetLabelTextViewer().GetValue();
    const long long characters =
        labels *
        std::max<long long>(label != nullptr ? static_cast<long long>(std::strlen(label)) : 0,
                            CSkinLoadBudget::MinLabelCharacters);
    // The limit is set before the budget is asked, so the graphics are held to the charged amount
    // even when the budget refuses it.
    graphics.SetMaxCharacters(characters);
    return handler.GetParser().GetBudget().SpendDrawing(characters *
                                                        CSkinLoadBudget::DrawGlyphCost);
}

// CURVE_XSCALE and CURVE_YSCALE: the curve's axes, the labels, then rule P.
template <class Ruler>
bool OnCurveScaleStart(CSkinUIElementsHandler& handler,
                       const Containers::IConstNamedAttributes& attributes,
                       const char* marginAttribute, const char* alignAttribute)
{
    handler.PushElementStyle(attributes);
    // The constructor needs a curve, so the model's default one is passed; BindCurve then receives
    // the viewer together with the attributes. The viewer attributes follow the binding, so that
    // they act on the bound axes.
    auto* ruler = new Ruler(handler.GetSkinUI().GetSkinModel().GetDefaultCurve());
    BindCurve(handler, ruler->GetCurveViewer(), attributes, nullptr);
    // The answer is stored rather than returned at once. The widget is a bare pointer until
    // PlacePlot passes it on, so leaving early would lose it.
    const bool axes =
        ApplyCurveViewerAttributes(handler, ruler->GetCurveViewer(), attributes, nullptr);
    CGUIRulerGraphics& graphics = ruler->GetRulerGraphics();
    ApplyLabelFormatAndColor(handler, graphics, attributes);
    ApplyLabelAttributes(handler, graphics, attributes,
                         GetSizeAttribute(attributes, marginAttribute, 0), alignAttribute);
    const int width = GetSizeAttribute(attributes, "width", -1);
    const int height = GetSizeAttribute(attributes, "height", -1);
    // Charging and placing use different widths. A width given as a percentage is -1 for the
    // charge, which then assumes the largest surface for a continuous scale, while PlacePlot
    // receives the value of the size attribute.
    const bool drawn =
        ChargeLabels(handler, graphics, GetDrawnSizeAttribute(handler, attributes, "width"));
    const bool placed = PlacePlot(handler, ruler, attributes, width, height);
    return axes && drawn && placed;
}

} // namespace

void ApplyGridAttributes(CSkinUIElementsHandler& handler, CGridGraphics& graphics,
                         const Containers::IConstNamedAttributes& attributes)
{
    const int textColor = handler.GetCurrentTextColor();
    graphics.SetOriginColor(CRGB(GetColorAttribute(attributes, "origin_color", textColor)).rgb);
    graphics.SetOriginPenStyle(ParsePenStyle(attributes, "origin_pen_style"));
    // The subdivision lines fall back to this main colour, but the origin line falls back to the
    // text colour. A grid with only color set to red therefore has red subdivisions and an origin
    // line in the text colour.
    const int color = GetColorAttribute(attributes, "color", textColor);
    graphics.SetColor(CRGB(color).rgb);
    graphics.SetPenStyle(ParsePenStyle(attributes, "pen_style"));
    graphics.SetSubdivColor(CRGB(GetColorAttribute(attributes, "subdiv_color", color)).rgb);
    graphics.SetSubdivPenStyle(ParsePenStyle(attributes, "subdiv_pen_style"));
    // A default of 0 means no subdivisions, which leaves a factor of 1 in GridDrawing. The charge
    // reads these counts back from the graphics, so they have to be set before it.
    graphics.SetXSubdivCount(GetIntAttribute(attributes, "x_subdiv_count", 0));
    graphics.SetYSubdivCount(GetIntAttribute(attributes, "y_subdiv_count", 0));
}

bool OnGridStart(CSkinUIElementsHandler& handler,
                 const Containers::IConstNamedAttributes& attributes)
{
    handler.PushElementStyle(attributes);
    // One default description serves both axes at construction; each axis that names its own is
    // bound separately below.
    const DataModel::Objects::IConstParamInfo& info =
        handler.GetSkinUI().GetSkinModel().GetDefaultParam().GetInfo();
    auto* grid = new DataModel::GUIWidgets::CGUIGrid(info, info);
    CGridGraphics& graphics = grid->GetGridGraphics();

    // The scale exports are published, but their answers do not count for the grid.
    const bool hasX = HasAttribute(attributes, "x_param_info_id");
    if (hasX)
    {
        BindParamInfo(handler, grid->GetXConfig(), attributes, "x_");
        ApplyViewerConfigAttributes(handler, grid->GetXConfig(), attributes, "x_");
    }
    else
    {
        // An axis without a description is switched off instead of being drawn along the default
        // one, and GridDrawing then charges nothing for it.
        graphics.SetXGridEnabled(false);
    }
    if (HasAttribute(attributes, "y_param_info_id"))
    {
        BindParamInfo(handler, grid->GetYConfig(), attributes, "y_");
        ApplyViewerConfigAttributes(handler, grid->GetYConfig(), attributes, "y_");
    }
    else
    {
        graphics.SetYGridEnabled(false);
        // The warning is raised only when both axes lack a description, as a grid along a single
        // axis is a normal use. It is merely logged: the grid is still created and placed, with
        // both sets of lines disabled.
        if (!hasX && handler.GetMessageLog() != nullptr)
        {
            Core::CCharString text(handler.GetParser().GetCurrentFile());
            text.Append(", not connected to any parameter information (x or y)");
            handler.GetMessageLog()->AddMessage(1, text.GetString(), 0);
        }
    }
    ApplyGridAttributes(handler, graphics, attributes);

    const int width = GetSizeAttribute(attributes, "width", -1);
    const int height = GetSizeAttribute(attributes, "height", -1);
    const bool exported = ExportExtraPixels(handler, graphics, attributes);
    // The charge comes after the axes are bound or disabled and the subdivisions are set, because
    // GridDrawing reads all of these from the widget.
    const bool drawn = handler.GetParser().GetBudget().SpendDrawing(
        GridDrawing(graphics, grid->GetXConfig(), grid->GetYConfig(),
                    GetDrawnSizeAttribute(handler, attributes, "width"),
                    GetDrawnSizeAttribute(handler, attributes, "height")));
    const bool placed = PlacePlot(handler, grid, attributes, width, height);
    return exported && drawn && placed;
}

// Both axes come from a single curve viewer, so one binding serves them and neither is disabled
// here. Unlike in OnGridStart, the answer of the axis attributes counts towards the result.
bool OnCurveGridStart(CSkinUIElementsHandler& handler,
                      const Containers::IConstNamedAttributes& attributes)
{
    handler.PushElementStyle(attributes);
    auto* grid = new DataModel::GUIWidgets::CGUICurveGridViewer(
        handler.GetSkinUI().GetSkinModel().GetDefaultCurve());
    BindCurve(handler, grid->GetCurveViewer(), attributes, nullptr);
    const bool axes =
        ApplyCurveViewerAttributes(handler, grid->GetCurveViewer(), attributes, nullptr);
    ApplyGridAttributes(handler, grid->GetGridGraphics(), attributes);

    const int width = GetSizeAttribute(attributes, "width", -1);
    const int height = GetSizeAttribute(attributes, "height", -1);
    const bool exported = ExportExtraPixels(handler, grid->GetGridGraphics(), attributes);
    const bool drawn = handler.GetParser().GetBudget().SpendDrawing(
        GridDrawing(grid->GetGridGraphics(), grid->GetCurveViewer().GetXViewerConfig(),
                    grid->GetCurveViewer().GetYViewerConfig(),
                    GetDrawnSizeAttribute(handler, attributes, "width"),
                    GetDrawnSizeAttribute(handler, attributes, "height")));
    const bool placed = PlacePlot(handler, grid, attributes, width, height);
    return axes && exported && drawn && placed;
}

bool OnRulerStart(CSkinUIElementsHandler& handler,
                  const Containers::IConstNamedAttributes& attributes)
{
    handler.PushElementStyle(attributes);
    auto* ruler = new DataModel::GUIWidgets::CGUIRuler(
        handler.GetSkinUI().GetSkinModel().GetDefaultParam().GetInfo());
    BindParamInfo(handler, ruler->GetConfig(), attributes, nullptr);
    const bool scale =
        ApplyViewerConfigAttributes(handler, ruler->GetConfig(), attributes, nullptr);
    CGUIRulerGraphics& graphics = ruler->GetRulerGraphics();
    ApplyLabelFormatAndColor(handler, graphics, attributes);

    // The orientation decides which margin and alignment attributes are read below, so it is
    // settled first. Horizontal is the case for a ruler without the "vertical" value.
    const bool vertical = IsAttribute(attributes, "orientation", "vertical");
    if (vertical)
    {
        graphics.SetVertical(true);
    }
    // The general margin is the fallback for the directional one. With margin 4 and h_margin 10, a
    // horizontal ruler uses 10 and a vertical one without v_margin uses 4.
    const int margin = GetSizeAttribute(attributes, "margin", 0);
    ApplyLabelAttributes(handler, graphics, attributes,
                         GetSizeAttribute(attributes, vertical ? "v_margin" : "h_margin", margin),
                         vertical ? "text_v_align" : "text_h_align");
    // The label's height depends on the font and the format, so this has to follow both. The size
    // read back below then supplies each side the skin leaves out: graphics of 60 by 14 with a
    // given width of 200 become 200 by 14.
    graphics.FitHeightToLabel();

    const int width = GetSizeAttribute(attributes, "width", -1);
    const int height = GetSizeAttribute(attributes, "height", -1);
    const Core::C2DPoint current = graphics.GetSize();
    const Core::C2DSize size(width != -1 ? width : current.x, height != -1 ? height : current.y);
    graphics.SetSize(Core::C2DPoint(size.width, size.height));
    const bool drawn =
        ChargeLabels(handler, graphics, GetDrawnSizeAttribute(handler, attributes, "width"));
    // Only a missing width follows the layout. A missing height has already been taken from the
    // label, so its fit flag stays false, unlike in PlacePlot.
    const bool placed =
        handler.PlaceLightWidget(ruler, attributes, false, size, width == -1, false, true);
    return scale && drawn && placed;
}

// The two curve scales differ only in the ruler class and in the attribute names passed on.
// Neither reads the plain "margin" attribute; without the directional one the margin is 0.
bool OnCurveXScaleStart(CSkinUIElementsHandler& handler,
                        const Containers::IConstNamedAttributes& attributes)
{
    return OnCurveScaleStart<DataModel::GUIWidgets::CGUIXCurveRuler>(handler, attributes,
                                                                     "h_margin", "text_h_align");
}

bool OnCurveYScaleStart(CSkinUIElementsHandler& handler,
                        const Containers::IConstNamedAttributes& attributes)
{
    return OnCurveScaleStart<DataModel::GUIWidgets::CGUIYCurveRuler>(handler, attributes,
                                                                     "v_margin", "text_v_align");
}

void RegisterGridElementHandlers(CSkinUIElementsHandler& handler)
{
    // These names are the element names under which the handlers are found, so they must match the
    // spelling used in skins.
    handler.RegisterStartFunction("GRID", &OnGridStart);
    handler.RegisterStartFunction("CURVE_GRID", &OnCurveGridStart);
    handler.RegisterStartFunction("RULER", &OnRulerStart);
    handler.RegisterStartFunction("CURVE_XSCALE", &OnCurveXScaleStart);
    handler.RegisterStartFunction("CURVE_YSCALE", &OnCurveYScaleStart);
}

} // namespace Orvex::SkinEngine
