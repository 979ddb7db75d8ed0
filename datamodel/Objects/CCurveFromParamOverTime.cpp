#include "datamodel/Objects/CCurveFromParamOverTime.h"

#include <cmath>

#include "core/Core/TCommand.h"
#include "core/System/ITimerProvider.h"
#include "datamodel/Objects/HistorySizing.h"

namespace Orvex::DataModel::Objects
{

CCurveFromParamOverTime::CCurveFromParamOverTime(TSource* param,
                                                 System::ITimerProvider* timerProvider)
    : source(nullptr), timerProvider(timerProvider), timerCommand(nullptr), info("", ""),
      refreshPeriod(50.0f), running(true), timeOrigin(0.0)
{
    SetParam(param);
    SetRefreshTime(50);
    SetDuration(10000);
    clock.Start();
}

CCurveFromParamOverTime::~CCurveFromParamOverTime()
{
    Disconnect();
    if (timerProvider != nullptr && timerCommand != nullptr)
    {
        timerProvider->RemoveTimer(timerCommand, true);
    }
    delete timerCommand;
}

void CCurveFromParamOverTime::Disconnect()
{
    source = nullptr;
    history.SetDefaultValue(0.0f);
}

void CCurveFromParamOverTime::SetRefreshTime(int periodMs)
{
    refreshPeriod = HistorySizing::RefreshPeriod(periodMs);
    if (timerProvider != nullptr)
    {
        if (timerCommand != nullptr)
        {
            timerProvider->RemoveTimer(timerCommand, true);
        }
        delete timerCommand;
        timerCommand =
            new Core::TCommand<CCurveFromParamOverTime>(this, &CCurveFromParamOverTime::OnTimer);
        timerProvider->AddTimer(static_cast<int>(refreshPeriod), timerCommand);
    }
    ResizeHistory();
}

int CCurveFromParamOverTime::GetRefreshTime() const
{
    return static_cast<int>(refreshPeriod);
}

const IConstObjectInfo& CCurveFromParamOverTime::GetObjectInfo() const
{
    return info;
}

const IConstCurveInfo& CCurveFromParamOverTime::GetInfo() const
{
    return info;
}

const Math::IFunction& CCurveFromParamOverTime::GetValue() const
{
    return history;
}

Core::IEventProvider& CCurveFromParamOverTime::GetValueChangedEventProvider()
{
    return valueChanged;
}

Core::IEventProvider& CCurveFromParamOverTime::GetBeginCaptureEventProvider()
{
    return beginCapture;
}

Core::IEventProvider& CCurveFromParamOverTime::GetEndCaptureEventProvider()
{
    return endCapture;
}

bool CCurveFromParamOverTime::IsCaptured() const
{
    return false;
}

void CCurveFromParamOverTime::SetParam(TSource* param)
{
    Disconnect();
    if (param == nullptr)
    {
        return;
    }
    source = param;
    const IConstParamInfo& description = param->GetInfo();
    history.SetDefaultValue(description.GetDefault());
    info.SetYInfo(description);
}

void CCurveFromParamOverTime::SetDuration(int durationMs)
{
    const float seconds = static_cast<float>(durationMs) * 0.001f;
    history.SetDuration(seconds);
    history.SetCapacity(HistorySizing::SampleCount(seconds * 1000.0f, refreshPeriod));
    timeOrigin = GetElapsedSeconds();
    const CParamInfo time(IConstParamInfo::TypeFloat, static_cast<float>(durationMs) * -0.001f,
                          0.0f, 0.0f, "time", "s");
    info.SetXInfo(time);
}

void CCurveFromParamOverTime::SetPaused(bool paused)
{
    running = !paused;
}

bool CCurveFromParamOverTime::IsPaused() const
{
    return !running;
}

double CCurveFromParamOverTime::GetElapsedSeconds() const
{
    return clock.GetElapsedMilliseconds() * 0.001;
}

void CCurveFromParamOverTime::OnTimer()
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
    history.AddPoint(static_cast<float>(time), source->GetValue());
    valueChanged.Notify();
}

void CCurveFromParamOverTime::ResizeHistory()
{
    history.SetCapacity(
        HistorySizing::SampleCount(std::trunc(history.GetDuration() * 1000.0f), refreshPeriod));
    timeOrigin = GetElapsedSeconds();
}

} // namespace Orvex::DataModel::Objects
