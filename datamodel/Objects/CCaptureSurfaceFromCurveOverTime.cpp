#include "datamodel/Objects/CCaptureSurfaceFromCurveOverTime.h"

#include "math/CConstantFunction.h"

namespace Orvex::DataModel::Objects
{

CCaptureSurfaceFromCurveOverTime::CCaptureSurfaceFromCurveOverTime(
    TSource* curve, System::ITimerProvider* timerProvider)
    : THistoryOverTime(timerProvider, 100.0f), source(nullptr)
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

void CCaptureSurfaceFromCurveOverTime::OnTimer()
{
    if (!running || source == nullptr)
    {
        return;
    }
    const float time = NextSampleTime();
    // Refused when the time does not increase; listeners hear of the tick all the same.
    history.AddCurve(time, source->GetValue());
    valueChanged.Notify();
}

} // namespace Orvex::DataModel::Objects
