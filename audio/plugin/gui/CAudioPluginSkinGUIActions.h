#pragma once

#include "datamodel/Objects/TActionWrapper.h"
#include "datamodel/Objects/TConstAsyncActionWrapper.h"

namespace Orvex
{
namespace Serialization
{
class IHistoryManager;
}
namespace System
{
class IThreadInvoker;
}

namespace Audio::Plugin
{

class CAudioPluginSkinGUI;

// The editor's member actions: the ones a skin may call by name and "Legal Information", which
// only the main menu offers. "OpenMenu" and "LoadPreset" post their work to the skin window's
// thread; the others run at once. All are always enabled. Built and destroyed by the editor on
// its thread; the editor must outlive them.
class CAudioPluginSkinGUIActions
{
public:
    typedef DataModel::Objects::TActionWrapper<CAudioPluginSkinGUI> TAction;
    typedef DataModel::Objects::TConstAsyncActionWrapper<CAudioPluginSkinGUI> TAsyncAction;
    typedef DataModel::Objects::TConstAsyncActionWrapper<Serialization::IHistoryManager>
        THistoryAction;

    // invoker: the skin window's thread invoker.
    CAudioPluginSkinGUIActions(CAudioPluginSkinGUI& editor, System::IThreadInvoker& invoker);

    CAudioPluginSkinGUIActions(const CAudioPluginSkinGUIActions&) = delete;
    CAudioPluginSkinGUIActions& operator=(const CAudioPluginSkinGUIActions&) = delete;

    // "Undo" and "Redo" over a history manager, posted to the invoker's thread, enabled while
    // the history can go that way; owned by the caller.
    static THistoryAction* CreateUndoAction(Serialization::IHistoryManager& history,
                                            System::IThreadInvoker& invoker);
    static THistoryAction* CreateRedoAction(Serialization::IHistoryManager& history,
                                            System::IThreadInvoker& invoker);

    TAsyncAction openMenu;
    TAction displayAbout;
    TAction openManual;
    TAction openWebsite;
    TAsyncAction loadPreset;
    TAction savePreset;
    TAction resetPresetMIDISettings;
    TAction legalInformation;
};

// The maker's web pages that the editor opens.
extern const char* const PluginWebPagePath;      // "/?plugin"
extern const char* const PluginSkinsWebPagePath; // "/Skins/?plugin"

} // namespace Audio::Plugin
} // namespace Orvex
