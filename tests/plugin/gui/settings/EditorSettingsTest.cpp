/*
 * Tests how the editor opens the preset and global settings dialogs and what it does with the
 * answer. A test stores a DialogAction, then calls ShowPresetSettings or ShowGlobalSettings; the
 * modal responder finds the dialog, runs the action and cancels if it is still open. Afterwards
 * the test compares the controller, the defaults, the skin and the counted notifications.
 * Connections are changed before Open, which hands them to the editor.
 */
#include "tests/plugin/PluginTestSupport.h"
#include "tests/plugin/gui/editor/EditorTestSupport.h"

#include "audio/plugin/CMIDIController.h"
#include "audio/plugin/gui/settings/CPluginSettingsDialog.h"
#include "core/Core/TValue.h"
#include "core/CoreUtilities/TDynamicCollection.h"
#include "datamodel/Controls/CParamTextControl.h"
#include "datamodel/Objects/CCaptureParam.h"
#include "datamodel/Objects/CParamInfo.h"
#include "gui/CWindowRoot.h"
#include "guiwidgets/CGUISysParamCheckBox.h"
#include "guiwidgets/CGUISysParamTextEditBox.h"

#include <AppKit/OrvexDisplay.h>

#include <unistd.h>

#include <functional>
#include <memory>

namespace Orvex::Audio::Plugin::EditorTests
{
namespace
{

using Orvex::Audio::Plugin::Tests::CCountingListener;

// Writable host parameters "In0", "In1", ... as the plug-in core connects them.
class CParams : public IPluginParams
{
public:
    // Adding the number to the prefix gives a std::string, so CParams(2, "In") holds "In0" and
    // "In1", each with a maximum of 1.
    CParams(int count, const char* prefix)
    {
        for (int i = 0; i < count; ++i)
        {
            params.emplace_back(new DataModel::Objects::CCaptureParam());
            params.back()->GetInfo().SetName((prefix + std::to_string(i)).c_str());
            params.back()->GetInfo().SetMax(1.0f);
        }
    }
    int GetCount() const override { return static_cast<int>(params.size()); }
    const DataModel::TICaptureObject<float, DataModel::Objects::IConstParamInfo>&
    GetAt(int index) const override
    {
        // The index is not checked; callers keep it from 0 to GetCount() - 1.
        return *params[index];
    }
    DataModel::TICaptureObject<float, DataModel::Objects::IConstParamInfo>&
    GetMutableAt(int index) override
    {
        return *params[index];
    }
    // Held by pointer, so a parameter keeps its address when the vector grows.
    std::vector<std::unique_ptr<DataModel::Objects::CCaptureParam>> params;
};

// What the test does with the dialog while it runs modally (then it closes it).
std::function<void(CPluginSettingsDialog&)>& DialogAction()
{
    // Shared by the responder and the tests through the reference; it lasts from test to test, so
    // TearDown clears it.
    static std::function<void(CPluginSettingsDialog&)> action;
    return action;
}

// Counts modal runs for the current test; SetUp sets it back to 0 because the static keeps its
// value between tests.
int& ModalRuns()
{
    static int runs = 0;
    return runs;
}

// The run is counted before the window is examined, so a modal window of another kind counts as
// well. The window is then traced back to its dialog object, and one that is not a settings dialog
// is left alone.
void RespondToModal(NSWindow* window, void*)
{
    ++ModalRuns();
    CPluginSettingsDialog* dialog =
        dynamic_cast<CPluginSettingsDialog*>(GUI::CWindowRoot::FromSystemHandle(window));
    if (dialog == nullptr)
        return;
    if (DialogAction())
        DialogAction()(*dialog);
    // An action that pressed Ok has already closed the window, and Cancel is skipped. Otherwise
    // Cancel ends the run, so an action that merely edits or looks is a cancelled dialog.
    if (dialog->HasSystemObject())
        dialog->GetCancelButton().Click();
}

// A plain function, so it can be stored as the whole action or called at the end of a longer one.
void Ok(CPluginSettingsDialog& dialog)
{
    dialog.GetOkButton().Click();
}

void Type(DataModel::GUIWidgets::CGUISysParamTextEditBox& field, const char* text)
{
    DataModel::Controls::CParamTextControl& control = field.GetTextControl();
    control.BeginCapture();
    // Set between the capture calls so that it counts as one finished entry, as when a user types
    // and leaves the field.
    control.SetValue(text);
    control.EndCapture();
}

// The state is flipped before OnClicked, so the handler finds the box as a real click would leave
// it.
void Click(GUI::Widgets::CCheckBoxBase& box)
{
    box.SetChecked(!box.IsChecked());
    box.OnClicked();
}

// Connects an editor to two inputs, three outputs and a controller of the same sizes, and counts
// state changes and skin loads.
class EditorSettings : public CEditorFixture
{
protected:
    void SetUp() override
    {
        CEditorFixture::SetUp();
        // Written before the editor opens, so there is a default skin to load.
        WriteDataSkin("default.xml", GoodSkin());
        connections.midiController = &controller;
        connections.inputParams = &inputs;
        connections.outputParams = &outputs;
        connections.midiInputDefault = &inputDefault;
        connections.midiOutputDefault = &outputDefault;
        connections.automationOutputDefault = &automationDefault;
        ModalRuns() = 0;
        OrvexDisplaySetModalResponder(&RespondToModal, nullptr);
        editor->GetStateChangedEventProvider().AddListener(&stateChanges);
        editor->GetSkinWindow().GetSkinLoadedChangedEventProvider().AddListener(&loads);
    }
    void TearDown() override
    {
        // The listeners are members of this class and go before the base's members, so they are
        // taken off while the editor still exists.
        editor->GetSkinWindow().GetSkinLoadedChangedEventProvider().RemoveListener(&loads);
        editor->GetStateChangedEventProvider().RemoveListener(&stateChanges);
        OrvexDisplaySetModalResponder(nullptr, nullptr);
        DialogAction() = nullptr;
        CEditorFixture::TearDown();
    }

