#pragma once

#include "datamodel/Objects/CCurveInfo.h"
#include "datamodel/Objects/IConstParamInfo.h"
#include "datamodel/Objects/THistoryOverTime.h"
#include "datamodel/TIConstCaptureObjectWrapper.h"
#include "math/CSweptValues.h"

namespace Orvex::DataModel::Objects
{

// A curve that records the recent history of a float parameter: on each tick of its timer it
// samples the parameter (polled, not listened to), stamped with the time since construction.
// x is the time in seconds back from the newest sample (-duration to 0), y the parameter's value.
// The tick runs on the timer provider's thread; nothing here is locked.
class CCurveFromParamOverTime
    : public THistoryOverTime<TIConstCaptureObjectWrapper<const Math::IFunction&, IConstCurveInfo>,
                              Math::CSweptValues, CCurveInfo>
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
    const IConstCurveInfo& GetInfo() const override;
    const Math::IFunction& GetValue() const override;

    // A null parameter counts as Disconnect. Recorded samples stay.
    void SetParam(TSource* source);
    // The span shown, in milliseconds; the history starts again empty.
    void SetDuration(int durationMs);

protected:
    void OnTimer() override;

private:
    TSource* source;
};

} // namespace Orvex::DataModel::Objects
