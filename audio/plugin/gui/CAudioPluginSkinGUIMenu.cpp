// The editor's main menu: a pop-up menu at the mouse pointer over the skin window, offering the
// factory presets, the skin choices, undo and redo, preset files, the settings pages, the pages
// of the maker and the about box.

#include "audio/plugin/IAudioPluginDataPath.h"
#include "audio/plugin/IPreset.h"
#include "audio/plugin/gui/CAudioPluginSkinGUI.h"
#include "audio/plugin/gui/CAudioPluginSkinGUIActions.h"
#include "core/Core/CFilePath.h"
#include "core/Core/TArgCommand.h"
#include "core/Core/TArgCommandWrapper.h"
#include "datamodel/Objects/CAction.h"
#include "gui/CMenu.h"
#include "gui/CPopupMenu.h"
#include "gui/PlatformServices.h"

namespace Orvex
{
namespace Audio::Plugin
{

namespace
{

typedef Core::TArgCommand<CAudioPluginSkinGUI, int> TPresetCommand;

bool Exists(const char* path)
{
    return path != nullptr && path[0] != 0 && Core::CFilePath::Exists(path);
}

} // namespace

void CAudioPluginSkinGUI::OpenMenu()
{
    typedef CAudioPluginSkinGUIActions::TAction TAction;
    TAction getMoreSkins(this, &CAudioPluginSkinGUI::OpenSkinsWebPage);
    getMoreSkins.GetInfo().SetName("Get More Skins");
    TAction setPresetSkin(this, &CAudioPluginSkinGUI::SetPresetSkin);
    setPresetSkin.GetInfo().SetName("Set Preset Skin...");
    TAction useGlobalSkin(this, &CAudioPluginSkinGUI::UseGlobalSkin);
    useGlobalSkin.GetInfo().SetName("Use Global Skin");
    useGlobalSkin.SetEnabled(!useDefault);
    TAction presetSettings(this, &CAudioPluginSkinGUI::ShowPresetSettings);
    presetSettings.GetInfo().SetName("Preset Settings...");
    TAction globalSettings(this, &CAudioPluginSkinGUI::ShowGlobalSettings);
    globalSettings.GetInfo().SetName("Global Settings...");

    GUI::CPopupMenu menu;
    const Core::C2DPoint position =
        GUI::GetMousePosition(reinterpret_cast<id>(skinWindow.GetSystemHandle()));

    GUI::CMenu factoryPresets("Factory Presets");
    Containers::IVector<IPreset>* presets = connections.GetPresets();
    const bool withPresets = presets != nullptr && presets->GetCount() > 0;
    if (withPresets)
    {
        menu.AddSubMenu(&factoryPresets, false);
        for (int i = 0; i < presets->GetCount(); ++i)
        {
            DataModel::Objects::CAction* item = new DataModel::Objects::CAction(
                new Core::TArgCommandWrapper<TPresetCommand>(
                    TPresetCommand(this, &CAudioPluginSkinGUI::ApplyFactoryPreset), i),
                1);
            item->GetInfo().SetName(presets->GetMutableAt(i).GetName());
            factoryPresets.AddAction(item, true);
        }
        menu.AddSeparator();
    }

    menu.AddAction(&setPresetSkin, false);
    menu.AddAction(&useGlobalSkin, false);
    menu.AddSeparator();

    if (undoAction != nullptr)
        menu.AddAction(undoAction, false);
    if (redoAction != nullptr)
        menu.AddAction(redoAction, false);
    menu.AddSeparator();

    if (connections.GetPluginState() != nullptr)
    {
        menu.AddAction(&actions->loadPreset, false);
        menu.AddAction(&actions->savePreset, false);
    }
    menu.AddAction(&presetSettings, false);
    menu.AddAction(&globalSettings, false);
    menu.AddSeparator();

    IAudioPluginDataPath* paths = connections.GetDataPaths();
    if (paths != nullptr && Exists(paths->GetManualFilePath()))
        menu.AddAction(&actions->openManual, false);
    menu.AddAction(&actions->openWebsite, false);
    menu.AddAction(&getMoreSkins, false);
    menu.AddSeparator();

    if (paths != nullptr && Exists(paths->GetLegalFolderPath()))
        menu.AddAction(&actions->legalInformation, false);
    menu.AddAction(&actions->displayAbout, false);

    // The "Use Global Skin" item.
    menu.SetItemChecked(withPresets ? 3 : 1, useDefault);

    // The chosen item's action has run when Popup returns (posted actions have only posted).
    menu.Popup(&skinWindow, position);

    // The pop-up menu lets go of the sub-menu before the sub-menu deletes its item actions.
    menu.RemoveAllItems(false);
}

} // namespace Audio::Plugin
} // namespace Orvex
