/*
 * Clicks a drop-down button whose menu is answered by a callback instead of a person, then checks
 * what the menu offered and what became of the parameter. The fixture registers the callback and
 * gives the button a host; a test sets the choice first, makes the gesture, and reads the record
 * afterwards. The menu is answered within the gesture, so the results can be read without waiting.
 * The parameter is captured while the menu is open and released after it, whether an item was
 * chosen or not.
 */
#include "guiwidgets/CGUIImageParamDropDownList.h"

#include "datamodel/Objects/CEnumToText.h"
#include "tests/gui/light/LightWidgetFakes.h"
#include "tests/guiwidgets/knob/WidgetTestFakes.h"

#include <AppKit/NSMenu.h>
#include <Foundation/Foundation.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Orvex::DataModel::GUIWidgets;
using namespace Orvex::DataModel::GUIWidgets::Tests;
using Orvex::GUI::Tests::CFakeHost;
using Orvex::GUI::Tests::CFakeInputManager;

namespace
{

// Answers the menu with a chosen index (-1: dismissed) and records what it offered.
struct CMenuUser
{
    // Called in place of the real menu; context is the CMenuUser registered along with it. The
    // items and the check mark are recorded afresh each time, while shown keeps counting, so a
    // test can tell that no menu came up at all.
    static NSMenuItem* Respond(NSMenu* menu, NSRect, NSView*, NSMenuItem*, void* context)
    {
        CMenuUser& user = *static_cast<CMenuUser*>(context);
        ++user.shown;
        user.items.clear();
        user.checked = -1;
        for (NSInteger i = 0; i < menu->numberOfItems(); ++i)
        {
            NSMenuItem* item = menu->itemAtIndex(i);
            user.items.push_back(item->title()->UTF8String());
            if (item->state() != 0)
                user.checked = static_cast<int>(i);
        }
        // Has to be read here, while the menu counts as open: by the time the click returns, the
        // capture has ended.
        user.capturedWhileOpen = user.param != nullptr && user.param->IsCaptured();
        // The choice has to be below the number of items, as it is not checked here. Null stands
        // for a menu dismissed without a choice.
        return user.choose >= 0 ? menu->itemAtIndex(user.choose) : nullptr;
    }

    int choose = -1;
    int shown = 0;
    int checked = -1;
    bool capturedWhileOpen = false;
    std::vector<std::string> items;
    Orvex::DataModel::Objects::CCaptureParam* param = nullptr;
};

class ImageMenuButtonTest : public ::testing::Test
{
protected:
    ImageMenuButtonTest()
        : pool(static_cast<NSAutoreleasePool*>(NSAutoreleasePool::alloc()->init())),
          param(-20.0f, 20.0f, 0.0f), button(param.param), gestures(button)
    {
        user.param = &param.param;
        // Registers the address of a member, so the destructor has to take the responder away
        // before user is destroyed; otherwise a later menu would write into a dead object.
        OrvexSetMenuResponder(&CMenuUser::Respond, &user);
        button.SetHost(&host, &input);
    }
    ~ImageMenuButtonTest() override
    {
        OrvexSetMenuResponder(nullptr, nullptr);
        pool->release();
    }

    // Declared first so that it exists before the parameter and the button are built. It is
    // released in the destructor's body, which runs before the other members are destroyed.
    NSAutoreleasePool* pool;
    CMenuUser user;
    CFakeHost host;
    CFakeInputManager input;
    CTestParam param;
    CGUIImageParamDropDownList button;
    CGestures gestures;
};

} // namespace

TEST_F(ImageMenuButtonTest, OffOnParameterOffersBothTextsWithTheCurrentChecked)
{
    param.param.GetInfo().SetType(0);
    param.param.GetInfo().SetMin(0.0f);
    param.param.GetInfo().SetMax(1.0f);
    param.param.GetInfo().SetValueToText(new Orvex::DataModel::Objects::CEnumToText("Off;On", 0),
                                         1);
    param.param.SetValue(0.0f);
    button.GetParamControl().SetPositionsCount(2);
    user.choose = 1;
    gestures.Click();
    EXPECT_EQ(1, user.shown);
    ASSERT_EQ(2u, user.items.size());
    // Only the start of the title is compared, so text that follows the name, such as a unit or a
    // space, does not matter.
    EXPECT_EQ("Off", user.items[0].substr(0, 3));
    EXPECT_EQ("On", user.items[1].substr(0, 2));
    // The check mark shows the value at opening, 0, and not the item chosen afterwards.
    EXPECT_EQ(0, user.checked);
    EXPECT_FLOAT_EQ(1.0f, param.param.GetValue());
}

