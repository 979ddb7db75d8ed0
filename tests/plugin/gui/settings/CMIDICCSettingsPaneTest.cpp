/*
 * Exercises the table that maps MIDI control changes to parameters: its rows, the all-parameters
 * row above them, the limits of typed values, the Learn buttons and the global switch. Tests act
 * on the controls, or on the shared last message as incoming MIDI would, and then compare the
 * mappings with what the rows show. Rows exist between Create and DestroySystemObject, so they are
 * fetched after Create. The mappings belong to the test, not to the pane, and outlive its view.
 */
#include "audio/plugin/gui/settings/CMIDICCSettingsPane.h"

#include "SettingsPaneFixture.h"
#include "audio/plugin/CMIDICCMessage.h"
#include "audio/plugin/CMIDICCSettings.h"
#include "datamodel/Controls/CParamTextViewer.h"
#include "guiwidgets/CGUIParamTextControl.h"
#include "guiwidgets/CGUISysParamDropDownList.h"
#include "guiwidgets/CGUISysParamTextEditBox.h"

#include <string>

namespace Orvex::Audio::Plugin::Tests
{
namespace
{

// A user's entry in a text field: one editing pass ending with the typed text.
void Type(DataModel::GUIWidgets::CGUISysParamTextEditBox& field, const char* text)
{
    DataModel::Controls::CParamTextControl& control = field.GetTextControl();
    // The capture calls mark the start and end of one entry, which lets the pane notice an entry
    // whose text equals the old one.
    control.BeginCapture();
    control.SetValue(text);
    control.EndCapture();
}

// Holds the three objects a pane points to. As fixture members they outlive the panes, which are
// locals of the test bodies.
class MIDICCSettingsPaneTest : public SettingsPaneTest
{
protected:
    MIDICCSettingsPaneTest() : params(3, "Hz"), mappings(3) {}

    CTestParams params;
    CMIDICCSettings mappings;
    CMIDICCMessage lastMessage;
};

TEST_F(MIDICCSettingsPaneTest, BuildsOneRowPerParameterAndChangesNoMappingByItself)
{
    for (int i = 0; i < 3; ++i)
    {
        // Channels 7, 8 and 9, one enabled row and curve 2 all differ from what the all-parameters
        // row starts with (0, off, 6). If building the view applied that row, the comparison
        // further down would show it.
        mappings.GetMutableAt(i).SetChannel(7 + i);
        mappings.GetMutableAt(i).SetEnabled(i == 1);
        mappings.GetMutableAt(i).SetCurve(2);
    }
    CMIDICCSettingsPane pane(&lastMessage, &params, &mappings, nullptr);
    Create(pane);
    ASSERT_EQ(pane.GetRows().size(), 3u);
    EXPECT_EQ(pane.GetUseGlobalBox(), nullptr);
    const std::vector<std::string> header(pane.GetHeaderTexts().begin(),
                                          pane.GetHeaderTexts().end());
    const std::vector<std::string> expected = {
        "Parameter Name", "Channel", "(0-16)",   "CC",  "(0-127)",
        "Enable",         "MIDI",    "Response", "Min", "Max"};
    EXPECT_EQ(header, expected);
    EXPECT_EQ(pane.GetAllChannel()->GetValue(), 0.0f);
    EXPECT_EQ(pane.GetAllEnable()->GetValue(), 0.0f);
    EXPECT_EQ(pane.GetAllResponse()->GetValue(), 6.0f);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(mappings.GetAt(i).GetChannel(), 7 + i) << i;
        EXPECT_EQ(mappings.GetAt(i).IsEnabled(), i == 1) << i;
        EXPECT_EQ(mappings.GetAt(i).GetCurve(), 2) << i;
        EXPECT_EQ(pane.GetRows()[i].enable->IsChecked(), i == 1) << i;
    }
    EXPECT_EQ(pane.GetAllResponseList()->GetItemCount(), 13);
    EXPECT_FALSE(pane.GetRows()[0].learn->IsChecked());
    EXPECT_TRUE(pane.GetRows()[0].channel->IsEnabled()) << "the global form disables nothing";
    EXPECT_TRUE(pane.GetRows()[2].min->IsEnabled());
    // The range ends show the parameter's own text with its unit.
    const std::string minText = pane.GetRows()[0].min->GetTextViewer().GetValue();
    // Needs a text of at least two characters: with fewer, size() - 2 wraps round or gives a start
    // past the end, and substr throws.
    EXPECT_EQ(minText.substr(minText.size() - 2), "Hz") << minText;
}

TEST_F(MIDICCSettingsPaneTest, FewerMappingsThanParametersBuildOnlyTheirRows)
{
    // The smaller count decides in both directions: 3 parameters with 2 mappings give 2 rows, and
    // 1 parameter with 3 mappings gives 1 row.
    CMIDICCSettings two(2);
    CMIDICCSettingsPane pane(&lastMessage, &params, &two, nullptr);
    Create(pane);
    EXPECT_EQ(pane.GetRows().size(), 2u);
    CTestParams plain(1, "");
    CMIDICCSettingsPane unitless(&lastMessage, &plain, &mappings, nullptr);
    Create(unitless);
    ASSERT_EQ(unitless.GetRows().size(), 1u);
    EXPECT_EQ(std::string(unitless.GetRows()[0].max->GetTextViewer().GetValue()).find(' '),
              std::string::npos)
        << "no unit, no blank after the value";
}

TEST_F(MIDICCSettingsPaneTest, AllParametersChannelIsAppliedAgainWhenEnteredAgain)
{
    CMIDICCSettingsPane pane(&lastMessage, &params, &mappings, nullptr);
    Create(pane);
    Type(*pane.GetAllChannelField(), "5");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(mappings.GetAt(i).GetChannel(), 5) << i;
    // Row 1 leaves the common value while the all-parameters field still holds 5. Entering 5 there
    // again changes nothing in that field, so a link that acted on value changes alone would leave
    // row 1 at 7.
    Type(*pane.GetRows()[1].channel, "7");
    EXPECT_EQ(mappings.GetAt(1).GetChannel(), 7);
    Type(*pane.GetAllChannelField(), "5");
    EXPECT_EQ(mappings.GetAt(1).GetChannel(), 5) << "the same value again reaches every row";
    EXPECT_STREQ(pane.GetRows()[1].channel->GetTextControl().GetValue(), "5");
}

TEST_F(MIDICCSettingsPaneTest, AllParametersEnableAndResponseSetEveryRow)
{
    CMIDICCSettingsPane pane(&lastMessage, &params, &mappings, nullptr);
    Create(pane);
    Click(*pane.GetAllEnableBox());
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_TRUE(mappings.GetAt(i).IsEnabled()) << i;
        EXPECT_TRUE(pane.GetRows()[i].enable->IsChecked()) << i;
    }
    // The box is now checked, so this second click switches all rows off.
    Click(*pane.GetAllEnableBox());
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(mappings.GetAt(i).IsEnabled()) << i;

