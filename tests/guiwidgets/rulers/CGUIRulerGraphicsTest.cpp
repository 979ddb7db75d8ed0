/*
 * Checks where the ruler places its labels and what text they carry, by drawing onto a surface
 * that records its calls as strings. The fixture replays the recorded translations to find the
 * origin in force at each text, so a label is compared as text and corner. A change to the viewer
 * configuration or a ruler setter shows up in the next drawing, and separate tests count the
 * redraws such changes request. Last come the limits on how many labels and characters one drawing
 * may emit.
 */
#include "guiwidgets/CGUIRulerGraphics.h"
#include "guiwidgets/CGUIRuler.h"
#include "guiwidgets/CGUIXCurveRuler.h"
#include "guiwidgets/CGUIYCurveRuler.h"

#include "datamodel/Controls/CParamViewerConfig.h"
#include "graphics/CFont.h"
#include "tests/guiwidgets/graphs/GraphTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

using namespace Orvex;
using DataModel::Controls::CParamViewerConfig;
using DataModel::GUIWidgets::CGUIRuler;
using DataModel::GUIWidgets::CGUIRulerGraphics;
using DataModel::GUIWidgets::CGUIXCurveRuler;
using DataModel::GUIWidgets::CGUIYCurveRuler;
using DataModel::GUIWidgets::Tests::CAxisCurve;
using DataModel::GUIWidgets::Tests::CPointsRecordingSurface;
using DataModel::Objects::CParamInfo;
using Graphics::Tests::CRedrawRecorder;

namespace
{

// It lives for the whole run, which matters because rulers refer to the description they are
// given.
const CParamInfo kHundred(CParamInfo::TypeFloat, 0.0f, 100.0f, 0.0f);

struct CLabel
{
    std::string text;
    Core::C2DPoint corner;
};

struct RulerFixture
{
    // Centring is switched off so that the expected corners are the bare positions, free of label
    // sizes that depend on the font.
    RulerFixture(const CParamInfo& info, int width, int height) : config(info), ruler(config)
    {
        ruler.SetCentered(false);
        ruler.SetSize(Core::C2DPoint(width, height));
    }

    // The labels in drawing order with the corner the surface's origin had for each.
    std::vector<CLabel> Draw()
    {
        CPointsRecordingSurface surface;
        ruler.Draw(surface, nullptr);
        // Kept so that a test can also look at the raw calls; each drawing replaces those of the
        // one before.
        calls = surface.calls;
        std::vector<CLabel> labels;
        Core::C2DPoint origin(0, 0);
        for (const std::string& call : surface.calls)
        {
            int dx, dy;
            // Translations are relative, so their running sum is the current origin, and a
            // translation back undoes an earlier one. A call of another kind does not match the
            // format and yields fewer than two numbers.
            if (std::sscanf(call.c_str(), "Translate(%d,%d)", &dx, &dy) == 2)
            {
                origin.x += dx;
                origin.y += dy;
            }
            else if (call.compare(0, 9, "DrawText(") == 0)
            {
                // Strips the 9 characters of "DrawText(" and the closing bracket: "DrawText(0.00
                // )" has 15 characters, and 15 - 10 leaves the 5 of "0.00 ".
                labels.push_back({call.substr(9, call.size() - 10), origin});
            }
        }
        return labels;
    }

    // "text@x,y" for each label.
    std::string Labels()
    {
        std::ostringstream out;
        for (const CLabel& label : Draw())
        {
            // The write position is zero until something is written, so the separating space goes
            // between labels and not before the first.
            out << (out.tellp() > 0 ? " " : "") << label.text << "@" << label.corner.x << ","
                << label.corner.y;
        }
        return out.str();
    }

    CParamViewerConfig config;
    CGUIRulerGraphics ruler;
    std::vector<std::string> calls;
};

} // namespace

TEST(CGUIRulerGraphicsTest, HorizontalLabelsHangFromTheTopAtEachStepFromTheOrigin)
{
    struct Case
    {
        // Labelling starts at the default value, runs up to the maximum and then goes back down.
        // With a default of 50 the order is 50, 75, 100, 25, 0, while each label keeps its place.
        float defaultValue;
        const char* expected;
    } cases[] = {
        {0.0f, "0.00 @0,0 25.00 @25,0 50.00 @50,0 75.00 @75,0 100.00 @100,0"},
        {50.0f, "50.00 @50,0 75.00 @75,0 100.00 @100,0 25.00 @25,0 0.00 @0,0"},
    };
    for (const Case& c : cases)
    {
        const CParamInfo info(CParamInfo::TypeFloat, 0.0f, 100.0f, c.defaultValue);
        // A width of 101 pixels leaves 100 between the first and last pixel, so five positions
        // fall 25 apart.
        RulerFixture f(info, 101, 20);
        f.config.SetPositionsCount(5);
        EXPECT_EQ(f.Labels(), c.expected) << c.defaultValue;
        EXPECT_EQ(f.calls.front(), "SetTransparentBackground(true)");
    }
}

