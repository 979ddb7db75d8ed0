/*
 * Attaches tooltips to widgets and asks the native view which rectangles, style and text it then
 * holds. An attached tooltip keeps one rectangle as large as its widget, replaces it under a new
 * tag when the widget is resized, and gives it up when it is attached elsewhere or destroyed. A
 * widget has to be created in root before a tooltip can be attached to it. The text and the
 * widgets are declared before the tooltip and so outlive it.
 */
#include "tests/gui/controls/ControlsTestSupport.h"
#include "tests/gui/light/LightWidgetFakes.h"

#include "datamodel/CCaptureText.h"
#include "gui/CCustomWidget.h"
#include "gui/Widgets/CTooltipBase.h"

#include <AppKit/OrvexDisplay.h>

using namespace Orvex;
using GUITest::ControlsTest;

namespace
{

class CTestTooltip : public GUI::Widgets::CTooltipBase
{
public:
    // The text is read when the platform asks for it, not here, so the value has to stay alive as
    // long as the tooltip. Without the balloon flag the style is plain.
    explicit CTestTooltip(Core::TIConstValue<const char*>* text, bool balloon = false)
        : CTooltipBase(text, balloon)
    {
    }
};

class CPlain : public GUI::CCustomWidget
{
};

class TooltipTest : public ControlsTest
{
protected:
    std::vector<NSRect> Rects(GUI::IWidget& widget)
    {
        NSRect rects[4];
        const NSInteger count = OrvexViewGetToolTipRects(widget.GetSystemHandle(), rects, 4);
        // The count is capped at the size of the array, so that a larger number reported by the
        // view cannot make the copy run past its end.
        return std::vector<NSRect>(rects, rects + (count < 4 ? count : 4));
    }
    // The text the platform would show with the pointer at a point of the widget (top-left).
    std::string TextAt(GUI::IWidget& widget, int x, int y)
    {
        NSView* view = widget.GetSystemHandle();
        // The view counts y from the bottom, so y is flipped, and the half moves the point to the
        // middle of a pixel. In a view 20 high, (10,10) becomes (10.5, 9.5) and y = 0 becomes
        // 19.5, still inside.
        const NSPoint point = NSMakePoint(x + 0.5f, view->bounds().size.height - y - 0.5f);
        NSString* text = OrvexViewRequestToolTip(view, point);
        // A missing text becomes "(nil)", which keeps it apart from an empty text and avoids
        // building a string from a null pointer.
        return text != nullptr ? text->UTF8String() : "(nil)";
    }
};

bool SameRect(NSRect rect, float x, float y, float width, float height)
{
    // Exact comparison works here because the tests use small whole numbers, which a float holds
    // without rounding.
    return rect.origin.x == x && rect.origin.y == y && rect.size.width == width &&
           rect.size.height == height;
}

TEST_F(TooltipTest, WidgetRectangleFollowsTheWidgetSize)
{
    DataModel::CCaptureText text("Rate");
    CPlain widget; // the target outlives the attachment
    CTestTooltip tooltip(&text);
    // The tag is -1 as long as no rectangle is registered, and above 0 afterwards.
    EXPECT_EQ(-1, tooltip.GetTag());
    widget.SetSize(Core::C2DPoint(100, 20));
    ASSERT_TRUE(widget.CreateInWidget(&root));
    ASSERT_TRUE(tooltip.CreateInWidget(&widget));
    std::vector<NSRect> rects = Rects(widget);
    ASSERT_EQ(1u, rects.size());
    EXPECT_TRUE(SameRect(rects[0], 0, 0, 100, 20));
    const NSInteger first = tooltip.GetTag();
    EXPECT_GT(first, 0);

    widget.SetSize(Core::C2DPoint(120, 20));
    rects = Rects(widget);
    ASSERT_EQ(1u, rects.size()) << "the old rectangle is removed";
    EXPECT_TRUE(SameRect(rects[0], 0, 0, 120, 20));
    // A resize registers a new rectangle instead of changing the old one, so a tag read before the
    // resize is no longer valid.
    EXPECT_NE(first, tooltip.GetTag());
}

TEST_F(TooltipTest, ABalloonTooltipKeepsItsStyleWhenItsRectangleIsRenewed)
{
    DataModel::CCaptureText text("Rate");
    CPlain widget;
    CPlain other;
    CTestTooltip balloon(&text, true);
    CTestTooltip plain(&text);
    widget.SetSize(Core::C2DPoint(100, 20));
    other.SetSize(Core::C2DPoint(100, 20));
    ASSERT_TRUE(widget.CreateInWidget(&root));
    ASSERT_TRUE(other.CreateInWidget(&root));
    ASSERT_TRUE(balloon.CreateInWidget(&widget));
    ASSERT_TRUE(plain.CreateInWidget(&other));
    const NSPoint inside = NSMakePoint(5.0f, 5.0f);
    EXPECT_EQ(NSToolTipStyleBalloon, OrvexViewGetToolTipStyle(widget.GetSystemHandle(), inside));
    EXPECT_EQ(NSToolTipStylePlain, OrvexViewGetToolTipStyle(other.GetSystemHandle(), inside));
    // The resize replaces the rectangle, and the style has to be given to the new one again;
    // otherwise the balloon would turn plain after the first resize.
    widget.SetSize(Core::C2DPoint(120, 20));
    EXPECT_EQ(NSToolTipStyleBalloon, OrvexViewGetToolTipStyle(widget.GetSystemHandle(), inside));
    // At x = 500 the point lies outside the 120 wide rectangle, and -1 is the answer where no
    // tooltip is found.
    EXPECT_EQ(-1, OrvexViewGetToolTipStyle(widget.GetSystemHandle(), NSMakePoint(500, 5)));
}

TEST_F(TooltipTest, AttachingElsewhereLeavesTheFirstWidget)
{
    DataModel::CCaptureText text("Depth");
    CPlain first;
    CPlain second;
    CTestTooltip tooltip(&text);
    first.SetSize(Core::C2DPoint(50, 20));
    second.SetSize(Core::C2DPoint(60, 20));
    ASSERT_TRUE(first.CreateInWidget(&root));
    ASSERT_TRUE(second.CreateInWidget(&root));
    ASSERT_TRUE(tooltip.CreateInWidget(&first));
    ASSERT_TRUE(tooltip.CreateInWidget(&second));
    EXPECT_TRUE(Rects(first).empty());
    ASSERT_EQ(1u, Rects(second).size());
    // A tooltip still listening to the first widget would register a rectangle there again on this
    // resize.
    first.SetSize(Core::C2DPoint(70, 20));
    EXPECT_TRUE(Rects(first).empty()) << "the first widget's size is no longer followed";
    EXPECT_TRUE(SameRect(Rects(second)[0], 0, 0, 60, 20));
}

TEST_F(TooltipTest, TextIsAnsweredOnlyWhereTheWidgetIsHit)
{
    DataModel::CCaptureText text("Feedback");
    CPlain widget;
    CTestTooltip tooltip(&text);
    widget.SetSize(Core::C2DPoint(100, 20));
    ASSERT_TRUE(widget.CreateInWidget(&root));
    ASSERT_TRUE(tooltip.CreateInWidget(&widget));
    EXPECT_EQ("Feedback", TextAt(widget, 10, 10));
    text.SetValue("Mix");
    EXPECT_EQ("Mix", TextAt(widget, 10, 10)) << "the current text";
    // The size stays the same, so the lost answer comes from the hit test and not from a changed
    // rectangle.
    widget.SetMouseSensitive(false);
    EXPECT_EQ("(nil)", TextAt(widget, 10, 10)) << "a point the widget does not hit";
}

TEST_F(TooltipTest, LightWidgetWithoutHostRegistersNothing)
{
    DataModel::CCaptureText text("x");
    GUI::Tests::CTestLightWidget light("light", nullptr, 10, 10);
    CTestTooltip tooltip(&text);
    // Without a host the light widget has no native view to register with, so attaching reports
    // false and the tag stays at -1.
    EXPECT_FALSE(tooltip.CreateInLightWidget(&light));
    EXPECT_EQ(-1, tooltip.GetTag());
}

TEST_F(TooltipTest, DestroyingTheTooltipRemovesItsRectangle)
{
    DataModel::CCaptureText text("x");
    CPlain widget;
    widget.SetSize(Core::C2DPoint(30, 30));
    ASSERT_TRUE(widget.CreateInWidget(&root));
    {
        // The inner scope destroys the tooltip while the widget and the text live on. The later
        // resize and text change show that neither still calls it.
        CTestTooltip tooltip(&text);
        ASSERT_TRUE(tooltip.CreateInWidget(&widget));
        tooltip.SetDelay(100);
        tooltip.SetShowTime(2000);
        tooltip.SetShowOnClick(true);
        tooltip.SetTextColor(Graphics::CColor(1, 2, 3));
        tooltip.SetBackgroundColor(Graphics::CColor(1, 2, 3));
        EXPECT_EQ(1u, Rects(widget).size()) << "the look and timing change nothing";
    }
    EXPECT_TRUE(Rects(widget).empty());
    widget.SetSize(Core::C2DPoint(40, 40)); // nobody listens any more
    text.SetValue("y");
}

} // namespace
