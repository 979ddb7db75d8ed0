/*
 * Holds a curve together with its description and three event providers, and gives read access to
 * them. Nothing here raises the events or changes the captured flag; both are protected, for
 * derived classes to use.
 */
#include "datamodel/Objects/CConstCaptureCurve.h"

#include "math/TFunction.h"

namespace Orvex::DataModel::Objects
{

CConstCaptureCurve::CConstCaptureCurve(const Math::IFunction* function, int owned)
    : info("", ""), captured(false)
{
    if (function == nullptr)
    {
        // GetInstance returns a shared object, so a clone is stored: ownership 1 deletes what is
        // held. The owned argument is ignored in this case.
        curve.Set(Math::TFunction<&Math::FunctionsLibrary::Identity>::GetInstance()->Clone(), 1);
    }
    else
    {
        curve.Set(function, owned);
    }
}

CConstCaptureCurve::~CConstCaptureCurve() {}

Core::IEventProvider& CConstCaptureCurve::GetValueChangedEventProvider()
{
    return valueChanged;
}

const Math::IFunction& CConstCaptureCurve::GetValue() const
{
    return *curve.Get();
}

const IConstObjectInfo& CConstCaptureCurve::GetObjectInfo() const
{
    return info;
}

const IConstCurveInfo& CConstCaptureCurve::GetInfo() const
{
    return info;
}

CCurveInfo& CConstCaptureCurve::GetInfo()
{
    return info;
}

Core::IEventProvider& CConstCaptureCurve::GetBeginCaptureEventProvider()
{
    return beginCapture;
}

Core::IEventProvider& CConstCaptureCurve::GetEndCaptureEventProvider()
{
    return endCapture;
}

bool CConstCaptureCurve::IsCaptured() const
{
    return captured;
}

} // namespace Orvex::DataModel::Objects