    // Set through the parameter behind the list instead of the list itself; the float 11.0 arrives
    // in the mappings as curve 11.
    pane.GetAllResponse()->SetValue(11.0f);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(mappings.GetAt(i).GetCurve(), 11) << i;
}

TEST_F(MIDICCSettingsPaneTest, OutputPageTakesChannelsFromOne)
{
    CMIDICCSettingsPane pane(&lastMessage, &params, &mappings, nullptr);
    // The direction is chosen before the view is created, so the header text and the lowest
    // channel are already those of an output page.
    pane.SetOutput(true);
    Create(pane);
    EXPECT_EQ(std::string(pane.GetHeaderTexts()[2]), "(1-16)");
    EXPECT_EQ(pane.GetAllChannel()->GetValue(), 1.0f);
    // Typed values are brought into range, not refused: channel 0 becomes 1, channel 40 becomes 16
    // and controller 200 becomes 127.
    Type(*pane.GetRows()[0].channel, "0");
    EXPECT_EQ(mappings.GetAt(0).GetChannel(), 1);
    Type(*pane.GetRows()[0].channel, "40");
    EXPECT_EQ(mappings.GetAt(0).GetChannel(), 16);
    Type(*pane.GetRows()[0].controlNumber, "200");
    EXPECT_EQ(mappings.GetAt(0).GetControlNumber(), 127);
}

