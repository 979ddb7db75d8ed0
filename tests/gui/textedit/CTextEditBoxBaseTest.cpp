/*
 * Checks a text edit box between a recording text model and the native text field, in both
 * directions: typing has to set the model within one capture, and a changed model has to show in
 * the field. The box listens to the model for as long as it lives, so each test declares the model
 * first. A box has a native field only after CreateInWidget, and the keyboard tests then click
 * into it before sending keys. The model's log shows what the box sent, while GetValue shows what
 * the model kept.
 */
#include "tests/gui/controls/ControlsTestSupport.h"

#include "core/Core/TCommand.h"
#include "datamodel/CCaptureText.h"
#include "gui/ICursor.h"
#include "gui/Widgets/CTextEditBoxBase.h"

#include <AppKit/NSTextField.h>

#include <cctype>
#include <string>
#include <vector>

using namespace Orvex;
using GUITest::ControlsTest;

namespace
{

typedef std::vector<std::string> CLog;

// A text model that logs the calls the edit box makes; optionally it keeps its text in capitals.
class CRecordingModel : public DataModel::CCaptureText
{
public:
    explicit CRecordingModel(const char* text) : CCaptureText(text) {}
    // Logs the value as received, before it is changed, so with capitals on, typing "q" logs
    // "SetValue q" while the model keeps "Q". A null is logged as "(null)" and kept as an empty
    // text.
    void SetValue(const char* value) override
    {
        log.push_back(std::string("SetValue ") + (value != nullptr ? value : "(null)"));
        std::string stored = value != nullptr ? value : "";
        if (capitals)
        {
            for (char& c : stored)
            {
                // The cast to unsigned char is needed because toupper is undefined for negative
                // values, which a plain char can hold for bytes above 127.
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            }
        }
        CCaptureText::SetValue(stored.c_str());
    }
    void BeginCapture() override
    {
        // Logged before the base call, so whatever the base sets off is logged after this line.
        log.push_back("BeginCapture");
        CCaptureText::BeginCapture();
    }
    void EndCapture() override
    {
        log.push_back("EndCapture");
        CCaptureText::EndCapture();
    }

