/*
 * Tests the native check box, pop-up list, text edit box and tooltip against a parameter, in both
 * directions. Parameter changes must appear in the control, and clicks, selections or typed text
 * must reach the parameter inside one capture for each action. The controls are created inside the
 * fixture's root widget, whose window receives the injected events. List selections are made by
 * calling the list's own handlers, so no menu has to open.
 */
#include "guiwidgets/CGUISysParamCheckBox.h"
#include "guiwidgets/CGUISysParamDropDownList.h"
#include "guiwidgets/CGUISysParamTextEditBox.h"
#include "guiwidgets/CGUISysParamTooltip.h"

#include "tests/guiwidgets/knob/WidgetTestFakes.h"
#include "tests/guiwidgets/native/NativeWidgetTestSupport.h"

#include <gtest/gtest.h>

#include <AppKit/NSPopUpButton.h>

#include <cstdio>
#include <cstring>
#include <string>

using namespace Orvex::DataModel::GUIWidgets;
using namespace Orvex::DataModel::GUIWidgets::Tests;

namespace
{

// A second name for the shared fixture, which gives the tests below their own suite name without a
// new class.
typedef NativeWidgetTest NativeParamControlsTest;

} // namespace

TEST_F(NativeParamControlsTest, CheckBoxIsCheckedOnlyAboveTheMiddle)
{
    CTestParam p(0.0f, 1.0f, 0.0f);
    CGUISysParamCheckBox box(p.param);
    // The default width is known before the native control exists.
    EXPECT_EQ(18, box.GetSize().x);
    ASSERT_TRUE(box.CreateInWidget(&root));
    EXPECT_FALSE(box.IsChecked());
    // The middle itself counts as unchecked, so the comparison is strict: 0.5 is off and 0.51 is
    // on.
    p.param.SetValue(0.5f);
    EXPECT_FALSE(box.IsChecked()) << "exactly 0.5 shows unchecked";
    p.param.SetValue(0.51f);
    EXPECT_TRUE(box.IsChecked());
    p.param.SetValue(0.1f);
    EXPECT_FALSE(box.IsChecked());
}

TEST_F(NativeParamControlsTest, CheckBoxShowsTheParameterRightAfterItsControlIsMade)
{
    // The parameter starts at 1 and never changes, so the check mark can come only from the state
    // read when the control is made.
    CTestParam p(0.0f, 1.0f, 1.0f);
    CGUISysParamCheckBox box(p.param);
    ASSERT_TRUE(box.CreateInWidget(&root));
    EXPECT_TRUE(box.IsChecked());
}

TEST_F(NativeParamControlsTest, ClickingSetsTheEndsOfTheRangeInOneCapturePerClick)
{
    // A range away from 0 and 1 shows that a click writes the real ends, 80 and 20, and not a
    // plain 1 or 0.
    CTestParam p(20.0f, 80.0f, 20.0f);
    CGUISysParamCheckBox box(p.param);
    ASSERT_TRUE(box.CreateInWidget(&root));
    ClickAt(box, 9, 9);
    EXPECT_TRUE(box.IsChecked());
    EXPECT_FLOAT_EQ(80.0f, p.param.GetValue());
    ClickAt(box, 9, 9);
    EXPECT_FALSE(box.IsChecked());
    EXPECT_FLOAT_EQ(20.0f, p.param.GetValue());
    EXPECT_EQ(2, p.begins.count);
    EXPECT_EQ(2, p.ends.count);
    EXPECT_FALSE(p.param.IsCaptured());
}

