/*
 * Opens CPopupMenu over a test widget and checks the answered index, the action that ran and the
 * place where the menu appeared. Popup reaches the installed responder, which records the
 * arguments of the call and returns the item set in choice.choose, so each test sets that before
 * calling Popup. An index comes back for an enabled item of the menu itself; dismissal and choices
 * in a sub-menu answer -1. Screen positions are given from the top left, whereas the recorded
 * frame is in the view's bottom-left coordinates.
 */
#include "tests/gui/menus/MenuTestSupport.h"
#include "tests/gui/native/CTestWidget.h"
#include "tests/gui/native/CocoaTestSupport.h"

#include "gui/CMenu.h"
#include "gui/CPopupMenu.h"

using namespace Orvex::GUI;
using namespace MenuTest;

namespace
{

// A window whose content area is 300 x 200 at (100, 100) on a 1440 x 900 screen, that is at
// (100, 600) in top-left screen coordinates, with a widget's view filling it.
class PopupMenuTest : public GUITest::CocoaTest
{
protected:
    void SetUp() override
    {
        // The base creates the window first, since the view below goes into its content view.
        GUITest::CocoaTest::SetUp();
        OrvexSetMenuResponder(&CMenuChoice::Respond, &choice);
        view = AddView(window->contentView(), NSMakeRect(0, 0, 300, 200),
                       GUITest::RecordingViewClass());
        widget.Attach(view);
    }

    void TearDown() override
    {
        // Detached while the view still exists: the base then releases the window, and clearing
        // the owner link writes to the view.
        widget.Attach(nullptr);
        OrvexSetMenuResponder(nullptr, nullptr);
        GUITest::CocoaTest::TearDown();
    }

    // Fills the menu with x, a separator, the plain item "Plain" and y.
    void Fill(CPopupMenu& menu)
    {
        menu.AddAction(&x, false);
        menu.AddSeparator();
        menu.AddItem("Plain");
        menu.AddAction(&y, false);
    }

    // Declared before the actions because they keep a reference to it and still log from their
    // destructors, which run before the log's own.
    CLog log;
    CTestAction x{log, "x"};
    CTestAction y{log, "y"};
    CMenuChoice choice;
    NSView* view = nullptr;
    GUITest::CTestWidget widget;
};

TEST_F(PopupMenuTest, ChoiceRunsTheItemAndAnswersItsIndex)
{
    CPopupMenu menu;
    Fill(menu);
    choice.choose = menu.GetNativeMenu()->itemAtIndex(3);
    // The content area's top left is at (100, 600), so (150, 650) is 50 right of it and 50 below
    // it.
    EXPECT_EQ(menu.Popup(&widget, Orvex::Core::C2DPoint(150, 650)), 3);
    EXPECT_EQ(log, (CLog{"run y"}));

    // Opened over the widget's view at the point, item 0 under the pointer.
    EXPECT_EQ(choice.calls, 1);
    EXPECT_EQ(choice.menu, menu.GetNativeMenu());
    EXPECT_EQ(choice.view, view);
    EXPECT_EQ(choice.highlighted, menu.GetNativeMenu()->itemAtIndex(0));
    EXPECT_EQ(choice.frame.origin.x, 50.0f);
    // From the top, 50 becomes 199 - 50 = 149 from the bottom; taking off 9 more puts the 10-point
    // frame's lower edge at 140.
    EXPECT_EQ(choice.frame.origin.y, 140.0f) << "flipped against the view's height";
    EXPECT_EQ(choice.frame.size.width, 10.0f);
    EXPECT_EQ(choice.frame.size.height, 10.0f);
    EXPECT_EQ(menu.GetNativeMenu()->itemAtIndex(3)->state(), 0) << "no check mark on the choice";
}

TEST_F(PopupMenuTest, EachPopupAnswersItsOwnChoice)
{
    CPopupMenu menu;
    Fill(menu);
    choice.choose = menu.GetNativeMenu()->itemAtIndex(2);
    EXPECT_EQ(menu.Popup(&widget, Orvex::Core::C2DPoint(150, 650)), 2) << "a plain item";
    EXPECT_TRUE(log.empty());

    choice.choose = nullptr;
    EXPECT_EQ(menu.Popup(&widget, Orvex::Core::C2DPoint(150, 650)), -1) << "dismissed";

    // The responder may name an item that cannot be chosen. Tracking refuses it, so the answer is
    // the same -1 as for a dismissal.
    choice.choose = menu.GetNativeMenu()->itemAtIndex(1);
    EXPECT_EQ(menu.Popup(&widget, Orvex::Core::C2DPoint(150, 650)), -1) << "a separator";

    x.SetEnabled(false);
    choice.choose = menu.GetNativeMenu()->itemAtIndex(0);
    EXPECT_EQ(menu.Popup(&widget, Orvex::Core::C2DPoint(150, 650)), -1) << "a disabled item";
    EXPECT_TRUE(log.empty());
    // The responder was asked on each of the four calls, including those whose choice was refused.
    EXPECT_EQ(choice.calls, 4);
}

TEST_F(PopupMenuTest, ChoiceInASubMenuRunsItsActionThroughTheSubMenu)
{
    CPopupMenu menu;
    CMenu presets("Factory Presets");
    presets.AddAction(new CTestAction(log, "preset 1"), true);
    presets.AddAction(new CTestAction(log, "preset 2"), true);
    menu.AddSubMenu(&presets, false);
    menu.AddSeparator();
    Fill(menu);

    // Index 1 in the sub-menu would also be a valid index in the outer menu, where the separator
    // stands, so it must not be answered as if it belonged there.
    choice.choose = presets.GetNativeMenu()->itemAtIndex(1);
    EXPECT_EQ(menu.Popup(&widget, Orvex::Core::C2DPoint(150, 650)), -1)
        << "the pop-up menu's own items were not chosen";
    EXPECT_EQ(log, (CLog{"run preset 2"}));

    choice.choose = menu.GetNativeMenu()->itemAtIndex(0);
    EXPECT_EQ(menu.Popup(&widget, Orvex::Core::C2DPoint(150, 650)), -1)
        << "a sub-menu item only opens its sub-menu";
}

TEST_F(PopupMenuTest, PositionOutsideAnyWindowIsUsedUnconverted)
{
    // Without a window there is no screen position to convert from, so the point counts as an
    // offset from the view's own top left.
    NSView* loose = GUITest::MakeView(NSMakeRect(0, 0, 100, 100));
    GUITest::CTestWidget looseWidget;
    looseWidget.Attach(loose);
    CPopupMenu menu;
    menu.AddItem("Only");
    choice.choose = menu.GetNativeMenu()->itemAtIndex(0);
    EXPECT_EQ(menu.Popup(&looseWidget, Orvex::Core::C2DPoint(20, 30)), 0);
    EXPECT_EQ(choice.view, loose);
    EXPECT_EQ(choice.frame.origin.x, 20.0f);
    // Only the flip remains: the view is 100 high, so 30 from the top gives 99 - 30 - 9 = 60.
    EXPECT_EQ(choice.frame.origin.y, 99.0f - 30.0f - 9.0f);
    // Let go before the release, because the widget's destructor would otherwise still write to
    // the view.
    looseWidget.Attach(nullptr);
    loose->release();
}

} // namespace