    CLog log;
    bool capitals = false;
};

class CCounter
{
public:
    void Count() { ++count; }
    int count = 0;
};

class TextEditBoxTest : public ControlsTest
{
protected:
    // Call it only after the box was created in a widget, as the tests do; there is no field to
    // look at before that.
    NSTextField* FieldOf(GUI::IWidget& widget)
    {
        return objc_as<NSTextField>(widget.GetSystemHandle());
    }
    // Sends a press and a release for each byte, so the text has to be plain ASCII: a character of
    // several bytes would be split into broken keys.
    void Type(const char* text)
    {
        for (const char* c = text; *c != 0; ++c)
        {
            const char character[] = {*c, 0};
            Key(NSKeyDown, character);
            Key(NSKeyUp, character);
        }
    }
};

TEST_F(TextEditBoxTest, NewBoxIsBorderedFocusableAndShowsTheModel)
{
    CRecordingModel model("gain");
    GUI::Widgets::CTextEditBoxBase box(&model);
    EXPECT_EQ(75, box.GetSize().x);
    EXPECT_EQ(23, box.GetSize().y);
    EXPECT_TRUE(box.IsBordered());
    EXPECT_TRUE(box.IsLiveUpdate());
    EXPECT_EQ(&model, box.GetTextValue());
    ASSERT_NE(nullptr, box.GetCursor());
    EXPECT_NE(nil, box.GetCursor()->GetSystemHandle());
    ASSERT_TRUE(box.CreateInWidget(&root));
    NSTextField* field = FieldOf(box);
    ASSERT_NE(nullptr, field);
    EXPECT_TRUE(box.IsKeyboardFocusable());
    EXPECT_TRUE(field->isBordered());
    EXPECT_TRUE(field->cell()->isScrollable());
    EXPECT_STREQ("gain", field->stringValue()->UTF8String());
    // Creating and filling the field only reads the model: no value is written back and no capture
    // begins.
    EXPECT_TRUE(model.log.empty());
}

TEST_F(TextEditBoxTest, LiveTypingSetsTheModelAtEachChangeInOneCapture)
{
    CRecordingModel model("");
    GUI::Widgets::CTextEditBoxBase box(&model);
    ASSERT_TRUE(box.CreateInWidget(&root));
    ClickAt(box, 10, 10);
    Type("ab");
    Key(NSKeyDown, "\r");
    // The two letters give "SetValue a" and "SetValue ab". Return ends the editing, which sets the
    // final text once more and then closes the capture, hence the second "ab".
    EXPECT_EQ((CLog{"BeginCapture", "SetValue a", "SetValue ab", "SetValue ab", "EndCapture"}),
              model.log);
    EXPECT_STREQ("ab", model.GetValue());
}

TEST_F(TextEditBoxTest, WithoutLiveUpdateOnlyTheEndOfEditingSetsTheModel)
{
    CRecordingModel model("x");
    GUI::Widgets::CTextEditBoxBase box(&model);
    box.SetLiveUpdate(false);
    ASSERT_TRUE(box.CreateInWidget(&root));
    ClickAt(box, 10, 10); // selects the whole text: typing replaces it
    Type("ab");
    // The capture begins with the typing even though no value is sent yet, so the later SetValue
    // still falls between its begin and end.
    EXPECT_EQ(CLog{"BeginCapture"}, model.log);
    window->makeFirstResponder(nullptr); // the focus leaves the field
    EXPECT_EQ((CLog{"BeginCapture", "SetValue ab", "EndCapture"}), model.log);
}

TEST_F(TextEditBoxTest, ModelChangesReachTheFieldOnlyWhenTheTextDiffers)
{
    CRecordingModel model("one");
    GUI::Widgets::CTextEditBoxBase box(&model);
    ASSERT_TRUE(box.CreateInWidget(&root));
    // Compared by address further down, not by text: equal characters in a newly written string
    // would not pass.
    NSString* shown = FieldOf(box)->stringValue();
    model.SetValue("one");
    EXPECT_EQ(shown, FieldOf(box)->stringValue()) << "the same text writes nothing to the field";
    model.SetValue("two");
    EXPECT_STREQ("two", FieldOf(box)->stringValue()->UTF8String());
}

TEST_F(TextEditBoxTest, ModelThatChangesTheTypedTextIsShown)
{
    CRecordingModel model("");
    model.capitals = true;
    GUI::Widgets::CTextEditBoxBase box(&model);
    ASSERT_TRUE(box.CreateInWidget(&root));
    ClickAt(box, 10, 10);
    // The typed "q" goes to the model, which keeps "Q"; the box then has to replace what the user
    // typed, even in the middle of editing.
    Type("q");
    EXPECT_STREQ("Q", FieldOf(box)->stringValue()->UTF8String());
}

TEST_F(TextEditBoxTest, ReleasingReturnNotifiesOnce)
{
    CRecordingModel model("");
    GUI::Widgets::CTextEditBoxBase box(&model);
    CCounter counter;
    Core::TCommand<CCounter> listener(&counter, &CCounter::Count);
    box.returnEvent.AddListener(&listener);
    ASSERT_TRUE(box.CreateInWidget(&root));
    ClickAt(box, 10, 10);
    Type("z");
    // The press and release of "z" do not raise the event, so it depends on the key and not on
    // releases in general.
    EXPECT_EQ(0, counter.count);
    Key(NSKeyDown, "\r");
    EXPECT_EQ(0, counter.count) << "the press does not count";
    Key(NSKeyUp, "\r");
    EXPECT_EQ(1, counter.count);
    // The listener is declared after the box and so is destroyed before it; removing it keeps the
    // event from holding a dead address.
    box.returnEvent.RemoveListener(&listener);
}

// Control with A, C, X and V selects all (the text typed after it replaces the whole text, it is
// not appended), copies, cuts and pastes; each change reaches the model. Command does the same.
TEST_F(TextEditBoxTest, ControlKeysSelectAllCopyCutAndPaste)
{
    CRecordingModel model("x1");
    GUI::Widgets::CTextEditBoxBase box(&model);
    ASSERT_TRUE(box.CreateInWidget(&root));
    ClickAt(box, 10, 10);
    // Control with a letter produces a control character, the letter's place in the alphabet: A is
    // 1, C is 3, V is 22 (hex 16) and X is 24 (hex 18). Command leaves the letter as it is, so
    // there both arguments are the same.
    const auto command = [&](const char* control, const char* letter, NSUInteger flags)
    {
        window->sendEvent(GUITest::KeyEvent(NSKeyDown, control, letter, flags));
        window->sendEvent(GUITest::KeyEvent(NSKeyUp, control, letter, flags));
    };
    // The click has selected the whole text, which would hide a Control-A that does nothing. With
    // the selection dropped, a failing Control-A would leave "x17" and not "7".
    Key(NSKeyDown, "\xef\x9c\xab"); // End: nothing selected
    command("\x01", "a", NSControlKeyMask);
    Type("7");
    EXPECT_STREQ("7", model.GetValue()) << "Control-A did not select the whole text";
    // Starts from "7": Command-A and Control-C copy it, End drops the selection, and the two
    // pastes append to give "77" and then "777".
    command("a", "a", NSCommandKeyMask);
    command("\x03", "c", NSControlKeyMask);
    Key(NSKeyDown, "\xef\x9c\xab");
    command("\x16", "v", NSControlKeyMask);
    command("v", "v", NSCommandKeyMask);
    EXPECT_STREQ("777", model.GetValue());
    command("\x01", "a", NSControlKeyMask);
    command("\x18", "x", NSControlKeyMask);
    EXPECT_STREQ("", model.GetValue());
    command("\x16", "v", NSControlKeyMask);
    // Before the cut the clipboard held "7", so getting "777" back proves that the cut replaced
    // it.
    EXPECT_STREQ("777", model.GetValue()) << "the cut text was not the clipboard's";
}

TEST_F(TextEditBoxTest, LookIsKeptBeforeCreationAndEqualColoursSendNothing)
{
    CRecordingModel model("");
    GUI::Widgets::CTextEditBoxBase box(&model);
    // Set while there is no field yet: the box has to remember these values and apply them when
    // the field is created.
    box.SetBordered(false);
    box.SetTextColor(Graphics::CColor(255, 0, 0));
    box.SetEditBackgroundColor(Graphics::CColor(1, 2, 3));
    EXPECT_EQ(Graphics::CColor(1, 2, 3), box.GetEditBackgroundColor());
    ASSERT_TRUE(box.CreateInWidget(&root));
    NSTextField* field = FieldOf(box);
    EXPECT_FALSE(field->isBordered());
    // Colour parts from 0 to 255 become 0.0 to 1.0 in the native colour, so 255 must be exactly 1
    // and 0 exactly 0.
    EXPECT_EQ(1.0f, field->textColor()->redComponent());
    EXPECT_EQ(0.0f, field->textColor()->greenComponent());

    // Kept for a comparison by address: setting an equal colour must leave the same colour object
    // in the field.
    NSColor* colour = field->textColor();
    box.SetTextColor(Graphics::CColor(255, 0, 0));
    EXPECT_EQ(colour, field->textColor()) << "an equal colour sends nothing";
    box.SetBackgroundColor(Graphics::CColor(0, 0, 255));
    EXPECT_EQ(1.0f, field->backgroundColor()->blueComponent());

    box.SelectText();
    // Starts at 9 so that the 0 checked below must have been written by the call and is not left
    // over from here.
    NSUInteger start = 9;
    NSUInteger length = 9;
    ASSERT_TRUE(OrvexTextFieldGetSelection(field, &start, &length));
    EXPECT_EQ(0u, start);
}

TEST_F(TextEditBoxTest, DestroyingTheBoxStopsListeningToTheModel)
{
    CRecordingModel model("a");
    {
        // The inner scope ends the box while the model lives on. A box that stayed registered
        // would be called after its destruction by the SetValue below.
        GUI::Widgets::CTextEditBoxBase box(&model);
        ASSERT_TRUE(box.CreateInWidget(&root));
    }
    model.SetValue("b"); // no box to update
    EXPECT_STREQ("b", model.GetValue());
}

} // namespace
