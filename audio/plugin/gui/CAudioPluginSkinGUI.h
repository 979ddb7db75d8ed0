#pragma once

#include "SkinEngine/CGUISkinWindow.h"
#include "audio/plugin/CGUIConnections.h"
#include "audio/plugin/IPluginGUI.h"
#include "core/Core/C2DPoint.h"
#include "core/Core/C2DRectangle.h"
#include "core/Core/CCharString.h"
#include "core/Core/CEventProvider.h"
#include "core/Core/TCommand.h"
#include "core/Serialization/CMemDataObject.h"
#include "core/System/CCriticalSection.h"
#include "datamodel/Objects/CCaptureString.h"
#include "gui/CIsolationWidget.h"

#include <objc/objc.h>

#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Orvex
{
namespace Core
{
class INotify;
}
namespace DataModel::Objects
{
class IConstAction;
}
namespace SkinEngine
{
class ISkinModelExposure;
}

namespace Audio::Plugin
{

class CAudioPluginSkinGUIActions;

// The editor of one plug-in instance: a skin window inside an isolation view that the host's
// view receives. It picks the skin file (the instance's own, else the global skin, with
// fallbacks and alerts), publishes to each skin the plug-in objects, the plug-in models' objects
// and the editor actions that skin names, tells the host adapter when its size or its state
// changed, and keeps its skin choice ("useDefault", "skinFile") in the instance state.
//
// The instance's core creates it (PluginCreateGUI: new CAudioPluginSkinGUI), connects it,
// stores its state as the instance state's "GUI" item and deletes it. Everything runs on the
// host's main thread, which is the skin window's thread; only Serialize and DeSerialize may be
// called elsewhere, and then run on the window's thread while the caller waits. Connecting,
// opening, closing and state transfer hold the editor's recursive lock.
class CAudioPluginSkinGUI : public IPluginGUI
{
public:
    // The member actions of the skin, as registered in a skin model.
    typedef std::vector<std::pair<const char*, DataModel::Objects::IConstAction*>> TActionList;

    CAudioPluginSkinGUI();
    ~CAudioPluginSkinGUI() override;
    CAudioPluginSkinGUI(const CAudioPluginSkinGUI&) = delete;
    CAudioPluginSkinGUI& operator=(const CAudioPluginSkinGUI&) = delete;

    // ---- Host-facing operations (IPluginGUI)
    void OnIdle() override;
    // Copies the seventeen pointers (null clears them); an open editor closes. Undo and Redo
    // exist while a history manager is connected. Takes the global skin file as skinFile.
    void SetGUIConnections(IPluginGUIConnections* connections) override;
    // Opens the editor inside the host's native view (an NSView*): false for null. Opened again
    // while open, the editor view moves to the new parent without reloading the skin.
    bool Open(void* parentView) override;
    void Close() override;
    void SetVisible(bool visible) override;
    void SetBounds(const Core::C2DRectangle& bounds) override;
    void Repaint() override;
    // The skin window's size.
    Core::C2DPoint GetSize() const override;
    const char* GetInfoText() const override;
    // The isolation view's native view (NSView*), null while closed.
    void* GetSystemHandle() const override;
    // Notified, posted on the window's thread, after the skin window's size changed.
    Core::IEventProvider& GetSizeChangedEventProvider() override;
    // Notified, on the window's thread, when a persistent part of the skin or of the published
    // plug-in objects changed (the host should re-read the state).
    Core::IEventProvider& GetStateChangedEventProvider() override;
    float GetOpacity() const override;
    Core::IEventProvider& GetOpacityChangedEventProvider() override;
    void AfterRuns(void (*call)(void*), void* data) override;

    // "useDefault", "skinFile" (when not using the global skin; relative to the data folder when
    // inside it), then the skin window's own state. Both answer true.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;
    void WriteState(Serialization::IWriteDataStream& stream) const;
    void ReadState(const Serialization::IReadDataStream& stream);

    // ---- Commands behind the editor actions and the main menu
    // The about box (modal information alert).
    virtual void DisplayAbout();
    virtual void OpenSkinsWebPage();
    virtual void OpenWebPage();
    virtual void OpenManual();
    // The main menu at the mouse pointer (runs posted on the window's thread).
    virtual void OpenMenu();
    virtual void OpenLegalInformation();
    void ResetPresetMIDISettings();
    // Applies factory preset index of the connected bank, then saves a history state.
    void ApplyFactoryPreset(int index);
    // Preset files ("Preset" root, extension "preset") through the file dialogs.
    void SavePreset();
    void LoadPreset();
    // "Set Preset Skin..." and "Use Global Skin".
    void SetPresetSkin();
    void UseGlobalSkin();
    // "Preset Settings..." and "Global Settings...": the settings dialog on working copies.
    void ShowPresetSettings();
    void ShowGlobalSettings();

    // ---- Skin loading
    // Unloads the current skin and loads skinFile, publishing what the skin names; false when
    // the pre-parse or the load failed (the window then has no view).
    bool LoadSkin();
    // The instance's skin, else the global skin, then the user's choices, the global skin and
    // the factory default skin, with an alert at each failure. A load with the global skin saves
    // it as the global skin. All of it is one opening of the skin window (one budget, and a
    // skin that failed is not read again), begun here unless an opening goes on; each file the
    // user chooses meanwhile is an opening of its own.
    enum class EOpening
    {
        New,
        GoesOn
    };
    bool LoadSkinWithFallback(EOpening opening = EOpening::New);
    // What LoadSkinWithFallback does once a load failed: the report, the chooser, the global and
    // the factory default skin.
    bool FallBackFromFailedLoad();
    // A load of the fallback chain: the factory skin's errors are kept for the one alert that
    // says it failed (ReportFactorySkinFailure).
    bool LoadChainSkin();
    bool IsFactorySkin() const;
    // Once the factory skin failed in the opening: its one alert, why and what to do (the first
    // call only), and true; false while it has not failed.
    bool ReportFactorySkinFailure(id owner);
    // Inside the paint of a frame that took too long to draw: posts the fallback.
    void OnSkinPaintRefused();
    // The refused skin is told and torn down, and the chain falls back from it as from a skin
    // that failed to load.
    void FallBackFromRefusedPaint();
    void KeepGlobalSkin();
    // Posted after a state read while the editor is open named a skin that did not load: the
    // user gets the same report and choice as when the editor opens with that state.
    void RecoverFromFailedStateSkin();
    // The skin chooser: asks for skin files until one loads (true) or the user cancels (false).
    bool ChooseSkinFile();
    void ReportSkinFailure(id owner);

    // ---- Access for the actions and the settings pages
    bool IsUsingDefaultSkin() const { return useDefault; }
    void SetUseDefaultSkin(bool value) { useDefault = value; }
    const Core::CCharString& GetSkinFile() const { return skinFile; }
    void SetSkinFile(const char* path) { skinFile.SetString(path); }
    const Core::CCharString& GetDataFolder() const { return dataFolder; }
    const CGUIConnections& GetConnections() const { return connections; }
    SkinEngine::CGUISkinWindow& GetSkinWindow() { return skinWindow; }
    GUI::CIsolationWidget& GetIsolationWidget() { return isolation; }
    // Null until a history manager is connected.
    DataModel::Objects::IConstAction* GetUndoAction() const { return undoAction; }
    DataModel::Objects::IConstAction* GetRedoAction() const { return redoAction; }
    CAudioPluginSkinGUIActions* GetActions() const { return actions; }
    Serialization::CMemDataObject& GetPresetDialogState() { return presetDialogState; }
    Serialization::CMemDataObject& GetGlobalDialogState() { return globalDialogState; }
    // Notifies the state-changed event (the preset settings page after "Ok").
    void NotifyStateChanged();

private:
    // Open's work under the lock; history receives the history manager to update afterwards.
    bool OpenLocked(void* parentView, Serialization::CIncrementalHistoryManager*& history);

    class CPostedCall;

    // ---- Provided with the editor actions
    // Builds the member actions with their captions (constructor) and deletes them.
    void CreateActions();
    void DeleteActions();
    // Undo and Redo over the connected history manager, posted to the window's thread; the
    // delete also nulls both.
    void CreateHistoryActions();
    void DeleteHistoryActions();
    // The actions that a skin with this exposure refers to, in registration order: "OpenMenu",
    // "DisplayAbout", "OpenManual", "OpenWebsite", "Undo", "Redo", "LoadPreset", "SavePreset",
    // "ResetPresetMIDISettings" (each only when available).
    void CollectSkinActions(SkinEngine::ISkinModelExposure& exposure, TActionList& list);
    // The "OpenMenu" action's command (the skin window's context menu).
    Core::ICommand* GetOpenMenuCommand();

    void OnSkinWindowSizeChanged();
    void NotifySizeChanged();
    void OnMIDIInputSettingChanged();
    void OnMIDIOutputSettingChanged();
    // The owner of the editor's alerts and dialogs.
    id GetAlertOwner();
    // The error alert for a file that could not be saved: what failed, then the reason in words
    // as a sentence when there is one ("Could not save preset file. No space left on device."),
    // so that the user can mend it.
    void ShowSaveError(const char* failed, const char* reason, const char* caption);
    void SaveHistoryState();
    // Reads the current preset's name from the plug-in state into presetName; PostPresetName
    // does it on the window's thread after the running operation (a state being read).
    void RefreshPresetName();
    void PostPresetName();
    void GlobalSkinFile(Core::CCharString& path) const;
    // A skin path typed in a settings page, read as global.pref reads it: a relative one lies in
    // the data folder, whatever the working folder is.
    Core::CCharString SkinPathInDataFolder(const char* path) const;
    void FactoryDefaultSkinFile(Core::CCharString& path) const;

    bool useDefault;
    Core::CCharString skinFile;
    Core::CCharString dataFolder;
    Core::TCommand<CAudioPluginSkinGUI> sizeRelay;
    Core::TCommand<CAudioPluginSkinGUI> sizeNotify;
    // The current preset's name for skins ("editor.preset_name"), read from the plug-in state;
    // before the skin window, which outlives no skin model that borrows it.
    DataModel::Objects::CCaptureString presetName;
    Core::TCommand<CAudioPluginSkinGUI> presetNameRefresh;
    Core::TCommand<CAudioPluginSkinGUI> stateSkinRecovery;
    Core::TCommand<CAudioPluginSkinGUI> paintRefusedRelay;
    Core::TCommand<CAudioPluginSkinGUI> paintRefusalFallback;
    // What the fallback chain of the current opening came to.
    struct CChainState
    {
        // The factory skin failed (it is not tried again), with the errors its alert gives, and
        // that alert was shown.
        bool factoryFailed = false;
        bool factoryReported = false;
        std::string factoryErrors;
        // Every skin failed and the user was told: the opening going on in the host's view
        // (with the same skin asked for) tries nothing again.
        bool ended = false;
        bool endedDefault = false;
        Core::CCharString endedFile;
    };
    CChainState chain;
    Core::CEventProvider sizeChanged;
    Core::CEventProvider stateChanged;
    Core::TCommand<Core::INotify> stateRelay;
    SkinEngine::CGUISkinWindow skinWindow;
    // What was told of curves and surfaces left out of the skin's state, each once.
    mutable std::unordered_set<std::string> toldLeftOut;
    GUI::CIsolationWidget isolation;
    CGUIConnections connections;
    CAudioPluginSkinGUIActions* actions; // owned
    Core::TCommand<CAudioPluginSkinGUI> inputListener;
    Core::TCommand<CAudioPluginSkinGUI> outputListener;
    DataModel::Objects::IConstAction* undoAction; // owned
    DataModel::Objects::IConstAction* redoAction; // owned
    mutable System::CCriticalSection lock;
    Serialization::CMemDataObject presetDialogState;
    Serialization::CMemDataObject globalDialogState;
    // Posted notifications check it before they touch the editor.
    std::shared_ptr<CAudioPluginSkinGUI*> token;
};

} // namespace Audio::Plugin
} // namespace Orvex
