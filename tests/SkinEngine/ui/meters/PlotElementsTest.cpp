/*
 * Parses skins with curve graphs, XY graphs, surface colour maps and colour scales, and checks how
 * attributes, model objects and exported parameters reach the widgets' graphics and viewers. Ids
 * are exposed before the parse; afterwards Param gives the writable exports and ConstParam is used
 * for the read-only ones. Several tests then write an export and read the graphics again, which
 * shows that the connection stays live after building. Other tests cover limits on huge numbers,
 * default values, unloading and clashing export names.
 */
#include "SkinEngine/CSkinLoadBudget.h"
#include "SkinEngine/ui/SkinUIMeterElements.h"
#include "core/Core/TCommand.h"
#include "datamodel/Objects/IParamValueToText.h"
#include "guiwidgets/CGUIColorScaleViewer.h"
#include "guiwidgets/CGUICurveViewer.h"
#include "guiwidgets/CGUISurfaceColorMap.h"
#include "guiwidgets/CXYCurvesViewer.h"
#include "tests/SkinEngine/ui/pads/WidgetElementsFixture.h"

#include <algorithm>
#include <string>

namespace Orvex::SkinEngine::Testing
{
namespace
{

using DataModel::GUIWidgets::CGUIColorScaleViewer;
using DataModel::GUIWidgets::CGUICurveViewer;
using DataModel::GUIWidgets::CGUISurfaceColorMap;
using DataModel::GUIWidgets::CXYCurvesGraphics;
using DataModel::GUIWidgets::CXYCurvesViewer;
using DataModel::Objects::IConstParamInfo;

class PlotElements : public CWidgetElementsFixture
{
protected:
    void SetUp() override
    {
        CSkinUIElementsHandler::AddElementRegistrar(&RegisterMeterElementHandlers);
        CWidgetElementsFixture::SetUp();
    }

    // Counts notifications. Listeners are registered by the address of its command, so a counter
    // has to be removed from the provider before it goes out of scope.
    struct CCounter
    {
        void Count() { ++count; }
        int count = 0;
        // Bound to this object's address, so a copied counter would still count into the original.
        Core::TCommand<CCounter> command{this, &CCounter::Count};
    };

