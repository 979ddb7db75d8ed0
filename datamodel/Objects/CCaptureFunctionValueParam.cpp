/*
 * Merges the captures of several sources into one and passes their value changes on. A derived
 * class keeps one flag per source, hands it to BeginSourceCapture or EndSourceCapture, and
 * combines the flags in IsCaptured.
 */
#include "datamodel/Objects/CCaptureFunctionValueParam.h"

namespace Orvex::DataModel::Objects
{

CCaptureFunctionValueParam::CCaptureFunctionValueParam()
    : valueListener(this, &CCaptureFunctionValueParam::OnValueChanged),
      descriptionListener(this, &CCaptureFunctionValueParam::OnDescriptionChanged)
{
}

CCaptureFunctionValueParam::~CCaptureFunctionValueParam() {}

const IConstObjectInfo& CCaptureFunctionValueParam::GetObjectInfo() const
{
    return info;
}

const IConstParamInfo& CCaptureFunctionValueParam::GetInfo() const
{
    return info;
}

Core::IEventProvider& CCaptureFunctionValueParam::GetValueChangedEventProvider()
{
    return valueChanged;
}

Core::IEventProvider& CCaptureFunctionValueParam::GetBeginCaptureEventProvider()
{
    return beginCapture;
}

Core::IEventProvider& CCaptureFunctionValueParam::GetEndCaptureEventProvider()
{
    return endCapture;
}

void CCaptureFunctionValueParam::BeginSourceCapture(bool& flag)
{
    // Read before the flag is set, since the flag is part of the answer.
    const bool wasCaptured = IsCaptured();
    flag = true;
    if (!wasCaptured)
    {
        beginCapture.Notify();
    }
}

void CCaptureFunctionValueParam::EndSourceCapture(bool& flag)
{
    const bool wasCaptured = IsCaptured();
    flag = false;
    // With two sources captured, the first end leaves IsCaptured true and stays silent; the second
    // notifies.
    if (wasCaptured && !IsCaptured())
    {
        endCapture.Notify();
    }
}

void CCaptureFunctionValueParam::OnValueChanged()
{
    valueChanged.Notify();
}

} // namespace Orvex::DataModel::Objects
