/*
 * Drives the native panels for typing a parameter value or a string, and the related edit box,
 * tooltip and clickable text viewer. A panel holds its parameter or string captured from creation
 * until it closes or is deleted, and the tests count begin and end events to prove that the two
 * stay paired. Parameter panels write the typed value only when Return is pressed, while string
 * panels write at each keystroke. Keys are sent straight to the panel's window, and a close caused
 * by losing focus needs the run loop to turn before it happens.
 */
#include "guiwidgets/CGUIStringEditableViewer.h"
#include "guiwidgets/CGUISysParamFineEditDialog.h"
#include "guiwidgets/CGUISysStringEditBox.h"
#include "guiwidgets/CGUISysStringFineEditDialog.h"
#include "guiwidgets/CGUISysStringTooltip.h"

#include "datamodel/Controls/CParamControl.h"
#include "datamodel/Objects/CCaptureString.h"
#include "datamodel/Objects/CParamValueToText.h"
#include "tests/guiwidgets/knob/WidgetTestFakes.h"
#include "tests/guiwidgets/native/NativeWidgetTestSupport.h"

#include <CoreFoundation/CFRunLoop.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace Orvex::DataModel::GUIWidgets;
using namespace Orvex::DataModel::GUIWidgets::Tests;
using Orvex::DataModel::Controls::CParamControl;
using Orvex::DataModel::Objects::CCaptureString;

namespace
{

// A string that counts its captures.
struct CTestString
{
    // The two counters take event providers from the string, which works because string is
    // declared before them. The setup calls begin no capture, so tests can expect counts that
    // start at zero.
    explicit CTestString(const char* text)
        : begins(string.GetBeginCaptureEventProvider()), ends(string.GetEndCaptureEventProvider())
    {
        string.SetValue(text);
        string.GetInfo().SetName("Preset name");
        string.GetInfo().SetDefault("Init");
    }
    // Must stay the first member: the counters are initialised from it and are destroyed before
    // it.
    CCaptureString string;
    CCounter begins;
    CCounter ends;
};

// Adds helpers that address a dialog's own window. The inherited Key and Type send to the test
// window instead, so they would miss a field in a panel.
class FineEditDialogsTest : public NativeWidgetTest
{
protected:
    // Keys go to the panel, where the field has the focus.
    void TypeInto(Orvex::GUI::CWindow& dialog, const char* text)
    {
        // A failed ASSERT leaves only this helper, not the calling test, so tests that depend on
        // the panel check it themselves as well.
        NSWindow* panel = dialog.GetNativeWindow();
        ASSERT_NE(nullptr, panel);
        for (const char* c = text; *c != 0; ++c)
        {
            // The event helper takes C strings, so the single character gets its own terminator.
            // Text is sent byte by byte, which suits ASCII only.
            const char character[] = {*c, 0};
            panel->sendEvent(GUITest::KeyEvent(NSKeyDown, character, character));
            panel->sendEvent(GUITest::KeyEvent(NSKeyUp, character, character));
        }
    }
    void PressAndRelease(Orvex::GUI::CWindow& dialog, const char* key)
    {
        // The pointer is kept from before the key down, which may close the dialog. Afterwards it
        // is used only if the dialog still reports a window, so a Return or Escape that closes the
        // panel gets no key up.
        NSWindow* panel = dialog.GetNativeWindow();
        ASSERT_NE(nullptr, panel);
        panel->sendEvent(GUITest::KeyEvent(NSKeyDown, key, key));
        if (dialog.GetNativeWindow() != nullptr)
            panel->sendEvent(GUITest::KeyEvent(NSKeyUp, key, key));
    }
    // Runs work that was put off to the run loop. A pass has a timeout of zero and returns after
    // one handled source, so the loop repeats to let several pending items through without
    // waiting.
    static void RunPending()
    {
        for (int i = 0; i < 50; ++i)
            CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0, true);
    }
};

