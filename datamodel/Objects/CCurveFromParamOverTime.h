#pragma once

#include "core/Core/CEventProvider.h"
#include "core/Core/IRefreshTime.h"
#include "core/System/CPreciseCPUWatch.h"
#include "datamodel/Objects/CCurveInfo.h"
#include "datamodel/Objects/IConstParamInfo.h"
#include "datamodel/TIConstCaptureObjectWrapper.h"
#include "math/CSweptValues.h"

namespace Orvex::Core
{
class ICommand;
}

namespace Orvex::System
{
class ITimerProvider;
}

namespace Orvex::DataModel::Objects
{

// A curve that records the recent history of a float parameter: on each tick of its timer it
// samples the parameter (polled, not listened to), stamped with the time since construction.
// x is the time in seconds back from the newest sample (-duration to 0), y the parameter's value.
// The tick runs on the timer provider's thread; nothing here is locked.
class CCurveFromParamOverTime
    : public virtual TIConstCaptureObjectWrapper<const Math::IFunction&, IConstCurveInfo>,
      public virtual Core::IRefreshTime
{
public:
    typedef TIConstCaptureObject<float, IConstParamInfo> TSource;

    // Both are borrowed; source must not be null. Refresh period 50 ms, duration 10 s.
    CCurveFromParamOverTime(TSource* source, System::ITimerProvider* timerProvider);
    ~CCurveFromParamOverTime() override;

    CCurveFromParamOverTime(const CCurveFromParamOverTime&) = delete;
    CCurveFromParamOverTime& operator=(const CCurveFromParamOverTime&) = delete;

    // Drops the source; the timer keeps running but its ticks do nothing. No notification.
    void Disconnect() override;
    // Periods below 2 ms count as 1 ms; the history starts again empty.
    void SetRefreshTime(int periodMs) override;
    int GetRefreshTime() const override;
    const IConstObjectInfo& GetObjectInfo() const override;
    const IConstCurveInfo& GetInfo() const override;
    const Math::IFunction& GetValue() const override;
    Core::IEventProvider& GetValueChangedEventProvider() override;
    Core::IEventProvider& GetBeginCaptureEventProvider() override;
    Core::IEventProvider& GetEndCaptureEventProvider() override;
    bool IsCaptured() const override;

    // A null parameter counts as Disconnect. Recorded samples stay.
    void SetParam(TSource* source);
    // The span shown, in milliseconds; the history starts again empty.
    void SetDuration(int durationMs);
    // Pausing stops the sampling, not the clock: the paused span is a gap in the history.
    void SetPaused(bool paused);
    bool IsPaused() const;

protected:
    // Seconds since construction: the time stamp of the next sample.
    virtual double GetElapsedSeconds() const;
    void OnTimer();

private:
    // Sizes the ring for the duration and period; the history starts again empty, its time
    // stamps from now on.
    void ResizeHistory();

    TSource* source;
    System::ITimerProvider* timerProvider;
    Core::ICommand* timerCommand;
    Core::CEventProvider valueChanged;
    Core::CEventProvider beginCapture;
    Core::CEventProvider endCapture;
    Math::CSweptValues history;
    CCurveInfo info;
    float refreshPeriod;
    bool running;
    System::CPreciseCPUWatch clock;
    // Seconds since construction at which the history's time stamps start (see HistorySizing).
    double timeOrigin;
};

} // namespace Orvex::DataModel::Objects
