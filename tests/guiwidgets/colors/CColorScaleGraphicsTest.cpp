/*
 * Draws colour scales onto a call recorder or a pixel canvas and compares the calls or pixels with
 * values worked out by hand. A CParamInfo gives the value range, a CParamViewerConfig built on it
 * maps values to positions, and CColorScaleGraphics turns the positions into colours. Size,
 * colours and mapping are set before Draw; the recorder then shows how positions are stretched
 * over the area, and the canvas shows the colours. The config stays linked to the graphics, so a
 * later change to it repaints the scale.
 */
#include "guiwidgets/CColorScaleGraphics.h"
#include "guiwidgets/CGUIColorScaleViewer.h"

#include "datamodel/Controls/CParamViewerConfig.h"
#include "tests/guiwidgets/graphs/GraphTestSupport.h"

#include <gtest/gtest.h>

using namespace Orvex;
using DataModel::Controls::CParamViewerConfig;
using DataModel::GUIWidgets::CColorScaleGraphics;
using DataModel::GUIWidgets::CGUIColorScaleViewer;
using DataModel::GUIWidgets::Tests::CPixelCanvas;
using DataModel::Objects::CParamInfo;
using Graphics::Tests::CRecordingDrawSurface;
using Graphics::Tests::CRedrawRecorder;

namespace
{

const unsigned char kRed[3] = {255, 0, 0};
const unsigned char kBlue[3] = {0, 0, 255};

// A canvas pixel is packed as 0xRRGGBB, so red is in bits 16 to 23: 0xFF0000 gives 255. The mask
// drops whatever lies above them.
unsigned Red(uint32_t pixel)
{
    return (pixel >> 16) & 0xFF;
}
unsigned Green(uint32_t pixel)
{
    return (pixel >> 8) & 0xFF;
}
unsigned Blue(uint32_t pixel)
{
    return pixel & 0xFF;
}

} // namespace

TEST(CColorScaleGraphicsTest, ASteppedScaleComputesOnePixelPerPositionAndStretchesThem)
{
    const CParamInfo info(CParamInfo::TypeFloat, 0.0f, 10.0f, 0.0f);
    CParamViewerConfig config(info);
    config.SetPositionsCount(11);
    CColorScaleGraphics scale(config);
    scale.SetSize(Core::C2DPoint(100, 20));
    CRecordingDrawSurface surface;
    scale.Draw(surface, nullptr);
    // The bitmap is as wide as the area, 100, but the 11 positions fill just its first 11 pixels.
    // The draw stretches that 11 by 1 part over the 100 by 20 area.
    const std::vector<std::string> expected = {
        "ClipToRect(0,0,100,20)", "DrawBitmapStretched(100x1 (0,0,11,1) (0,0,100,20))"};
    EXPECT_EQ(surface.calls, expected);
}

TEST(CColorScaleGraphicsTest, AHorizontalScaleRunsFromTheLowColourOnTheLeft)
{
    const CParamInfo info(CParamInfo::TypeFloat, 0.0f, 10.0f, 0.0f);
    CParamViewerConfig config(info);
    CColorScaleGraphics scale(config);
    scale.SetLowColor(kRed);
    scale.SetHighColor(kBlue);
    scale.SetSize(Core::C2DPoint(101, 4));
    CPixelCanvas canvas(101, 4);
    scale.Draw(canvas.Surface(), nullptr);
    EXPECT_EQ(canvas.At(0, 2), 0xFF0000u);
    EXPECT_EQ(canvas.At(100, 2), 0x0000FFu);
    // Column 50 of 0 to 100 is halfway. Red has hue 0 and blue has hue 4, so the middle is hue 2,
    // green; mixing the RGB components would give purple. Limits instead of an exact colour leave
    // room for rounding.
    const uint32_t middle = canvas.At(50, 2);
    EXPECT_GT(Green(middle), 200u);
    EXPECT_LT(Red(middle), 20u);
    EXPECT_LT(Blue(middle), 20u);
}