namespace
{

// A pop-up list of count items over a continuous parameter from 0 to 1.
struct CList
{
    // The items are added after the native control exists. Creation may fail, and since ASSERT
    // macros cannot be used in a constructor, the result is kept in created for the test to check.
    CList(Orvex::GUI::IWidget& root, int count) : p(0.0f, 1.0f, 0.0f), list(p.param)
    {
        list.GetParamControl().SetPositionsCount(-1);
        created = list.CreateInWidget(&root);
        for (int i = 0; i < count; ++i)
        {
            // Sixteen bytes hold "Item ", the ten digits of the largest int and the terminator.
            char title[16];
            std::snprintf(title, sizeof(title), "Item %d", i);
            list.AddItem(title);
        }
    }
    // Reads the selection from the native button, not from the list object. AppKit reports -1 for
    // no selection, so -2 separates the case where there is no pop-up button at all.
    int Selected()
    {
        NSPopUpButton* button = objc_as<NSPopUpButton>(list.GetSystemHandle());
        return button != nullptr ? static_cast<int>(button->indexOfSelectedItem()) : -2;
    }

    // Declared before the list, which is built on this parameter and must be destroyed first.
    CTestParam p;
    CGUISysParamDropDownList list;
    bool created;
};

} // namespace

TEST_F(NativeParamControlsTest, ThirteenItemsFollowTheParameterAndSetItsPosition)
{
    // Thirteen items make twelve steps: 0.5 lands on item 6, and choosing item 3 writes 3/12 =
    // 0.25.
    CList l(root, 13);
    ASSERT_TRUE(l.created);
    EXPECT_EQ(80, l.list.GetSize().x);
    ASSERT_EQ(13, l.list.GetItemCount());
    l.p.param.SetValue(0.5f);
    EXPECT_EQ(6, l.Selected());
    l.p.param.SetValue(1.0f);
    EXPECT_EQ(12, l.Selected());
    l.p.param.SetValue(0.0f);
    l.list.OnUserSelect(12);
    EXPECT_FLOAT_EQ(1.0f, l.p.param.GetValue());
    l.list.OnUserSelect(3);
    EXPECT_FLOAT_EQ(0.25f, l.p.param.GetValue());
    // Two user selections give two captures. The three direct SetValue calls add none.
    EXPECT_EQ(2, l.p.begins.count);
    EXPECT_EQ(2, l.p.ends.count);
    EXPECT_FALSE(l.p.param.IsCaptured());
}

TEST_F(NativeParamControlsTest, SelectionIndexRoundsToTheNearestItem)
{
    // Five items make four steps, and position times four is rounded: 0.12 gives 0.48 and item 0,
    // 0.126 gives 0.504 and item 1, 0.4 gives 1.6 and item 2, 0.99 gives 3.96 and item 4.
    const struct
    {
        float position;
        int item;
    } cases[] = {{0.0f, 0}, {0.12f, 0}, {0.126f, 1}, {0.3f, 1}, {0.4f, 2}, {0.99f, 4}};
    CList l(root, 5);
    for (const auto& c : cases)
    {
        l.p.param.SetValue(c.position);
        EXPECT_EQ(c.item, l.Selected()) << "position " << c.position;
    }
}

TEST_F(NativeParamControlsTest, AListWithoutItemsNeverSelectsNorChangesTheParameter)
{
    CList l(root, 0);
    l.p.param.SetValue(0.7f);
    l.list.InvalidateAll();
    // Plays a full selection of an item that does not exist. The value must stay at 0.7 and no
    // capture may be left open.
    l.list.GetSelectionHandler().OnSelectionBegin();
    l.list.GetSelectionHandler().OnItemSelected(3);
    l.list.GetSelectionHandler().OnSelectionEnd(3);
    EXPECT_FLOAT_EQ(0.7f, l.p.param.GetValue());
    EXPECT_FALSE(l.p.param.IsCaptured());
}

TEST_F(NativeParamControlsTest, ASingleItemStandsForTheLowEnd)
{
    CList l(root, 1);
    // With one item there are no steps to divide the range into. Any value, here 0.8, shows item
    // 0, and choosing it writes the low end.
    l.p.param.SetValue(0.8f);
    EXPECT_EQ(0, l.Selected());
    l.list.OnUserSelect(0);
    EXPECT_FLOAT_EQ(0.0f, l.p.param.GetValue());
}

