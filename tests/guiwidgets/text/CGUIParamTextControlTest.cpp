/*
 * Checks a text control that shows a parameter's value and edits it like a knob. CTextControl
 * joins a parameter, the control and a gesture source. One group of tests sets colours per widget
 * state and reads what the text drawer ends up with; another follows a size from the fitted text
 * through the graphics to the widget. The rest send drags, wheel steps, clicks and keys and read
 * the value, where the pixel range decides how far a movement goes.
 */
#include "guiwidgets/CGUIParamTextControl.h"

#include "gui/PlatformServices.h"
#include "tests/guiwidgets/knob/WidgetTestFakes.h"

#include <gtest/gtest.h>

using namespace Orvex::DataModel::GUIWidgets;
using namespace Orvex::DataModel::GUIWidgets::Tests;
using Orvex::Graphics::CColor;

namespace
{

// A text control over a continuous parameter from 0 to 10 (default 5) at 0.
struct CTextControl
{
    CTextControl() : param(0.0f, 10.0f, 5.0f), control(param.param, true), gestures(control)
    {
        // With -1 the parameter has no steps, so the drags below can reach values such as 1.1.
        control.GetParamControl().SetPositionsCount(-1);
        param.param.SetValue(0.0f);
    }
    float Value() const { return param.param.GetValue(); }
    CColor TextColor() { return control.GetTextDrawer().GetTextColor(); }

