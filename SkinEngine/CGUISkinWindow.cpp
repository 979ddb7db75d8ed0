/*
 * Runs one skin inside a native widget. Creating the view parses the file named by OpenSkin into
 * the skin data, applies the saved model state, checks what the plots cost with it, and only then
 * starts the timers and announces the skin as loaded. Destroying the view copies the model state
 * back into the window and tears everything down, so the state carries over to the next view.
 * Changes reported from other threads are not handled in place: they queue a relay on the window's
 * thread, which holds a weak token and does nothing after the destructor has dropped it. A skin
 * that draws too slowly, or whose restored state makes its plots too heavy, is refused through the
 * paint watch, and the host is told by an event.
 */
#include "SkinEngine/CGUISkinWindow.h"

#include "SkinEngine/FindDynamicObject.h"
#include "SkinEngine/ISkinUIBuilder.h"
#include "SkinEngine/ISkinUIFactory.h"
#include "SkinEngine/ShowParseReport.h"
#include "core/Core/ICommand.h"
#include "core/Runtime/CDynamicObject.h"
#include "core/Serialization/IHistoryManager.h"
#include "graphics/I2DGraphics.h"
#include "gui/CLightWidgetAdapter.h"
#include "gui/CResourcesManager.h"
#include "gui/EKeyCode.h"
#include "gui/IMouseEvent.h"
#include "gui/PlatformServices.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace Orvex::SkinEngine
{

namespace
{
constexpr const char* kModelThreadId = "model_thread";
constexpr int kModelInvokerPeriodMs = 50;
constexpr const char* kParseFailed = "Fatal error: skin parsing failed";

// Native alpha for an opacity: 35.5/255 at 0 up to 255.5/255 at 1, in single precision, kept
// within 0 to 1 (1 itself for the top end and for a value that is not a number).
float WindowAlphaOf(float opacity)
{
    // The scale factor is 1/255 in single precision. An opacity of 0.5 gives 110 + 35.5 = 145.5,
    // an alpha of about 0.571; an opacity of -0.2 gives -8.5, which the last line raises to 0.
    const float alpha = (220.0f * opacity + 35.5f) * 0.003921569f;
    // Written as a negated comparison because every comparison with a NaN is false: alpha > 1.0f
    // would let a NaN through to the native call.
    if (!(alpha <= 1.0f))
    {
        return 1.0f;
    }
    return alpha < 0.0f ? 0.0f : alpha;
}

// What drawing a frame may take: tests lower it (whole milliseconds, so that no locale reads
// the number); the environment never raises it.
double FrameProcessorBound()
{
    double bound = CSkinOpeningBudget::MaxFrameProcessorSeconds;
    const char* text = std::getenv("ORVEX_SKIN_FRAME_CPU_MS");
    // strtoll would also take leading spaces and a sign, so the first character has to be a digit.
    // An unset or empty variable and "-5" leave the default bound.
    if (text != nullptr && *text >= '0' && *text <= '9')
    {
        char* end = nullptr;
        errno = 0;
        const long long milliseconds = std::strtoll(text, &end, 10);
        // Three conditions drop the value: a number too large for strtoll sets errno, trailing
        // text such as "50ms" leaves end before the terminator, and a value not below the default
        // would raise it. "250" becomes 0.25 seconds if that is lower.
        if (errno == 0 && end != nullptr && *end == '\0' &&
            static_cast<double>(milliseconds) / 1000.0 < bound)
        {
            bound = static_cast<double>(milliseconds) / 1000.0;
        }
    }
    return bound;
}
} // namespace

// Queued on the window's thread by a persistent change on any thread; does nothing once the
// window is gone.
class CGUISkinWindow::CStateRelay : public virtual Core::ICommand
{
public:
    explicit CStateRelay(const std::shared_ptr<CGUISkinWindow*>& token) : token(token) {}
    void Execute() override
    {
        // Locking keeps alive only the small shared pointer holder, not the window. This is enough
        // because the relay runs on the thread that also destroys the window, so the destructor
        // cannot run in the middle of the call.
        if (std::shared_ptr<CGUISkinWindow*> window = token.lock())
        {
            (*window)->NotifySkinStateChanged();
        }
    }

private:
    std::weak_ptr<CGUISkinWindow*> token;
};

// Queued on the window's thread by the refresh command; does nothing once the window is gone.
class CGUISkinWindow::CExtraRelay : public virtual Core::ICommand
{
public:
    explicit CExtraRelay(const std::shared_ptr<CGUISkinWindow*>& token) : token(token) {}
    void Execute() override
    {
        if (std::shared_ptr<CGUISkinWindow*> window = token.lock())
        {
            (*window)->NotifyExtra();
        }
    }

private:
    std::weak_ptr<CGUISkinWindow*> token;
};

// The qualified CWidget calls fetch the base widget's own handlers for the two event targets to
// wrap; the overrides in this class would answer with those targets themselves. The member order
// in the class matters too: the serializers, the log and the parser are handed on by address to
// members built later.
CGUISkinWindow::CGUISkinWindow()
    : GUI::CWidgetEventsTarget(*CWidget::GetWidgetEventsHandler()), GUI::CMouseTarget(
                                                                        CWidget::GetMouseTarget()),
      background(nullptr), stateRelayCommand(this, &CGUISkinWindow::OnPersistentChanged),
      showWarnings(true), showInformation(false), showReport(true), loaded(false),
      threadedTimer(&CWidget::GetThreadInvoker(), false),
      timerSerializer(&CWidget::GetTimerProvider()),
      invokerSerializer(&CWidget::GetThreadInvoker(), &timerSerializer, kModelInvokerPeriodMs),
      skinData(&timerSerializer, &invokerSerializer, &log), parser(&log), opacity(1.0f),
      relayToken(std::make_shared<CGUISkinWindow*>(this)),
      refreshCommand(this, &CGUISkinWindow::OnRefresh),
      changeMarkingCommand(this, &CGUISkinWindow::OnMarkChanged),
      editEndedCommand(this, &CGUISkinWindow::OnSkinEditEnded), historyManager(nullptr),
      contextMenuCommand(nullptr), paintWatch(CSkinOpeningBudget::MaxFrameProcessorSeconds),
      paintRefusedCommand(this, &CGUISkinWindow::OnPaintRefused), hasView(false),
      changeMarked(false)
{
    // The end of an edit in the skin is what turns a change mark into a saved history state, in
    // OnSkinEditEnded. The listener belongs to the window, so the destructor takes it out again.
    skinData.GetEndCaptureEventProvider().AddListener(&editEndedCommand);
    // The window watches what drawing its views and their widgets costs a frame.
    SetPaintWatch(&paintWatch);
    paintWatch.SetRefusedCommand(&paintRefusedCommand);
    if (ISkinUIBuilder* builder = GetSkinUIBuilder())
    {
        // The factory holds the addresses of the log, the parser and this window, so it must not
        // outlive them; the destructor resets it explicitly.
        uiFactory.reset(
            builder->CreateUIFactory(&log, &parser, this, &GUI::CResourcesManager::GetInstance()));
    }
}

CGUISkinWindow::~CGUISkinWindow()
{
    // Goes first, so that relays still queued on the window's thread find an expired token instead
    // of a window that is half destroyed.
    relayToken.reset();
    UnloadSkin();
    skinData.GetEndCaptureEventProvider().RemoveListener(&editEndedCommand);
    delete background;
    background = nullptr;
    GUI::CResourcesManager::GetInstance().ReleaseResources(false);
    // The serializer does not leave its provider by itself.
    timerSerializer.SetEnabled(false);
    uiFactory.reset();
}

bool CGUISkinWindow::OpenSkin(GUI::IWidget* parent, const char* skinFile, bool visible)
{
    // The path has to be stored before the view is created, because OnCreate runs as part of the
    // creation and reads it from there.
    skinFilePath.SetString(skinFile);
    SetVisible(visible);
    return CreateInWidget(parent);
}

ISkinModelExposure* CGUISkinWindow::PreParseSkin(const char* skinFile)
{
    const bool ok = uiFactory != nullptr && uiFactory->PreParseModel(skinFile);
    if (uiFactory == nullptr)
    {
        // Type 0 is the error type counted below, so a missing factory is reported and refused
        // like a parse error.
        log.AddMessage(0, kParseFailed, 0);
    }
    const int errors = log.GetMessagesCountOfType(0);
    reportedErrors = showReport && errors > 0;
    // The report reads the log, so it comes before the clearing. Messages the host added earlier
    // with AddParseMessage are still in the log here and are shown along with the skin's own;
    // clearing keeps them out of the next report.
    ReportParse();
    log.Clear();
    // A pre-parse that returns false without logging an error also gives null. The exposure is
    // part of this window's own model, so the caller only borrows it.
    return errors == 0 && ok ? &skinData.GetModel().GetExposure() : nullptr;
}

void CGUISkinWindow::UnloadSkin()
{
    // The order matters: the plot charges go while the widgets they read still exist, and the
    // timer and the posted requests stop before the model they work on is unloaded. It may run
    // again on a window that is already unloaded, as it does when the destructor follows
    // OnDestroy.
    plotCharges.Clear();
    threadedTimer.SetEnabled(false);
    invokerSerializer.Stop();
    invokerSerializer.Clear();
    skinData.GetModel().GetPersistentChangedEventProvider().RemoveListener(&stateRelayCommand);
    skinData.Unload();
    // Requests queued while the skin data was torn down.
    invokerSerializer.Clear();
    // Listeners hear of an unload only if they heard of the load: after a failed load, or on a
    // second call, the flag is already false and there is no event.
    if (loaded)
    {
        loaded = false;
        skinLoadedChanged.Notify();
    }
}

void CGUISkinWindow::ApplyOpacity()
{
    SetWindowOpacity(opacity);
}

Core::IEventProvider& CGUISkinWindow::GetSkinStateChangedEventProvider()
{
    return skinStateChanged;
}

bool CGUISkinWindow::Serialize(Serialization::IWriteDataStream& stream) const
{
    // Only a loaded skin in a live view refreshes the stored state. Otherwise the state last saved
    // or read is written unchanged, so a closed window or a skin that failed to load does not
    // overwrite it with empty values.
    if (HasSystemObject() && loaded)
    {
        skinData.GetModel().GetState(windowState);
    }
    stream.WriteInt("version", 2);
    stream.WriteObject("state", windowState);
    return true;
}

bool CGUISkinWindow::DeSerialize(const Serialization::IReadDataStream& stream)
{
    int version = 0;
    const bool ok = stream.ReadInt("version", version);
    // A version that stays at its initial 0 because the item is absent takes the older layout as
    // well.
    if (version <= 1)
    {
        // The older layout: the state's items stood at the window's level.
        windowState.DeSerialize(stream);
    }
    else if (!stream.ReadObject("state", windowState))
    {
        windowState.Clear();
    }
    // The state stays in windowState too, so a skin opened later gets it from OnCreate.
    skinData.GetModel().SetState(windowState);
    if (loaded && !paintWatch.IsRefused())
    {
        // The new state may show heavier objects in the plots, so they are charged again. The text
        // is stored before the watch refuses, because ReportPaintRefusal picks its message by
        // whether plotRefusal is empty. A skin already refused keeps its first reason.
        plotRefusal = plotCharges.Recharge();
        if (!plotRefusal.empty())
        {
            paintWatch.Refuse();
        }
    }
    return ok;
}

void CGUISkinWindow::SetSkinAuthor(const char* text)
{
    skinAuthor.SetString(text);
}

void CGUISkinWindow::SetSkinComment(const char* text)
{
    skinComment.SetString(text);
}

void CGUISkinWindow::SetSkinName(const char* text)
{
    skinName.SetString(text);
}

void CGUISkinWindow::SetSkinLanguageVersion(const char* text)
{
    skinLanguageVersion.SetString(text);
}

void CGUISkinWindow::SetSkinEngineVersion(const char* text)
{
    skinEngineVersion.SetString(text);
}

const char* CGUISkinWindow::GetSkinAuthor() const
{
    return skinAuthor.GetString();
}

const char* CGUISkinWindow::GetSkinComment() const
{
    return skinComment.GetString();
}

const char* CGUISkinWindow::GetSkinName() const
{
    return skinName.GetString();
}

const char* CGUISkinWindow::GetSkinLanguageVersion() const
{
    return skinLanguageVersion.GetString();
}

const char* CGUISkinWindow::GetSkinEngineVersion() const
{
    return skinEngineVersion.GetString();
}

void CGUISkinWindow::SetRefreshPriority(int priority)
{
    if (priority == skinData.GetRefreshPriority())
    {
        return;
    }
    skinData.SetRefreshPriority(priority);
    // Priorities 1 and 2 take ticks from the threaded timer, other values from the widget's own
    // provider. This only switches the source: OnCreate enables the threaded timer once the skin
    // has loaded.
    const bool threaded = priority == 1 || priority == 2;
    timerSerializer.SetTimerProvider(threaded ? static_cast<System::ITimerProvider*>(&threadedTimer)
                                              : &GetTimerProvider());
}

ISkinUI* CGUISkinWindow::GetSkinData()
{
    return &skinData;
}

void CGUISkinWindow::SetShowParseInfo(bool show)
{
    showInformation = show;
}

void CGUISkinWindow::SetShowParseWarnings(bool show)
{
    showWarnings = show;
}

void CGUISkinWindow::SetShowParseReport(bool show)
{
    showReport = show;
}

void CGUISkinWindow::SetBackground(Graphics::I2DGraphics* newBackground)
{
    // Setting the same object again must stop here, since the next step deletes the old background
    // and would leave the window with a dangling pointer.
    if (newBackground == background)
    {
        return;
    }
    delete background;
    background = newBackground;
    if (background != nullptr)
    {
        // A new background starts at the window's current size.
        background->SetSize(GetSize());
    }
}

void CGUISkinWindow::SetWindowOpacity(float newOpacity)
{
    const float old = opacity;
    // The value is kept even when there is no native window yet; OnMovedToWindow applies it once
    // there is one.
    opacity = newOpacity;
    NSWindow* window = GetSystemWindow();
    if (window == nullptr)
    {
        return;
    }
    GUI::SetSystemWindowOpacity(reinterpret_cast<id>(window), WindowAlphaOf(newOpacity));
    // ApplyOpacity and OnMovedToWindow pass the stored value itself, so they set the native alpha
    // again without notifying listeners.
    if (newOpacity != old)
    {
        windowOpacityChanged.Notify();
    }
}

float CGUISkinWindow::GetWindowOpacity() const
{
    NSWindow* window = GetSystemWindow();
    // A native window that is opaque shows the skin fully whatever value was asked for, so 1 is
    // answered instead of the stored opacity.
    if (window != nullptr && GUI::IsSystemWindowOpaque(reinterpret_cast<id>(window)))
    {
        return 1.0f;
    }
    return opacity;
}

Core::IEventProvider& CGUISkinWindow::GetWindowOpacityChangedEventProvider()
{
    return windowOpacityChanged;
}

bool CGUISkinWindow::IsSkinLoaded() const
{
    return loaded;
}

Core::IEventProvider& CGUISkinWindow::GetSkinLoadedChangedEventProvider()
{
    return skinLoadedChanged;
}

void CGUISkinWindow::ReportParse()
{
    // A skin that failed earlier in the opening was reported then: not again for each fallback
    // that names the same file.
    if (!showReport || parser.RefusedAgain())
    {
        return;
    }
    // Only errors are held back. A log with nothing but warnings or information still goes to the
    // normal report, even while the host holds errors.
    if (holdErrorReport && log.GetMessagesCountOfType(0) > 0)
    {
        for (int i = 0; i < log.GetEntriesCount(); ++i)
        {
            const CoreUtilities::CMemMessageLog::CEntry* entry = log.GetEntry(i);
            if (entry != nullptr && entry->type == 0)
            {
                heldErrors += (heldErrors.empty() ? "" : "\n") +
                              BoundMessageText(entry->text.GetString());
            }
        }
        return;
    }
    ShowParseReport(log, this, showWarnings, showInformation);
}

std::string CGUISkinWindow::TakeHeldErrors()
{
    std::string taken;
    // The swap empties the member in the same step, so each held error is handed out once.
    taken.swap(heldErrors);
    return taken;
}

void CGUISkinWindow::OnPaintRefused()
{
    // This runs inside the paint, so it only passes the event on; the report and any unloading
    // have to wait until the paint is over.
    paintRefused.Notify();
}

void CGUISkinWindow::ReportPaintRefusal()
{
    const char* path = skinFilePath.GetString();
    const char* slash = std::strrchr(path, '/');
    Core::CCharString text;
    // A non-empty plotRefusal means the state's plots were too heavy; otherwise the frame ran past
    // the bound. In the second case only the file name is shown: "/skins/a.xml" becomes "a.xml",
    // and a path without a slash is used whole.
    if (!plotRefusal.empty())
    {
        text.SetString(plotRefusal.c_str());
    }
    else
    {
        text.Format("%s: skin refused, it took more than %g seconds of processor time to draw "
                    "one frame",
                    BoundMessageText(slash != nullptr ? slash + 1 : path).c_str(),
                    paintWatch.GetBound());
    }
    parser.MarkFailedInOpening(path);
    parser.GetBudget().BeginLastFallback();
    // The log is emptied before and after, so the report holds this refusal alone and the next
    // parse does not repeat it.
    log.Clear();
    log.AddMessage(0, text.GetString(), 0);
    reportedErrors = showReport;
    if (showReport && holdErrorReport)
    {
        heldErrors += (heldErrors.empty() ? "" : "\n") + std::string(text.GetString());
    }
    else if (showReport)
    {
        ShowParseReport(log, this, showWarnings, showInformation);
    }
    log.Clear();
}

bool CGUISkinWindow::OnCreate(const GUI::IEvent& event)
{
    // Each new view starts fully opaque, whatever opacity the previous one had.
    opacity = 1.0f;
    // A new skin draws, within the bound as it stands now.
    paintWatch.SetBound(FrameProcessorBound());
    paintWatch.Rearm();
    // A reason left from an earlier skin would otherwise be told in place of a slow frame of this
    // one.
    plotRefusal.clear();
    // Set before the load, so that a refresh command run while the skin is loading is already
    // posted; the end of the method takes it back if the load fails.
    hasView = true;
    bool result = GUI::CWidgetEventsTarget::OnCreate(event);
    SetFocusOnMouseOver(false);
    if (result)
    {
        // The skin's "model_thread_refresh_time" (or "refresh_time_ms") reaches the model
        // invoker through this object.
        Runtime::CDynamicObject* modelThread = new Runtime::CDynamicObject();
        AddFacetMember<Core::IRefreshTime>(*modelThread, &invokerSerializer);
        // The object has to be in the model before the parse, because the skin's refresh time
        // attribute is set on it by name.
        skinData.GetModel().GetObjectsForWrite().Add(kModelThreadId, modelThread, 1);

        bool parsed = false;
        if (uiFactory != nullptr)
        {
            parsed = uiFactory->ParseSkin(skinFilePath.GetString());
        }
        else
        {
            log.AddMessage(0, kParseFailed, 0);
        }
        // Counted before the report and before any clearing of the log; the same number decides
        // further down whether the skin is accepted. An error the host added beforehand counts
        // too.
        const int errors = log.GetMessagesCountOfType(0);
        reportedErrors = showReport && errors > 0;
        ReportParse();
        const Core::C2DPoint size = GetSize();
        // One zero side is enough: 300 by 0 also becomes 20 by 20. This happens for failed skins
        // as well.
        if (size.x == 0 || size.y == 0)
        {
            SetSize(Core::C2DPoint(20, 20));
        }
        if (errors == 0 && parsed)
        {
            GUI::CResourcesManager::GetInstance().ReleaseResources(false);
            // The charges are taken over from the factory before the saved state is applied, so
            // that Recharge below can measure the same plots with the state's values in them.
            plotCharges = uiFactory->TakePlotCharges();
            skinData.GetModel().SetState(windowState);
            // The saved state may show the plots heavier objects than the parse charged them
            // for: past the bound the skin is refused as its parse would have been.
            const std::string refusal = plotCharges.Recharge();
            if (!refusal.empty())
            {
                parser.MarkFailedInOpening(skinFilePath.GetString());
                log.Clear();
                log.AddMessage(0, refusal.c_str(), 0);
                reportedErrors = showReport;
                ReportParse();
                plotCharges.Clear();
                // Sends the refused skin down the same path as a failed parse: it is not marked as
                // loaded and the creation answers false.
                parsed = false;
            }
        }
        if (errors == 0 && parsed)
        {
            // Added only after the saved state was applied, so that restoring it is not announced
            // to the host as a change made in the skin.
            skinData.GetModel().GetPersistentChangedEventProvider().AddListener(&stateRelayCommand);
            log.Clear();
            invokerSerializer.Start();
            if (skinData.GetRefreshPriority() != 0)
            {
                threadedTimer.SetEnabled(true);
            }
            // Set before the event, so that listeners asking IsSkinLoaded already get true.
            loaded = true;
            skinLoadedChanged.Notify();
        }
        else
        {
            // What the parse built stays until UnloadSkin.
            log.Clear();
            result = false;
        }
    }
    // Done on success and on failure alike, so that no parser state or cached file contents carry
    // over to the next parse.
    parser.Reset();
    parser.ClearFileCache();
    if (uiFactory != nullptr)
    {
        uiFactory->ResetState();
    }
    hasView = result;
    return result;
}

void CGUISkinWindow::OnDestroy(const GUI::IEvent& event)
{
    // Cleared first, so that a refresh command running on another thread stops posting while the
    // view is taken down.
    hasView = false;
    // They read the widgets' viewers.
    plotCharges.Clear();
    // A skin that failed to load never received the saved state: its values would replace it.
    if (HasSystemObject() && loaded)
    {
        // Has to be read before the base handler and UnloadSkin take the view and the model's
        // contents away. OnCreate applies it again if the window is reopened.
        skinData.GetModel().GetState(windowState);
    }
    GUI::CWidgetEventsTarget::OnDestroy(event);
    UnloadSkin();
}

void CGUISkinWindow::OnMovedToWindow(const GUI::IEvent& event)
{
    GUI::CWidgetEventsTarget::OnMovedToWindow(event);
    SetWindowOpacity(opacity);
}

void CGUISkinWindow::OnRightButtonDown(const GUI::IMouseEvent& event)
{
    // Sampled at the press and before the base handler, because the held input may have been
    // released by the time the click arrives; the click handlers check this flag and the current
    // state.
    pressRefused = GUI::CLightWidgetAdapter::IsPointerInputHeld();
    GUI::CMouseTarget::OnRightButtonDown(event);
}

void CGUISkinWindow::OnLeftButtonDown(const GUI::IMouseEvent& event)
{
    pressRefused = GUI::CLightWidgetAdapter::IsPointerInputHeld();
    GUI::CMouseTarget::OnLeftButtonDown(event);
}

void CGUISkinWindow::OnRightClick(const GUI::IMouseEvent&)
{
    if (contextMenuCommand != nullptr && !pressRefused &&
        !GUI::CLightWidgetAdapter::IsPointerInputHeld())
    {
        contextMenuCommand->Execute();
    }
}

void CGUISkinWindow::OnLeftClick(const GUI::IMouseEvent& event)
{
    if (contextMenuCommand != nullptr && !pressRefused &&
        !GUI::CLightWidgetAdapter::IsPointerInputHeld() &&
        event.IsModifierDown(GUI::kModifierControl))
    {
        // Control with the left button counts as a right click, as is usual on macOS.
        contextMenuCommand->Execute();
    }
}

Graphics::I2DGraphics* CGUISkinWindow::GetContentGraphics()
{
    return background;
}

GUI::IWidgetEventsTarget* CGUISkinWindow::GetWidgetEventsHandler()
{
    return static_cast<GUI::CWidgetEventsTarget*>(this);
}

GUI::IMouseTarget* CGUISkinWindow::GetMouseTarget()
{
    return static_cast<GUI::CMouseTarget*>(this);
}

void CGUISkinWindow::OnPersistentChanged()
{
    if (HasSystemObject())
    {
        // The change may come from any thread, so listeners are not notified here but from the
        // queued relay, on the window's thread.
        CWidget::GetThreadInvoker().InvokeAsync(new CStateRelay(relayToken), true);
    }
}

void CGUISkinWindow::NotifySkinStateChanged()
{
    skinStateChanged.Notify();
}

Core::IEventProvider& CGUISkinWindow::GetExtraEventProvider()
{
    return extraEvent;
}

Core::ICommand* CGUISkinWindow::GetRefreshCommand()
{
    return &refreshCommand;
}

Core::ICommand* CGUISkinWindow::GetChangeMarkingCommand()
{
    return &changeMarkingCommand;
}

void CGUISkinWindow::SetHistoryManager(Serialization::IHistoryManager* manager)
{
    historyManager = manager;
}

void CGUISkinWindow::SetContextMenuCommand(Core::ICommand* command)
{
    contextMenuCommand = command;
}

Containers::INamedAttributes* CGUISkinWindow::GetSkinVariables()
{
    return uiFactory != nullptr ? uiFactory->GetVariables() : nullptr;
}

void CGUISkinWindow::OnRefresh()
{
    if (hasView)
    {
        CWidget::GetThreadInvoker().InvokeAsync(new CExtraRelay(relayToken), true);
    }
}

void CGUISkinWindow::NotifyExtra()
{
    extraEvent.Notify();
}

void CGUISkinWindow::OnMarkChanged()
{
    changeMarked = true;
}

void CGUISkinWindow::OnSkinEditEnded()
{
    // The exchange reads and clears the mark in one step, so a mark set meanwhile by another
    // thread is kept for the next edit. Three marks during one drag save one state, and an edit
    // without a mark saves none. The mark is used up even when there is no history manager,
    // because the exchange is evaluated first.
    if (changeMarked.exchange(false) && historyManager != nullptr)
    {
        historyManager->SaveState();
    }
}

} // namespace Orvex::SkinEngine
