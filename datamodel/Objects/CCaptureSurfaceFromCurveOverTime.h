#pragma once

#include "datamodel/Objects/CSurfaceInfo.h"
#include "datamodel/Objects/IConstCurveInfo.h"
#include "datamodel/Objects/THistoryOverTime.h"
#include "datamodel/TIConstCaptureObjectWrapper.h"
#include "math/CSweptCurvesFunction.h"
#include "math/IFunction.h"

#include <atomic>

namespace Orvex::DataModel::Objects
{

// A surface that records the recent history of a curve: on each tick of its timer it keeps a
// clone of the curve (polled, not listened to), stamped with the time since construction. x is
// the time in seconds back from the newest sample (-duration to 0), y the curve's x and z the
// curve's value. The curve may hold many functions (a skin's links combine curves): the history
// keeps fewer samples of a heavy curve, skips ticks to copy it, and does not sample a curve of
// more than HistorySizing::MaxSampleFunctions (see HistorySizing). The tick runs on the timer
// provider's thread; nothing here is locked but the functions the ring is sized for.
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
    // The function objects a copy of its curve as it stands holds, as a sample would keep it
    // (Math::IFunction::CountFunctions); 0 for a curve too heavy to be sampled.
    long long CountSampleFunctions() const;

protected:
    void OnTimer() override;
    int GetMaxSamples() const override;

private:
    TSource* source;
    // The functions each sample's curve holds, as the ring is sized for: the most a sample has
    // held so far (read by resizes on the owner's thread).
    std::atomic<long long> functionsEach;
    // The time stamp of the last sample taken (timer provider's thread).
    double lastSampleSeconds;
};

} // namespace Orvex::DataModel::Objects
