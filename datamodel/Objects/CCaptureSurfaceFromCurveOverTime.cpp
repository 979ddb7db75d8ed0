#include "datamodel/Objects/CCaptureSurfaceFromCurveOverTime.h"

#include <cmath>

#include "core/Core/TCommand.h"
#include "core/System/ITimerProvider.h"
#include "datamodel/Objects/HistorySizing.h"
#include "math/CConstantFunction.h"

namespace Orvex::DataModel::Objects
{

CCaptureSurfaceFromCurveOverTime::CCaptureSurfaceFromCurveOverTime(
    TSource* curve, System::ITimerProvider* timerProvider)
    : source(nullptr), timerProvider(timerProvider), timerCommand(nullptr), info("", ""),
      refreshPeriod(100.0f), running(true), timeOrigin(0.0)
{
    SetCurve(curve);
    SetRefreshTime(100);
    SetDuration(10000);
    clock.Start();
}

CCaptureSurfaceFromCurveOverTime::~CCaptureSurfaceFromCurveOverTime()
{
    Disconnect();
    if (timerProvider != nullptr && timerCommand != nullptr)
    {
        timerProvider->RemoveTimer(timerCommand, true);
    }
    delete timerCommand;
}

void CCaptureSurfaceFromCurveOverTime::Disconnect()
{
    source = nullptr;
    history.SetDefaultCurve(Math::CConstantFunction(0.0f));
    valueChanged.Notify();
}

void CCaptureSurfaceFromCurveOverTime::SetRefreshTime(int periodMs)
{
    refreshPeriod = HistorySizing::RefreshPeriod(periodMs);
    if (timerProvider != nullptr)
    {
        if (timerCommand != nullptr)
        {
            timerProvider->RemoveTimer(timerCommand, true);
        }
        delete timerCommand;
        timerCommand = new Core::TCommand<CCaptureSurfaceFromCurveOverTime>(
            this, &CCaptureSurfaceFromCurveOverTime::OnTimer);
        timerProvider->AddTimer(static_cast<int>(refreshPeriod), timerCommand);
    }
    ResizeHistory();
}

int CCaptureSurfaceFromCurveOverTime::GetRefreshTime() const
{
    return static_cast<int>(refreshPeriod);
}

const IConstObjectInfo& CCaptureSurfaceFromCurveOverTime::GetObjectInfo() const
{
    return info;
}

const IConstSurfaceInfo& CCaptureSurfaceFromCurveOverTime::GetInfo() const
{
    return info;
}

const Math::IBinaryFunction& CCaptureSurfaceFromCurveOverTime::GetValue() const
{
    return history;
}

Core::IEventProvider& CCaptureSurfaceFromCurveOverTime::GetValueChangedEventProvider()
{
    return valueChanged;
}

Core::IEventProvider& CCaptureSurfaceFromCurveOverTime::GetBeginCaptureEventProvider()
{
    return beginCapture;
}

Core::IEventProvider& CCaptureSurfaceFromCurveOverTime::GetEndCaptureEventProvider()
{
    return endCapture;
}

bool CCaptureSurfaceFromCurveOverTime::IsCaptured() const
{
    return false;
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
    const float seconds = static_cast<float>(durationMs) * 0.001f;
    history.SetDuration(seconds);
    history.SetCapacity(HistorySizing::SampleCount(seconds * 1000.0f, refreshPeriod));
    timeOrigin = GetElapsedSeconds();
    const CParamInfo time(IConstParamInfo::TypeFloat, static_cast<float>(durationMs) * -0.001f,
                          0.0f, 0.0f, "time", "s");
    info.SetXInfo(time);
    valueChanged.Notify();
}

void CCaptureSurfaceFromCurveOverTime::SetPaused(bool paused)
{
    running = !paused;
}

bool CCaptureSurfaceFromCurveOverTime::IsPaused() const
{
    return !running;
}

double CCaptureSurfaceFromCurveOverTime::GetElapsedSeconds() const
{
    return clock.GetElapsedMilliseconds() * 0.001;
}

void CCaptureSurfaceFromCurveOverTime::OnTimer()
{
    if (!running || source == nullptr)
    {
        return;
    }
    double time = GetElapsedSeconds() - timeOrigin;
    if (time > HistorySizing::TimeOriginLimit(refreshPeriod))
    {
        ResizeHistory();
        time = 0.0;
    }
    // Refused when the time does not increase; listeners hear of the tick all the same.
    history.AddCurve(static_cast<float>(time), source->GetValue());
    valueChanged.Notify();
}

void CCaptureSurfaceFromCurveOverTime::ResizeHistory()
{
    history.SetCapacity(
        HistorySizing::SampleCount(std::trunc(history.GetDuration() * 1000.0f), refreshPeriod));
    timeOrigin = GetElapsedSeconds();
}

} // namespace Orvex::DataModel::Objects
