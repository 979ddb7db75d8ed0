/*
 * Covers the buttons that draw nothing and still take the mouse: an action button, a parameter
 * button and a drop-down list. Their content is an empty graphics object that has a size and can
 * be hit but leaves the surface untouched. The first test checks that object alone, the next
 * checks it inside the three widgets, and the rest confirm that running, stepping and resetting
 * work without any images.
 */
#include "guiwidgets/CGUIInvisibleActionButton.h"
#include "guiwidgets/CGUIInvisibleParamButton.h"
#include "guiwidgets/CGUIInvisibleParamDropDownList.h"

#include "graphics/C2DEmptyGraphics.h"
#include "tests/gui/light/LightWidgetFakes.h"
#include "tests/guiwidgets/buttons/ButtonTestSupport.h"
#include "tests/guiwidgets/knob/WidgetTestFakes.h"

#include <gtest/gtest.h>

using namespace Orvex::DataModel::GUIWidgets;
using namespace Orvex::DataModel::GUIWidgets::Tests;
using Orvex::Graphics::C2DEmptyGraphics;
using Orvex::GUI::Tests::CLog;
using Orvex::GUI::Tests::CRecordingSurface;

TEST(EmptyGraphicsTest, HitsItsRectangleOnlyWithTheHitAreaFlag)
{
    C2DEmptyGraphics graphics;
    EXPECT_FALSE(graphics.IsTransparent());
    graphics.SetSize(C2DPoint(10, 5));
    // A size alone is not enough; without the hit area flag even a point inside misses.
    EXPECT_FALSE(graphics.HitTest(C2DPoint(1, 1)));
    graphics.SetHitArea(true);
    graphics.SetTransparent(true);
    EXPECT_TRUE(graphics.IsTransparent());
    struct CCase
    {
        int x, y;
        // The far edges are outside: a size of 10 by 5 covers x from 0 to 9 and y from 0 to 4, so
        // (9, 4) hits while (10, 4) and (9, 5) miss.
        bool hit;
    } cases[] = {{0, 0, true},  {9, 4, true},   {10, 4, false},
                 {9, 5, false}, {-1, 0, false}, {0, -1, false}};
    for (const CCase& c : cases)
        EXPECT_EQ(c.hit, graphics.HitTest(C2DPoint(c.x, c.y))) << c.x << "," << c.y;
    graphics.SetSize(C2DPoint(0, 0));
    // With no width or height not even the origin is inside, though the flag is still set.
    EXPECT_FALSE(graphics.HitTest(C2DPoint(0, 0)));
}

TEST(InvisibleWidgetsTest, EveryInvisibleWidgetIsTransparentHitsItsAreaAndDrawsNothing)
{
    CCountedAction action;
    CTestParam param(0.0f, 1.0f, 0.0f);
    CGUIInvisibleActionButton actionButton(action.action);
    CGUIInvisibleParamButton paramButton(param.param);
    CGUIInvisibleParamDropDownList menu(param.param);
    Orvex::GUI::CLightWidget* widgets[] = {&actionButton, &paramButton, &menu};
    for (Orvex::GUI::CLightWidget* widget : widgets)
    {
        widget->GetContentGraphics()->SetSize(C2DPoint(8, 8));
        EXPECT_TRUE(widget->IsTransparent());
        EXPECT_TRUE(widget->HitTest(C2DPoint(7, 7)));
        EXPECT_FALSE(widget->HitTest(C2DPoint(8, 7)));
        CLog log;
        CRecordingSurface surface(&log);
        widget->GetContentGraphics()->Draw(surface, nullptr);
        EXPECT_TRUE(log.empty());
    }
}

TEST(InvisibleWidgetsTest, ActionButtonFollowsItsActionAndRunsIt)
{
    CCountedAction first;
    CGUIInvisibleActionButton button(first.action);
    CGestures gestures(button);
    first.action.SetEnabled(false);
    EXPECT_EQ(PushableWidget::Disabled, button.GetPushableState().GetValue());
    first.action.SetEnabled(true);
    EXPECT_EQ(PushableWidget::Normal, button.GetPushableState().GetValue());
    gestures.Click();
    EXPECT_EQ(1, first.runs);

    CCountedAction second;
    second.action.SetEnabled(false);
    button.GetAction().Connect(second.action);
    EXPECT_FALSE(button.IsEnabled());
    // first is no longer connected, so this leaves the button alone for now. Connecting it again
    // further down takes over the flag as it stands then, and the button turns disabled.
    first.action.SetEnabled(false);
    second.action.SetEnabled(true);
    EXPECT_TRUE(button.IsEnabled());
    button.GetAction().Connect(first.action);
    EXPECT_FALSE(button.IsEnabled());
}

TEST(InvisibleWidgetsTest, ParamButtonStepsLikeTheImageButton)
{
    CTestParam param(0.0f, 2.0f, 0.0f);
    CGUIInvisibleParamButton button(param.param);
    // No images supply the positions here, so they are set by hand: 3 over 0 to 2 make a step of
    // 1. Two clicks reach 2, a third stays there without loop, and with loop it wraps to 0.
    button.GetParamControl().SetPositionsCount(3);
    CGestures gestures(button);
    gestures.Click();
    gestures.Click();
    EXPECT_FLOAT_EQ(2.0f, param.param.GetValue());
    button.SetLoop(false);
    gestures.Click();
    EXPECT_FLOAT_EQ(2.0f, param.param.GetValue());
    button.SetLoop(true);
    gestures.Click();
    EXPECT_FLOAT_EQ(0.0f, param.param.GetValue());
}

TEST(InvisibleWidgetsTest, MenuResetsWithDAndHoldsItsActionFirst)
{
    CTestParam param(0.0f, 4.0f, 2.0f);
    CGUIInvisibleParamDropDownList menu(param.param);
    // Moved off the default of 2 so that the reset shows.
    param.param.SetValue(4.0f);
    CGestures(menu).Key(CKeyEvent::Char('d'));
    EXPECT_FLOAT_EQ(2.0f, param.param.GetValue());
    // The menu's action connection starts out on the action it holds itself. The cast brings both
    // pointers to the same base type, so the comparison is about the object and not about which
    // base is looked at.
    EXPECT_EQ(&menu.GetAction().Get(),
              static_cast<Orvex::DataModel::Objects::IConstAction*>(&menu.GetDropDownAction()));
}
