#pragma once

#include "core/Core/CEventProvider.h"
#include "core/Core/IRefreshTime.h"
#include "core/System/CPreciseCPUWatch.h"
#include "datamodel/Objects/CSurfaceInfo.h"
#include "datamodel/Objects/IConstCurveInfo.h"
#include "datamodel/TIConstCaptureObjectWrapper.h"
#include "math/CSweptCurvesFunction.h"
#include "math/IFunction.h"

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

// A surface that records the recent history of a curve: on each tick of its timer it keeps a
// clone of the curve (polled, not listened to), stamped with the time since construction. x is
// the time in seconds back from the newest sample (-duration to 0), y the curve's x and z the
// curve's value. The tick runs on the timer provider's thread; nothing here is locked.
class CCaptureSurfaceFromCurveOverTime
    : public virtual TIConstCaptureObjectWrapper<const Math::IBinaryFunction&, IConstSurfaceInfo>,
      public virtual Core::IRefreshTime
{
public:
    typedef TIConstCaptureObject<const Math::IFunction&, IConstCurveInfo> TSource;

    // Both are borrowed; source must not be null. Refresh period 100 ms, duration 10 s.
    CCaptureSurfaceFromCurveOverTime(TSource* source, System::ITimerProvider* timerProvider);
    ~CCaptureSurfaceFromCurveOverTime() override;

    CCaptureSurfaceFromCurveOverTime(const CCaptureSurfaceFromCurveOverTime&) = delete;
    CCaptureSurfaceFromCurveOverTime& operator=(const CCaptureSurfaceFromCurveOverTime&) = delete;

    // Drops the source (the history then defaults to a flat 0) and notifies value-changed; the
    // timer keeps running but its ticks do nothing.
    void Disconnect() override;
    // Periods below 2 ms count as 1 ms; the history starts again empty.
    void SetRefreshTime(int periodMs) override;
    int GetRefreshTime() const override;
    const IConstObjectInfo& GetObjectInfo() const override;
    const IConstSurfaceInfo& GetInfo() const override;
    const Math::IBinaryFunction& GetValue() const override;
    Core::IEventProvider& GetValueChangedEventProvider() override;
    Core::IEventProvider& GetBeginCaptureEventProvider() override;
    Core::IEventProvider& GetEndCaptureEventProvider() override;
    bool IsCaptured() const override;

    // Disconnects first; a null curve leaves it disconnected. Recorded samples stay.
    void SetCurve(TSource* source);
    // The span shown, in milliseconds; the history starts again empty and value-changed is
    // notified.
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
    Math::CSweptCurvesFunction history;
    CSurfaceInfo info;
    float refreshPeriod;
    bool running;
    System::CPreciseCPUWatch clock;
    // Seconds since construction at which the history's time stamps start (see HistorySizing).
    double timeOrigin;
};

} // namespace Orvex::DataModel::Objects