namespace
{

// A text edit box over a parameter in dB from -20 to 20 (default 0).
struct CEditBox
{
    // The unit is set before the native control is created, so the first text shown already
    // contains it.
    explicit CEditBox(Orvex::GUI::IWidget& root) : p(-20.0f, 20.0f, 0.0f), box(p.param)
    {
        p.param.GetInfo().SetUnit("dB");
        created = box.CreateInWidget(&root);
    }
    CTestParam p;
    CGUISysParamTextEditBox box;
    bool created;
};

} // namespace

TEST_F(NativeParamControlsTest, EditBoxShowsTheValueTextWithoutLiveUpdate)
{
    CEditBox e(root);
    ASSERT_TRUE(e.created);
    EXPECT_FALSE(e.box.IsLiveUpdate());
    EXPECT_EQ(75, e.box.GetSize().x);
    EXPECT_EQ(23, e.box.GetSize().y);
    // Compares with the text control's own string, so the test does not depend on the number
    // format.
    EXPECT_STREQ(e.box.GetTextControl().GetValue(), FieldText(e.box));
    e.p.param.SetValue(3.0f);
    EXPECT_STREQ(e.box.GetTextControl().GetValue(), FieldText(e.box));
    EXPECT_NE(nullptr, std::strstr(FieldText(e.box), "dB"));
}

TEST_F(NativeParamControlsTest, TypedValuesApplyOnlyWhenEditingEnds)
{
    // The unit may be typed along, text without a number leaves the value at 5, and 99 is limited
    // to the maximum of 20.
    const struct
    {
        const char* typed;
        float expected;
    } cases[] = {{"12 dB", 12.0f}, {"abc", 5.0f}, {"99", 20.0f}, {"-7", -7.0f}};
    for (const auto& c : cases)
    {
        CEditBox e(root);
        ASSERT_TRUE(e.created);
        e.p.param.SetValue(5.0f);
        // The click focuses the field, and the typed text then replaces what it showed.
        ClickAt(e.box, 10, 10);
        Type(c.typed);
        EXPECT_FLOAT_EQ(5.0f, e.p.param.GetValue()) << c.typed << ": typing changes nothing";
        EXPECT_TRUE(e.p.param.IsCaptured()) << c.typed;
        // Return ends the editing: the value is applied, the field shows the formatted text again
        // and the capture closes.
        Key(NSKeyDown, "\r");
        EXPECT_FLOAT_EQ(c.expected, e.p.param.GetValue()) << c.typed;
        EXPECT_STREQ(e.box.GetTextControl().GetValue(), FieldText(e.box)) << c.typed;
        EXPECT_FALSE(e.p.param.IsCaptured()) << c.typed;
        EXPECT_EQ(1, e.p.begins.count) << c.typed;
        EXPECT_EQ(1, e.p.ends.count) << c.typed;
        // Takes the focus off the field before its native control is destroyed, so that the window
        // does not keep a deleted view as first responder for the next case.
        window->makeFirstResponder(nullptr);
        e.box.DestroySystemObject();
    }
}

TEST_F(NativeParamControlsTest, TooltipTextFollowsTheParameter)
{
    CTestParam p(0.0f, 10.0f, 2.0f);
    p.param.GetInfo().SetUnit("ms");
    CGUISysParamTooltip tooltip(p.param);
    // Copied into a std::string because the viewer's text changes with the next SetValue.
    const std::string before = tooltip.GetTextViewer().GetValue();
    EXPECT_NE(std::string::npos, before.find("ms"));
    p.param.SetValue(4.0f);
    EXPECT_NE(before, tooltip.GetTextViewer().GetValue());
    NSView* view = root.GetSystemHandle();
    ASSERT_TRUE(tooltip.CreateInWidget(&root));
    // The native tooltip must supply the same text as the viewer, including the value set before
    // it was created.
    NSString* shown = objc_as<NSString>(
        tooltip.OnStringForToolTip(view, tooltip.GetTag(), NSMakePoint(1.0f, 1.0f)));
    ASSERT_NE(nullptr, shown);
    EXPECT_STREQ(tooltip.GetTextViewer().GetValue(), shown->UTF8String());
}