// A parameter in dB from -20 to 20 with its control and a dialog over it.
struct CParamDialog
{
    // The dialog is built on the control and the control on the parameter, so the member order
    // below matters: construction goes from p to dialog, and destruction runs the other way. Name,
    // unit and value are set after the dialog exists but before Open creates its window.
    explicit CParamDialog(int type = 2, float value = 2.5f)
        : p(-20.0f, 20.0f, 0.0f, type), control(p.param), dialog(control)
    {
        p.param.GetInfo().SetName("Depth");
        p.param.GetInfo().SetUnit("dB");
        p.param.SetValue(value);
    }
    // Creates and places the panel while it is hidden and shows it last. The result is that of
    // Create alone, and the later calls run even if it failed, so callers must assert on it.
    bool Open(NSWindow* parent)
    {
        dialog.SetVisible(false);
        const bool created = dialog.Create(parent);
        dialog.SetPosition(Orvex::Core::C2DPoint(40, 30));
        dialog.BringToFront();
        dialog.SetVisible(true);
        return created;
    }
    CTestParam p;
    CParamControl control;
    // Last member, so it is destroyed first, while the control and the parameter it may still hold
    // captured are alive.
    CGUISysParamFineEditDialog dialog;
};

} // namespace

TEST_F(FineEditDialogsTest, ParamPanelShowsTheValueBesideTheUnitInOneCapture)
{
    CParamDialog d;
    ASSERT_TRUE(d.Open(window));
    NSWindow* panel = d.dialog.GetNativeWindow();
    ASSERT_NE(nullptr, panel);
    EXPECT_TRUE(panel->isKindOfClass(NSPanel::classObject()));
    EXPECT_STREQ("Depth", panel->title()->UTF8String());
    // The field holds the bare number and the unit stands in its own label, so typing never has to
    // deal with the unit text.
    EXPECT_STREQ("2.50", FieldText(d.dialog.GetEditBox()));
    EXPECT_STREQ("dB", d.dialog.GetUnitLabel().GetTextViewer().GetValue());
    EXPECT_TRUE(d.dialog.GetUnitLabel().GetTextDrawer().IsTransparent());
    EXPECT_TRUE(d.p.param.IsCaptured());
    EXPECT_EQ(1, d.p.begins.count);
    // The capture stays open as long as the panel does; reading the panel ends nothing.
    EXPECT_EQ(0, d.p.ends.count);
    EXPECT_TRUE(d.dialog.GetEditBox().HasFocus());
    // The label sits to the right of the field.
    EXPECT_GT(d.dialog.GetUnitLabelAdapter().GetPosition().x,
              d.dialog.GetEditBox().GetPosition().x);
}

// The box shows the value as the parameter's own text does (its sign and its decimals, without
// the unit), with more decimals only where the value needs them to read back exactly.
TEST_F(FineEditDialogsTest, ParamPanelShowsTheParametersOwnTextWithEnoughDigitsToBeExact)
{
    // Decimals are added only when the formatted text would read back as another number. With
    // "%+.1f", 12.5 stays "+12.5", but 0.25 would lose a digit and becomes "+0.25". With "%.0f",
    // 0.123456 would read as 0 and needs six decimals. "100%%" prints no value at all, so the box
    // shows the two decimals of the default format instead.
    const struct
    {
        const char* format; // the parameter's own; null: the description's own ("%.2f")
        float value;
        const char* shown;
    } cases[] = {
        {nullptr, 1.7f, "1.70"},
        {nullptr, 12.5f, "12.50"},
        {nullptr, 2.41234567f, "2.4123456"},
        {nullptr, -0.001f, "-0.001"},
        {"%+.1f", 12.5f, "+12.5"},
        {"%+.1f", -3.0f, "-3.0"},
        {"%+.1f", 0.25f, "+0.25"},
        {"%.0f", 7.0f, "7"},
        {"%.0f", 0.123456f, "0.123456"},
        {"%+.0f dB", -20.0f, "-20"},
        {"%.3g", 1.7f, "1.7"},
        {"%.3g", 1.23456f, "1.23456"},
        {"100%%", 4.0f, "4.00"},
    };
    for (const auto& entry : cases)
    {
        // A fresh dialog for each case keeps one format and capture from affecting the next.
        CParamDialog d(2, entry.value);
        if (entry.format != nullptr)
        {
            d.p.param.GetInfo().SetValueToText(
                new Orvex::DataModel::Objects::CParamValueToText(entry.format, false, "{value}"),
                1);
        }
        d.p.param.SetValue(entry.value);
        ASSERT_TRUE(d.Open(window));
        const std::string shown = FieldText(d.dialog.GetEditBox());
        EXPECT_EQ(shown, entry.shown)
            << (entry.format ? entry.format : "own") << " " << entry.value;
        // Reads the text back as a float and compares with EXPECT_EQ, not EXPECT_FLOAT_EQ, because
        // a difference in the last bit already counts as a changed value.
        EXPECT_EQ(static_cast<float>(std::strtod(shown.c_str(), nullptr)), entry.value) << shown;
        // Closed as shown, the value stays exactly what it was.
        PressAndRelease(d.dialog, "\r");
        EXPECT_EQ(d.p.param.GetValue(), entry.value) << shown;
    }
}