TEST_F(MIDICCSettingsPaneTest, LearnFollowsTheLastPressedRowOnly)
{
    CTestParams six(6, "");
    CMIDICCSettings sixMappings(6);
    CMIDICCSettingsPane pane(&lastMessage, &six, &sixMappings, nullptr);
    Create(pane);
    const std::vector<CMIDICCSettingsPane::CRowControls>& rows = pane.GetRows();
    // The starting values are read instead of assumed, so the later checks hold whatever a new
    // mapping contains.
    const int row2Channel = sixMappings.GetAt(2).GetChannel();
    const int row2Controller = sixMappings.GetAt(2).GetControlNumber();
    // This message arrives before Learn is pressed and must therefore not be taken when the button
    // goes down.
    lastMessage.SetChannel(9);
    lastMessage.SetControlNumber(11);
    Click(*rows[2].learn);
    EXPECT_EQ(sixMappings.GetAt(2).GetChannel(), row2Channel)
        << "pressing Learn takes nothing: the last message may be another control's";
    EXPECT_EQ(sixMappings.GetAt(2).GetControlNumber(), row2Controller);

    // Pressing Learn in row 5 releases row 2, so one row at a time listens.
    Click(*rows[5].learn);
    EXPECT_EQ(rows[2].learnParam->GetValue(), 0.0f);
    EXPECT_FALSE(rows[2].learn->IsChecked());
    EXPECT_TRUE(rows[5].learn->IsChecked());
    // Channel and controller are set by separate calls, and row 5 has to end up with both. Row 2,
    // released a moment ago, must keep its values.
    lastMessage.SetChannel(3);
    lastMessage.SetControlNumber(74);
    EXPECT_EQ(sixMappings.GetAt(5).GetChannel(), 3);
    EXPECT_EQ(sixMappings.GetAt(5).GetControlNumber(), 74);
    EXPECT_EQ(sixMappings.GetAt(2).GetChannel(), row2Channel);
    EXPECT_EQ(sixMappings.GetAt(2).GetControlNumber(), row2Controller);
    EXPECT_STREQ(rows[5].channel->GetTextControl().GetValue(), "3");

    // A second click on the same button releases it without another row taking over.
    Click(*rows[5].learn);
    lastMessage.SetChannel(12);
    lastMessage.SetControlNumber(1);
    EXPECT_EQ(sixMappings.GetAt(5).GetChannel(), 3) << "released: later messages change nothing";
    EXPECT_EQ(sixMappings.GetAt(5).GetControlNumber(), 74);
}

// What the audio path does for every control change it receives: the message is announced even
// when it equals the one before.
void Receive(CMIDICCMessage& last, int channel, int controller, int value)
{
    // The message is put together in a local first, so channel, controller and value reach the
    // listeners as one message and not as three steps.
    CMIDICCMessage message;
    message.SetChannel(channel);
    message.SetControlNumber(controller);
    message.SetValue(value);
    last.SetMessage(message, true);
}

TEST_F(MIDICCSettingsPaneTest, LearnTakesEveryMessageWhileDownEqualToTheLastOrNot)
{
    for (int i = 0; i < 3; ++i)
    {
        // Channels 10 to 12 and controllers 20 to 22 occur in none of the messages below, so a
        // learnt value cannot be mistaken for a starting one.
        mappings.GetMutableAt(i).SetChannel(10 + i);
        mappings.GetMutableAt(i).SetControlNumber(20 + i);
    }
    CMIDICCSettingsPane pane(&lastMessage, &params, &mappings, nullptr);
    Create(pane);
    const std::vector<CMIDICCSettingsPane::CRowControls>& rows = pane.GetRows();
    // Sent while no Learn button is down: no row takes it, but it makes the next message equal to
    // the last one.
    Receive(lastMessage, 3, 74, 64);

    // The controller that sent the last message is moved again (same value too): learnt.
    Click(*rows[0].learn);
    // Nothing in the message differs from the one before, so the row learns from the announcement
    // itself and not from a changed field.
    Receive(lastMessage, 3, 74, 64);
    EXPECT_EQ(mappings.GetAt(0).GetChannel(), 3);
    EXPECT_EQ(mappings.GetAt(0).GetControlNumber(), 74);
    EXPECT_STREQ(rows[0].controlNumber->GetTextControl().GetValue(), "74");
    EXPECT_TRUE(rows[0].learn->IsChecked()) << "Learn stays down until pressed again";

    // A new controller on the last message's channel: the row takes both.
    Click(*rows[1].learn);
    EXPECT_FALSE(rows[0].learn->IsChecked());
    Receive(lastMessage, 3, 5, 64);
    EXPECT_EQ(mappings.GetAt(1).GetChannel(), 3) << "the channel too, though it did not change";
    EXPECT_EQ(mappings.GetAt(1).GetControlNumber(), 5);
    // A new channel with the last message's controller.
    Receive(lastMessage, 9, 5, 0);
    // Learn was still down after the first message, so the second replaces channel 3 by 9 while
    // controller 5 stays.
    EXPECT_EQ(mappings.GetAt(1).GetChannel(), 9);
    EXPECT_EQ(mappings.GetAt(1).GetControlNumber(), 5);
    Click(*rows[1].learn);

    // A row whose fields were typed over learns the same message again.
    Type(*rows[2].channel, "16");
    Type(*rows[2].controlNumber, "100");
    Click(*rows[2].learn);
    // Equal to the last message received, 9/5/0, though the row now holds 16 and 100: the row must
    // be written even when the message is not new.
    Receive(lastMessage, 9, 5, 0);
    EXPECT_EQ(mappings.GetAt(2).GetChannel(), 9);
    EXPECT_EQ(mappings.GetAt(2).GetControlNumber(), 5);
    Click(*rows[2].learn);
    Receive(lastMessage, 1, 1, 1);
    // With all Learn buttons up, the message 1/1/1 reaches no row, and each checked value is the
    // one learnt before.
    EXPECT_EQ(mappings.GetAt(2).GetChannel(), 9) << "released: later messages change nothing";
    EXPECT_EQ(mappings.GetAt(0).GetChannel(), 3);
    EXPECT_EQ(mappings.GetAt(1).GetControlNumber(), 5);
}

