/*
 * Moves a source's notifications onto a timer's tick. The source's handlers, on whatever thread
 * they run, only record what happened and signal the timer; OnTimer then compares the recorded
 * state with the published one and notifies this proxy's own listeners. Values are not buffered:
 * GetValue reads the source directly and may be ahead of the last announcement. Several changes
 * between two ticks are announced as one.
 */
#include "datamodel/Objects/CConstCaptureParamTimerProxy.h"

#include "core/Core/TCommand.h"
#include "core/System/ITimerProvider.h"

namespace Orvex::DataModel::Objects
{

CConstCaptureParamTimerProxy::CConstCaptureParamTimerProxy(TSource* source,
                                                           System::ITimerProvider* timerProvider)
    : publishedCaptured(false), sourceCaptured(false), changePending(false), writingThread(),
      source(source), timerProvider(timerProvider), valueChangedListener(nullptr),
      timerCommand(new Core::TCommand<CConstCaptureParamTimerProxy>(
          this, &CConstCaptureParamTimerProxy::OnTimer)),
      timer(timerProvider, timerCommand, 50), beginCaptureListener(nullptr),
      endCaptureListener(nullptr), running(true), refreshMs(50)
{
    typedef Core::TCommand<CConstCaptureParamTimerProxy> TListener;
    beginCaptureListener = new TListener(this, &CConstCaptureParamTimerProxy::OnSourceBeginCapture);
    endCaptureListener = new TListener(this, &CConstCaptureParamTimerProxy::OnSourceEndCapture);
    valueChangedListener = new TListener(this, &CConstCaptureParamTimerProxy::OnSourceValueChanged);
    source->GetBeginCaptureEventProvider().AddListener(beginCaptureListener);
    source->GetEndCaptureEventProvider().AddListener(endCaptureListener);
    source->GetValueChangedEventProvider().AddListener(valueChangedListener);
    timer.Start();
    const bool captured = source->IsCaptured();
    // Both flags take the source's present state, so a capture already under way shows in
    // IsCaptured but gets no begin event.
    publishedCaptured = captured;
    sourceCaptured = captured;
    refreshMs = 50;
}

CConstCaptureParamTimerProxy::~CConstCaptureParamTimerProxy()
{
    // The source's listeners go first because they signal the timer. The source must therefore
    // outlive this proxy.
    source->GetBeginCaptureEventProvider().RemoveAndDeleteListener(beginCaptureListener, true);
    source->GetEndCaptureEventProvider().RemoveAndDeleteListener(endCaptureListener, true);
    source->GetValueChangedEventProvider().RemoveAndDeleteListener(valueChangedListener, true);
    timer.Stop();
    // Deleted only after the timer has stopped, since the timer runs this command.
    delete timerCommand;
}

Core::IEventProvider& CConstCaptureParamTimerProxy::GetValueChangedEventProvider()
{
    return valueChanged;
}

float CConstCaptureParamTimerProxy::GetValue() const
{
    return source->GetValue();
}

const IConstObjectInfo& CConstCaptureParamTimerProxy::GetObjectInfo() const
{
    return source->GetInfo();
}

const IConstParamInfo& CConstCaptureParamTimerProxy::GetInfo() const
{
    return source->GetInfo();
}

Core::IEventProvider& CConstCaptureParamTimerProxy::GetBeginCaptureEventProvider()
{
    return beginCapture;
}

Core::IEventProvider& CConstCaptureParamTimerProxy::GetEndCaptureEventProvider()
{
    return endCapture;
}

bool CConstCaptureParamTimerProxy::IsCaptured() const
{
    return publishedCaptured;
}

void CConstCaptureParamTimerProxy::SetRefreshTime(int periodMs)
{
    timer.SetPeriod(periodMs);
    refreshMs = periodMs;
}

int CConstCaptureParamTimerProxy::GetRefreshTime() const
{
    return refreshMs;
}

void CConstCaptureParamTimerProxy::UpdateValue()
{
    // Taken and cleared in one step, so that a change signalled meanwhile is not lost.
    if (changePending.exchange(false))
    {
        valueChanged.Notify();
    }
}

void CConstCaptureParamTimerProxy::SetPaused(bool paused)
{
    // Pausing silences only the tick; the source's handlers go on recording. A capture that both
    // begins and ends during the pause leaves the flags equal and is never announced.
    running = !paused;
    if (!paused)
    {
        // What changed meanwhile is announced at the next tick.
        timer.Signal();
    }
}

bool CConstCaptureParamTimerProxy::IsPaused() const
{
    return !running;
}

void CConstCaptureParamTimerProxy::OnTimer()
{
    if (!running)
    {
        return;
    }
    const bool was = publishedCaptured;
    const bool now = sourceCaptured;
    // Published before the notifications, so that a listener asking IsCaptured gets the new state.
    publishedCaptured = now;
    // Equal flags also cover a capture that began and ended between two ticks: only a pending
    // value change is announced.
    if (now == was)
    {
        UpdateValue();
    }
    else if (now)
    {
        // Begin is announced before the value change, and in the branch below the value change
        // before the end, so listeners see the change inside the capture.
        beginCapture.Notify();
        UpdateValue();
        if (!publishedCaptured)
        {
            endCapture.Notify();
        }
    }
    else
    {
        UpdateValue();
        endCapture.Notify();
    }
}

void CConstCaptureParamTimerProxy::OnSourceValueChanged()
{
    // A default thread id matches no running thread, so nothing is dropped here except during a
    // write that has set writingThread.
    if (writingThread.load() == std::this_thread::get_id())
    {
        return;
    }
    // Set before the signal, so that the tick it brings on finds the change.
    changePending = true;
    timer.Signal();
}

void CConstCaptureParamTimerProxy::OnSourceBeginCapture()
{
    // Only the source's side is recorded; publishedCaptured is left for OnTimer, which needs the
    // difference to know that a begin is due.
    sourceCaptured = true;
    timer.Signal();
}

void CConstCaptureParamTimerProxy::OnSourceEndCapture()
{
    sourceCaptured = false;
    timer.Signal();
}

} // namespace Orvex::DataModel::Objects