TEST_F(FineEditDialogsTest, IntegerParametersShowNoDecimals)
{
    // Type 1 makes the parameter an integer one, so 3 appears as "3" and not as "3.00", the form
    // type 2 would give.
    CParamDialog d(1, 3.0f);
    ASSERT_TRUE(d.Open(window));
    EXPECT_STREQ("3", FieldText(d.dialog.GetEditBox()));
}

TEST_F(FineEditDialogsTest, TypingAValueAndReturnSetsItAndClosesThePanel)
{
    // The second case lies outside the range: 35 is limited to the maximum of 20.
    const struct
    {
        const char* typed;
        float expected;
    } cases[] = {{"7", 7.0f}, {"35", 20.0f}};
    for (const auto& c : cases)
    {
        CParamDialog d;
        ASSERT_TRUE(d.Open(window));
        // The typed text replaces the "2.50" shown at opening. If it were added at the end, "7"
        // would give 2.507 and not 7.
        TypeInto(d.dialog, c.typed);
        // Until Return the parameter keeps its old value, although the field already shows the new
        // text.
        EXPECT_FLOAT_EQ(2.5f, d.p.param.GetValue()) << c.typed;
        PressAndRelease(d.dialog, "\r");
        EXPECT_FLOAT_EQ(c.expected, d.p.param.GetValue()) << c.typed;
        EXPECT_EQ(nullptr, d.dialog.GetNativeWindow()) << c.typed;
        EXPECT_FALSE(d.p.param.IsCaptured()) << c.typed;
        EXPECT_EQ(1, d.p.ends.count) << c.typed;
    }
}

// Escape reaches the window through the focused field and its content view, which the close
// deletes while the key is still being dispatched through it.
TEST_F(FineEditDialogsTest, EscapeClosesThePanelAndEndsTheCapture)
{
    CParamDialog d;
    ASSERT_TRUE(d.Open(window));
    // The end count of 1 below also guards against ending the capture twice, once for the key and
    // once for the close.
    PressAndRelease(d.dialog, "\x1b");
    EXPECT_EQ(nullptr, d.dialog.GetNativeWindow());
    EXPECT_FALSE(d.p.param.IsCaptured());
    EXPECT_EQ(1, d.p.begins.count);
    EXPECT_EQ(1, d.p.ends.count);
}

TEST_F(FineEditDialogsTest, ClickingAnotherWindowClosesThePanelAfterTheFocusNotification)
{
    CParamDialog d;
    ASSERT_TRUE(d.Open(window));
    // The panel must be the key window first; otherwise making the test window key would take no
    // focus away from it.
    d.dialog.GetNativeWindow()->makeKeyWindow();
    ASSERT_NE(nullptr, d.dialog.GetNativeWindow());
    window->makeKeyWindow();
    EXPECT_NE(nullptr, d.dialog.GetNativeWindow()) << "closed only after the notification";
    // The focus loss only schedules the close. This lets it run, and only then is the window gone
    // and the capture ended.
    RunPending();
    EXPECT_EQ(nullptr, d.dialog.GetNativeWindow());
    EXPECT_FALSE(d.p.param.IsCaptured());
    EXPECT_EQ(1, d.p.ends.count);
}

