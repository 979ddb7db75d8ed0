#pragma once

#include "core/Core/CEventProvider.h"
#include "core/Core/ICommand.h"
#include "core/Core/IRefreshTime.h"
#include "core/Core/TCommand.h"
#include "core/System/CPreciseCPUWatch.h"
#include "core/System/ITimerProvider.h"
#include "datamodel/Objects/CParamInfo.h"
#include "datamodel/Objects/HistorySizing.h"
#include "datamodel/Objects/IConstParamInfo.h"

#include <cmath>

namespace Orvex::DataModel::Objects
{

// What the over-time history objects share: the timer that samples their source, the pause, the
// clock and time origin of the samples, the history ring (History) and its description (Info),
// whose x axis is the time back from the newest sample. TObject is the object interface the
// history presents. The object takes its sample in OnTimer, on the timer provider's thread;
// nothing here is locked. Its destructor stops the timer (StopTimer) once it has disconnected.
template <class TObject, class History, class Info>
class THistoryOverTime : public virtual TObject, public virtual Core::IRefreshTime
{
public:
    THistoryOverTime(const THistoryOverTime&) = delete;
    THistoryOverTime& operator=(const THistoryOverTime&) = delete;

    // Periods below 2 ms count as 1 ms; the history starts again empty.
    void SetRefreshTime(int periodMs) override
    {
        refreshPeriod = HistorySizing::RefreshPeriod(periodMs);
        if (timerProvider != nullptr)
        {
            if (timerCommand != nullptr)
            {
                timerProvider->RemoveTimer(timerCommand, true);
            }
            delete timerCommand;
            timerCommand = new Core::TCommand<THistoryOverTime>(this, &THistoryOverTime::OnTimer);
            timerProvider->AddTimer(static_cast<int>(refreshPeriod), timerCommand);
        }
        ResizeHistory();
    }

    int GetRefreshTime() const override { return static_cast<int>(refreshPeriod); }
    const IConstObjectInfo& GetObjectInfo() const override { return info; }
    // For the creator, to name and comment the description.
    Info& GetInfoForWrite() { return info; }
    Core::IEventProvider& GetValueChangedEventProvider() override { return valueChanged; }
    Core::IEventProvider& GetBeginCaptureEventProvider() override { return beginCapture; }
    Core::IEventProvider& GetEndCaptureEventProvider() override { return endCapture; }
    bool IsCaptured() const override { return false; }

    // Pausing stops the sampling, not the clock: the paused span is a gap in the history.
    void SetPaused(bool paused) { running = !paused; }
    bool IsPaused() const { return !running; }

protected:
    // timerProvider is borrowed.
    THistoryOverTime(System::ITimerProvider* timerProvider, float refreshPeriod)
        : timerProvider(timerProvider), timerCommand(nullptr), info("", ""),
          refreshPeriod(refreshPeriod), running(true), timeOrigin(0.0)
    {
    }

    ~THistoryOverTime() override = default;

    // Seconds since construction: the time stamp of the next sample.
    virtual double GetElapsedSeconds() const { return clock.GetElapsedMilliseconds() * 0.001; }

    // Timer provider's thread: takes a sample.
    virtual void OnTimer() = 0;

    // The most samples the ring may keep (the history of a heavy curve keeps fewer).
    virtual int GetMaxSamples() const { return HistorySizing::MaxSamples; }

    // The object's destructor: no tick runs after it returns.
    void StopTimer()
    {
        if (timerProvider != nullptr && timerCommand != nullptr)
        {
            timerProvider->RemoveTimer(timerCommand, true);
        }
        delete timerCommand;
        timerCommand = nullptr;
    }

    // The span shown, in milliseconds; the history starts again empty, its time stamps from now
    // on.
    void SetHistoryDuration(int durationMs)
    {
        const float seconds = static_cast<float>(durationMs) * 0.001f;
        history.SetDuration(seconds);
        history.SetCapacity(BoundedSampleCount(seconds * 1000.0f));
        timeOrigin = GetElapsedSeconds();
        const CParamInfo time(IConstParamInfo::TypeFloat, static_cast<float>(durationMs) * -0.001f,
                              0.0f, 0.0f, "time", "s");
        info.SetXInfo(time);
    }

    // The time stamp of a sample taken now. Once the stamps would lose their resolution the
    // history starts again empty, from a new time origin.
    float NextSampleTime()
    {
        double time = GetElapsedSeconds() - timeOrigin;
        if (time > HistorySizing::TimeOriginLimit(refreshPeriod))
        {
            ResizeHistory();
            time = 0.0;
        }
        return static_cast<float>(time);
    }

    System::ITimerProvider* timerProvider;
    Core::ICommand* timerCommand;
    Core::CEventProvider valueChanged;
    Core::CEventProvider beginCapture;
    Core::CEventProvider endCapture;
    History history;
    Info info;
    float refreshPeriod;
    bool running;
    System::CPreciseCPUWatch clock;
    // Seconds since construction at which the history's time stamps start (see HistorySizing).
    double timeOrigin;

    // Sizes the ring for the duration and period; the history starts again empty, its time
    // stamps from now on.
    void ResizeHistory()
    {
        history.SetCapacity(BoundedSampleCount(std::trunc(history.GetDuration() * 1000.0f)));
        timeOrigin = GetElapsedSeconds();
    }

private:
    int BoundedSampleCount(float milliseconds) const
    {
        const int samples = HistorySizing::SampleCount(milliseconds, refreshPeriod);
        const int bound = GetMaxSamples();
        return samples < bound ? samples : bound;
    }
};

} // namespace Orvex::DataModel::Objects