TEST(CGUIRulerGraphicsTest, CentredHorizontalLabelsShiftLeftByHalfTheirWidth)
{
    RulerFixture f(kHundred, 101, 20);
    f.config.SetPositionsCount(3);
    f.ruler.SetCentered(true);
    const std::vector<CLabel> labels = f.Draw();
    ASSERT_EQ(labels.size(), 3u);
    // The label drawer keeps the size of the last label drawn, "100" at position 1.
    const int width = f.ruler.GetLabelDrawer().GetSize().x;
    ASSERT_GT(width, 0);
    EXPECT_EQ(labels[2].text, "100.00 ");
    EXPECT_EQ(labels[2].corner.x, 100 - width / 2);
    // The first label is centred on pixel 0, so its left half lies outside the ruler.
    EXPECT_LT(labels[0].corner.x, 0);
}

TEST(CGUIRulerGraphicsTest, VerticalLabelsAreRightAlignedWithTheMinimumAtTheBottom)
{
    RulerFixture f(kHundred, 60, 41);
    f.config.SetPositionsCount(3);
    f.ruler.SetVertical(true);
    const std::vector<CLabel> labels = f.Draw();
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0].text, "0.00 ");
    // A height of 41 leaves 40 pixels of travel, measured up from the bottom: 41 for the minimum,
    // 41 - 20 = 21 for the middle and 1 for the maximum.
    EXPECT_EQ(labels[0].corner.y, 41);
    EXPECT_EQ(labels[1].corner.y, 21);
    EXPECT_EQ(labels[2].corner.y, 1);
    // The drawer still has the size of the last label, so corner plus width is that label's right
    // edge, one pixel short of the width of 60.
    EXPECT_EQ(labels[2].corner.x + f.ruler.GetLabelDrawer().GetSize().x, 59);

    f.ruler.SetCentered(true);
    const std::vector<CLabel> centred = f.Draw();
    const int halfHeight = f.ruler.GetLabelDrawer().GetSize().y / 2;
    EXPECT_EQ(centred[0].corner.y, 41 - halfHeight);
    EXPECT_EQ(centred[2].corner.y, 1 - halfHeight);
}

TEST(CGUIRulerGraphicsTest, MarginsNarrowTheSpanBetweenTheFirstAndLastLabel)
{
    RulerFixture f(kHundred, 121, 20);
    f.config.SetPositionsCount(2);
    f.ruler.SetMargin(10);
    // 120 pixels of travel less a margin of 10 at each end leave 100, from 10 to 110.
    EXPECT_EQ(f.Labels(), "0.00 @10,0 100.00 @110,0");
}

TEST(CGUIRulerGraphicsTest, ScalesShapeTheValuesNotTheSpacing)
{
    {
        SCOPED_TRACE("logarithmic");
        const CParamInfo audio(CParamInfo::TypeFloat, 20.0f, 20000.0f, 20.0f);
        RulerFixture f(audio, 31, 20);
        f.config.SetLog(true);
        f.config.SetPositionsCount(4);
        // Equal spacing multiplies the value by a constant: 20000 / 20 is 1000, three steps of
        // ten, each 10 pixels wide.
        EXPECT_EQ(f.Labels(), "20.00 @0,0 200.00 @10,0 2000.00 @20,0 20000.00 @30,0");
    }
    {
        SCOPED_TRACE("reversed");
        RulerFixture f(kHundred, 101, 20);
        f.config.SetPositionsCount(2);
        f.config.SetReverse(true);
        // The default of 0 is still drawn first, but at the far end.
        EXPECT_EQ(f.Labels(), "0.00 @100,0 100.00 @0,0");
    }
    {
        SCOPED_TRACE("continuous: one label per pixel");
        RulerFixture f(kHundred, 5, 20);
        EXPECT_EQ(f.Labels(), "0.00 @0,0 25.00 @1,0 50.00 @2,0 75.00 @3,0 100.00 @4,0");
    }
}

TEST(CGUIRulerGraphicsTest, FewerThanTwoPositionsDrawNoLabel)
{
    RulerFixture f(kHundred, 101, 20);
    f.config.SetPositionsCount(1);
    EXPECT_TRUE(f.Draw().empty());
    // The background call is still made; only the labels are left out.
    EXPECT_EQ(f.calls, std::vector<std::string>{"SetTransparentBackground(true)"});
}

TEST(CGUIRulerGraphicsTest, LabelsAreTheDescriptionsOwnTextsWithItsUnit)
{
    CParamInfo info(CParamInfo::TypeFloat, 0.0f, 1.0f, 0.0f, "Gain", "dB");
    RulerFixture f(info, 11, 20);
    f.config.SetPositionsCount(2);
    // Text and unit are joined by a space. It stays when the unit is empty, which is why the other
    // tests expect "0.00 " with a trailing space.
    EXPECT_EQ(f.Labels(), "0.00 dB@0,0 1.00 dB@10,0");
}