TEST(CColorScaleGraphicsTest, AVerticalScaleHasItsHighEndAtTheTop)
{
    const CParamInfo info(CParamInfo::TypeFloat, 0.0f, 1.0f, 0.0f);
    CParamViewerConfig config(info);
    CColorScaleGraphics scale(config);
    scale.SetVertical(true);
    scale.SetSize(Core::C2DPoint(3, 51));
    CPixelCanvas canvas(3, 51);
    scale.Draw(canvas.Surface(), nullptr);
    EXPECT_EQ(canvas.At(1, 0), 0xFFFFFFu);
    EXPECT_EQ(canvas.At(1, 50), 0x000000u);
    // Row 25 is halfway between rows 0 and 50: 0.5 x 255 = 127.5, cut to 127, which is 0x7F.
    EXPECT_EQ(canvas.At(1, 25), 0x7F7F7Fu);
}

TEST(CColorScaleGraphicsTest, ColoursFollowTheValueLinearlyOnALogarithmicScale)
{
    // Three positions: 20000 at the top, about 632 in the middle (normalised 0.031), 20 below.
    const CParamInfo info(CParamInfo::TypeFloat, 20.0f, 20000.0f, 20.0f);
    CParamViewerConfig config(info);
    config.SetLog(true);
    config.SetPositionsCount(3);
    CColorScaleGraphics scale(config);
    scale.SetVertical(true);
    scale.SetSize(Core::C2DPoint(4, 3));
    CPixelCanvas canvas(4, 3);
    scale.Draw(canvas.Surface(), nullptr);
    EXPECT_EQ(canvas.At(2, 0), 0xFFFFFFu);
    // (632 - 20) / 19980 x 255 is about 7.8, cut to 7. A colour taken from the position instead of
    // the value would be 0x7F here.
    EXPECT_EQ(canvas.At(2, 1), 0x070707u);
    EXPECT_EQ(canvas.At(2, 2), 0x000000u);
}

TEST(CColorScaleGraphicsTest, ColourChangesRepaintAtOnceAndMappingChangesToo)
{
    const CParamInfo info(CParamInfo::TypeFloat, 0.0f, 1.0f, 0.0f);
    CParamViewerConfig config(info);
    CColorScaleGraphics scale(config);
    scale.SetSize(Core::C2DPoint(30, 5));
    CRedrawRecorder redraws(scale.GetRedrawEventProvider());
    scale.SetLowColor(kRed);
    scale.SetLowColor(kRed);
    scale.SetHighColor(kBlue);
    scale.SetVertical(false);
    // Four setter calls leave three entries: one call is silent because it leaves its setting as
    // it was.
    EXPECT_EQ(redraws.rects, std::vector<std::string>(3, "(0,0,30,5)"));
    config.SetReverse(true);
    EXPECT_EQ(redraws.rects.size(), 4u);
    EXPECT_FALSE(scale.IsTransparent());
    EXPECT_TRUE(scale.HitTest(Core::C2DPoint(0, 0)));
}

TEST(CColorScaleGraphicsTest, FewerThanTwoPositionsRecomputeNothing)
{
    const CParamInfo info(CParamInfo::TypeFloat, 0.0f, 1.0f, 0.0f);
    CParamViewerConfig config(info);
    CColorScaleGraphics scale(config);
    scale.SetSize(Core::C2DPoint(1, 5)); // horizontal and one column wide
    CRecordingDrawSurface surface;
    scale.Draw(surface, nullptr);
    // A single column leaves one position, too few to run from low to high, so the bitmap stays at
    // 0x0. The clip and the stretch are still issued.
    const std::vector<std::string> expected = {"ClipToRect(0,0,1,5)",
                                               "DrawBitmapStretched(0x0 (0,0,1,1) (0,0,1,5))"};
    EXPECT_EQ(surface.calls, expected);
}

TEST(CColorScaleGraphicsTest, TheWidgetIsAMouseInsensitiveScaleOnItsDescription)
{
    const CParamInfo info(CParamInfo::TypeFloat, -5.0f, 5.0f, 0.0f);
    CGUIColorScaleViewer widget(info);
    EXPECT_FALSE(widget.IsMouseSensitive());
    // Comparing addresses shows that the config refers to the caller's info and not to a copy, so
    // info must outlive the widget.
    EXPECT_EQ(&widget.GetConfig().GetParamInfo(), &info);
    EXPECT_EQ(widget.GetContentGraphics(), &widget.GetColorScaleGraphics());
}
