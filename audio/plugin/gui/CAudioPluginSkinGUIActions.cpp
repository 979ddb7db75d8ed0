/*
 * Binds the editor's commands to action objects that skins and menus can run, and implements the
 * smaller of those commands. The member actions live in one object built by the editor, while Undo
 * and Redo are separate objects rebuilt for the connected history manager, and both kinds take the
 * skin window's thread invoker where their work is posted. When a skin loads, the editor offers it
 * the actions that are available and that the skin names. Page, manual and legal commands all end
 * in one opener that reports failure, and the commands that change settings or presets finish by
 * saving a history state.
 */
#include "audio/plugin/gui/CAudioPluginSkinGUIActions.h"

#include "SkinEngine/ISkinModelExposure.h"
#include "audio/plugin/IAudioPluginDataPath.h"
#include "audio/plugin/IAudioPluginDefaultSettings.h"
#include "audio/plugin/IMIDIController.h"
#include "audio/plugin/IPreset.h"
#include "audio/plugin/gui/CAudioPluginSkinGUI.h"
#include "core/Core/CCharString.h"
#include "core/Core/TValue.h"
#include "core/Serialization/CIncrementalHistoryManager.h"
#include "core/Serialization/IHistoryManager.h"
#include "datamodel/Objects/IConstProductInfo.h"
#include "gui/PlatformServices.h"

#include <cstring>
#include <string>