TEST_F(ImageMenuButtonTest, FivePositionsFromMinusTwentyToTwentyInTheParametersFormat)
{
    button.GetParamControl().SetPositionsCount(5);
    param.param.SetValue(10.0f);
    user.choose = 0;
    gestures.Click();
    // Five positions from -20 to 20 lie 40 / 4 = 10 apart. The value 10 is therefore item 3, and
    // choosing item 0 sets -20. The trailing space is part of the parameter's format.
    EXPECT_EQ((std::vector<std::string>{"-20.00 ", "-10.00 ", "0.00 ", "10.00 ", "20.00 "}),
              user.items);
    EXPECT_EQ(3, user.checked);
    EXPECT_FLOAT_EQ(-20.0f, param.param.GetValue());
    EXPECT_TRUE(user.capturedWhileOpen);
    EXPECT_EQ(1, param.begins.count);
    EXPECT_EQ(1, param.ends.count);
}

TEST_F(ImageMenuButtonTest, DismissingKeepsTheValueAfterOneCaptureAndRelease)
{
    button.GetParamControl().SetPositionsCount(5);
    param.param.SetValue(10.0f);
    user.choose = -1;
    gestures.Click();
    EXPECT_EQ(1, user.shown);
    EXPECT_FLOAT_EQ(10.0f, param.param.GetValue());
    EXPECT_EQ(1, param.begins.count);
    EXPECT_EQ(1, param.ends.count);
}

TEST_F(ImageMenuButtonTest, RightClickAndDResetWithoutTheMenuAndReturnOpensItOnRelease)
{
    button.GetParamControl().SetPositionsCount(5);
    param.param.SetValue(10.0f);
    button.GetMouseDispatcher()->OnRightClick(CMouseEvent(1, 1));
    EXPECT_FLOAT_EQ(0.0f, param.param.GetValue());
    EXPECT_FALSE(param.param.IsCaptured());
    // Both cases of the letter reset here, unlike on the image parameter button, which takes the
    // small one alone. The value is moved off the default of 0 each time so that the reset shows.
    for (char c : {'d', 'D'})
    {
        param.param.SetValue(10.0f);
        gestures.Key(CKeyEvent::Char(c));
        EXPECT_FLOAT_EQ(0.0f, param.param.GetValue()) << c;
    }
    EXPECT_EQ(0, user.shown);
    Orvex::GUI::IKeyboardTarget& keys = *button.GetKeyboardDispatcher();
    keys.OnKeyDown(CKeyEvent(Orvex::GUI::kKeyReturn));
    EXPECT_EQ(0, user.shown);
    keys.OnKeyUp(CKeyEvent(Orvex::GUI::kKeyReturn));
    EXPECT_EQ(1, user.shown);
}

TEST_F(ImageMenuButtonTest, PressMoveOutReleaseOpensNoMenu)
{
    button.GetParamControl().SetPositionsCount(5);
    gestures.Press(1, 1);
    gestures.Leave();
    gestures.Release(50, 50);
    EXPECT_EQ(0, user.shown);
}

TEST_F(ImageMenuButtonTest, ContinuousOrUnhostedButtonsOpenNothing)
{
    button.GetParamControl().SetPositionsCount(-1);
    gestures.Click();
    EXPECT_EQ(0, user.shown);
    // Without positions there is nothing to list, and the click does not even capture the
    // parameter.
    EXPECT_EQ(0, param.begins.count);

    CTestParam other(0.0f, 1.0f, 0.0f);
    // Has positions to offer or not, it was given no host, and a click on it must leave the
    // responder uncalled.
    CGUIImageParamDropDownList unhosted(other.param);
    CGestures(unhosted).Click();
    EXPECT_EQ(0, user.shown);
}

TEST_F(ImageMenuButtonTest, DisablingTheHeldActionDisablesTheButton)
{
    // The button follows the enabled flag of the action it holds itself, so switching that action
    // off blocks the click before a menu can open.
    button.GetDropDownAction().SetEnabled(false);
    EXPECT_FALSE(button.IsEnabled());
    EXPECT_EQ(PushableWidget::Disabled, button.GetPushableState().GetValue());
    gestures.Click();
    EXPECT_EQ(0, user.shown);
}
