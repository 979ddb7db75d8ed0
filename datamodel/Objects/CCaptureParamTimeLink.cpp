/*
 * Works out the start, the end and the steps of a gradual move of the target towards the source's
 * value. StartTransition fixes both ends, and StepTransition writes the point that belongs to a
 * given progress.
 */
#include "datamodel/Objects/CCaptureParamTimeLink.h"

namespace Orvex::DataModel::Objects
{

CCaptureParamTimeLink::CCaptureParamTimeLink(System::ITimerProvider* timerProvider, TSource* source,
                                             TTarget* target)
    : TCaptureObjectTimeLink<TSource, TTarget>(timerProvider, source, target), startValue(0.0f),
      endValue(0.0f), updating(false)
{
}

CCaptureParamTimeLink::~CCaptureParamTimeLink() {}

bool CCaptureParamTimeLink::StartTransition()
{
    if (target == nullptr || source == nullptr)
    {
        return false;
    }
    // Starting from the target's present value lets a new move continue from wherever an earlier
    // one had got to.
    startValue = target->GetValue();
    const IConstParamInfo& info = target->GetInfo();
    float end = source->GetValue();
    // Written so that NaN fails the test and becomes the maximum.
    if (!(end <= info.GetMax()))
    {
        end = info.GetMax();
    }
    if (end < info.GetMin())
    {
        end = info.GetMin();
    }
    endValue = end;
    return endValue != startValue;
}

bool CCaptureParamTimeLink::StepTransition(double progress)
{
    if (target == nullptr)
    {
        return true;
    }
    // This works because the end was clamped to the target's range: an end of 12 would never equal
    // a target limited to 10.
    if (target->GetValue() == endValue)
    {
        return false;
    }
    // The last step writes the end itself: start + (end - start) may round beside it.
    const float value = progress >= 1.0
                            ? endValue
                            : static_cast<float>(progress) * (endValue - startValue) + startValue;
    updating = true;
    target->SetValue(value);
    updating = false;
    return true;
}

} // namespace Orvex::DataModel::Objects