// A value with more digits than the panel shows (a host's automation writes any value) stays as
// it is when the panel is only looked at: closed by Return, by a click elsewhere or by Escape,
// with the text as shown.
TEST_F(FineEditDialogsTest, ClosingThePanelWithItsTextAsShownKeepsTheExactValue)
{
    // A value whose nearest float needs more than the usual two decimals, so writing back a
    // rounded "2.41" would be noticed.
    const float exact = 2.41234567f;
    const char* const ways[] = {"Return", "a click elsewhere", "Escape"};
    for (const char* way : ways)
    {
        CParamDialog d(2, exact);
        ASSERT_TRUE(d.Open(window));
        ASSERT_STREQ("2.4123456", FieldText(d.dialog.GetEditBox()));
        if (std::string(way) == "Return")
        {
            PressAndRelease(d.dialog, "\r");
        }
        else if (std::string(way) == "Escape")
        {
            PressAndRelease(d.dialog, "\x1b");
        }
        else
        {
            // Same sequence as a click on another window: give the panel the key status, take it
            // away, then let the delayed close run.
            d.dialog.GetNativeWindow()->makeKeyWindow();
            window->makeKeyWindow();
            RunPending();
        }
        EXPECT_EQ(nullptr, d.dialog.GetNativeWindow()) << way;
        // Exact comparison on purpose, since a tolerant one could hide a value that was parsed and
        // written again with a tiny change.
        EXPECT_EQ(exact, d.p.param.GetValue()) << way;
        EXPECT_EQ(1, d.p.ends.count) << way;
    }
}

TEST_F(FineEditDialogsTest, DeletingAnOpenPanelEndsTheCapture)
{
    // Parameter and control live outside the inner block, so they survive the dialog and can be
    // inspected after its destructor has run.
    CTestParam p(0.0f, 1.0f, 0.0f);
    CParamControl control(p.param);
    {
        CGUISysParamFineEditDialog dialog(control);
        // Create by itself begins the capture; the panel does not have to be shown for that.
        ASSERT_TRUE(dialog.Create(window));
        EXPECT_TRUE(p.param.IsCaptured());
    }
    EXPECT_FALSE(p.param.IsCaptured());
    EXPECT_EQ(1, p.begins.count);
    EXPECT_EQ(1, p.ends.count);
}

TEST_F(FineEditDialogsTest, AnOpenPanelFollowsTheControlToAnotherParameter)
{
    CTestParam other(0.0f, 100.0f, 0.0f); // outlives the dialog that is moved to it
    CParamDialog d;
    ASSERT_TRUE(d.Open(window));
    other.param.GetInfo().SetUnit("%");
    other.param.SetValue(40.0f);
    // Reconnecting the control while the panel is open must refresh both the unit label and the
    // field.
    d.control.Connect(other.param);
    EXPECT_STREQ("%", d.dialog.GetUnitLabel().GetTextViewer().GetValue());
    // Searches for "40" instead of comparing the whole text, so the number of decimals does not
    // matter here.
    EXPECT_NE(std::string::npos, std::string(FieldText(d.dialog.GetEditBox())).find("40"));
    // Selects the refreshed text so that "55" replaces it instead of being inserted into it.
    d.dialog.GetEditBox().SelectText();
    TypeInto(d.dialog, "55");
    PressAndRelease(d.dialog, "\r");
    EXPECT_FLOAT_EQ(55.0f, other.param.GetValue());
    // The first parameter keeps 2.5: Return writes only to the parameter the control is connected
    // to now.
    EXPECT_FLOAT_EQ(2.5f, d.p.param.GetValue());
}

TEST_F(FineEditDialogsTest, StringPanelSetsTheStringAtEveryKeystrokeInOneCapture)
{
    CTestString s("old");
    {
        CGUISysStringFineEditDialog dialog(s.string);
        ASSERT_TRUE(dialog.Create(window));
        EXPECT_STREQ("Preset name", dialog.GetNativeWindow()->title()->UTF8String());
        EXPECT_STREQ("old", FieldText(dialog.GetEditBox()));
        EXPECT_TRUE(s.string.IsCaptured());
        // The first key replaces the selected "old", giving "a". The second is added behind it,
        // giving "ab", so writing to the string must not select the text again.
        TypeInto(dialog, "a");
        EXPECT_STREQ("a", s.string.GetValue());
        TypeInto(dialog, "b");
        EXPECT_STREQ("ab", s.string.GetValue());
        PressAndRelease(dialog, "\r");
        EXPECT_EQ(nullptr, dialog.GetNativeWindow());
        EXPECT_FALSE(s.string.IsCaptured());
    }
    // Counted after the dialog is destroyed: deleting a panel that Return has already closed must
    // not end the capture a second time.
    EXPECT_EQ(1, s.begins.count);
    EXPECT_EQ(1, s.ends.count);
}