    // Formats a value the way the parameter itself describes it. The result is an empty string
    // both when the parameter has no converter and when the converter returns no text.
    std::string Text(TConstParamObject& param, float value)
    {
        DataModel::Objects::IParamValueToText* converter = param.GetInfo().GetValueToText();
        if (converter == nullptr)
        {
            return "";
        }
        char* text = nullptr;
        // The converter hands back an array that belongs to the caller. It is copied into the
        // string first and then released with delete[], which accepts null as well.
        converter->ValueToText(value, text);
        std::string result = text != nullptr ? text : "";
        delete[] text;
        return result;
    }
};

// Anti-aliasing is exported as a writable parameter that starts at 1, shown as "On", while the
// extra pixels can only be read.
TEST_F(PlotElements, CurveGraphExportsAntiAliasAndItsExtraPixels)
{
    Expose({"g.anti_alias", "g.x_extra_pixels", "g.y_extra_pixels", "g.x_zoom"});
    ASSERT_TRUE(Parse("<MODEL><CURVE id='shape'/></MODEL>"
                      "<CURVE_GRAPH id='g' curve_id='shape' x_zoom='3' width='100' "
                      "height='50'/>"))
        << Log();
    auto* graph = Widget<CGUICurveViewer>();
    ASSERT_NE(nullptr, graph);
    EXPECT_EQ(Find<TConstCurveObject>("shape"), &graph->GetCurveViewer().GetCurve());
    EXPECT_EQ(TSize(100, 50), ContentSize(*graph));
    EXPECT_FALSE(graph->IsMouseSensitive());

    TParamObject* antiAlias = Param("g.anti_alias");
    ASSERT_NE(nullptr, antiAlias);
    EXPECT_FLOAT_EQ(1.0f, antiAlias->GetValue());
    EXPECT_EQ("On", Text(*antiAlias, 1.0f));
    CCounter writes;
    antiAlias->GetValueChangedEventProvider().AddListener(&writes.command);
    antiAlias->SetValue(0.0f);
    // Writing 0 to the export must reach the graphics at once, without another parse.
    EXPECT_FALSE(graph->GetCurveGraphics().GetAntiAlias());
    antiAlias->GetValueChangedEventProvider().RemoveListener(&writes.command);

    // Read-only, and following the zoom and the size.
    EXPECT_EQ(nullptr, Param("g.x_extra_pixels"));
    TConstParamObject* extra = ConstParam("g.x_extra_pixels");
    ASSERT_NE(nullptr, extra);
    EXPECT_FLOAT_EQ(2147483648.0f, extra->GetInfo().GetMax());
    EXPECT_EQ(IConstParamInfo::TypeInteger, extra->GetInfo().GetType());
    // Width 100 at zoom 3 leaves 100 * (3 - 1) = 200 pixels outside the view. The y axis keeps
    // zoom 1 and so has 0.
    EXPECT_FLOAT_EQ(200.0f, extra->GetValue());
    EXPECT_FLOAT_EQ(0.0f, ConstParam("g.y_extra_pixels")->GetValue());
    CCounter changes;
    extra->GetValueChangedEventProvider().AddListener(&changes.command);
    // Here the zoom is changed through its own export, so one exported parameter drives another:
    // 100 * (2 - 1) = 100.
    Param("g.x_zoom")->SetValue(2.0f);
    EXPECT_FLOAT_EQ(100.0f, extra->GetValue());
    EXPECT_LE(1, changes.count);
    extra->GetValueChangedEventProvider().RemoveListener(&changes.command);
}

// The style is compared with case: 'Bargraph' draws a line. The constant curve 0.5 in a range of 0
// to 1 lies at half of the 51 pixel height, at y = 25, which makes the hit points predictable.
TEST_F(PlotElements, CurveGraphDrawsBarsOnlyForTheExactWordBargraph)
{
    Expose({"half"});
    ASSERT_TRUE(Parse("<MODEL><FORMULA_CURVE id='half' formula='0.5' y_min='0' y_max='1'/></MODEL>"
                      "<CURVE_GRAPH curve_id='half' graph_style='bargraph' width='101' "
                      "height='51'/>"
                      "<CURVE_GRAPH curve_id='half' graph_style='Bargraph' width='101' "
                      "height='51'/>"))
        << Log();
    auto* bars = Widget<CGUICurveViewer>(0);
    auto* line = Widget<CGUICurveViewer>(1);
    ASSERT_NE(nullptr, bars);
    ASSERT_NE(nullptr, line);
    // Below the curve, above the base at the bottom: inside a bar, away from the line.
    const Core::C2DPoint below(50, 45);
    EXPECT_TRUE(bars->GetCurveGraphics().HitTest(below));
    EXPECT_FALSE(line->GetCurveGraphics().HitTest(below));
    // Shows that the line is really drawn there, so the miss above is not just an empty graph.
    EXPECT_TRUE(line->GetCurveGraphics().HitTest(Core::C2DPoint(50, 25)));
}

// Dots is the default, and also the result for 'Curve' with a capital. The exported parameters
// start from the same defaults, style 0 for dots and 1024 points, and writing them changes the
// graph.
TEST_F(PlotElements, XYGraphDrawsDotsWith1024PointsUnlessTold)
{
    Expose({"xy.graph_style", "xy.positions_count"});
    ASSERT_TRUE(Parse("<XY_CURVES_GRAPH id='xy'/>"
                      "<XY_CURVES_GRAPH graph_style='curve' positions_count='16' "
                      "orientation='vertical' x_curve.x_zoom='2'/>"
                      "<XY_CURVES_GRAPH graph_style='Curve'/>"))
        << Log();
    auto* plain = Widget<CXYCurvesViewer>(0);
    auto* curve = Widget<CXYCurvesViewer>(1);
    auto* capital = Widget<CXYCurvesViewer>(2);
    ASSERT_NE(nullptr, plain);
    ASSERT_NE(nullptr, curve);
    ASSERT_NE(nullptr, capital);
    EXPECT_EQ(CXYCurvesGraphics::Dots, plain->GetXYCurvesGraphics().GetGraphStyle());
    EXPECT_EQ(1024, plain->GetXYCurvesGraphics().GetPointsCount());
    EXPECT_EQ(CXYCurvesGraphics::Curve, curve->GetXYCurvesGraphics().GetGraphStyle());
    EXPECT_EQ(16, curve->GetXYCurvesGraphics().GetPointsCount());
    EXPECT_EQ(CXYCurvesGraphics::Dots, capital->GetXYCurvesGraphics().GetGraphStyle());

    // Both curves take the element's orientation; axis attributes carry the curve's prefix.
    EXPECT_TRUE(curve->GetXCurveViewer().IsVertical());
    EXPECT_TRUE(curve->GetYCurveViewer().IsVertical());
    EXPECT_FALSE(plain->GetXCurveViewer().IsVertical());
    // Only the x curve was given a zoom, through 'x_curve.x_zoom', so the y curve must stay at 1.
    EXPECT_FLOAT_EQ(2.0f, curve->GetXCurveViewer().GetXViewerConfig().GetZoom());
    EXPECT_FLOAT_EQ(1.0f, curve->GetYCurveViewer().GetXViewerConfig().GetZoom());

    TParamObject* style = Param("xy.graph_style");
    ASSERT_NE(nullptr, style);
    EXPECT_FLOAT_EQ(0.0f, style->GetInfo().GetDefault());
    EXPECT_EQ("Dots", Text(*style, 0.0f));
    // Style 1 is the curve, 0 the dots.
    style->SetValue(1.0f);
    EXPECT_EQ(CXYCurvesGraphics::Curve, plain->GetXYCurvesGraphics().GetGraphStyle());
    TParamObject* count = Param("xy.positions_count");
    ASSERT_NE(nullptr, count);
    EXPECT_FLOAT_EQ(1024.0f, count->GetInfo().GetDefault());
    count->SetValue(300.0f);
    EXPECT_EQ(300, plain->GetXYCurvesGraphics().GetPointsCount());
}

// Sizes and counts from a skin are limited when the widgets are built, and the point count again
// when its export is written. Parse still succeeds, so an excessive number is cut down and not
// treated as an error.
TEST_F(PlotElements, HugeSampleCountsAreBounded)
{
    Expose({"xy.positions_count"});
    ASSERT_TRUE(Parse("<XY_CURVES_GRAPH id='xy' positions_count='2000000000'/>"
                      "<CURVE_GRAPH width='100000000' height='20' sample_rate='1e30' "
                      "x_positions_count='2000000000'/>"
                      "<SURFACE_COLORMAP_2DPLOT sample_rate='1000' x_positions_count='99999999' "
                      "y_positions_count='300'/>"
                      "<COLOR_SCALE positions_count='2000000000'/>"))
        << Log();
    auto* xy = Widget<CXYCurvesViewer>(0);
    auto* graph = Widget<CGUICurveViewer>(1);
    auto* map = Widget<CGUISurfaceColorMap>(2);
    auto* scale = Widget<CGUIColorScaleViewer>(3);
    ASSERT_NE(nullptr, xy);
    ASSERT_NE(nullptr, graph);
    ASSERT_NE(nullptr, map);
    ASSERT_NE(nullptr, scale);

    EXPECT_EQ(MaxGraphPointsCount, xy->GetXYCurvesGraphics().GetPointsCount());
    TParamObject* count = Param("xy.positions_count");
    ASSERT_NE(nullptr, count);
    EXPECT_FLOAT_EQ(2147483648.0f, count->GetInfo().GetMax());
    // One more than a 32-bit int can hold, and the exported maximum itself, so the limit must hold
    // for the largest value the parameter allows.
    count->SetValue(2147483648.0f);
    EXPECT_EQ(MaxGraphPointsCount, xy->GetXYCurvesGraphics().GetPointsCount());
    // The limit works only upwards: a negative count reaches the graphics unchanged.
    count->SetValue(-5.0f);
    EXPECT_EQ(-5, xy->GetXYCurvesGraphics().GetPointsCount());

    // The plot's own bound is above the size bound of every skin cell.
    EXPECT_EQ(TSize(std::min(MaxPlotDimension, CSkinLoadBudget::MaxSurfaceSide), 20),
              ContentSize(*graph));
    EXPECT_EQ(MaxPlotAxisPositions, graph->GetCurveViewer().GetXViewerConfig().GetPositionsCount());
    EXPECT_FLOAT_EQ(MaxColorMapDensity, map->GetColorMapDrawer().GetDensity());
    EXPECT_EQ(MaxPlotAxisPositions, map->GetSurfaceViewer().GetXViewerConfig().GetPositionsCount());
    // 300 is within the limit and is kept, although the x count of the same element was cut.
    EXPECT_EQ(300, map->GetSurfaceViewer().GetYViewerConfig().GetPositionsCount());
    EXPECT_EQ(MaxPlotAxisPositions, scale->GetConfig().GetPositionsCount());
}

// low_color and high_color are the two ends of the colour range, and sample_rate becomes the
// density. Without attributes the range runs from black to white and the density is 1.
TEST_F(PlotElements, ColorMapColoursDensityAndExtraPixels)
{
    Expose({"cm.x_extra_pixels", "cm.y_extra_pixels"});
    ASSERT_TRUE(Parse("<MODEL><FORMULA_SURFACE id='s' formula='x*y'/></MODEL>"
                      "<SURFACE_COLORMAP_2DPLOT id='cm' surface_id='s' low_color='#ff0000' "
                      "sample_rate='0.5' x_zoom='2' width='40'/>"
                      "<SURFACE_COLORMAP_2DPLOT/>"))
        << Log();
    auto* map = Widget<CGUISurfaceColorMap>(0);
    auto* plain = Widget<CGUISurfaceColorMap>(1);
    ASSERT_NE(nullptr, map);
    ASSERT_NE(nullptr, plain);
    EXPECT_EQ(Find<TConstSurfaceObject>("s"), map->GetSurfaceViewer().GetSurface());
    EXPECT_FLOAT_EQ(0.5f, map->GetColorMapDrawer().GetDensity());
    EXPECT_FLOAT_EQ(1.0f, plain->GetColorMapDrawer().GetDensity());
    EXPECT_TRUE(map->GetColorMapDrawer().GetAntiAlias());

    unsigned char low[3];
    unsigned char high[3];
    // Position 0 gives the low end and position 1 the high end, each as red, green and blue bytes.
    map->GetColorMapDrawer().GetColorRange().GetColorAt(0.0f, low);
    map->GetColorMapDrawer().GetColorRange().GetColorAt(1.0f, high);
    EXPECT_EQ(255, low[0]);
    EXPECT_EQ(0, low[1]);
    EXPECT_EQ(0, low[2]);
    EXPECT_EQ(255, high[0]);
    EXPECT_EQ(255, high[1]);
    EXPECT_EQ(255, high[2]);
    plain->GetColorMapDrawer().GetColorRange().GetColorAt(0.0f, low);
    // The bytes cannot be negative, so a sum of 0 means that all three are 0.
    EXPECT_EQ(0, low[0] + low[1] + low[2]);

    ASSERT_NE(nullptr, ConstParam("cm.x_extra_pixels"));
    // Width 40 at zoom 2 gives 40 * (2 - 1) = 40. The y axis has neither a zoom nor a height, so
    // its value is 0.
    EXPECT_FLOAT_EQ(40.0f, ConstParam("cm.x_extra_pixels")->GetValue());
    EXPECT_FLOAT_EQ(0.0f, ConstParam("cm.y_extra_pixels")->GetValue());
    EXPECT_EQ(TSize(40, 0), ContentSize(*map));
}

// The range of -5 to 5 differs from a default one at both ends, so it can only come from 'g.info'.
// A dimension that is not given stays 0: height 12 alone gives 0 x 12.
TEST_F(PlotElements, ColorScaleTakesTheParameterDescriptionAndFollowsTheLayout)
{
    Expose({"g.info"});
    ASSERT_TRUE(Parse("<MODEL><PARAM id='g' min='-5' max='5'/></MODEL>"
                      "<COLOR_SCALE param_info_id='g.info' height='12' orientation='vertical'/>"
                      "<COLOR_SCALE/>"))
        << Log();
    auto* scale = Widget<CGUIColorScaleViewer>(0);
    auto* plain = Widget<CGUIColorScaleViewer>(1);
    ASSERT_NE(nullptr, scale);
    ASSERT_NE(nullptr, plain);
    EXPECT_FLOAT_EQ(-5.0f, scale->GetConfig().GetParamInfo().GetMin());
    EXPECT_FLOAT_EQ(5.0f, scale->GetConfig().GetParamInfo().GetMax());
    EXPECT_EQ(TSize(0, 12), ContentSize(*scale));
    EXPECT_EQ(TSize(0, 0), ContentSize(*plain));
    EXPECT_FALSE(scale->IsMouseSensitive());
    EXPECT_TRUE(Errors().empty());

    // Unloading puts the scale back on the placeholder's description.
    data.Disconnect();
    // The same object must be referred to, not an equal one. The widget outlives the disconnect,
    // so it may not keep pointing at the description of 'g'.
    EXPECT_EQ(&data.GetModel().GetDefaultParam().GetInfo(), &scale->GetConfig().GetParamInfo());
}

// Both plots would export 'p.anti_alias'. The second one cannot, which makes Parse return false,
// but the element is placed all the same.
TEST_F(PlotElements, ATakenExportFailsTheParseButEveryPlotIsPlaced)
{
    Expose({"p.anti_alias"});
    EXPECT_FALSE(Parse("<CURVE_GRAPH id='p'/><XY_CURVES_GRAPH id='p'/>")) << Log();
    EXPECT_EQ(2u, Widgets().size());
}

} // namespace
} // namespace Orvex::SkinEngine::Testing