    // Kept apart from SetUp so that a test can first remove or change a connection. A failing
    // ASSERT in here leaves this helper, not the calling test.
    void Open()
    {
        Connect();
        ASSERT_TRUE(editor->Open(Host()));
    }

    CParams inputs{2, "In"};
    CParams outputs{3, "Out"};
    CMIDIController controller{2, 3};
    Core::TValue<bool> inputDefault{false};
    Core::TValue<bool> outputDefault{false};
    Core::TValue<bool> automationDefault{false};
    CCountingListener stateChanges;
    CCountingListener loads;
};

typedef Orvex::CoreUtilities::TDynamicCollection<DataModel::Objects::CParamInfo,
                                                 DataModel::Objects::IConstParamInfo>
    TInfos;

TEST_F(EditorSettings, NothingOpensWithoutAController)
{
    // Must come before Open, which passes the connections on.
    connections.midiController = nullptr;
    Open();
    editor->ShowPresetSettings();
    EXPECT_EQ(ModalRuns(), 0);
    EXPECT_EQ(stateChanges.count, 0);
}

TEST_F(EditorSettings, NothingOpensWithoutDefaultSettings)
{
    connections.defaultSettings = nullptr;
    Open();
    editor->ShowGlobalSettings();
    EXPECT_EQ(ModalRuns(), 0);
}

TEST_F(EditorSettings, CancelChangesNothingButTheFormReopensOnItsTab)
{
    Open();
    // Channel 2 differs from the 9 typed below, so an edit that slipped through would be seen.
    controller.GetInputCCSettings().GetMutableAt(0).SetChannel(2);
    const int saved = history.saved;
    std::string caption;
    // Edits three tabs and returns without pressing Ok, so the responder cancels the dialog.
    DialogAction() = [&](CPluginSettingsDialog& dialog)
    {
        caption = dialog.GetTitle();
        Type(*dialog.GetMIDIInputPane().GetAllChannelField(), "9");
        Click(*dialog.GetAutomationPane().GetAllEnableBox());
        Click(*dialog.GetGeneralPane().GetUseGlobalSkinBox());
        dialog.GetTabWidget().SelectTab(2);
    };
    editor->ShowPresetSettings();
    EXPECT_EQ(ModalRuns(), 1);
    EXPECT_EQ(caption, "Test Phaser Current Preset Settings");
    // The edits went to the dialog's working copies: mapping 0 keeps channel 2, and mapping 1
    // still has that of a new setting.
    EXPECT_EQ(controller.GetConstInputCCSettings().GetAt(0).GetChannel(), 2);
    EXPECT_EQ(controller.GetConstInputCCSettings().GetAt(1).GetChannel(),
              CMIDICCSetting().GetChannel());
    EXPECT_TRUE(editor->IsUsingDefaultSkin());
    EXPECT_EQ(history.saved, saved);
    EXPECT_EQ(stateChanges.count, 0);

    int reopenedOn = -1;
    DialogAction() = [&](CPluginSettingsDialog& dialog)
    { reopenedOn = dialog.GetTabWidget().GetSelectedTab(); };
    editor->ShowPresetSettings();
    // Cancelling throws the edits away but not the selected tab.
    EXPECT_EQ(reopenedOn, 2);
    // The global form keeps a state of its own.
    DialogAction() = [&](CPluginSettingsDialog& dialog)
    {
        caption = dialog.GetTitle();
        reopenedOn = dialog.GetTabWidget().GetSelectedTab();
        dialog.GetTabWidget().SelectTab(1);
    };
    editor->ShowGlobalSettings();
    // The preset form was left on tab 2, yet the global form opens on 0. It is then left on tab 1,
    // and the two calls at the end find 2 and 1 again.
    EXPECT_EQ(reopenedOn, 0);
    EXPECT_EQ(caption, "Test Phaser Global Settings");
    DialogAction() = [&](CPluginSettingsDialog& dialog)
    { reopenedOn = dialog.GetTabWidget().GetSelectedTab(); };
    editor->ShowPresetSettings();
    EXPECT_EQ(reopenedOn, 2);
    editor->ShowGlobalSettings();
    EXPECT_EQ(reopenedOn, 1);
}

TEST_F(EditorSettings, OkWithoutChangesSavesOneStateAndKeepsTheSkin)
{
    Open();
    const int saved = history.saved;
    const int loaded = loads.count;
    DialogAction() = Ok;
    editor->ShowPresetSettings();
    // Ok counts as a change even when nothing was edited: one saved state and one notification,
    // but no skin load.
    EXPECT_EQ(history.saved, saved + 1);
    EXPECT_EQ(stateChanges.count, 1);
    EXPECT_EQ(loads.count, loaded) << "the skin is not reloaded";
}

TEST_F(EditorSettings, OkAppliesTheEditedMappingsOrTheGlobalOnes)
{
    TInfos inputInfos;
    inputInfos.SetSize(2, false);
    TInfos outputInfos;
    outputInfos.SetSize(3, false);
    // Gives the defaults the same counts as the controller, 2 and 3, before the global mappings
    // are stored in them.
    defaults->SetParameterInfos(inputInfos, outputInfos);
    Open();
    CMIDICCSettings global(2);
    // Channels 11 and 12 are typed nowhere in this test, so finding them in the controller proves
    // they came from the global mappings.
    global.GetMutableAt(0).SetChannel(11);
    global.GetMutableAt(1).SetChannel(12);
    defaults->SetInputCCSettings(global);

    DialogAction() = [&](CPluginSettingsDialog& dialog)
    {
        // One edit in each of three tabs shows that Ok carries all of them over.
        Type(*dialog.GetMIDIInputPane().GetRows()[0].channel, "4");
        Type(*dialog.GetMIDIOutputPane().GetRows()[2].controlNumber, "99");
        Click(*dialog.GetAutomationPane().GetRowBoxes()[1]);
        Ok(dialog);
    };
    // The click flips whatever was there, so the old value is kept and the check asks for a
    // difference.
    const bool automationBefore =
        controller.GetConstAutomationOutputSettings().GetAt(1).IsEnabled();
    editor->ShowPresetSettings();
    EXPECT_EQ(controller.GetConstInputCCSettings().GetAt(0).GetChannel(), 4);
    EXPECT_EQ(controller.GetConstOutputCCSettings().GetAt(2).GetControlNumber(), 99);
    EXPECT_NE(controller.GetConstAutomationOutputSettings().GetAt(1).IsEnabled(), automationBefore);

    // With "Use global setting" set, the tab's edits give way to the global mappings.
    DialogAction() = [&](CPluginSettingsDialog& dialog)
    {
        Type(*dialog.GetMIDIInputPane().GetRows()[1].channel, "6");
        Click(*dialog.GetMIDIInputPane().GetUseGlobalBox());
        Ok(dialog);
    };
    editor->ShowPresetSettings();
    EXPECT_TRUE(inputDefault.GetValue());
    // Row 0 goes from the earlier 4 to 11, and row 1 gets 12 instead of the typed 6. The output
    // mapping keeps its 99, because the switch was set on the input tab.
    EXPECT_EQ(controller.GetConstInputCCSettings().GetAt(0).GetChannel(), 11);
    EXPECT_EQ(controller.GetConstInputCCSettings().GetAt(1).GetChannel(), 12);
    EXPECT_EQ(controller.GetConstOutputCCSettings().GetAt(2).GetControlNumber(), 99);
}

TEST_F(EditorSettings, ClearingUseGlobalSkinKeepsTheLoadedSkinAsTheInstanceOwn)
{
    Open();
    ASSERT_TRUE(editor->IsUsingDefaultSkin());
    const std::string loadedSkin = editor->GetSkinFile().GetString();
    const int loaded = loads.count;
    DialogAction() = [&](CPluginSettingsDialog& dialog)
    {
        Click(*dialog.GetGeneralPane().GetUseGlobalSkinBox());
        Ok(dialog);
    };
    editor->ShowPresetSettings();
    EXPECT_FALSE(editor->IsUsingDefaultSkin());
    // The instance stops following the global skin, but the file stays the same, so there is
    // nothing to load.
    EXPECT_EQ(editor->GetSkinFile().GetString(), loadedSkin);
    EXPECT_EQ(loads.count, loaded);
}

TEST_F(EditorSettings, GlobalSkinChangeReloadsOnlyAnInstanceThatUsesIt)
{
    Open();
    const std::string other = WriteScratch("other.xml", GoodSkin());
    DialogAction() = [&](CPluginSettingsDialog& dialog)
    {
        EXPECT_EQ(dialog.GetGeneralPane().GetUseGlobalSkinBox(), nullptr);
        // A failing ASSERT returns from the lambda, after which the responder cancels the dialog
        // and the test goes on.
        ASSERT_NE(dialog.GetGeneralPane().GetRefreshRateField(), nullptr);
        dialog.GetGeneralPane().GetPathField().GetTextValue()->SetValue(other.c_str());
        Type(*dialog.GetGeneralPane().GetRefreshRateField(), "40");
        Ok(dialog);
    };
    const int stateCount = stateChanges.count;
    editor->ShowGlobalSettings();
    EXPECT_EQ(GlobalSkin(), other);
    EXPECT_EQ(defaults->GetOutputRefreshRate(), 40.0);
    // The editor follows the global skin here, so the new file reaches it as soon as the dialog is
    // confirmed.
    EXPECT_EQ(editor->GetSkinFile().GetString(), other);
    EXPECT_EQ(stateChanges.count, stateCount) << "the global form notifies no state change";

    // An instance with a skin of its own keeps it.
    editor->SetUseDefaultSkin(false);
    const std::string third = WriteScratch("third.xml", GoodSkin());
    DialogAction() = [&](CPluginSettingsDialog& dialog)
    {
        dialog.GetGeneralPane().GetPathField().GetTextValue()->SetValue(third.c_str());
        Ok(dialog);
    };
    editor->ShowGlobalSettings();
    EXPECT_EQ(GlobalSkin(), third);
    // The global path has moved on to the third file, while this instance still shows the second.
    EXPECT_EQ(editor->GetSkinFile().GetString(), other);
}

// A relative skin path typed in Global Settings lies in the data folder, as the global settings
// file keeps it: not in the working folder, even where that holds a file of the name.
TEST_F(EditorSettings, ARelativeGlobalSkinPathIsReadInTheDataFolder)
{
    Open();
    const std::string relative = WriteModuleSkin("typed.xml", GoodSkin());
    const std::string inData = moduleDataFolder + "/" + relative;
    // An unreadable file of the same name in the future working folder: reading the path from
    // there would pick this one up instead of the good skin.
    WriteScratch(relative, "<not a skin");
    // With a null buffer getcwd allocates the string itself, so it has to be freed below.
    char* working = getcwd(nullptr, 0);
    ASSERT_EQ(0, chdir(scratch.c_str()));
    DialogAction() = [&](CPluginSettingsDialog& dialog)
    {
        dialog.GetGeneralPane().GetPathField().GetTextValue()->SetValue(relative.c_str());
        Ok(dialog);
    };
    editor->ShowGlobalSettings();
    // The working folder belongs to the whole process, so it is put back before the results are
    // checked and before other tests run.
    EXPECT_EQ(0, chdir(working));
    free(working);
    EXPECT_EQ(GlobalSkin(), inData);
    EXPECT_EQ(editor->GetSkinFile().GetString(), inData);
    // No alert means that the broken file was not tried on the way.
    EXPECT_TRUE(EditorAlerts().empty());
}

} // namespace
} // namespace Orvex::Audio::Plugin::EditorTests