    CTestParam param;
    CGUIParamTextControl control;
    CGestures gestures;
};

// Only r, g and b decide whether two colours are the same.
bool SameColor(const CColor& a, const CColor& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

const unsigned char kRed[3] = {200, 0, 0};
const unsigned char kGreen[3] = {0, 200, 0};
const unsigned char kGrey[3] = {90, 90, 90};

} // namespace

TEST(ParamTextControlTest, FreshControlShowsTheSystemTextColourAndTheValueText)
{
    CTextControl t;
    // The drawer starts with the system colour, while the state colours still hold the default
    // CColor. A state colour reaches the drawer only after it has been changed.
    EXPECT_TRUE(SameColor(Orvex::GUI::GetSystemColor(0), t.TextColor()));
    for (int state = 0; state < CTextControlGraphics::kStatesCount; ++state)
        EXPECT_TRUE(SameColor(CColor(), t.control.GetGraphics().GetStateTextColor(state)));
    // The space that separates value and unit stays even though the unit is empty.
    EXPECT_STREQ("0.00 ", t.control.GetTextViewer().GetValue());
    EXPECT_TRUE(t.control.GetTextDrawer().IsTransparent());
    EXPECT_TRUE(t.control.IsMouseSensitive());
    EXPECT_TRUE(t.control.IsFocusOnMouseOver());
}

TEST(ParamTextControlTest, SettingAnotherStatesColourReappliesTheCurrentStatesColour)
{
    CTextControl t;
    t.control.GetGraphics().SetStateTextColor(PushableWidget::Normal, kGrey);
    EXPECT_TRUE(SameColor(CColor(kGrey), t.TextColor()));
    // Hover is not the current state, so red is stored for later and the drawer keeps the grey of
    // Normal.
    t.control.GetGraphics().SetStateTextColor(PushableWidget::Hover, kRed);
    EXPECT_TRUE(SameColor(CColor(kGrey), t.TextColor()));
    t.control.GetGraphics().SetStateTextColor(PushableWidget::Pushed, kGreen);
    t.gestures.Press(5, 5);
    EXPECT_TRUE(SameColor(CColor(kGreen), t.TextColor()));
    t.gestures.Release(5, 5);
    // The state after the release is read rather than assumed; what counts is that the drawer
    // shows that state's own colour.
    const int after = t.control.GetPushableState().GetValue();
    EXPECT_NE(PushableWidget::Pushed, after);
    EXPECT_TRUE(SameColor(t.control.GetGraphics().GetStateTextColor(after), t.TextColor()));
    // Set before the control is disabled, so the change of state alone has to bring the colour to
    // the drawer.
    t.control.GetGraphics().SetStateTextColor(PushableWidget::Disabled, kRed);
    t.control.SetEnabled(false);
    EXPECT_TRUE(SameColor(CColor(kRed), t.TextColor()));
}

TEST(ParamTextControlTest, AnEqualStateColourChangesNothing)
{
    CTextControl t;
    const unsigned char black[3] = {0, 0, 0};
    // Black is what the state colour already holds, so nothing is applied and the system colour
    // stays in the drawer.
    t.control.GetGraphics().SetStateTextColor(PushableWidget::Normal, black);
    EXPECT_TRUE(SameColor(Orvex::GUI::GetSystemColor(0), t.TextColor()));
    t.control.GetGraphics().SetStateTextColor(7, kRed); // no such state
    EXPECT_TRUE(SameColor(Orvex::GUI::GetSystemColor(0), t.TextColor()));
}

TEST(ParamTextControlTest, NegativeSizesBecomeZeroForDrawerAndGraphics)
{
    CTextControl t;
    CTextControlGraphics& graphics = t.control.GetGraphics();
    graphics.SetSize(Orvex::Core::C2DPoint(40, 12));
    EXPECT_EQ(40, t.control.GetTextDrawer().GetSize().x);
    EXPECT_EQ(40, t.control.GetSize().x);
    // Both axes are below zero, and drawer and graphics must each end at 0 x 0.
    graphics.SetSize(Orvex::Core::C2DPoint(-5, -1));
    EXPECT_EQ(0, t.control.GetTextDrawer().GetSize().x);
    EXPECT_EQ(0, t.control.GetTextDrawer().GetSize().y);
    EXPECT_EQ(0, graphics.GetSize().x);
    EXPECT_EQ(0, graphics.GetSize().y);
}

TEST(ParamTextControlTest, ADrawerFittingItsTextResizesGraphicsAndWidget)
{
    CTextControl t;
    CCounter sizeChanges(t.control.GetGraphics().GetSizeChangedEventProvider());
    const int narrow = t.control.GetSize().x;
    // The text grows from "0.00 " to "0.00 dB per octave". The drawer fits itself to it, and the
    // graphics and then the widget must take over the new width.
    t.param.param.GetInfo().SetUnit("dB per octave");
    EXPECT_GT(t.control.GetSize().x, narrow);
    EXPECT_EQ(t.control.GetTextDrawer().GetSize().x, t.control.GetGraphics().GetSize().x);
    EXPECT_EQ(t.control.GetTextDrawer().GetSize().x, t.control.GetSize().x);
    // How many notifications one fit sends is left open; there must be at least one.
    EXPECT_GT(sizeChanges.count, 0);
}

TEST(ParamTextControlTest, TheWholeRectangleTakesTheMouse)
{
    CTextControl t;
    EXPECT_TRUE(t.control.GetGraphics().HitTest(Orvex::Core::C2DPoint(0, 0)));
    // A point far outside is accepted as well, so neither the glyphs nor the bounds play a part in
    // the hit test.
    EXPECT_TRUE(t.control.GetGraphics().HitTest(Orvex::Core::C2DPoint(1000, -3)));
}

TEST(ParamTextControlTest, DragMovesTheValueLikeAKnobWithFineModeUnderShift)
{
    CTextControl t;
    t.gestures.Press(0, 100);
    EXPECT_TRUE(t.param.param.IsCaptured());
    // Moving up raises the value: 6 / 60 of the range of 10 is 1.0.
    t.gestures.Drag(0, 94); // a tenth of 60 pixels
    EXPECT_NEAR(1.0f, t.Value(), 1e-4);
    // Without the new anchor, the six pixels already dragged would be counted again at the fine
    // rate and the value would fall to 0.1.
    t.gestures.Drag(0, 94, true); // shift: re-anchored here, no jump
    EXPECT_NEAR(1.0f, t.Value(), 1e-4);
    // 6 / 60 of 10, divided by ten, adds 0.1 to 1.0.
    t.gestures.Drag(0, 88, true); // six pixels, ten times finer
    EXPECT_NEAR(1.1f, t.Value(), 1e-4);
    // Measured from the first press at the normal rate, the twelve pixels would jump to 2.0.
    t.gestures.Drag(0, 88); // shift released: re-anchored again
    EXPECT_NEAR(1.1f, t.Value(), 1e-4);
    t.gestures.Release(0, 88);
    EXPECT_FALSE(t.param.param.IsCaptured());
    // Switching fine mode on and off does not split the drag into several captures.
    EXPECT_EQ(1, t.param.begins.count);
    EXPECT_EQ(1, t.param.ends.count);
}

TEST(ParamTextControlTest, PixelRangeAndOrientationReachTheGestureControls)
{
    CTextControl t;
    t.control.SetPixelRange(100);
    t.control.SetHorizontal(true);
    EXPECT_FLOAT_EQ(100.0f, t.control.GetKnobMouseControl().GetPixelRange());
    EXPECT_FLOAT_EQ(100.0f, t.control.GetKnobKeyboardControl().GetPixelRange());
    t.gestures.Press(10, 10);
    // 20 / 100 of the range is 2.0; the 30 pixels downward do not count in a horizontal control.
    t.gestures.Drag(30, 40); // twenty pixels rightward
    t.gestures.Release(30, 40);
    EXPECT_NEAR(2.0f, t.Value(), 1e-4);
}

TEST(ParamTextControlTest, APixelRangeOfZeroStopsDragsAndWheelSteps)
{
    CTextControl t;
    // A range of 0 gives no scale from pixels to value, so movement must leave the value exactly
    // where it is.
    t.control.SetPixelRange(0);
    t.gestures.Press(0, 100);
    t.gestures.Drag(0, 40);
    t.gestures.Release(0, 40);
    t.gestures.Wheel(3);
    EXPECT_FLOAT_EQ(0.0f, t.Value());
}

TEST(ParamTextControlTest, RightButtonAndDKeyResetToTheDefault)
{
    CTextControl t;
    t.gestures.mouse.OnRightButtonDown(CMouseEvent(2, 2));
    t.gestures.mouse.OnRightButtonUp(CMouseEvent(2, 2));
    EXPECT_FLOAT_EQ(5.0f, t.Value());
    // Moves the value off the default again, so that the key's reset can be seen.
    t.param.param.SetValue(1.0f);
    t.gestures.Key(CKeyEvent::Char('D'));
    EXPECT_FLOAT_EQ(5.0f, t.Value());
    EXPECT_STREQ("5.00 ", t.control.GetTextViewer().GetValue());
}

// Only a focus colour unlike the normal one shows the focus (the editor rings the control
// otherwise while it has the focus).
TEST(ParamTextControlTest, ShowsTheFocusItselfOnlyInAFocusColourUnlikeTheNormalOne)
{
    CTextControl t;
    EXPECT_FALSE(t.control.ShowsFocus());
    t.control.GetGraphics().SetStateTextColor(PushableWidget::Hover, kRed);
    EXPECT_FALSE(t.control.ShowsFocus()) << "a hover colour alone";
    // The focus colour now differs from the normal one, which is still the default; the hover
    // colour plays no part in the comparison.
    t.control.GetGraphics().SetStateTextColor(PushableWidget::Focus, kRed);
    EXPECT_TRUE(t.control.ShowsFocus());
    t.control.GetGraphics().SetStateTextColor(PushableWidget::Normal, kRed);
    EXPECT_FALSE(t.control.ShowsFocus()) << "the same colour as the normal one";
}
