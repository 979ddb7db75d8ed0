/*
 * Checks the wrappers that present properties of the graphics as float values. A wrapper holds the
 * object with a getter and, for writable properties, a setter, so a write goes through the setter
 * and a read reflects the object's current state. The extra-pixel wrappers take a getter and the
 * event of the drawer instead, and pass that event on to their own listeners. The shared text
 * constants are pinned here as well, so changing their wording fails these tests.
 */
#include "guiwidgets/GraphCaptureValueWrapperInstances.h"

#include "datamodel/Controls/CCurveViewer.h"
#include "datamodel/Controls/CParamViewerConfig.h"
#include "datamodel/Controls/CSurfaceViewer.h"
#include "guiwidgets/CCurveGraphics.h"
#include "guiwidgets/CGUISurfaceColorMapDrawer.h"
#include "guiwidgets/CGridGraphics.h"
#include "tests/datamodel/CountingListener.h"
#include "tests/guiwidgets/graphs/GraphTestSupport.h"

#include <gtest/gtest.h>

using namespace Orvex;
using namespace Orvex::DataModel::GUIWidgets;
using DataModel::Controls::CCurveViewer;
using DataModel::Objects::CParamInfo;
using DataModel::Tests::CScopedListener;
using Tests::CAxisCurve;

namespace
{

const CParamInfo kUnit(CParamInfo::TypeFloat, 0.0f, 1.0f, 0.0f);

} // namespace

TEST(GraphCaptureValueWrappersTest, XYCurvesPropertiesReadAndWriteThroughTheGraphics)
{
    CAxisCurve xCurve(kUnit, kUnit, [](float t) { return t; });
    CAxisCurve yCurve(kUnit, kUnit, [](float t) { return t; });
    CCurveViewer xViewer(xCurve);
    CCurveViewer yViewer(yCurve);
    CXYCurvesGraphics graphics(xViewer, yViewer);
    graphics.SetSize(Core::C2DPoint(100, 100));

    // The style travels as its number, with Dots as 0 and Curve as 1. Adding or reordering styles
    // would therefore shift what a float value selects.
    CXYCurvesGraphicsStyleCaptureValueWrapper style(&graphics, &CXYCurvesGraphics::GetGraphStyle,
                                                    &CXYCurvesGraphics::SetGraphStyle, nullptr,
                                                    nullptr, nullptr, nullptr, nullptr);
    CXYCurvesGraphicsIntCaptureValueWrapper count(&graphics, &CXYCurvesGraphics::GetPointsCount,
                                                  &CXYCurvesGraphics::SetPointsCount, nullptr,
                                                  nullptr, nullptr, nullptr, nullptr);
    CXYCurvesGraphicsBoolCaptureValueWrapper antiAlias(&graphics, &CXYCurvesGraphics::GetAntiAlias,
                                                       &CXYCurvesGraphics::SetAntiAlias, nullptr,
                                                       nullptr, nullptr, nullptr, nullptr);
    CScopedListener styleChanged(style.GetValueChangedEventProvider());

    EXPECT_EQ(style.GetValue(), 0.0f);
    style.SetValue(1.7f); // truncated toward zero
    EXPECT_EQ(graphics.GetGraphStyle(), CXYCurvesGraphics::Curve);
    EXPECT_EQ(style.GetValue(), 1.0f);
    // The single change counted comes from the write of 1.7, made after the listener was attached.
    EXPECT_EQ(styleChanged.count, 1);

    EXPECT_EQ(count.GetValue(), 1024.0f);
    // The fraction is dropped and not rounded, so 64.9 sets 64 points.
    count.SetValue(64.9f);
    EXPECT_EQ(graphics.GetPointsCount(), 64);
    // A switch is not truncated like the integers: 0.5 turns it on because it is not zero, and it
    // then reads back as 1.
    antiAlias.SetValue(0.5f);
    EXPECT_TRUE(graphics.GetAntiAlias());
    EXPECT_EQ(antiAlias.GetValue(), 1.0f);

    // Once disconnected, a write no longer reaches the graphics, so the style stays at Curve
    // although 0 would select Dots.
    style.Disconnect();
    style.SetValue(0.0f);
    EXPECT_EQ(graphics.GetGraphStyle(), CXYCurvesGraphics::Curve);
    EXPECT_STREQ(kGraphStyleTexts, "Dots;Curve");
    EXPECT_STREQ(kPositionsCountIdentifierSuffix, ".positions_count");
}

