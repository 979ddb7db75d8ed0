/*
 * Wraps a constant so that code expecting a float parameter can read it, passing each GetValue on
 * to the constant. None of these methods notifies: a constant whose result changes is seen only by
 * whoever reads again.
 */
#include "datamodel/Objects/CConstantToCaptureParamAdapter.h"

#include "math/CConstant.h"

namespace Orvex::DataModel::Objects
{

CConstantToCaptureParamAdapter::CConstantToCaptureParamAdapter(const Math::IConstant* value,
                                                               int owned)
    : captured(false)
{
    // GetValue calls through the pointer unchecked, so a missing constant is replaced by one that
    // returns 0. That one is created here, hence the flag 1 in place of the caller's owned.
    if (value == nullptr)
    {
        constant.Set(new Math::CConstant(0.0f), 1);
    }
    else
    {
        constant.Set(value, owned);
    }
}

CConstantToCaptureParamAdapter::~CConstantToCaptureParamAdapter() {}

Core::IEventProvider& CConstantToCaptureParamAdapter::GetValueChangedEventProvider()
{
    return valueChanged;
}

float CConstantToCaptureParamAdapter::GetValue() const
{
    return constant.Get()->GetValue();
}

const IConstObjectInfo& CConstantToCaptureParamAdapter::GetObjectInfo() const
{
    return info;
}

const IConstParamInfo& CConstantToCaptureParamAdapter::GetInfo() const
{
    return info;
}

CParamInfo& CConstantToCaptureParamAdapter::GetInfo()
{
    return info;
}

Core::IEventProvider& CConstantToCaptureParamAdapter::GetBeginCaptureEventProvider()
{
    return beginCapture;
}

Core::IEventProvider& CConstantToCaptureParamAdapter::GetEndCaptureEventProvider()
{
    return endCapture;
}

bool CConstantToCaptureParamAdapter::IsCaptured() const
{
    return captured;
}

Core::IEventProvider& CConstantToCaptureParamAdapter::GetValueSetEventProvider()
{
    return valueSet;
}

} // namespace Orvex::DataModel::Objects