TEST_F(MIDICCSettingsPaneTest, LearnPressedAndReleasedWithoutAMessageLeavesTheRowAsItWas)
{
    mappings.GetMutableAt(1).SetChannel(12);
    mappings.GetMutableAt(1).SetControlNumber(33);
    CMIDICCSettingsPane pane(&lastMessage, &params, &mappings, nullptr);
    Create(pane);
    // Leaves a last message of 3/74 behind, which the row would wrongly show if pressing or
    // releasing Learn copied it.
    Receive(lastMessage, 3, 74, 64);
    const std::vector<CMIDICCSettingsPane::CRowControls>& rows = pane.GetRows();
    // Three clicks put the button down, up and down again, so it is down when row 0's Learn
    // releases it. Both ways of releasing are covered.
    Click(*rows[1].learn);
    Click(*rows[1].learn);
    Click(*rows[1].learn);
    Click(*rows[0].learn); // another row's Learn takes row 1's down
    EXPECT_EQ(mappings.GetAt(1).GetChannel(), 12);
    EXPECT_EQ(mappings.GetAt(1).GetControlNumber(), 33);
    EXPECT_STREQ(rows[1].channel->GetTextControl().GetValue(), "12");
}

TEST_F(MIDICCSettingsPaneTest, UseGlobalSettingDisablesEveryControlOfTheTable)
{
    Core::TValue<bool> useGlobal(true);
    CMIDICCSettingsPane pane(&lastMessage, &params, &mappings, &useGlobal);
    Create(pane);
    ASSERT_NE(pane.GetUseGlobalBox(), nullptr);
    EXPECT_TRUE(pane.GetUseGlobalBox()->IsEnabled());
    EXPECT_TRUE(pane.GetUseGlobalBox()->IsChecked());
    // Compares the all-parameters controls and each row's controls with one expected state. The
    // global box is left out, because it stays enabled in order to be cleared.
    auto expectAll = [&](bool enabled)
    {
        EXPECT_EQ(pane.GetAllChannelField()->IsEnabled(), enabled);
        EXPECT_EQ(pane.GetAllEnableBox()->IsEnabled(), enabled);
        EXPECT_EQ(pane.GetAllResponseList()->IsEnabled(), enabled);
        for (const CMIDICCSettingsPane::CRowControls& row : pane.GetRows())
        {
            EXPECT_EQ(row.channel->IsEnabled(), enabled);
            EXPECT_EQ(row.controlNumber->IsEnabled(), enabled);
            EXPECT_EQ(row.enable->IsEnabled(), enabled);
            EXPECT_EQ(row.learn->IsEnabled(), enabled);
            EXPECT_EQ(row.response->IsEnabled(), enabled);
            EXPECT_EQ(row.min->IsEnabled(), enabled);
            EXPECT_EQ(row.max->IsEnabled(), enabled);
        }
    };
    expectAll(false);
    // Clearing and setting the switch again shows that the controls follow it while the view is
    // up, not just when it is built.
    Click(*pane.GetUseGlobalBox());
    EXPECT_FALSE(useGlobal.GetValue());
    expectAll(true);
    Click(*pane.GetUseGlobalBox());
    expectAll(false);
}

TEST_F(MIDICCSettingsPaneTest, TakingTheViewDownLeavesTheMappingsAlone)
{
    CMIDICCSettingsPane pane(&lastMessage, &params, &mappings, nullptr);
    Create(pane);
    // Learn is left down on purpose, so the view goes away while a row is still listening.
    Click(*pane.GetRows()[0].learn);
    pane.DestroySystemObject();
    EXPECT_TRUE(pane.GetRows().empty());
    // Would be written to row 0 if the link had survived. The check relies on a new mapping not
    // starting on channel 15.
    lastMessage.SetChannel(15);
    EXPECT_NE(mappings.GetAt(0).GetChannel(), 15) << "the learn links went with the view";
    // Rows are built afresh, so a reference to an earlier row must not be kept across the
    // teardown; the test fetches them again.
    Create(pane);
    EXPECT_FALSE(pane.GetRows()[0].learn->IsChecked()) << "every row starts with Learn up";
}

} // namespace
} // namespace Orvex::Audio::Plugin::Tests