TEST(GraphCaptureValueWrappersTest, ExtraPixelsAreReadOnlyAndAnnouncedByEachDrawer)
{
    CAxisCurve curve(kUnit, kUnit, [](float t) { return t; });
    CCurveViewer viewer(curve);
    CCurveGraphics curveGraphics(viewer);
    // The grid works on the curve viewer's own axis settings, so the one zoom below reaches both
    // the curve and the grid.
    CGridGraphics grid(viewer.GetXConfig(), viewer.GetYConfig());
    Tests::CAxisSurface surface(kUnit, kUnit, kUnit, [](float x, float) { return x; });
    DataModel::Controls::CSurfaceViewer surfaceViewer(surface);
    CGUISurfaceColorMapDrawer map(surfaceViewer);
    // Three different widths keep the results apart, so a value read from the wrong drawer would
    // show. The sizes are set before the listeners exist and stay out of the counts.
    curveGraphics.SetSize(Core::C2DPoint(50, 20));
    grid.SetSize(Core::C2DPoint(30, 20));
    map.SetSize(Core::C2DPoint(10, 20));

    // There is a getter but no setter, which makes the value read-only, and the event passed in is
    // what lets the wrapper announce a change.
    CCurveGraphicsFloatCaptureValueWrapper curveX(
        &curveGraphics, &CCurveGraphics::GetXExtraPixels,
        &curveGraphics.GetExtraPixelsChangedEventProvider(), nullptr, nullptr);
    CGridGraphicsFloatCaptureValueWrapper gridX(&grid, &CGridGraphics::GetXExtraPixels,
                                                &grid.GetExtraPixelsChangedEventProvider(), nullptr,
                                                nullptr);
    CSurfaceColorMapFloatCaptureValueWrapper mapY(&map, &CGUISurfaceColorMapDrawer::GetYExtraPixels,
                                                  &map.GetExtraPixelsChangedEventProvider(),
                                                  nullptr, nullptr);
    CScopedListener curveChanged(curveX.GetValueChangedEventProvider());
    CScopedListener gridChanged(gridX.GetValueChangedEventProvider());
    CScopedListener mapChanged(mapY.GetValueChangedEventProvider());

    viewer.GetXConfig().SetZoom(2.0f);
    // The extra width is the size times the zoom less one: 50 * (2 - 1) = 50 here and 30 * (2 - 1)
    // = 30 for the grid.
    EXPECT_EQ(curveX.GetValue(), 50.0f);
    EXPECT_EQ(gridX.GetValue(), 30.0f);
    EXPECT_EQ(curveChanged.count, 1);
    EXPECT_EQ(gridChanged.count, 1);

    surfaceViewer.GetYConfig().SetZoom(1.5f);
    // The map is 20 high, so a zoom of 1.5 adds 20 * 0.5 = 10 pixels.
    EXPECT_EQ(mapY.GetValue(), 10.0f);
    EXPECT_EQ(mapChanged.count, 1);

    CCurveGraphicsBoolCaptureValueWrapper antiAlias(&curveGraphics, &CCurveGraphics::GetAntiAlias,
                                                    &CCurveGraphics::SetAntiAlias, nullptr, nullptr,
                                                    nullptr, nullptr, nullptr);
    antiAlias.SetValue(1.0f);
    EXPECT_TRUE(curveGraphics.GetAntiAlias());
    EXPECT_STREQ(kAntiAliasTexts, "Off;On");
    EXPECT_STREQ(kXExtraPixelsIdentifierSuffix, ".x_extra_pixels");
    EXPECT_STREQ(kYExtraPixelsIdentifierSuffix, ".y_extra_pixels");
}
