/*
 * Samples a curve on a timer into a history that is read as a surface. Each tick measures how
 * heavy the curve is, shrinks the history if needed, and copies the curve only if enough time has
 * passed since the last copy. SetCurve swaps the source and takes over its descriptions, while
 * functionsEach links the weight seen by ticks to the size GetMaxSamples allows.
 */
#include "datamodel/Objects/CCaptureSurfaceFromCurveOverTime.h"

#include "math/CConstantFunction.h"

namespace Orvex::DataModel::Objects
{

// The hugely negative lastSampleSeconds lets the first sample through the spacing check in
// OnTimer, whatever the curve's weight.
CCaptureSurfaceFromCurveOverTime::CCaptureSurfaceFromCurveOverTime(
    TSource* curve, System::ITimerProvider* timerProvider)
    : THistoryOverTime(timerProvider, 100.0f), source(nullptr), functionsEach(1),
      lastSampleSeconds(-1.0e30)
{
    SetCurve(curve);
    SetRefreshTime(100);
    SetDuration(10000);
    clock.Start();
}

CCaptureSurfaceFromCurveOverTime::~CCaptureSurfaceFromCurveOverTime()
{
    Disconnect();
    StopTimer();
}

void CCaptureSurfaceFromCurveOverTime::Disconnect()
{
    source = nullptr;
    history.SetDefaultCurve(Math::CConstantFunction(0.0f));
    valueChanged.Notify();
}

const IConstSurfaceInfo& CCaptureSurfaceFromCurveOverTime::GetInfo() const
{
    return info;
}

const Math::IBinaryFunction& CCaptureSurfaceFromCurveOverTime::GetValue() const
{
    return history;
}

void CCaptureSurfaceFromCurveOverTime::SetCurve(TSource* curve)
{
    Disconnect();
    if (curve == nullptr)
    {
        return;
    }
    source = curve;
    const IConstCurveInfo& description = curve->GetInfo();
    history.SetDefaultCurve(Math::CConstantFunction(description.GetYParamInfo().GetDefault()));
    info.SetYInfo(description.GetXParamInfo());
    info.SetZInfo(description.GetYParamInfo());
}

void CCaptureSurfaceFromCurveOverTime::SetDuration(int durationMs)
{
    SetHistoryDuration(durationMs);
    valueChanged.Notify();
}

long long CCaptureSurfaceFromCurveOverTime::CountSampleFunctions() const
{
    if (source == nullptr)
    {
        return 0;
    }
    const long long functions =
        source->GetValue().CountFunctions(HistorySizing::MaxSampleFunctions);
    // The count is made against the limit, so a result above it only means too heavy and is
    // reported as 0.
    return functions > HistorySizing::MaxSampleFunctions ? 0 : functions;
}

void CCaptureSurfaceFromCurveOverTime::OnTimer()
{
    if (!running || source == nullptr)
    {
        return;
    }
    const Math::IFunction& curve = source->GetValue();
    const long long functions = curve.CountFunctions(HistorySizing::MaxSampleFunctions);
    if (functions > HistorySizing::MaxSampleFunctions)
    {
        return;
    }
    if (functions > functionsEach.load())
    {
        // A heavier curve than the ring was sized for: past its room the history starts again,
        // smaller.
        functionsEach.store(functions);
        // functionsEach is stored before this because GetMaxSamples works from it; resizing first
        // would use the old, lighter figure.
        if (HistorySizing::SamplesWithin(functions) < history.GetCapacity())
        {
            ResizeHistory();
        }
    }
    // A heavy curve is copied less often than the timer ticks.
    const double now = GetElapsedSeconds();
    // The wait grows with the weight: if the rate were 1000 functions per second, a curve of 500
    // would be copied at most every 0.5 s, or about every fifth tick of 100 ms.
    if (now - lastSampleSeconds <
        static_cast<double>(functions) / HistorySizing::MaxCopiedFunctionsPerSecond)
    {
        return;
    }
    lastSampleSeconds = now;
    const float time = NextSampleTime();
    // Refused when the time does not increase; listeners hear of the tick all the same.
    history.AddCurve(time, curve);
    valueChanged.Notify();
}

int CCaptureSurfaceFromCurveOverTime::GetMaxSamples() const
{
    // functionsEach only grows, so going back to a lighter curve does not raise this limit again.
    return HistorySizing::SamplesWithin(functionsEach.load());
}

} // namespace Orvex::DataModel::Objects