namespace Orvex
{
namespace Audio::Plugin
{

// Both paths start with "/" because MakeWebPageAddress strips trailing slashes from the site and
// joins the two without a separator.
const char* const PluginWebPagePath = "/?plugin";
const char* const PluginSkinsWebPagePath = "/Skins/?plugin";

namespace
{

// Used when the product information gives no web address of its own.
const char* const MakerWebAddress = "https://www.skarvel-audio.com";

// The comparison is case-sensitive and looks at the scheme alone; 8 and 7 are the lengths of the
// two prefixes. Null answers false, so a product without a comment falls back to the built-in
// address.
bool IsWebAddress(const char* text)
{
    return text != nullptr &&
           (std::strncmp(text, "https://", 8) == 0 || std::strncmp(text, "http://", 7) == 0);
}

// The maker's address (scheme and host, no trailing "/") followed by path.
void MakeWebPageAddress(const IPluginGUIConnections& connections, const char* path,
                        Core::CCharString& address)
{
    // The product's comment field doubles as its web address, but only when it starts with a web
    // scheme; ordinary comment text is ignored.
    const DataModel::Objects::IConstProductInfo* product = connections.GetProductInfo();
    const char* site = product != nullptr && IsWebAddress(product->GetComment())
                           ? product->GetComment()
                           : MakerWebAddress;
    // Drops every trailing slash, so a 20-character site ending in "//" is cut to 18 characters
    // before the path is added. The length test comes first and keeps the index from going below
    // zero.
    size_t length = std::strlen(site);
    while (length > 0 && site[length - 1] == '/')
        --length;
    std::string text(site, length);
    text += path;
    address.SetString(text.c_str());
}

// Opens the page or document with the system's opener; when none could be started (no opener
// installed, or it would not run) the user is told what to open by hand, rather than nothing
// happening at all.
void OpenTarget(id alertOwner, const char* target)
{
    // An empty or null target returns silently and never reaches ShellOpen; OpenManual and
    // OpenLegalInformation rely on this when no data paths are connected. The alert below is only
    // for a real target that could not be opened.
    if (target == nullptr || target[0] == 0 || GUI::ShellOpen(target))
        return;
    std::string text = "Could not open ";
    text += target;
    text += ": no program to open it could be started (xdg-open, from xdg-utils, opens web "
            "pages and documents). Open it by hand.";
    GUI::ShowErrorMessage(alertOwner, text.c_str(), "Error");
}

} // namespace

// The member pointers are only stored here and nothing runs yet. Calls through them dispatch
// virtually, so a subclass that overrides OpenMenu or DisplayAbout is reached by the same action.
CAudioPluginSkinGUIActions::CAudioPluginSkinGUIActions(CAudioPluginSkinGUI& editor,
                                                       System::IThreadInvoker& invoker)
    : openMenu(&invoker, &editor, &CAudioPluginSkinGUI::OpenMenu),
      displayAbout(&editor, &CAudioPluginSkinGUI::DisplayAbout),
      openManual(&editor, &CAudioPluginSkinGUI::OpenManual),
      openWebsite(&editor, &CAudioPluginSkinGUI::OpenWebPage),
      loadPreset(&invoker, &editor, &CAudioPluginSkinGUI::LoadPreset),
      savePreset(&editor, &CAudioPluginSkinGUI::SavePreset),
      resetPresetMIDISettings(&editor, &CAudioPluginSkinGUI::ResetPresetMIDISettings),
      legalInformation(&editor, &CAudioPluginSkinGUI::OpenLegalInformation)
{
    loadPreset.GetInfo().SetName("Load Preset...");
    savePreset.GetInfo().SetName("Save Preset...");
    openManual.GetInfo().SetName("User Manual");
    openWebsite.GetInfo().SetName("Check for Updates");
    legalInformation.GetInfo().SetName("Legal Information");
    displayAbout.GetInfo().SetName("About");
}

CAudioPluginSkinGUIActions::THistoryAction*
CAudioPluginSkinGUIActions::CreateUndoAction(Serialization::IHistoryManager& history,
                                             System::IThreadInvoker& invoker)
{
    // The action works on the history manager directly, not through the editor. CanUndo decides
    // whether it is enabled, and the event provider tells when that answer may have changed. It
    // must be deleted before the history manager goes away.
    THistoryAction* action =
        new THistoryAction(&invoker, &history, &Serialization::IHistoryManager::Undo,
                           &Serialization::IHistoryManager::CanUndo,
                           &Serialization::IHistoryManager::GetUndoChangedEventProvider);
    action->GetInfo().SetName("Undo");
    return action;
}

CAudioPluginSkinGUIActions::THistoryAction*
CAudioPluginSkinGUIActions::CreateRedoAction(Serialization::IHistoryManager& history,
                                             System::IThreadInvoker& invoker)
{
    THistoryAction* action =
        new THistoryAction(&invoker, &history, &Serialization::IHistoryManager::Redo,
                           &Serialization::IHistoryManager::CanRedo,
                           &Serialization::IHistoryManager::GetRedoChangedEventProvider);
    action->GetInfo().SetName("Redo");
    return action;
}

// ---- The editor's members behind the actions

void CAudioPluginSkinGUI::CreateActions()
{
    // The pointer is overwritten without deleting an earlier set, so DeleteActions has to come
    // first if one exists.
    actions = new CAudioPluginSkinGUIActions(*this, skinWindow.GetThreadInvoker());
}

void CAudioPluginSkinGUI::DeleteActions()
{
    // Clearing the pointer makes a second call harmless and lets GetOpenMenuCommand answer null.
    delete actions;
    actions = nullptr;
}

void CAudioPluginSkinGUI::CreateHistoryActions()
{
    // The old pair is bound to the previous history manager, so it goes first, even when no new
    // manager is connected; both pointers then stay null.
    DeleteHistoryActions();
    Serialization::IHistoryManager* history = connections.GetHistoryManager();
    if (history == nullptr)
        return;
    undoAction =
        CAudioPluginSkinGUIActions::CreateUndoAction(*history, skinWindow.GetThreadInvoker());
    redoAction =
        CAudioPluginSkinGUIActions::CreateRedoAction(*history, skinWindow.GetThreadInvoker());
}

void CAudioPluginSkinGUI::DeleteHistoryActions()
{
    // The null pointers are what CollectSkinActions checks to leave Undo and Redo out.
    delete redoAction;
    redoAction = nullptr;
    delete undoAction;
    undoAction = nullptr;
}

void CAudioPluginSkinGUI::CollectSkinActions(SkinEngine::ISkinModelExposure& exposure,
                                             TActionList& list)
{
    // Loading and saving presets is offered only while a plug-in state is connected.
    const bool withState = connections.GetPluginState() != nullptr;
    // Built on each call because the history actions and the connected state can change between
    // skins. The entries take addresses inside the actions object, so CreateActions must have run.
    const struct
    {
        const char* name;
        DataModel::Objects::IConstAction* action;
        bool available;
    } table[] = {
        {"OpenMenu", &actions->openMenu, true},
        {"DisplayAbout", &actions->displayAbout, true},
        {"OpenManual", &actions->openManual, true},
        {"OpenWebsite", &actions->openWebsite, true},
        {"Undo", undoAction, undoAction != nullptr},
        {"Redo", redoAction, redoAction != nullptr},
        {"LoadPreset", &actions->loadPreset, withState},
        {"SavePreset", &actions->savePreset, withState},
        {"ResetPresetMIDISettings", &actions->resetPresetMIDISettings, true},
    };
    for (const auto& entry : table)
    {
        // Both conditions must hold: a skin that names "Undo" and "DisplayAbout" while no history
        // manager is connected gets only "DisplayAbout". The list borrows the action pointers and
        // owns none.
        if (entry.available && exposure.IsExposed(entry.name))
            list.emplace_back(entry.name, entry.action);
    }
}

Core::ICommand* CAudioPluginSkinGUI::GetOpenMenuCommand()
{
    if (actions == nullptr)
        return nullptr;
    // The returned command belongs to the actions object and is valid until DeleteActions.
    CAudioPluginSkinGUIActions::TAsyncAction& openMenu = actions->openMenu;
    return &openMenu;
}

void CAudioPluginSkinGUI::OpenWebPage()
{
    Core::CCharString address;
    MakeWebPageAddress(connections, PluginWebPagePath, address);
    OpenTarget(GetAlertOwner(), address.GetString());
}

void CAudioPluginSkinGUI::OpenSkinsWebPage()
{
    Core::CCharString address;
    MakeWebPageAddress(connections, PluginSkinsWebPagePath, address);
    OpenTarget(GetAlertOwner(), address.GetString());
}

void CAudioPluginSkinGUI::OpenManual()
{
    IAudioPluginDataPath* paths = connections.GetDataPaths();
    OpenTarget(GetAlertOwner(), paths != nullptr ? paths->GetManualFilePath() : "");
}

void CAudioPluginSkinGUI::OpenLegalInformation()
{
    IAudioPluginDataPath* paths = connections.GetDataPaths();
    OpenTarget(GetAlertOwner(), paths != nullptr ? paths->GetLegalFolderPath() : "");
}

void CAudioPluginSkinGUI::ResetPresetMIDISettings()
{
    IAudioPluginDefaultSettings* defaults = connections.GetDefaultSettings();
    IMIDIController* controller = connections.GetMIDIController();
    // The core connects these together; without one of them there is nothing to reset from
    // or into, and nothing changes.
    if (defaults == nullptr || controller == nullptr)
        return;
    // The controller's own settings objects are passed as destinations, and the defaults are
    // written into them.
    defaults->GetInputCCSettings(controller->GetInputCCSettings());
    defaults->GetOutputCCSettings(controller->GetOutputCCSettings());
    // Either flag may be unconnected and is then skipped. They are set after the copy, and the
    // history state is saved last so that it covers settings and flags together.
    if (CGUIConnections::TFlag* flag = connections.GetMIDIInputDefaultFlag())
        flag->SetValue(true);
    if (CGUIConnections::TFlag* flag = connections.GetMIDIOutputDefaultFlag())
        flag->SetValue(true);
    if (Serialization::IHistoryManager* history = connections.GetHistoryManager())
        history->SaveState();
}

void CAudioPluginSkinGUI::ApplyFactoryPreset(int index)
{
    Containers::IVector<IPreset>* presets = connections.GetPresets();
    // With five presets, 0 to 4 are accepted; any other index changes nothing and saves no history
    // state.
    if (presets == nullptr || index < 0 || index >= presets->GetCount())
        return;
    presets->GetMutableAt(index).Apply();
    // The name is read from the plug-in state, so this has to follow Apply, or skins would keep
    // showing the previous preset's name.
    RefreshPresetName();
    if (Serialization::IHistoryManager* history = connections.GetHistoryManager())
        history->SaveState();
}

} // namespace Audio::Plugin
} // namespace Orvex
