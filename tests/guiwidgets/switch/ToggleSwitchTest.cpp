/*
 * Runs the same checks over the image switch and the invisible one. Both are momentary: pressing,
 * by mouse or key, opens a capture and sends one end of the range, and letting go sends the other
 * end and closes it. CSwitch ties a parameter, a widget and a gesture source together; the tests
 * drive the gestures or the keyboard dispatcher, then read the value, the pushed state and the
 * numbers of begins and ends.
 */
#include "guiwidgets/CGUIImageParamToggleSwitch.h"
#include "guiwidgets/CGUIInvisibleParamToggleSwitch.h"

#include "tests/guiwidgets/knob/WidgetTestFakes.h"

#include <gtest/gtest.h>

using namespace Orvex::DataModel::GUIWidgets;
using namespace Orvex::DataModel::GUIWidgets::Tests;
using Orvex::GUI::kKeyReturn;
using Orvex::GUI::kKeySpace;
using Orvex::GUI::kKeyUp;

namespace
{

// Both switches behave the same: each test runs over the image and the invisible one.
template <class TSwitch> struct CSwitch
{
    // The value starts at 0, strictly between -1 and 3, so an untouched parameter can be told from
    // one that was sent either end.
    CSwitch() : param(-1.0f, 3.0f, 0.0f), widget(param.param), gestures(widget) {}
    float Value() const { return param.param.GetValue(); }
    bool Pushed() { return widget.GetPushableState().GetValue() == PushableWidget::Pushed; }

    CTestParam param;
    TSwitch widget;
    CGestures gestures;
};

// Empty because a typed suite needs a class template; the working state is a CSwitch made in each
// test.
template <class T> class ToggleSwitchTest : public ::testing::Test
{
};

typedef ::testing::Types<CGUIImageParamToggleSwitch, CGUIInvisibleParamToggleSwitch> TSwitches;
TYPED_TEST_SUITE(ToggleSwitchTest, TSwitches);

} // namespace

TYPED_TEST(ToggleSwitchTest, PressSendsTheMaximumAndReleaseTheMinimumInsideOneCapture)
{
    CSwitch<TypeParam> s;
    EXPECT_EQ(2, s.widget.GetParamControl().GetPositionsCount());
    s.gestures.Press(1, 1);
    EXPECT_FLOAT_EQ(3.0f, s.Value());
    EXPECT_TRUE(s.param.param.IsCaptured());
    EXPECT_TRUE(s.Pushed());
    s.gestures.Release(1, 1);
    EXPECT_FLOAT_EQ(-1.0f, s.Value());
    EXPECT_FALSE(s.param.param.IsCaptured());
    EXPECT_FALSE(s.Pushed());
    EXPECT_EQ(1, s.param.begins.count);
    EXPECT_EQ(1, s.param.ends.count);
}

TYPED_TEST(ToggleSwitchTest, ReversedMappingSendsTheMinimumWhilePressed)
{
    CSwitch<TypeParam> s;
    s.widget.GetParamControl().SetReverse(true);
    s.gestures.Press(1, 1);
    EXPECT_FLOAT_EQ(-1.0f, s.Value());
    s.gestures.Release(1, 1);
    EXPECT_FLOAT_EQ(3.0f, s.Value());
}

TYPED_TEST(ToggleSwitchTest, DraggingOutReleasesAndBackInPressesAgain)
{
    CSwitch<TypeParam> s;
    s.gestures.Press(1, 1);
    // The button is still held here, so leaving counts as letting go and re-entering as a new
    // press.
    s.gestures.Leave();
    EXPECT_FLOAT_EQ(-1.0f, s.Value());
    EXPECT_FALSE(s.Pushed());
    EXPECT_FALSE(s.param.param.IsCaptured());
    s.gestures.Enter();
    EXPECT_FLOAT_EQ(3.0f, s.Value());
    EXPECT_TRUE(s.Pushed());
    s.gestures.Release(1, 1);
    s.gestures.Leave();
    s.gestures.Enter();
    EXPECT_FLOAT_EQ(-1.0f, s.Value()) << "coming back after the release presses nothing";
}

TYPED_TEST(ToggleSwitchTest, HeldKeyKeepsItPressedAndSpaceDoesNothing)
{
    CSwitch<TypeParam> s;
    Orvex::GUI::IKeyboardTarget& keys = *s.widget.GetKeyboardDispatcher();
    keys.OnKeyDown(CKeyEvent(kKeyUp));
    // A second key down without a key up, as auto-repeat sends it, must not open a second capture.
    keys.OnKeyDown(CKeyEvent(kKeyUp));
    EXPECT_FLOAT_EQ(3.0f, s.Value());
    EXPECT_EQ(1, s.param.begins.count);
    keys.OnKeyUp(CKeyEvent(kKeyUp));
    EXPECT_FLOAT_EQ(-1.0f, s.Value());
    EXPECT_EQ(1, s.param.ends.count);
    EXPECT_FALSE(keys.WantsKey(CKeyEvent(kKeySpace)));
    EXPECT_TRUE(keys.WantsKey(CKeyEvent(kKeyReturn)));
    // Even when the key is delivered although it is not wanted, the value and the capture count
    // stay as they were.
    keys.OnKeyDown(CKeyEvent(kKeySpace));
    EXPECT_FLOAT_EQ(-1.0f, s.Value());
    EXPECT_EQ(1, s.param.begins.count);
}

TYPED_TEST(ToggleSwitchTest, DoubleClickGivesTwoPulses)
{
    CSwitch<TypeParam> s;
    s.gestures.DoubleClick();
    EXPECT_FLOAT_EQ(-1.0f, s.Value());
    // Each of the two presses has a complete capture of its own, and the value ends at the
    // released end.
    EXPECT_EQ(2, s.param.begins.count);
    EXPECT_EQ(2, s.param.ends.count);
}

TYPED_TEST(ToggleSwitchTest, ValueSetElsewhereLeavesThePictureAlone)
{
    CSwitch<TypeParam> s;
    const PushableWidget::EStateValue before = s.widget.GetPushableState().GetValue();
    // 3 is the value a press would send, yet the pushed state follows presses and not the
    // parameter.
    s.param.param.SetValue(3.0f);
    EXPECT_EQ(before, s.widget.GetPushableState().GetValue());
}
