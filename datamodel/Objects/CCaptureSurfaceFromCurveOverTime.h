#pragma once

#include "datamodel/Objects/CSurfaceInfo.h"
#include "datamodel/Objects/IConstCurveInfo.h"
#include "datamodel/Objects/THistoryOverTime.h"
#include "datamodel/TIConstCaptureObjectWrapper.h"
#include "math/CSweptCurvesFunction.h"
#include "math/IFunction.h"

namespace Orvex::DataModel::Objects
{

// A surface that records the recent history of a curve: on each tick of its timer it keeps a
// clone of the curve (polled, not listened to), stamped with the time since construction. x is
// the time in seconds back from the newest sample (-duration to 0), y the curve's x and z the
// curve's value. The tick runs on the timer provider's thread; nothing here is locked.
class CCaptureSurfaceFromCurveOverTime
    : public THistoryOverTime<
          TIConstCaptureObjectWrapper<const Math::IBinaryFunction&, IConstSurfaceInfo>,
          Math::CSweptCurvesFunction, CSurfaceInfo>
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
    const IConstSurfaceInfo& GetInfo() const override;
    const Math::IBinaryFunction& GetValue() const override;

    // Disconnects first; a null curve leaves it disconnected. Recorded samples stay.
    void SetCurve(TSource* source);
    // The span shown, in milliseconds; the history starts again empty and value-changed is
    // notified.
    void SetDuration(int durationMs);

protected:
    void OnTimer() override;

private:
    TSource* source;
};

} // namespace Orvex::DataModel::Objects
