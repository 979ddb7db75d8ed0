#pragma once

#include "SkinEngine/CGUISkinData.h"
#include "SkinEngine/CPlotCharges.h"
#include "SkinEngine/CSkinModel.h"
#include "SkinEngine/CSkinParser.h"
#include "SkinEngine/ISkinWindow.h"
#include "core/Core/CCharString.h"
#include "core/Core/CEventProvider.h"
#include "core/Core/TCommand.h"
#include "core/CoreUtilities/CMemMessageLog.h"
#include "core/Serialization/ISerializable.h"
#include "core/System/CThreadInvokerSerializer.h"
#include "core/System/CThreadedTimer.h"
#include "core/System/CTimerSerializer.h"
#include "gui/CCustomWidget.h"
#include "gui/CMouseTarget.h"
#include "gui/CPaintWatch.h"
#include "gui/CWidgetEventsTarget.h"

#include <atomic>
#include <memory>
#include <string>

namespace Orvex
{
namespace Containers
{
class INamedAttributes;
}
namespace Serialization
{
class IHistoryManager;
}
} // namespace Orvex

namespace Orvex::SkinEngine
{

class ISkinModelExposure;
class ISkinUIFactory;

// The native widget that shows a skin. Opening it (its native view being created) loads the skin
// file into its skin data (the skin model and the user interface the skin UI builder makes),
// applies the saved model state, starts its timers and shows the parsing report; destroying the
// view saves the state and unloads everything. Its model's timers fire on the window's thread,
// through run-loop timers (refresh priority 0) or a threaded timer (1 normal, 2 high); requests
// other threads post to the model run on the window's thread every 50 ms unless the skin sets
// "model_thread_refresh_time" (or "refresh_time_ms"). The skin-state-changed event always fires
// on the window's thread. Main (GUI) thread, except Serialize and DeSerialize, which run on
// their caller's thread.
class CGUISkinWindow : public GUI::CCustomWidget,
                       public virtual ISkinWindow,
                       public virtual Serialization::ISerializable,
                       private GUI::CWidgetEventsTarget,
                       private GUI::CMouseTarget
{
public:
    // The skin UI factory comes from the registered ISkinUIBuilder; without one, skins fail to
    // parse with "Fatal error: skin parsing failed".
    CGUISkinWindow();
    // UnloadSkin, the background goes, unused graphic resources are released.
    ~CGUISkinWindow() override;
    CGUISkinWindow(const CGUISkinWindow&) = delete;
    CGUISkinWindow& operator=(const CGUISkinWindow&) = delete;

    // Remembers the file, sets the visibility and creates the view in parent (which loads the
    // skin); answers whether the view was made.
    bool OpenSkin(GUI::IWidget* parent, const char* skinFile, bool visible);
    // The model pass only: the exposure of the identifiers the skin refers to, or null when the
    // pre-parse failed or logged errors.
    ISkinModelExposure* PreParseSkin(const char* skinFile);
    // Starts an opening: the pre-parses and parses until the next call share one budget for
    // compiling formulas, and a skin that failed in it is not parsed again (CSkinParser).
    void BeginOpening() { parser.GetBudget().BeginOpening(); }
    void BeginLastFallback() { parser.GetBudget().BeginLastFallback(); }
    // Stops the timers, discards queued model requests, unloads the skin data.
    void UnloadSkin();
    // Gives the window the stored opacity again (after it was placed in a host view).
    void ApplyOpacity();
    Core::IEventProvider& GetSkinStateChangedEventProvider();

    // State: "version" (2) and the object "state" (the skin model state).
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;
    // What the last Serialize or DeSerialize left out of the skin's state
    // (CSkinModel::CState::GetLeftOut).
    const std::vector<std::string>& GetStateLeftOut() const { return windowState.GetLeftOut(); }

    void SetSkinAuthor(const char* text) override;
    void SetSkinComment(const char* text) override;
    void SetSkinName(const char* text) override;
    void SetSkinLanguageVersion(const char* text) override;
    void SetSkinEngineVersion(const char* text) override;
    virtual const char* GetSkinAuthor() const;
    virtual const char* GetSkinComment() const;
    virtual const char* GetSkinName() const;
    virtual const char* GetSkinLanguageVersion() const;
    virtual const char* GetSkinEngineVersion() const;
    void SetRefreshPriority(int priority) override;
    ISkinUI* GetSkinData() override;
    void SetShowParseInfo(bool show) override;
    void SetShowParseWarnings(bool show) override;
    virtual void SetShowParseReport(bool show);
    // Whether the last parse (the pre-parse or the load) showed the user a report of its errors,
    // so that a caller does not report the same failure again.
    bool ReportedParseErrors() const { return reportedErrors; }
    // While set, the errors of a parse are kept for the host instead of shown (the host tells
    // them in an alert of its own: the factory skin's, the last of the fallbacks).
    void SetHoldErrorReport(bool hold) { holdErrorReport = hold; }
    // The errors kept since the last call, one line each ("" for none).
    std::string TakeHeldErrors();

    // Drawing a frame of the loaded skin may take this much of the drawing thread's processor
    // time (CSkinOpeningBudget::MaxFrameProcessorSeconds; the environment variable
    // ORVEX_SKIN_FRAME_CPU_MS, read at each load, may lower it for tests, never raise it). Past
    // it the rest of the frame is not drawn, the skin draws nothing more, and the event is
    // notified inside the paint: its listeners only schedule what follows.
    double GetFrameProcessorBound() const { return paintWatch.GetBound(); }
    bool IsPaintRefused() const { return paintWatch.IsRefused(); }
    Core::IEventProvider& GetPaintRefusedEventProvider() { return paintRefused; }
    // A state applied to the loaded skin (DeSerialize) that makes a plot's samples heavier than
    // a frame may draw refuses the skin the same way, before it draws.
    // Tells the user (or keeps, while errors are held) that the loaded skin took too long to
    // draw (or would, for the state's plots: the refusal a skin opening with them gets), as a
    // skin refused at its opening is told, and enters its file among those that failed in the
    // opening; what follows gets a budget of its own (the opening's processor time ran on while
    // the skin was shown). Not inside the paint.
    void ReportPaintRefusal();

    // A message of the window's host about what the skin depends on (type 1 a warning): the
    // report of the next parse (or pre-parse) shows it with the skin's own.
    void AddParseMessage(int type, const char* text) { log.AddMessage(type, text, 0); }
    void SetBackground(Graphics::I2DGraphics* background) override;
    void SetWindowOpacity(float opacity) override;
    float GetWindowOpacity() const override;
    virtual Core::IEventProvider& GetWindowOpacityChangedEventProvider();
    bool IsSkinLoaded() const override;
    Core::IEventProvider& GetSkinLoadedChangedEventProvider() override;

    // The concrete skin data (model included).
    CGUISkinData& GetGUISkinData() { return skinData; }

    // What the window's host (the plug-in editor) hooks in.
    // Notified on the window's thread, posted there by the refresh command.
    Core::IEventProvider& GetExtraEventProvider();
    // Posts a notification of the extra event to the window's thread while the window has its
    // view; any thread may run it. Lives as long as the window.
    Core::ICommand* GetRefreshCommand();
    // Marks the skin as changed (any thread): when the next edit made in the skin ends, the
    // window saves a state in its history manager. Lives as long as the window.
    Core::ICommand* GetChangeMarkingCommand();
    // Borrowed, may be null.
    void SetHistoryManager(Serialization::IHistoryManager* manager);
    Serialization::IHistoryManager* GetHistoryManager() const { return historyManager; }
    // Run on a right click, or a left click with the Control key, on the window itself;
    // borrowed, may be null.
    void SetContextMenuCommand(Core::ICommand* command);
    // The variables set on the parser before each pass over a skin (kept from one load to the
    // next); null without a skin UI factory.
    Containers::INamedAttributes* GetSkinVariables();

protected:
    // Widget events: loading on creation, unloading on destruction.
    bool OnCreate(const GUI::IEvent& event) override;
    void OnDestroy(const GUI::IEvent& event) override;
    void OnMovedToWindow(const GUI::IEvent& event) override;
    // Clicks stop at the window.
    void OnRightButtonDown(const GUI::IMouseEvent& event) override;
    void OnLeftButtonDown(const GUI::IMouseEvent& event) override;
    void OnRightClick(const GUI::IMouseEvent& event) override;
    void OnLeftClick(const GUI::IMouseEvent& event) override;

    Graphics::I2DGraphics* GetContentGraphics() override;
    GUI::IWidgetEventsTarget* GetWidgetEventsHandler() override;
    GUI::IMouseTarget* GetMouseTarget() override;

private:
    class CStateRelay;
    class CExtraRelay;

    void OnPersistentChanged();
    void NotifySkinStateChanged();
    void OnRefresh();
    void NotifyExtra();
    void OnMarkChanged();
    void OnSkinEditEnded();
    void OnPaintRefused();
    // The parse report, as the flags say: shown, kept while errors are held, or not repeated
    // for a file that failed earlier in the opening.
    void ReportParse();

    CoreUtilities::CMemMessageLog log;
    bool reportedErrors = false;
    Graphics::I2DGraphics* background; // owned
    Core::TCommand<CGUISkinWindow> stateRelayCommand;
    Core::CCharString skinAuthor;
    Core::CCharString skinName;
    Core::CCharString skinComment;
    Core::CCharString skinLanguageVersion;
    Core::CCharString skinEngineVersion;
    Core::CCharString skinFilePath;
    bool showWarnings;
    bool showInformation;
    bool showReport;
    bool loaded;
    Core::CEventProvider skinLoadedChanged;
    Core::CEventProvider skinStateChanged;
    Core::CEventProvider windowOpacityChanged;
    System::CThreadedTimer threadedTimer;
    System::CTimerSerializer timerSerializer;
    System::CThreadInvokerSerializer invokerSerializer;
    CGUISkinData skinData;
    CSkinParser parser;
    std::unique_ptr<ISkinUIFactory> uiFactory;
    float opacity;
    // Refreshed from the model by Serialize, which is const for its callers.
    mutable CSkinModel::CState windowState;
    // Relay commands still queued on the window's thread check it before they touch the window.
    std::shared_ptr<CGUISkinWindow*> relayToken;
    Core::CEventProvider extraEvent;
    Core::TCommand<CGUISkinWindow> refreshCommand;
    Core::TCommand<CGUISkinWindow> changeMarkingCommand;
    Core::TCommand<CGUISkinWindow> editEndedCommand;
    Serialization::IHistoryManager* historyManager;
    Core::ICommand* contextMenuCommand;
    // The press of the click came while the pointer's input was held (a fine-edit box with a
    // refused text is open): the click opens no menu, as it presses no widget.
    bool pressRefused = false;
    bool holdErrorReport = false;
    std::string heldErrors;
    GUI::CPaintWatch paintWatch;
    // The loaded skin's plots, charged again after each state; what refused the skin for them
    // ('' for a frame that took too long).
    CPlotCharges plotCharges;
    std::string plotRefusal;
    Core::TCommand<CGUISkinWindow> paintRefusedCommand;
    Core::CEventProvider paintRefused;
    // Read by the two commands on other threads.
    std::atomic<bool> hasView;
    std::atomic<bool> changeMarked;
};

} // namespace Orvex::SkinEngine
