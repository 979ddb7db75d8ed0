#pragma once

#include "core/Core/ICommand.h"
#include "core/Core/IRefreshTime.h"
#include "core/Core/TCommand.h"
#include "core/System/CPreciseCPUWatch.h"
#include "core/System/ITimerProvider.h"
#include "datamodel/TBaseCaptureObjectLink.h"

namespace Orvex::DataModel
{

// A link that does not jump: each change of the source starts a transition of the target from
// where it is towards the source's value, stepped on every tick of a timer provider over the
// duration (250 ms by default; 0 or less makes every transition immediate). The tick runs every
// refresh period (50 ms by default) for the whole life of the link. The end of the source's
// capture ends the target's capture only when the running (or the next) transition finishes.
//
// The derived link supplies the value steps. No lock: the timer provider must run its ticks on
// the thread that owns both objects, and it must outlive the link.
template <class TSource, class TTarget>
class TCaptureObjectTimeLink : public TBaseCaptureObjectLink<TSource, TTarget>,
                               public virtual Core::IRefreshTime
{
public:
    TCaptureObjectTimeLink(System::ITimerProvider* timerProvider, TSource* source, TTarget* target)
        : TBaseCaptureObjectLink<TSource, TTarget>(source, target), transitionRunning(false),
          endCapturePending(false), timerProvider(timerProvider), durationMs(250.0), refreshMs(50),
          tickCommand(this, &TCaptureObjectTimeLink::OnTimer)
    {
        RegisterTimer(refreshMs);
    }

    ~TCaptureObjectTimeLink() override { UnregisterTimer(); }

    void SetRefreshTime(int periodMs) override
    {
        if (periodMs == refreshMs)
        {
            return;
        }
        refreshMs = periodMs;
        RegisterTimer(refreshMs);
    }

    int GetRefreshTime() const override { return refreshMs; }

    virtual void SetDuration(int ms)
    {
        if (static_cast<double>(ms) != durationMs)
        {
            durationMs = static_cast<double>(ms);
        }
    }

    double GetDuration() const { return durationMs; }
    bool IsTransitionRunning() const { return transitionRunning; }

protected:
    // Called when the link is enabled and not paused, and at activation unless triggerOnModify.
    void UpdateTarget() override
    {
        watch.Start();
        transitionRunning = StartTransition();
        if (durationMs <= 0.0)
        {
            OnTimer();
        }
    }

    void OnSourceBeginCapture() override
    {
        TBaseCaptureObjectLink<TSource, TTarget>::OnSourceBeginCapture();
        endCapturePending = false;
    }

    void OnSourceEndCapture() override { endCapturePending = true; }

    // Takes the transition's start and end; false when there is nothing to move.
    virtual bool StartTransition() = 0;
    // Moves the target to progress (0 to 1) of the way; false once the target holds the end.
    virtual bool StepTransition(double progress) = 0;

    // The tick, on the timer provider's thread.
    void OnTimer()
    {
        if (!transitionRunning)
        {
            return;
        }
        double progress = 1.0;
        if (durationMs > 0.0)
        {
            progress = watch.GetElapsedMilliseconds() / durationMs;
            if (progress >= 1.0)
            {
                progress = 1.0;
            }
        }
        if (!(progress > 0.0))
        {
            progress = 0.0;
        }
        const bool goOn = StepTransition(progress);
        if (progress != 1.0 && goOn)
        {
            return;
        }
        transitionRunning = false;
        if (endCapturePending && this->target != nullptr)
        {
            this->captured = false;
            this->target->EndCapture();
            endCapturePending = false;
        }
    }

private:
    void RegisterTimer(int periodMs)
    {
        if (timerProvider == nullptr)
        {
            return;
        }
        UnregisterTimer();
        timerProvider->AddTimer(periodMs, &tickCommand);
    }

    void UnregisterTimer()
    {
        if (timerProvider != nullptr)
        {
            Core::ICommand* command = &tickCommand;
            timerProvider->RemoveTimer(command, false);
        }
    }

    System::CPreciseCPUWatch watch;
    bool transitionRunning;
    bool endCapturePending;
    System::ITimerProvider* timerProvider;
    double durationMs;
    int refreshMs;
    Core::TCommand<TCaptureObjectTimeLink> tickCommand;
};

} // namespace Orvex::DataModel