TEST_F(FineEditDialogsTest, StringEditBoxWritesLiveAndFollowsTheString)
{
    CTestString s("x");
    CGUISysStringEditBox box(s.string);
    EXPECT_TRUE(box.IsLiveUpdate());
    ASSERT_TRUE(box.CreateInWidget(&root));
    // A change from outside reaches the field while it is not being edited.
    s.string.SetValue("from elsewhere");
    EXPECT_STREQ("from elsewhere", FieldText(box));
    // The click gives the field the focus, and the "q" that follows replaces the whole text.
    ClickAt(box, 10, 10);
    Type("q");
    EXPECT_STREQ("q", s.string.GetValue());
    // Taking the focus away ends the editing and with it the capture; no Return is needed.
    window->makeFirstResponder(nullptr);
    EXPECT_FALSE(s.string.IsCaptured());
    EXPECT_EQ(1, s.begins.count);
    EXPECT_EQ(1, s.ends.count);
}

TEST_F(FineEditDialogsTest, StringTooltipShowsTheCurrentText)
{
    CTestString s("Hint");
    CGUISysStringTooltip tooltip(s.string);
    ASSERT_TRUE(tooltip.CreateInWidget(&root));
    // Changed after the tooltip was created, so a text stored at creation would show up as the old
    // "Hint".
    s.string.SetValue("Other hint");
    // Calls the method that supplies the tooltip text directly, with the tooltip's own tag, so no
    // pointer has to hover over the view.
    NSString* shown = objc_as<NSString>(tooltip.OnStringForToolTip(
        root.GetSystemHandle(), tooltip.GetTag(), NSMakePoint(1.0f, 1.0f)));
    ASSERT_NE(nullptr, shown);
    EXPECT_STREQ("Other hint", shown->UTF8String());
}

TEST_F(FineEditDialogsTest, AClickOnATextFieldOpensOneDialogAndAnotherClickReplacesIt)
{
    CTestString s("Lead");
    CGUIStringEditableViewer viewer(s.string, true);
    CGestures gestures(viewer);
    EXPECT_EQ(nullptr, viewer.GetMouseEvents().GetDialog());
    // The click opens a dialog that already has a native window, is visible and holds the string
    // captured.
    viewer.GetMouseEvents().OnLeftClick(CMouseEvent(4, 3));
    CGUISysStringFineEditDialog* first = viewer.GetMouseEvents().GetDialog();
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, first->GetNativeWindow());
    EXPECT_TRUE(first->IsVisible());
    EXPECT_EQ(1, s.begins.count);

    viewer.GetMouseEvents().OnLeftDoubleClick(CMouseEvent(4, 3));
    EXPECT_EQ(first, viewer.GetMouseEvents().GetDialog()) << "a double click opens nothing more";

    viewer.GetMouseEvents().OnLeftClick(CMouseEvent(6, 3));
    // Only checks that a dialog exists, because a new one could be placed at the address of the
    // old. The second begin event proves that it was replaced.
    EXPECT_NE(nullptr, viewer.GetMouseEvents().GetDialog());
    EXPECT_EQ(2, s.begins.count);
    // Two begins and one end: the first dialog has let go of the string and the second still holds
    // it.
    EXPECT_EQ(1, s.ends.count) << "the replaced dialog's capture has ended";
}

TEST_F(FineEditDialogsTest, ARightClickOnATextFieldResetsTheStringWithoutADialog)
{
    CTestString s("Lead");
    CGUIStringEditableViewer viewer(s.string, true);
    EXPECT_TRUE(viewer.IsMouseSensitive());
    // The button going down is enough for the reset. It restores "Init", the default set by
    // CTestString, inside one complete capture.
    viewer.GetMouseDispatcher()->OnRightButtonDown(CMouseEvent(2, 2));
    EXPECT_STREQ("Init", s.string.GetValue());
    EXPECT_EQ(nullptr, viewer.GetMouseEvents().GetDialog());
    EXPECT_EQ(1, s.begins.count);
    EXPECT_EQ(1, s.ends.count);
}
