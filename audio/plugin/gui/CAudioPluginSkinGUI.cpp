#include "audio/plugin/gui/CAudioPluginSkinGUI.h"

#include "SkinEngine/ISkinUI.h"
#include "audio/plugin/CProgramNameDeSerializer.h"
#include "audio/plugin/IAudioPluginDefaultSettings.h"
#include "audio/plugin/PluginFolders.h"
#include "audio/plugin/RefusedDocumentNotice.h"
#include "audio/plugin/gui/CAudioPluginModel.h"
#include "audio/plugin/gui/PluginFonts.h"
#include "audio/plugin/gui/PluginSkinLoading.h"
#include "audio/plugin/gui/PublishEditorObjects.h"
#include "core/Core/CAutoLock.h"
#include "core/Core/CFilePath.h"
#include "core/Core/INotify.h"
#include "core/Core/TValue.h"
#include "core/Serialization/CIncrementalHistoryManager.h"
#include "core/Serialization/IReadDataStream.h"
#include "core/Serialization/IWriteDataStream.h"
#include "core/System/IThreadInvoker.h"
#include "gui/PlatformServices.h"

#include <cctype>
#include <chrono>
#include <string>
#include <thread>

namespace Orvex::Audio::Plugin
{

namespace
{

// The string a skin shows the current preset's name with.
const char* const kPresetNameId = "editor.preset_name";

// Tries of a state transfer whose call the view's invoker dropped, about a millisecond apart.
constexpr int kTransferTries = 2000;

// Runs one state transfer of the editor where the skin window lives, under the editor's lock.
class CStateTransfer : public virtual Core::ICommand
{
public:
    CStateTransfer(const CAudioPluginSkinGUI& editor, Serialization::IWriteDataStream& stream,
                   System::CCriticalSection& lock)
        : editor(&editor), writeStream(&stream), readStream(nullptr), target(nullptr), lock(lock)
    {
    }
    CStateTransfer(CAudioPluginSkinGUI& editor, const Serialization::IReadDataStream& stream,
                   System::CCriticalSection& lock)
        : editor(&editor), writeStream(nullptr), readStream(&stream), target(&editor), lock(lock)
    {
    }
    void Execute() override
    {
        Core::CAutoLock guard(lock);
        ran = true;
        if (writeStream != nullptr)
        {
            editor->WriteState(*writeStream);
        }
        else if (target != nullptr && readStream != nullptr)
        {
            target->ReadState(*readStream);
        }
    }

private:
    const CAudioPluginSkinGUI* editor;
    Serialization::IWriteDataStream* writeStream;
    const Serialization::IReadDataStream* readStream;
    CAudioPluginSkinGUI* target;
    System::CCriticalSection& lock;

public:
    // Set on the thread that ran it; read after the waiting call returned.
    bool ran = false;
};

// Runs a state transfer of either direction. While the editor is open the transfer runs on the
// window's thread, which takes the lock there; the caller does not hold it while it waits, as
// the window's thread may need it meanwhile (the host opening or closing the editor) and both
// would wait for ever. A call the window's invoker dropped because the view went meanwhile is
// tried again from the start: it runs here only while no view is open, so a state read here
// never loads a skin on the caller's thread, and GUI work stays on the window's thread. A view
// whose invoker keeps dropping calls for longer than kTransferTries short waits fails the
// transfer rather than hanging the host.
bool RunStateTransfer(CStateTransfer& transfer, SkinEngine::CGUISkinWindow& window,
                      System::CCriticalSection& lock)
{
    for (int tries = 0; tries < kTransferTries; ++tries)
    {
        {
            Core::CAutoLock guard(lock);
            if (!window.HasSystemObject())
            {
                transfer.Execute();
                return true;
            }
        }
        window.GetThreadInvoker().InvokeSync(&transfer, false);
        if (transfer.ran)
        {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// The plug-in's data folder. Its fonts are registered here, before the skin window's members
// make the editor's first font (the default font is made once and kept).
Core::CCharString DataFolderWithFonts()
{
    char* folder = nullptr;
    GetPluginDataFolderPath(folder);
    Core::CCharString path(folder, true);
    RegisterPluginFonts(path.GetString());
    return path;
}

} // namespace

// Posted to the window's thread (after a resize, after a state was read): runs one of the
// editor's commands, or nothing once the editor is gone.
class CAudioPluginSkinGUI::CPostedCall : public virtual Core::ICommand
{
public:
    CPostedCall(const std::shared_ptr<CAudioPluginSkinGUI*>& token,
                Core::TCommand<CAudioPluginSkinGUI> CAudioPluginSkinGUI::*command)
        : token(token), command(command)
    {
    }
    void Execute() override
    {
        if (std::shared_ptr<CAudioPluginSkinGUI*> editor = token.lock())
        {
            ((*editor)->*command).Execute();
        }
    }

private:
    std::weak_ptr<CAudioPluginSkinGUI*> token;
    Core::TCommand<CAudioPluginSkinGUI> CAudioPluginSkinGUI::*command;
};

CAudioPluginSkinGUI::CAudioPluginSkinGUI()
    : useDefault(true), dataFolder(DataFolderWithFonts()),
      sizeRelay(this, &CAudioPluginSkinGUI::OnSkinWindowSizeChanged),
      sizeNotify(this, &CAudioPluginSkinGUI::NotifySizeChanged),
      presetNameRefresh(this, &CAudioPluginSkinGUI::RefreshPresetName),
      stateSkinRecovery(this, &CAudioPluginSkinGUI::RecoverFromFailedStateSkin),
      paintRefusedRelay(this, &CAudioPluginSkinGUI::OnSkinPaintRefused),
      paintRefusalFallback(this, &CAudioPluginSkinGUI::FallBackFromRefusedPaint),
      stateRelay(&stateChanged, &Core::INotify::Notify), actions(nullptr),
      inputListener(this, &CAudioPluginSkinGUI::OnMIDIInputSettingChanged),
      outputListener(this, &CAudioPluginSkinGUI::OnMIDIOutputSettingChanged), undoAction(nullptr),
      redoAction(nullptr), token(std::make_shared<CAudioPluginSkinGUI*>(this))
{
    CreateActions();
    skinWindow.GetExtraEventProvider().AddListenerRef(&stateRelay);
    skinWindow.GetPaintRefusedEventProvider().AddListener(&paintRefusedRelay);
    skinWindow.SetContextMenuCommand(GetOpenMenuCommand());
}

CAudioPluginSkinGUI::~CAudioPluginSkinGUI()
{
    token.reset();
    skinWindow.GetExtraEventProvider().RemoveListener(&stateRelay);
    skinWindow.GetPaintRefusedEventProvider().RemoveListener(&paintRefusedRelay);
    skinWindow.GetSizeChangedEventProvider().RemoveListener(&sizeRelay);
    skinWindow.DestroySystemObject();
    isolation.DestroySystemObject();
    SetGUIConnections(nullptr);
    skinWindow.SetContextMenuCommand(nullptr);
    DeleteActions();
}

void CAudioPluginSkinGUI::OnIdle() {}

void CAudioPluginSkinGUI::SetGUIConnections(IPluginGUIConnections* given)
{
    Core::CAutoLock guard(lock);
    if (CAudioPluginModel* model = dynamic_cast<CAudioPluginModel*>(connections.pluginModel))
    {
        model->GetPersistentChangedEventProvider().RemoveListener(skinWindow.GetRefreshCommand());
        model->GetNotifyingPersistentChangedEventProvider().RemoveListener(
            skinWindow.GetChangeMarkingCommand());
    }
    skinWindow.DestroySystemObject();
    isolation.DestroySystemObject();
    DeleteHistoryActions();
    connections.CopyFrom(given);
    skinWindow.SetHistoryManager(connections.historyManager);
    if (CAudioPluginModel* model = dynamic_cast<CAudioPluginModel*>(connections.pluginModel))
    {
        model->GetPersistentChangedEventProvider().AddListener(skinWindow.GetRefreshCommand());
        model->GetNotifyingPersistentChangedEventProvider().AddListener(
            skinWindow.GetChangeMarkingCommand());
    }
    if (connections.historyManager != nullptr)
    {
        CreateHistoryActions();
    }
    if (connections.defaultSettings != nullptr)
    {
        GlobalSkinFile(skinFile);
    }
}

bool CAudioPluginSkinGUI::Open(void* parentView)
{
    Serialization::CIncrementalHistoryManager* history = nullptr;
    if (!OpenLocked(parentView, history))
    {
        return false;
    }
    // Outside the lock: recording the state asks this editor for its own state through the
    // window's invoker, which takes its execution lock; a call of that invoker waiting for this
    // lock would otherwise take the two in the other order.
    if (history != nullptr)
    {
        history->UpdateCurrentState();
    }
    return true;
}

bool CAudioPluginSkinGUI::OpenLocked(void* parentView,
                                     Serialization::CIncrementalHistoryManager*& history)
{
    Core::CAutoLock guard(lock);
    if (parentView == nullptr)
    {
        return false;
    }
    NSView* parent = static_cast<NSView*>(parentView);
    if (isolation.HasSystemObject() && skinWindow.HasSystemObject())
    {
        GUI::SetSystemParent(reinterpret_cast<id>(isolation.GetSystemHandle()),
                             reinterpret_cast<id>(parent));
        isolation.SetSize(GetSize());
        skinWindow.ApplyOpacity();
        return true;
    }
    // An editor view left without a skin (every load failed) is made again in the new parent.
    // When that view was not closed since (a host that asked for the size, which opens the
    // editor in a hidden window, then gave its view), its opening goes on: the skins that failed
    // in it are not read again, nor is its budget spent again.
    const EOpening opening = isolation.HasSystemObject() ? EOpening::GoesOn : EOpening::New;
    isolation.DestroySystemObject();
    isolation.SetPosition(Core::C2DPoint(0, 0));
    isolation.SetVisible(false);
    isolation.CreateInSystemView(parent);
    skinWindow.GetSizeChangedEventProvider().RemoveListener(&sizeRelay);
    skinWindow.GetSizeChangedEventProvider().AddListener(&sizeRelay);
    LoadSkinWithFallback(opening);
    isolation.SetSize(GetSize());
    isolation.BringToFront();
    history = connections.historyManager;
    return true;
}

void CAudioPluginSkinGUI::Close()
{
    Core::CAutoLock guard(lock);
    // A host may take the view away while the editor's menu, a dialog, a file panel or an alert
    // runs over its window (a call on the host's loop, which runs inside theirs): they end as
    // cancelled, so that nothing stays over a window the editor has left, and the host's loop
    // comes back out of them.
    if (isolation.HasSystemObject())
    {
        GUI::EndModalRunsOver(isolation.GetSystemWindow());
    }
    skinWindow.GetSizeChangedEventProvider().RemoveListener(&sizeRelay);
    // The skin window's view goes with its parent's: the skin saves its state and unloads.
    skinWindow.DestroySystemObject();
    isolation.DestroySystemObject();
}

void CAudioPluginSkinGUI::SetVisible(bool visible)
{
    if (visible != skinWindow.IsShown())
    {
        isolation.SetVisible(visible);
    }
}

void CAudioPluginSkinGUI::SetBounds(const Core::C2DRectangle& bounds)
{
    const Core::C2DPoint size(bounds.width, bounds.height);
    isolation.SetPosition(Core::C2DPoint(bounds.x, bounds.y));
    isolation.SetSize(size);
    skinWindow.SetSize(size);
}

void CAudioPluginSkinGUI::Repaint()
{
    // Views redraw on their own here: an immediate update has nothing to do.
    (void)isolation.GetClientRect();
}

Core::C2DPoint CAudioPluginSkinGUI::GetSize() const
{
    // An editor left without a skin (every fallback refused) has nothing to show, whatever a
    // failed parse had sized before it stopped.
    return skinWindow.IsSkinLoaded() ? skinWindow.GetSize() : Core::C2DPoint(0, 0);
}

const char* CAudioPluginSkinGUI::GetInfoText() const
{
    return "";
}

void* CAudioPluginSkinGUI::GetSystemHandle() const
{
    return isolation.GetSystemHandle();
}

Core::IEventProvider& CAudioPluginSkinGUI::GetSizeChangedEventProvider()
{
    return sizeChanged;
}

Core::IEventProvider& CAudioPluginSkinGUI::GetStateChangedEventProvider()
{
    return stateChanged;
}

float CAudioPluginSkinGUI::GetOpacity() const
{
    return skinWindow.GetWindowOpacity();
}

Core::IEventProvider& CAudioPluginSkinGUI::GetOpacityChangedEventProvider()
{
    return skinWindow.GetWindowOpacityChangedEventProvider();
}

void CAudioPluginSkinGUI::AfterRuns(void (*call)(void*), void* data)
{
    // The runs over this editor's window end as cancelled (a host that deletes the instance
    // with the editor still open has not closed it first).
    if (isolation.HasSystemObject())
    {
        GUI::EndModalRunsOver(isolation.GetSystemWindow());
    }
    GUI::AfterModalRuns(call, data);
}

bool CAudioPluginSkinGUI::Serialize(Serialization::IWriteDataStream& stream) const
{
    CStateTransfer transfer(*this, stream, lock);
    return RunStateTransfer(transfer, const_cast<SkinEngine::CGUISkinWindow&>(skinWindow), lock);
}

bool CAudioPluginSkinGUI::DeSerialize(const Serialization::IReadDataStream& stream)
{
    CStateTransfer transfer(*this, stream, lock);
    return RunStateTransfer(transfer, skinWindow, lock);
}

void CAudioPluginSkinGUI::WriteState(Serialization::IWriteDataStream& stream) const
{
    stream.WriteBool("useDefault", useDefault);
    if (!useDefault)
    {
        Core::CFilePath path(skinFile.GetString());
        if (dataFolder.GetLength() > 0)
        {
            path.MakeRelative(dataFolder.GetString());
        }
        stream.WriteString("skinFile", path.GetString());
    }
    skinWindow.Serialize(stream);
    TellStateLeftOut(skinWindow.GetStateLeftOut(), toldLeftOut, true);
}

void CAudioPluginSkinGUI::RefreshPresetName()
{
    Serialization::ISerializable* state = connections.pluginState;
    Serialization::CMemDataObject document;
    CProgramNameDeSerializer name;
    if (state != nullptr && state->Serialize(document) && name.DeSerialize(document))
    {
        presetName.SetValue(name.GetName());
    }
}

void CAudioPluginSkinGUI::PostPresetName()
{
    if (skinWindow.HasSystemObject())
    {
        skinWindow.GetThreadInvoker().InvokeAsync(
            new CPostedCall(token, &CAudioPluginSkinGUI::presetNameRefresh), true);
    }
}

void CAudioPluginSkinGUI::ReadState(const Serialization::IReadDataStream& stream)
{
    // The plug-in state being read holds a program name too: shown once it has been read.
    PostPresetName();
    Core::CCharString previousFile;
    previousFile.Assign(skinFile);
    const bool previousDefault = useDefault;
    bool readDefault = useDefault;
    if (stream.ReadBool("useDefault", readDefault))
    {
        useDefault = readDefault;
        char* text = nullptr;
        if (!useDefault && stream.ReadString("skinFile", text))
        {
            Core::CFilePath path;
            path.Attach(text);
            if (dataFolder.GetLength() > 0)
            {
                path.MakeAbsolute(dataFolder.GetString());
            }
            skinFile.SetString(path.GetString());
        }
    }
    if (useDefault && connections.defaultSettings != nullptr)
    {
        GlobalSkinFile(skinFile);
    }
    const bool changed = useDefault != previousDefault || skinFile.IsDifferent(previousFile);
    if (skinWindow.HasSystemObject() && changed)
    {
        // A new opening, which the recovery below continues.
        skinWindow.BeginOpening();
    }
    if (skinWindow.HasSystemObject() && changed && !LoadSkin())
    {
        // The skin window reported the failure; a state read for the host waits here, so the
        // chooser and the fallbacks come once its call has returned.
        isolation.GetThreadInvoker().InvokeAsync(
            new CPostedCall(token, &CAudioPluginSkinGUI::stateSkinRecovery), true);
    }
    skinWindow.DeSerialize(stream);
    TellStateLeftOut(skinWindow.GetStateLeftOut(), toldLeftOut, false);
}

void CAudioPluginSkinGUI::RecoverFromFailedStateSkin()
{
    // Closed meanwhile (the next opening falls back by itself), or a skin loaded since.
    if (!isolation.HasSystemObject() || skinWindow.HasSystemObject())
    {
        return;
    }
    FallBackFromFailedLoad();
    isolation.SetSize(GetSize());
}

void CAudioPluginSkinGUI::OnSkinPaintRefused()
{
    // Not here, inside the paint: the skin's views are being drawn.
    isolation.GetThreadInvoker().InvokeAsync(
        new CPostedCall(token, &CAudioPluginSkinGUI::paintRefusalFallback), true);
}

void CAudioPluginSkinGUI::FallBackFromRefusedPaint()
{
    Core::CAutoLock guard(lock);
    // Closed or replaced meanwhile: the skin that was refused is gone already.
    if (!skinWindow.HasSystemObject() || !skinWindow.IsPaintRefused())
    {
        return;
    }
    const bool factory = IsFactorySkin();
    skinWindow.SetHoldErrorReport(factory);
    skinWindow.ReportPaintRefusal();
    skinWindow.SetHoldErrorReport(false);
    const std::string held = skinWindow.TakeHeldErrors();
    if (factory)
    {
        chain.factoryFailed = true;
        chain.factoryReported = false;
        chain.factoryErrors = held;
    }
    // The refused skin's views and widgets go before anything else loads.
    skinWindow.DestroySystemObject();
    skinWindow.UnloadSkin();
    FallBackFromFailedLoad();
    isolation.SetSize(GetSize());
    NotifySizeChanged();
}

void CAudioPluginSkinGUI::NotifyStateChanged()
{
    stateChanged.Notify();
}

bool CAudioPluginSkinGUI::LoadSkin()
{
    const bool hadView = skinWindow.HasSystemObject();
    skinWindow.DestroySystemObject();
    if (!hadView)
    {
        // What a failed load left in the skin data goes before anything is published again.
        skinWindow.UnloadSkin();
    }
    if (Containers::INamedAttributes* variables = skinWindow.GetSkinVariables())
    {
        DefinePluginVariables(connections, *variables);
    }
    Core::CCharString notice;
    if (connections.defaultSettings != nullptr &&
        connections.defaultSettings->TakeRefusalNotice(notice))
    {
        skinWindow.AddParseMessage(1, notice.GetString());
    }
    SkinEngine::ISkinModelExposure* exposure = skinWindow.PreParseSkin(skinFile.GetString());
    if (exposure == nullptr)
    {
        return false;
    }
    std::vector<SkinEngine::ISkinModel*> models;
    if (CAudioPluginModel* model = dynamic_cast<CAudioPluginModel*>(connections.pluginModel))
    {
        if (SkinEngine::ISkinModel* own = model->GetModel())
        {
            models.push_back(own);
        }
        if (SkinEngine::ISkinModel* shared = model->GetSharedModel())
        {
            models.push_back(shared);
        }
    }
    TActionList list;
    CollectSkinActions(*exposure, list);
    RefreshPresetName();
    if (const int bits = exposure->GetObjectExposure(kPresetNameId))
    {
        skinWindow.GetGUISkinData().GetModel().AddConstString(kPresetNameId, &presetName, bits, 0);
    }
    PublishEditorObjects(skinWindow.GetGUISkinData().GetModel(), connections, exposure, models,
                         list, skinWindow.GetRefreshCommand(), skinWindow.GetChangeMarkingCommand(),
                         &inputListener, &outputListener);
    return skinWindow.OpenSkin(&isolation, skinFile.GetString(), true);
}

void CAudioPluginSkinGUI::OnSkinWindowSizeChanged()
{
    if (skinWindow.HasSystemObject())
    {
        isolation.SetSize(GetSize());
    }
    skinWindow.GetThreadInvoker().InvokeAsync(
        new CPostedCall(token, &CAudioPluginSkinGUI::sizeNotify), true);
}

void CAudioPluginSkinGUI::NotifySizeChanged()
{
    sizeChanged.Notify();
}

void CAudioPluginSkinGUI::OnMIDIInputSettingChanged()
{
    if (skinWindow.GetSkinData()->IsCaptured() && connections.midiInputDefault != nullptr)
    {
        connections.midiInputDefault->SetValue(false);
    }
}

void CAudioPluginSkinGUI::OnMIDIOutputSettingChanged()
{
    if (skinWindow.GetSkinData()->IsCaptured() && connections.midiOutputDefault != nullptr)
    {
        connections.midiOutputDefault->SetValue(false);
    }
}

id CAudioPluginSkinGUI::GetAlertOwner()
{
    return reinterpret_cast<id>(skinWindow.GetSystemHandle());
}

void CAudioPluginSkinGUI::ShowSaveError(const char* failed, const char* reason, const char* caption)
{
    std::string text = failed;
    if (reason != nullptr && reason[0] != '\0')
    {
        text += " ";
        text += static_cast<char>(std::toupper(static_cast<unsigned char>(reason[0])));
        text += reason + 1;
        text += ".";
    }
    GUI::ShowErrorMessage(GetAlertOwner(), text.c_str(), caption);
}

void CAudioPluginSkinGUI::SaveHistoryState()
{
    if (connections.historyManager != nullptr)
    {
        connections.historyManager->SaveState();
    }
}

Core::CCharString CAudioPluginSkinGUI::SkinPathInDataFolder(const char* path) const
{
    Core::CFilePath resolved(path != nullptr ? path : "");
    const char* folder = dataFolder.GetString();
    if (resolved.GetString()[0] != '\0' && resolved.GetString()[0] != '/' && folder != nullptr &&
        folder[0] == '/')
    {
        resolved.MakeAbsolute(folder);
    }
    return Core::CCharString(resolved.GetString());
}

void CAudioPluginSkinGUI::GlobalSkinFile(Core::CCharString& path) const
{
    char* text = nullptr;
    if (connections.defaultSettings != nullptr)
    {
        connections.defaultSettings->GetSkinFile(text);
    }
    path.SetString(nullptr);
    path.Attach(text);
}

void CAudioPluginSkinGUI::FactoryDefaultSkinFile(Core::CCharString& path) const
{
    char* text = nullptr;
    if (connections.defaultSettings != nullptr)
    {
        connections.defaultSettings->GetDefaultSkinFile(text);
    }
    path.SetString(nullptr);
    path.Attach(text);
}

} // namespace Orvex::Audio::Plugin