TEST(CGUIRulerGraphicsTest, SettersRedrawOnAChangeAndTheHeightFitsTheLabel)
{
    RulerFixture f(kHundred, 50, 3);
    CRedrawRecorder redraws(f.ruler.GetRedrawEventProvider());
    const unsigned char red[3] = {255, 0, 0};
    // These three repeat the values the ruler already has, so no redraw may be requested.
    f.ruler.SetCentered(false);
    f.ruler.SetVertical(false);
    f.ruler.SetMargin(0);
    EXPECT_TRUE(redraws.rects.empty());
    f.ruler.SetColor(red);
    f.ruler.SetColor(red);
    f.ruler.SetMargin(4);
    f.ruler.SetVertical(true);
    f.ruler.SetCentered(true);
    const Graphics::CFont font(nullptr);
    f.ruler.SetFont(font);
    f.ruler.SetFont(font);
    // The seven setter calls above leave six redraws, each covering the whole 50 x 3 ruler.
    EXPECT_EQ(redraws.rects, std::vector<std::string>(6, "(0,0,50,3)"));
    f.config.SetPositionsCount(7);
    EXPECT_EQ(redraws.rects.size(), 7u);

    // Only the height changes, from 3 to that of a label; the width stays 50.
    f.ruler.FitHeightToLabel();
    EXPECT_EQ(f.ruler.GetSize().x, 50);
    EXPECT_EQ(f.ruler.GetSize().y, f.ruler.GetLabelDrawer().GetSize().y);
    EXPECT_GT(f.ruler.GetSize().y, 3);
}

TEST(CGUIRulerGraphicsTest, TheWidgetsLabelADescriptionOrACurveAxis)
{
    CGUIRuler ruler(kHundred);
    EXPECT_FALSE(ruler.IsMouseSensitive());
    EXPECT_FALSE(ruler.GetRulerGraphics().IsVertical());
    // Compares addresses: the ruler refers to the caller's description and holds no copy, so the
    // description has to outlive it.
    EXPECT_EQ(&ruler.GetConfig().GetParamInfo(), &kHundred);

    const CParamInfo y(CParamInfo::TypeFloat, -1.0f, 1.0f, 0.0f);
    CAxisCurve curve(kHundred, y, [](float v) { return v; });
    CGUIXCurveRuler xScale(curve);
    CGUIYCurveRuler yScale(curve);
    EXPECT_FALSE(xScale.GetRulerGraphics().IsVertical());
    EXPECT_TRUE(yScale.GetRulerGraphics().IsVertical());
    EXPECT_FALSE(yScale.IsMouseSensitive());
    EXPECT_EQ(yScale.GetContentGraphics(), &yScale.GetRulerGraphics());

    CRedrawRecorder redraws(yScale.GetRulerGraphics().GetRedrawEventProvider());
    // The vertical ruler follows the y configuration of its curve viewer, and one change there
    // asks for exactly one redraw.
    yScale.GetCurveViewer().GetYConfig().SetPositionsCount(3);
    EXPECT_EQ(redraws.rects.size(), 1u);
}

// A skin is charged for its labels when it opens; a count or unit set later draws no more.
TEST(CGUIRulerGraphicsTest, AFrameDrawsAtMostTheLabelsAndCharactersCharged)
{
    {
        SCOPED_TRACE("more positions than pixels: one label a pixel");
        RulerFixture f(kHundred, 5, 20);
        f.config.SetPositionsCount(1000000);
        EXPECT_EQ(f.Labels(), "0.00 @0,0 25.00 @1,0 50.00 @2,0 75.00 @3,0 100.00 @4,0");
    }
    {
        SCOPED_TRACE("the characters charged run out, the last label cut");
        RulerFixture f(kHundred, 101, 20);
        f.config.SetPositionsCount(5);
        // "0.00 " takes 5 characters and "25.00 " takes 6, so 3 of the 14 are left for "50." and
        // the later labels are dropped.
        f.ruler.SetMaxCharacters(14);
        EXPECT_EQ(f.Labels(), "0.00 @0,0 25.00 @25,0 50.@50,0");
    }
    {
        SCOPED_TRACE("a unit of many characters, cut on a whole character");
        CParamInfo info(CParamInfo::TypeFloat, 0.0f, 1.0f, 0.0f, "Gain", "\xC3\xA9\xC3\xA9");
        RulerFixture f(info, 11, 20);
        f.config.SetPositionsCount(2);
        // The limit counts characters, not bytes: 5 for "0.00 " and 1 for the first two-byte
        // letter make 6. Counting bytes would split that letter.
        f.ruler.SetMaxCharacters(6);
        EXPECT_EQ(f.Labels(), "0.00 \xC3\xA9@0,0");
    }
}
