/*
 * Checks how a pushable widget's single visible state is chosen from its enabled, pushed, hover
 * and focus conditions. The state object follows a light widget: the tests change the widget or
 * send pointer gestures to it, set the pushed flag on the state, and read the resulting value.
 * Listeners are checked through a counter, and the last test drives the flag through a float
 * wrapper.
 */
#include "guiwidgets/CPushableWidgetState.h"
#include "guiwidgets/GUIWidgetsCaptureValueWrapperInstances.h"

#include "tests/gui/light/LightWidgetFakes.h"
#include "tests/guiwidgets/knob/WidgetTestFakes.h"

#include <gtest/gtest.h>

using namespace Orvex::DataModel::GUIWidgets;
using Orvex::DataModel::GUIWidgets::Tests::CCounter;
using Orvex::DataModel::GUIWidgets::Tests::CGestures;
using Orvex::GUI::Tests::CFakeHost;
using Orvex::GUI::Tests::CFakeInputManager;
using Orvex::GUI::Tests::CTestLightWidget;

namespace
{

// Members are built in the order they are declared, so the widget exists before the state and
// gestures that take it. The host and input manager come first and therefore outlive the widget
// that is given their addresses.
struct CStateFixture
{
    CStateFixture() : widget("w", nullptr, 10, 10), state(widget), gestures(widget)
    {
        widget.SetHost(&host, &input);
    }

    CFakeHost host;
    CFakeInputManager input;
    CTestLightWidget widget;
    CPushableWidgetState state;
    CGestures gestures;
};

} // namespace

// Conditions are added from the weakest to the strongest and then removed again, so every step
// back must uncover the one below. None is set a second time on the way down, which shows that
// they are remembered while hidden.
TEST(PushableWidgetStateTest, DisabledThenPushedThenHoverThenFocusThenNormal)
{
    CStateFixture f;
    EXPECT_EQ(PushableWidget::Normal, f.state.GetValue());
    f.widget.SetFocus(true);
    EXPECT_EQ(PushableWidget::Focus, f.state.GetValue());
    f.gestures.Enter();
    EXPECT_EQ(PushableWidget::Hover, f.state.GetValue());
    f.state.SetPushed(true);
    EXPECT_EQ(PushableWidget::Pushed, f.state.GetValue());
    f.widget.SetEnabled(false);
    EXPECT_EQ(PushableWidget::Disabled, f.state.GetValue());
    f.widget.SetEnabled(true);
    EXPECT_EQ(PushableWidget::Pushed, f.state.GetValue());
    f.state.SetPushed(false);
    EXPECT_EQ(PushableWidget::Hover, f.state.GetValue());
    f.gestures.Leave();
    EXPECT_EQ(PushableWidget::Focus, f.state.GetValue());
    f.widget.SetFocus(false);
    EXPECT_EQ(PushableWidget::Normal, f.state.GetValue());
}

TEST(PushableWidgetStateTest, ListenersHearOnlyRealChanges)
{
    CStateFixture f;
    CCounter changes(f.state.GetValueChangedEventProvider());
    // The flag is already false and Update finds the same value, so neither call may notify.
    f.state.SetPushed(false);
    f.state.Update();
    EXPECT_EQ(0, changes.count);
    f.state.SetPushed(true);
    f.state.SetPushed(true);
    EXPECT_EQ(1, changes.count);
    // Disabled while pushed: the pushed flag stays, only the value changes.
    f.widget.SetEnabled(false);
    EXPECT_TRUE(f.state.IsPushed());
    EXPECT_EQ(2, changes.count);
}

// The widget is disabled before the state is attached, so no change event can tell the state about
// it; it has to read the widget when constructed.
TEST(PushableWidgetStateTest, StartsFromTheWidgetItFollows)
{
    CTestLightWidget widget("w", nullptr, 10, 10);
    widget.SetEnabled(false);
    CPushableWidgetState state(widget);
    EXPECT_EQ(PushableWidget::Disabled, state.GetValue());
    EXPECT_FALSE(state.IsPushed());
}

TEST(PushableWidgetStateTest, PushedWrapperReadsAndWritesTheFlag)
{
    CStateFixture f;
    // The flag is reached through the two member function pointers, and the wrapper is given the
    // state's own value-changed event, which is how a push becomes visible to the wrapper's
    // listeners.
    CPushableWidgetStatePushedCaptureValueWrapper wrapper(
        &f.state, &CPushableWidgetState::IsPushed, &CPushableWidgetState::SetPushed, nullptr,
        nullptr, &f.state.GetValueChangedEventProvider(), nullptr, nullptr);
    CCounter changes(wrapper.GetValueChangedEventProvider());
    EXPECT_FLOAT_EQ(0.0f, wrapper.GetValue());
    // A yes-or-no flag behind a float: 0.5 already counts as pushed, and reading returns 1 because
    // the amount written is not kept.
    wrapper.SetValue(0.5f);
    EXPECT_TRUE(f.state.IsPushed());
    EXPECT_FLOAT_EQ(1.0f, wrapper.GetValue());
    EXPECT_EQ(1, changes.count);
    wrapper.SetValue(0.0f);
    EXPECT_FALSE(f.state.IsPushed());
    EXPECT_EQ(2, changes.count);
    EXPECT_STREQ(".pushed", kPushedIdentifierSuffix);
    EXPECT_STREQ("up;down", kPushedTexts);
}
