/*
 * Samples a parameter on every timer tick into a history that GetValue exposes as a curve.
 * SetParam chooses the parameter and takes over its description for the y axis, while OnTimer does
 * the recording and tells the listeners.
 */
#include "datamodel/Objects/CCurveFromParamOverTime.h"

namespace Orvex::DataModel::Objects
{

CCurveFromParamOverTime::CCurveFromParamOverTime(TSource* param,
                                                 System::ITimerProvider* timerProvider)
    : THistoryOverTime(timerProvider, 50.0f), source(nullptr)
{
    SetParam(param);
    SetRefreshTime(50);
    SetDuration(10000);
    clock.Start();
}

CCurveFromParamOverTime::~CCurveFromParamOverTime()
{
    Disconnect();
    StopTimer();
}

void CCurveFromParamOverTime::Disconnect()
{
    source = nullptr;
    history.SetDefaultValue(0.0f);
}

const IConstCurveInfo& CCurveFromParamOverTime::GetInfo() const
{
    return info;
}

const Math::IFunction& CCurveFromParamOverTime::GetValue() const
{
    return history;
}

void CCurveFromParamOverTime::SetParam(TSource* param)
{
    // Runs before the null test, so a null parameter ends with no source and a history default of
    // 0.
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
    SetHistoryDuration(durationMs);
}

void CCurveFromParamOverTime::OnTimer()
{
    if (!running || source == nullptr)
    {
        return;
    }
    const float time = NextSampleTime();
    // Refused when the time does not increase; listeners hear of the tick all the same.
    history.AddPoint(time, source->GetValue());
    // The curve object stays the same from tick to tick, so viewers depend on this event to know
    // that its points have moved.
    valueChanged.Notify();
}

} // namespace Orvex::DataModel::Objects
