/*
 * Checks two read-only text widgets, one showing a parameter's value with its unit and one showing
 * a captured string. Each holds a viewer that turns its source into text and a drawer that fits
 * itself to that text. The tests change the source, or connect the viewer to another one, and read
 * the text, the change notifications and the resulting size.
 */
#include "guiwidgets/CGUIParamTextWidget.h"
#include "guiwidgets/CGUIStringViewer.h"

#include "datamodel/Objects/CCaptureString.h"
#include "gui/PlatformServices.h"
#include "tests/guiwidgets/knob/WidgetTestFakes.h"

#include <gtest/gtest.h>

#include <string>

using namespace Orvex::DataModel::GUIWidgets;
using namespace Orvex::DataModel::GUIWidgets::Tests;
using Orvex::DataModel::Objects::CCaptureString;
using Orvex::Graphics::CColor;

namespace
{

bool SameColor(const CColor& a, const CColor& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

} // namespace

TEST(ParamTextWidgetTest, ShowsTheValueWithItsUnitAndFollowsTheParameter)
{
    CTestParam p(0.0f, 10.0f, 2.5f);
    p.param.GetInfo().SetUnit("dB");
    CGUIParamTextWidget widget(p.param);
    EXPECT_STREQ("2.50 dB", widget.GetTextViewer().GetValue());
    p.param.SetValue(7.25f);
    EXPECT_STREQ("7.25 dB", widget.GetTextViewer().GetValue());
}

TEST(ParamTextWidgetTest, NeverTakesTheMouseAndUsesTheSystemTextColours)
{
    CTestParam p(0.0f, 1.0f, 0.0f);
    CGUIParamTextWidget widget(p.param);
    EXPECT_FALSE(widget.IsMouseSensitive());
    EXPECT_TRUE(SameColor(Orvex::GUI::GetSystemColor(0), widget.GetTextDrawer().GetTextColor()));
    // The drawer itself is the widget's content, which is why the widget can take its size from
    // the fitted text.
    EXPECT_EQ(widget.GetContentGraphics(), &widget.GetTextDrawer());
}

TEST(ParamTextWidgetTest, ConnectingAnotherParameterShowsItsText)
{
    CTestParam placeholder(0.0f, 1.0f, 0.0f);
    CTestParam real(0.0f, 100.0f, 42.0f, 1);
    CGUIParamTextWidget widget(placeholder.param);
    widget.GetTextViewer().Connect(real.param);
    EXPECT_STREQ("42.00 ", widget.GetTextViewer().GetValue());
    // Connecting replaces the first parameter, so a change to it must no longer reach the viewer.
    placeholder.param.SetValue(1.0f);
    EXPECT_STREQ("42.00 ", widget.GetTextViewer().GetValue());
}

TEST(ParamTextWidgetTest, SizeFollowsTheFittedText)
{
    CTestParam p(0.0f, 1000.0f, 1.0f);
    CGUIParamTextWidget widget(p.param);
    const int narrow = widget.GetSize().x;
    // "888.80 " needs more room than "1.00 ", so the value alone makes the widget wider.
    p.param.SetValue(888.8f);
    EXPECT_GT(widget.GetSize().x, narrow);
    EXPECT_EQ(widget.GetTextDrawer().GetSize().x, widget.GetSize().x);
}

TEST(StringViewerTest, ShowsThePlaceholderUntilTheRealStringIsConnected)
{
    // Both strings are declared before the viewer and so outlive it.
    CCaptureString placeholder;
    placeholder.SetValue("placeholder");
    CCaptureString real;
    real.SetValue("Phaser");
    CGUIStringViewer viewer(placeholder, true);
    EXPECT_STREQ("placeholder", viewer.GetStringViewer().GetValue());
    EXPECT_TRUE(viewer.GetTextDrawer().IsTransparent());
    EXPECT_TRUE(viewer.IsMouseSensitive());

    // Attached after the placeholder is shown, so it counts just the connection and the later
    // change of the real string.
    CCounter changes(viewer.GetStringViewer().GetValueChangedEventProvider());
    viewer.GetStringViewer().Connect(real);
    EXPECT_STREQ("Phaser", viewer.GetStringViewer().GetValue());
    // Connecting counts as a change, because the text shown becomes another one.
    EXPECT_EQ(1, changes.count);
    real.SetValue("Stereo");
    EXPECT_STREQ("Stereo", viewer.GetStringViewer().GetValue());
    EXPECT_EQ(2, changes.count);
}

TEST(StringViewerTest, OpaqueWhenAsked)
{
    CCaptureString text;
    CGUIStringViewer viewer(text, false);
    EXPECT_FALSE(viewer.GetTextDrawer().IsTransparent());
}
