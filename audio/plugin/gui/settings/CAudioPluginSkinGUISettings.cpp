// The editor's settings pages: "Preset Settings..." and "Global Settings..." open the settings
// dialog on working copies and apply them only after "Ok".

#include "audio/plugin/CAutomationSettings.h"
#include "audio/plugin/CConstMIDICCMessageTimerProxy.h"
#include "audio/plugin/CMIDICCMessage.h"
#include "audio/plugin/CMIDICCSettings.h"
#include "audio/plugin/CopyMIDICCSettings.h"
#include "audio/plugin/IAudioPluginDefaultSettings.h"
#include "audio/plugin/IMIDIController.h"
#include "audio/plugin/gui/CAudioPluginSkinGUI.h"
#include "audio/plugin/gui/settings/CConstParamsAdapter.h"
#include "audio/plugin/gui/settings/CPluginSettingsDialog.h"
#include "core/Core/CCharString.h"
#include "core/Core/TValue.h"
#include "core/Serialization/CIncrementalHistoryManager.h"
#include "datamodel/CCaptureText.h"
#include "datamodel/Objects/IConstProductInfo.h"

#include "core/Core/CFilePath.h"
#include "gui/PlatformServices.h"

#include <memory>
#include <string>

namespace Orvex::Audio::Plugin
{

namespace
{

// The working copy of a collection: as many mappings as the source, each a copy of the source's.
void CopyInto(const Containers::IConstVector<IMIDICCSetting>& source, CMIDICCSettings& copy)
{
    // The copy gets its size first, so each source index has an entry to be copied into.
    copy.GetVector().SetSize(source.GetCount(), true);
    CopyMIDICCSettings(source, copy);
}

void CopyInto(const Containers::IConstVector<IAutomationSetting>& source, CAutomationSettings& copy)
{
    // SetEnabled below writes by source index, so the copy must already be as long as the source.
    // An empty source gives an empty copy.
    copy.GetVector().SetSize(source.GetCount(), true);
    for (int i = 0; i < source.GetCount(); ++i)
        copy.GetMutableAt(i).SetEnabled(source.GetAt(i).IsEnabled());
}

// Copies the switches over the common length only, because the target keeps its own size. With 8
// source entries and 6 targets, indexes 0 to 5 are written; with 6 and 8, targets 6 and 7 keep
// their state.
void CopyEnabled(const Containers::IConstVector<IAutomationSetting>& source,
                 Containers::IVector<IAutomationSetting>& target)
{
    const int count = source.GetCount() < target.GetCount() ? source.GetCount() : target.GetCount();
    for (int i = 0; i < count; ++i)
        target.GetMutableAt(i).SetEnabled(source.GetAt(i).IsEnabled());
}

// Missing parameters count as none, so ShowGlobalSettings then works on empty collections.
int CountOf(const IPluginParams* params)
{
    return params != nullptr ? params->GetCount() : 0;
}

// The adapter only borrows the parameters and shows all of them (from index 0, count -1). Missing
// parameters give a null adapter, which reaches the dialog as a null pointer.
std::unique_ptr<CConstParamsAdapter> AdapterOver(IPluginParams* params)
{
    if (params == nullptr)
        return nullptr;
    return std::make_unique<CConstParamsAdapter>(*params, 0, -1);
}

// A missing flag reads as false, so its group starts out with its own settings rather than the
// global ones.
bool FlagValue(const Core::TValue<bool>* flag)
{
    return flag != nullptr && flag->GetValue();
}

// The write is dropped when the flag is missing, so callers can pass on what the connections
// return without a check.
void SetFlag(Core::TValue<bool>* flag, bool value)
{
    if (flag != nullptr)
        flag->SetValue(value);
}

// Gives "<product name> Global Settings", for example, or just the form name when no product is
// known. The caption should come in empty: without a product the form is appended to whatever it
// holds.
void MakeCaption(const CGUIConnections& connections, const char* form, Core::CCharString& caption)
{
    const DataModel::Objects::IConstProductInfo* product = connections.GetProductInfo();
    if (product != nullptr)
    {
        caption.SetString(product->GetName());
        caption.Append(" ");
    }
    caption.Append(form);
}

// Positions, restores and runs the dialog, then keeps its state for the next opening.
bool RunDialog(CPluginSettingsDialog& dialog, const char* caption,
               Serialization::CMemDataObject& state)
{
    dialog.SetTitle(caption);
    dialog.CenterOnScreen();
    // The kept state is read back while the dialog is still hidden, so the user does not see it
    // change from its initial state.
    dialog.DeSerialize(state);
    dialog.SetVisible(true);
    const bool confirmed = dialog.ShowModal();
    // The old state is cleared before the new one is written in its place. This happens after a
    // cancel as well: only the settings depend on the answer, not the dialog's own state.
    state.Clear();
    dialog.Serialize(state);
    return confirmed;
}

} // namespace

// Edits local copies of the controller's mappings, the use-global flags and the skin path. Leaving
// before "Ok" returns ahead of the first write, so controller, flags and skin stay as they were.
// Needs a controller; default settings are optional and are checked wherever they are used.
void CAudioPluginSkinGUI::ShowPresetSettings()
{
    IMIDIController* controller = connections.GetMIDIController();
    if (controller == nullptr)
        return;
    IAudioPluginDefaultSettings* defaults = connections.GetDefaultSettings();

    CMIDICCSettings input;
    CopyInto(controller->GetConstInputCCSettings(), input);
    CMIDICCSettings output;
    CopyInto(controller->GetConstOutputCCSettings(), output);
    CAutomationSettings automation;
    CopyInto(controller->GetConstAutomationOutputSettings(), automation);
    // Local flags stand in for the connected ones, so a box ticked in a cancelled dialog has no
    // effect.
    Core::TValue<bool> inputUseGlobal(FlagValue(connections.GetMIDIInputDefaultFlag()));
    Core::TValue<bool> outputUseGlobal(FlagValue(connections.GetMIDIOutputDefaultFlag()));
    Core::TValue<bool> automationUseGlobal(FlagValue(connections.GetAutomationOutputDefaultFlag()));
    Core::TValue<bool> useGlobalSkin(useDefault);
    DataModel::CCaptureText skinPath(skinFile.GetString());
    CConstMIDICCMessageTimerProxy lastMessage(controller->GetLastMessage(),
                                              skinWindow.GetTimerProvider());
    std::unique_ptr<CConstParamsAdapter> inputParams = AdapterOver(connections.GetInputParams());
    std::unique_ptr<CConstParamsAdapter> outputParams = AdapterOver(connections.GetOutputParams());

    // The dialog holds plain pointers to the locals above. It is declared after them, so it is
    // destroyed first on the early return too. The null argument sits where the global form passes
    // its refresh rate; the four flags after it are null there.
    std::unique_ptr<CPluginSettingsDialog> dialog(
        new CPluginSettingsDialog(&lastMessage, &skinPath, inputParams.get(), &input,
                                  outputParams.get(), &output, &automation, nullptr, &useGlobalSkin,
                                  &inputUseGlobal, &outputUseGlobal, &automationUseGlobal));
    dialog->SetVisible(false);
    dialog->CreateInWidget(&skinWindow);
    Core::CCharString caption;
    MakeCaption(connections, "Current Preset Settings", caption);
    if (!RunDialog(*dialog, caption.GetString(), presetDialogState))
        return;
    // The dialog and its controls go before the copies are applied, so nothing on screen still
    // refers to them from here on.
    dialog.reset();

    // Without default settings there is nothing global to follow: the edited copy applies.
    if (inputUseGlobal.GetValue() && defaults != nullptr)
        defaults->GetInputCCSettings(controller->GetInputCCSettings());
    else
        CopyMIDICCSettings(input, controller->GetInputCCSettings());
    // Each group decides for itself: with the input flag set and the output flag clear, the input
    // takes the global mappings while the output takes the edited ones. Edits to a group that
    // follows the global settings are dropped.
    if (outputUseGlobal.GetValue() && defaults != nullptr)
        defaults->GetOutputCCSettings(controller->GetOutputCCSettings());
    else
        CopyMIDICCSettings(output, controller->GetOutputCCSettings());
    if (automationUseGlobal.GetValue() && defaults != nullptr)
        defaults->GetAutomationOutputSettings(controller->GetAutomationOutputSettings());
    else
        CopyEnabled(automation, controller->GetAutomationOutputSettings());
    // The flags keep the user's choice even when there were no default settings to copy from.
    SetFlag(connections.GetMIDIInputDefaultFlag(), inputUseGlobal.GetValue());
    SetFlag(connections.GetMIDIOutputDefaultFlag(), outputUseGlobal.GetValue());
    SetFlag(connections.GetAutomationOutputDefaultFlag(), automationUseGlobal.GetValue());

    useDefault = useGlobalSkin.GetValue();
    Core::CCharString newPath;
    if (useDefault)
    {
        if (defaults != nullptr)
        {
            // GetSkinFile hands over a buffer that the caller frees with delete[]. Starting from
            // null keeps that delete[] valid if no buffer comes back.
            char* global = nullptr;
            defaults->GetSkinFile(global);
            newPath.SetString(global);
            delete[] global;
        }
    }
    else
    {
        newPath = SkinPathInDataFolder(skinPath.GetValue());
    }
    // Loading is skipped when the path is unchanged or the window has no system handle. In the
    // second case skinFile also keeps its old path.
    if (skinFile.IsDifferentFrom(newPath.GetString()) && skinWindow.GetSystemHandle() != nullptr)
    {
        skinFile.SetString(newPath.GetString());
        LoadSkinWithFallback();
    }
    // Saved once, after mappings, flags and skin are all in place; an earlier call would run on a
    // half-applied state.
    if (connections.GetHistoryManager() != nullptr)
        connections.GetHistoryManager()->SaveState();
    NotifyStateChanged();
}

// Edits copies of the default settings and writes them back after "Ok". The controller serves only
// to supply the last message, so it may be missing, while the defaults are required. Of the open
// editor, this method itself changes only the skin.
void CAudioPluginSkinGUI::ShowGlobalSettings()
{
    IAudioPluginDefaultSettings* defaults = connections.GetDefaultSettings();
    if (defaults == nullptr)
        return;
    IMIDIController* controller = connections.GetMIDIController();

    // These copies are sized by the parameter counts before the defaults fill them, whereas the
    // preset form takes its sizes from the controller's collections.
    CMIDICCSettings input(CountOf(connections.GetInputParams()));
    defaults->GetInputCCSettings(input);
    CMIDICCSettings output(CountOf(connections.GetOutputParams()));
    defaults->GetOutputCCSettings(output);
    CAutomationSettings automation(CountOf(connections.GetOutputParams()));
    defaults->GetAutomationOutputSettings(automation);
    Core::TValue<double> refreshRate(defaults->GetOutputRefreshRate());
    DataModel::CCaptureText skinPath;
    char* global = nullptr;
    defaults->GetSkinFile(global);
    skinPath.SetValue(global);
    delete[] global;
    // A plug-in core always connects its MIDI controller with the defaults; a placeholder keeps
    // the Learn buttons harmless if one ever comes without.
    CMIDICCMessage noMessage;
    // The cast gives both branches one reference type, so the result refers to noMessage itself
    // and not to a temporary. noMessage is declared before the proxy and therefore outlives it.
    CConstMIDICCMessageTimerProxy lastMessage(
        controller != nullptr
            ? static_cast<const IConstMIDICCMessage&>(controller->GetLastMessage())
            : noMessage,
        skinWindow.GetTimerProvider());
    std::unique_ptr<CConstParamsAdapter> inputParams = AdapterOver(connections.GetInputParams());
    std::unique_ptr<CConstParamsAdapter> outputParams = AdapterOver(connections.GetOutputParams());

    // The four nulls are the use-global flags, which have no meaning when the global settings
    // themselves are edited.
    std::unique_ptr<CPluginSettingsDialog> dialog(new CPluginSettingsDialog(
        &lastMessage, &skinPath, inputParams.get(), &input, outputParams.get(), &output,
        &automation, &refreshRate, nullptr, nullptr, nullptr, nullptr));
    dialog->SetVisible(false);
    dialog->Create(skinWindow.GetSystemWindow());
    Core::CCharString caption;
    MakeCaption(connections, "Global Settings", caption);
    if (!RunDialog(*dialog, caption.GetString(), globalDialogState))
        return;
    dialog.reset();

    // Every value goes into the defaults before Save is called, and none is taken back if saving
    // fails.
    defaults->SetInputCCSettings(input);
    defaults->SetOutputCCSettings(output);
    defaults->SetAutomationOutputSettings(automation);
    // The converted path is kept, since it is both stored in the defaults and compared with the
    // loaded skin below.
    const Core::CCharString chosenSkin = SkinPathInDataFolder(skinPath.GetValue());
    defaults->SetSkinFile(chosenSkin.GetString());
    defaults->SetOutputRefreshRate(refreshRate.GetValue());
    Core::CCharString message;
    if (!defaults->Save(ESettingsSave::Asked, &message))
    {
        // The settings hold for this run; the user is told why they were not kept.
        ShowSaveError("Could not save the global settings.", message.GetString(),
                      "Save Global Settings Error");
    }
    else if (message.GetLength() > 0)
    {
        // The file the plug-in had not read was kept beside the new one: the user is told where.
        std::string text = "The global settings were saved; ";
        // The message is set in the middle of a sentence, so it has to read as a clause without
        // its own full stop.
        text += message.GetString();
        text += ".";
        GUI::ShowInformationMessage(GetAlertOwner(), text.c_str(), "Global Settings Saved");
    }
    // Only a preset that follows the global skin has to load the new one, and it does so even if
    // saving failed. The history gets a step only in this case, as nothing else in the preset was
    // written here.
    if (useDefault && skinFile.IsDifferentFrom(chosenSkin.GetString()) &&
        skinWindow.GetSystemHandle() != nullptr)
    {
        skinFile.SetString(chosenSkin.GetString());
        LoadSkinWithFallback();
        if (connections.GetHistoryManager() != nullptr)
            connections.GetHistoryManager()->SaveState();
    }
}

} // namespace Orvex::Audio::Plugin
