/*
 * Stores a float with its description and capture state. SetValue clamps to the description's
 * range as it stands at the call, then notifies value-changed for a real change and value-set
 * every time.
 */
#include "datamodel/Objects/CCaptureParam.h"

namespace Orvex::DataModel::Objects
{

CCaptureParam::CCaptureParam() : value(0.0f), captured(false) {}

CCaptureParam::~CCaptureParam() {}

Core::IEventProvider& CCaptureParam::GetValueChangedEventProvider()
{
    return valueChanged;
}

float CCaptureParam::GetValue() const
{
    return value;
}

const IConstObjectInfo& CCaptureParam::GetObjectInfo() const
{
    return info;
}

const IConstParamInfo& CCaptureParam::GetInfo() const
{
    return info;
}

CParamInfo& CCaptureParam::GetInfo()
{
    return info;
}

void CCaptureParam::SetValue(float newValue)
{
    // The maximum is applied last, so it wins if the range is inverted: with minimum 2 and maximum
    // 1, 0 becomes 2 and then 1.
    if (newValue < info.GetMin())
    {
        newValue = info.GetMin();
    }
    // Written so that NaN fails the test and becomes the maximum.
    if (!(newValue <= info.GetMax()))
    {
        newValue = info.GetMax();
    }
    // A NaN maximum cannot make the stored value NaN: the value then stays as it was.
    if (newValue == newValue && newValue != value)
    {
        value = newValue;
        valueChanged.Notify();
    }
    // Outside the test on purpose: in a range of 0 to 1, setting 1.5 while the value is 1 notifies
    // only this provider.
    valueSet.Notify();
}

void CCaptureParam::BeginCapture()
{
    if (!captured)
    {
        // Changed before notifying, so that listeners asking IsCaptured see the new state.
        captured = true;
        beginCapture.Notify();
    }
}

void CCaptureParam::EndCapture()
{
    if (captured)
    {
        captured = false;
        endCapture.Notify();
    }
}

Core::IEventProvider& CCaptureParam::GetBeginCaptureEventProvider()
{
    return beginCapture;
}

Core::IEventProvider& CCaptureParam::GetEndCaptureEventProvider()
{
    return endCapture;
}

bool CCaptureParam::IsCaptured() const
{
    return captured;
}

Core::IEventProvider& CCaptureParam::GetValueSetEventProvider()
{
    return valueSet;
}

} // namespace Orvex::DataModel::Objects
